#include "dialogs/RowChoice.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

int ChooseRow(QWidget* parent, const QString& title, const QStringList& headers,
              const std::vector<QStringList>& rows)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("frmRowChoice"));
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QTreeWidget(&dialog);
    list->setObjectName(QStringLiteral("lvChoices"));
    list->setRootIsDecorated(false);
    list->setHeaderLabels(headers);
    for (const QStringList& row : rows)
        list->addTopLevelItem(new QTreeWidgetItem(row));
    list->header()->resizeSections(QHeaderView::ResizeToContents);
    if (list->topLevelItemCount() > 0) list->setCurrentItem(list->topLevelItem(0));
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole)
        ->setObjectName(QStringLiteral("btnOk"));
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("btnCancel"));
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QTreeWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    dialog.resize(720, 240);
    if (dialog.exec() != QDialog::Accepted || !list->currentItem()) return -1;
    return list->indexOfTopLevelItem(list->currentItem());
}
