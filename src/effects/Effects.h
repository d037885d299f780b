#pragma once

#include "jobs/EffectsPass.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QPushButton;
class QSpinBox;

// The "  Advance Settings" window: ticks and values of the ripper's effect chain. "OK" takes
// them over into the effect table the next rips use; "Cancel" leaves the table. The controls
// keep what the user set between showings either way.
// Threads: the user-interface thread only.
class TfrmTrans : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmTrans(QWidget* parent = nullptr);

    // On when any box is ticked now, whether or not "OK" took it over.
    bool HasAnyEffect() const;
    // The table as the last "OK" left it.
    const EffectTable& Effects() const { return table_; }

    void btnOKClick();
    void btnCancelClick();

private:
    std::array<QCheckBox*, EffectTable::kEntries> checks_{};
    std::array<QSpinBox*, EffectTable::kEntries> edits_{};
    EffectTable table_;
};
