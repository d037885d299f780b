#pragma once
// Driving the burner windows as a user does, for the burner's window tests.

#include "jobs/JobOutcome.h"

#include <QString>
#include <functional>
#include <utility>

class TfrmBurner;
class TfrmBurningProgress;
class TSourcePanel;

namespace burnertest {

using ProgressLook = std::function<void(TfrmBurningProgress*)>;

// Lists `folder` in the panel and adds every file it shows to the project.
void AddFolder(TSourcePanel* panel, const QString& folder);

// Starts the burn from the burner, presses Start in the progress window, waits for the end and
// closes the window; `look` checks the progress window before Start, `started` right after it.
// A burn still running after `timeoutMs` is aborted. The outcome and the window's final text.
std::pair<JobOutcome, QString> Burn(TfrmBurner* burner, TfrmBurningProgress* progress,
                                    const ProgressLook& look = {}, const ProgressLook& started = {},
                                    int timeoutMs = 60000);

} // namespace burnertest
