#include "ripper/CustomName.h"

#include "options/NameCharFilter.h"
#include "platform/IniFile.h"
#include "settings/SettingsStore.h"
#include "shell/WindowContext.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

TfrmCustomFileName::TfrmCustomFileName(WindowContext& context, QWidget* parent)
    : QDialog(parent), context_(context), settingsFile_(context.Store().FilePath())
{
    setObjectName(QStringLiteral("frmCustomFileName"));
    setWindowTitle(QStringLiteral("Custom File Name"));
    setModal(true);
    BuildControls();

    platform::IniFile ini(settingsFile_);
    // A file that cannot be read reads as one without the section: no cells.
    ini.Load();
    pattern_ = CustomRipPattern::Load(ini);
    rows_ = pattern_;
    shownWith_ = pattern_;
    ShowRows();
}

void TfrmCustomFileName::BuildControls()
{
    auto* cell = new QGroupBox(this);
    cell->setObjectName(QStringLiteral("gbCell"));
    rbTrackInformation_ = new QRadioButton(QStringLiteral("Track Information:"), cell);
    rbTrackInformation_->setObjectName(QStringLiteral("rbTrackInformation"));
    rbSeperateChar_ = new QRadioButton(QStringLiteral("Seperate Char:"), cell);
    rbSeperateChar_->setObjectName(QStringLiteral("rbSeperateChar"));
    rbDirectory_ = new QRadioButton(QStringLiteral("Directory"), cell);
    rbDirectory_->setObjectName(QStringLiteral("rbDirectory"));
    rbTrackInformation_->setChecked(true);

    cboxTrackInformation_ = new QComboBox(cell);
    cboxTrackInformation_->setObjectName(QStringLiteral("cboxTrackInformation"));
    cboxTrackInformation_->setEditable(true);
    cboxTrackInformation_->setInsertPolicy(QComboBox::NoInsert);
    cboxTrackInformation_->addItems(CustomRipPattern::Tags());
    cboxTrackInformation_->setCurrentIndex(0);

    edSeperateChar_ = new QLineEdit(cell);
    edSeperateChar_->setObjectName(QStringLiteral("edSeperateChar"));
    edSeperateChar_->setValidator(new TNameCharFilter(edSeperateChar_));

    for (QRadioButton* choice : {rbTrackInformation_, rbSeperateChar_, rbDirectory_})
        connect(choice, &QRadioButton::toggled, this, &TfrmCustomFileName::UpdateChoice);

    auto* cellLayout = new QGridLayout(cell);
    cellLayout->addWidget(rbTrackInformation_, 0, 0);
    cellLayout->addWidget(cboxTrackInformation_, 0, 1);
    cellLayout->addWidget(rbSeperateChar_, 1, 0);
    cellLayout->addWidget(edSeperateChar_, 1, 1);
    cellLayout->addWidget(rbDirectory_, 2, 0);
    cellLayout->setColumnStretch(1, 1);

    QPushButton* btnAdd = MakeButton(this, "btnAdd", QStringLiteral("Add"));
    QPushButton* btnDelete = MakeButton(this, "btnDelete", QStringLiteral("Delete"));
    QPushButton* btnClear = MakeButton(this, "btnClear", QStringLiteral("Clear"));
    connect(btnAdd, &QPushButton::clicked, this, &TfrmCustomFileName::btnAddClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmCustomFileName::btnDeleteClick);
    connect(btnClear, &QPushButton::clicked, this, &TfrmCustomFileName::btnClearClick);
    auto* editButtons = new QVBoxLayout;
    editButtons->addWidget(btnAdd);
    editButtons->addWidget(btnDelete);
    editButtons->addWidget(btnClear);
    editButtons->addStretch(1);

    lvNameList_ = new QTreeWidget(this);
    lvNameList_->setObjectName(QStringLiteral("lvNameList"));
    lvNameList_->setHeaderLabels({QStringLiteral("Name String"), QStringLiteral("Type")});
    lvNameList_->setRootIsDecorated(false);
    lvNameList_->setSelectionMode(QAbstractItemView::SingleSelection);
    lvNameList_->setAllColumnsShowFocus(true);
    lvNameList_->header()->setStretchLastSection(true);
    lvNameList_->setColumnWidth(0, 260);

    auto* willBe = new QLabel(QStringLiteral("The filename will be:"), this);
    edFileName_ = new QLineEdit(this);
    edFileName_->setObjectName(QStringLiteral("edFileName"));
    edFileName_->setReadOnly(true);
    QPalette readOnly = edFileName_->palette();
    readOnly.setColor(QPalette::Base, readOnly.color(QPalette::Window));
    edFileName_->setPalette(readOnly);
    willBe->setBuddy(edFileName_);
    auto* titleTail = new QLabel(QStringLiteral("+ <Title>"), this);
    titleTail->setObjectName(QStringLiteral("lbTitleTail"));
    titleTail->setTextFormat(Qt::PlainText); // "<Title>" is no markup

    QPushButton* btnOK = MakeButton(this, "btnOK", QStringLiteral("OK"));
    QPushButton* btnCancel = MakeButton(this, "btnCancel", QStringLiteral("Cancel"));
    connect(btnOK, &QPushButton::clicked, this, &TfrmCustomFileName::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmCustomFileName::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(cell, 1);
    top->addLayout(editButtons);
    auto* result = new QHBoxLayout;
    result->addWidget(edFileName_, 1);
    result->addWidget(titleTail);
    auto* closing = new QHBoxLayout;
    closing->addStretch(1);
    closing->addWidget(btnOK);
    closing->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lvNameList_, 1);
    layout->addWidget(willBe);
    layout->addLayout(result);
    layout->addLayout(closing);
    resize(560, 420);
    UpdateChoice();
}

