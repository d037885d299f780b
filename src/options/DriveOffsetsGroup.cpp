#include "options/DriveOffsetsGroup.h"

#include "options/OptionsBindings.h"
#include "options/OptionsPages.h"
#include "settings/ReadOffsets.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

namespace {

enum Column
{
    kDrive,
    kDevice,
    kOffset,
    kFind,
};

QSpinBox* OffsetBox(QTreeWidget* list, int row)
{
    return qobject_cast<QSpinBox*>(list->itemWidget(list->topLevelItem(row), kOffset));
}

QString ModelOf(QTreeWidget* list, int row)
{
    return list->topLevelItem(row)->data(kDrive, Qt::UserRole).toString();
}

} // namespace

QGroupBox* MakeDriveOffsetsGroup(QWidget* parent, OptionsBindings& bindings,
                                 const OptionsPageActions& actions)
{
    auto* group = new QGroupBox(QStringLiteral("Drives"), parent);
    group->setObjectName(QStringLiteral("gbMoreDrives"));
    auto* list = new QTreeWidget(group);
    list->setObjectName(QStringLiteral("lvDriveOffsets"));
    list->setHeaderLabels({QStringLiteral("Drive"), QStringLiteral("Device"),
                           QStringLiteral("Read offset"), QString()});
    list->setRootIsDecorated(false);
    list->setToolTip(QStringLiteral("Each drive's read offset correction, in samples"));
    list->setMaximumHeight(110);
    list->header()->setSectionResizeMode(kDrive, QHeaderView::Stretch);
    for (const Column column : {kOffset, kFind})
        list->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    auto* listDrives = new QPushButton(QStringLiteral("List drives"), group);
    listDrives->setObjectName(QStringLiteral("btnListDrives"));
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(list);
    layout->addWidget(listDrives, 0, Qt::AlignLeft);

    // The offsets last shown, for the rows listed after them.
    auto shown = std::make_shared<DriveReadOffsets>();
    const auto showRow = [list, shown](int row) {
        const auto found = shown->find(ModelOf(list, row));
        OffsetBox(list, row)->setValue(found == shown->end() ? 0 : found->second);
    };
    bindings.Bind(
        [list, shown, showRow](const StoredSettings& values) {
            *shown = values.ReadOffsets;
            for (int row = 0; row < list->topLevelItemCount(); ++row)
                showRow(row);
        },
        [list](StoredSettings& values) {
            for (int row = 0; row < list->topLevelItemCount(); ++row) {
                const int offset = OffsetBox(list, row)->value();
                if (offset == 0)
                    values.ReadOffsets.erase(ModelOf(list, row));
                else
                    values.ReadOffsets[ModelOf(list, row)] = offset;
            }
        });

    QObject::connect(listDrives, &QPushButton::clicked, group, [list, showRow, actions] {
        list->clear();
        for (const audio::cd::CdDrive& drive : actions.listDrives()) {
            const QString model = DriveOffsetKey(drive.Vendor, drive.Product);
            if (model.isEmpty()) continue; // nothing to keep its offset by
            auto* item = new QTreeWidgetItem(list, {model, drive.Device});
            item->setData(kDrive, Qt::UserRole, model);
            auto* box = new QSpinBox(list);
            box->setObjectName(QStringLiteral("spinReadOffset"));
            box->setRange(kReadOffsets.Low, kReadOffsets.High);
            box->setSuffix(QStringLiteral(" samples"));
            list->setItemWidget(item, kOffset, box);
            auto* find = new QPushButton(QStringLiteral("Find offset"), list);
            find->setObjectName(QStringLiteral("btnFindOffset"));
            find->setToolTip(
                QStringLiteral("Finds the offset with a disc of the AccurateRip database in "
                               "the drive"));
            list->setItemWidget(item, kFind, find);
            QObject::connect(find, &QPushButton::clicked, list,
                             [drive, box, find, findOffset = actions.findOffset] {
                                 findOffset(drive, box, find);
                             });
            showRow(list->topLevelItemCount() - 1);
        }
    });
    return group;
}
