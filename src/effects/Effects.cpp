#include "effects/Effects.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The role part of each entry's control names: chkFadeIn, edFadeIn, lbFadeInUnit.
const char* const kRoles[EffectTable::kEntries] = {
    "FadeIn",   "FadeOut", "SilenceBegin", "SilenceEnd", "Normalize",
    "Compress", "Amplify", "Vibrato",      "LowPass",    "HighPass",
};

constexpr int kEditWidth = 96;

} // namespace

TfrmTrans::TfrmTrans(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTrans"));
    setWindowTitle(QStringLiteral("  Advance Settings"));
    setModal(true);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setColumnStretch(0, 1);
    int row = 0;
    for (int e = 0; e < EffectTable::kEntries; ++e) {
        const EffectEntryInfo& info = EffectInfo(EffectTable::Entry(e));
        const QString role = QString::fromLatin1(kRoles[e]);
        // The head and tail effects above, the whole-track ones below.
        if (e == EffectTable::Normalize) {
            auto* line = new QFrame(this);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            grid->addWidget(line, row++, 0, 1, 3);
        }
        auto* check = new QCheckBox(QString::fromLatin1(info.Caption), this);
        check->setObjectName(QStringLiteral("chk") + role);
        auto* edit = new QSpinBox(this);
        edit->setObjectName(QStringLiteral("ed") + role);
        edit->setRange(info.Minimum, info.Maximum);
        edit->setSingleStep(1);
        edit->setValue(info.Default);
        edit->setFixedWidth(kEditWidth);
        edit->setAlignment(Qt::AlignRight);
        auto* unit = new QLabel(QString::fromLatin1(info.Unit), this);
        unit->setObjectName(QStringLiteral("lb") + role + QStringLiteral("Unit"));
        grid->addWidget(check, row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(unit, row, 2);
        checks_[size_t(e)] = check;
        edits_[size_t(e)] = edit;
        ++row;
    }

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(ok, &QPushButton::clicked, this, &TfrmTrans::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &TfrmTrans::btnCancelClick);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(14);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addWidget(buttons);
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
}

bool TfrmTrans::HasAnyEffect() const
{
    return std::any_of(checks_.begin(), checks_.end(),
                       [](const QCheckBox* check) { return check->isChecked(); });
}

void TfrmTrans::btnOKClick()
{
    for (auto& effect : table_.Effects)
        effect.Enabled = false;
    for (size_t e = 0; e < checks_.size(); ++e) {
        if (!checks_[e]->isChecked()) continue;
        // A value still being typed counts as the user left it.
        edits_[e]->interpretText();
        table_.Effects[e] = {true, edits_[e]->value()};
    }
    accept();
}

void TfrmTrans::btnCancelClick()
{
    reject();
}
