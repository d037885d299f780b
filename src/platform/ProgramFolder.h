#pragma once

#include <QString>

namespace platform {

// Folder of the running executable, with a trailing '/'.
QString ProgramFolder();

// Folder that holds the settings file: the program folder when it is writable (portable install,
// build tree), else $XDG_CONFIG_HOME/VireoAudioConverter/ (created on demand). Trailing '/'.
QString SettingsFolder();

// Folder that stands for the program folder in output-folder defaults: the program folder when it
// is writable, else $XDG_DATA_HOME/VireoAudioConverter/ (created on demand). Trailing '/'.
QString DefaultsFolder();

// Folder of the program's caches and scratch files: $XDG_CACHE_HOME/VireoAudioConverter/ (not
// created here). Trailing '/'.
QString CacheFolder();

// File name of the running executable, without folder.
QString ProgramFileName();

} // namespace platform