void TfrmCustomFileName::UpdateChoice()
{
    const bool tag = rbTrackInformation_->isChecked();
    cboxTrackInformation_->setEnabled(tag);
    edSeperateChar_->setEnabled(!tag);
}

void TfrmCustomFileName::ShowRows()
{
    lvNameList_->clear();
    for (const QString& text : rows_.Cells()) {
        const QString type = CustomRipPattern::TypeText(CustomRipPattern::TypeOf(text));
        lvNameList_->addTopLevelItem(new QTreeWidgetItem(QStringList{text, type}));
    }
    edFileName_->setText(rows_.JoinedCells());
}

void TfrmCustomFileName::btnAddClick()
{
    QString candidate;
    if (rbTrackInformation_->isChecked())
        candidate = cboxTrackInformation_->currentText();
    else if (rbDirectory_->isChecked())
        candidate = QStringLiteral("\\");
    else
        candidate = edSeperateChar_->text();
    if (rows_.AddCell(candidate)) ShowRows();
}

void TfrmCustomFileName::btnDeleteClick()
{
    const QList<QTreeWidgetItem*> selected = lvNameList_->selectedItems();
    if (selected.isEmpty()) return;
    rows_.RemoveCell(lvNameList_->indexOfTopLevelItem(selected.first()));
    ShowRows();
}

void TfrmCustomFileName::btnClearClick()
{
    rows_.Clear();
    ShowRows();
}

void TfrmCustomFileName::btnOKClick()
{
    platform::IniFile ini(settingsFile_);
    // Writing over a file that could not be read would lose every other setting in it.
    bool written = ini.Load();
    if (written) {
        rows_.Save(ini);
        written = ini.Save();
    }
    if (!written) {
        context_.ShowMessage(QStringLiteral("Unable to write to %1").arg(settingsFile_));
        return;
    }
    pattern_ = rows_;
    confirmed_ = true;
    accept();
}

void TfrmCustomFileName::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    shownWith_ = rows_;
    confirmed_ = false;
}

void TfrmCustomFileName::done(int result)
{
    if (!confirmed_) {
        rows_ = shownWith_;
        ShowRows();
    }
    QDialog::done(result);
}
