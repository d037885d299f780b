#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace platform {
class IniFile;
}

// What the windows remember from one run of the program to the next (sizes, folders, the
// player's equalizer and volume), kept in a small state file of its own, apart from the settings
// file, which is written only at its own fixed moments. The file is saved, atomically, whenever a
// remembering window is hidden or closed and when the store closes at exit.
//
// Until Open() nothing is read or written, so a window set made without it (as most tests make
// it) leaves no trace and finds none. User-interface thread only.
namespace habits {

using Restore = std::function<void(const platform::IniFile&)>;
using Record = std::function<void(platform::IniFile&)>;

// $XDG_STATE_HOME/VireoAudioConverter/state.ini (~/.local/state when the variable is unset).
QString DefaultStateFile();

// Starts keeping habits in `path`: reads it and restores every window remembered so far.
void Open(const QString& path);
// Records every remembering window, saves the file and stops keeping habits.
void Close();
bool IsOpen();

// Registers a window's own restore and record steps; both are called with the store's file, the
// restore at once when the store is open (else at Open), the record before every save. The
// registration ends with the window.
void Remember(QWidget* window, Restore restore, Record record);

// The one line a tool window adds: its size under [section], and, when both are given, its
// folder (what `folder` returns is stored; `setFolder` receives it back on the next run).
void RememberWindow(QWidget* window, const QString& section, std::function<QString()> folder = {},
                    std::function<void(const QString&)> setFolder = {});

} // namespace habits
