#pragma once

#include <QString>

namespace platform {

// Folder of the running executable, with a trailing '/'.
QString ProgramFolder();

// Folder that holds the settings file `fileName`: the program folder when that file already lies
// there and the folder is writable (portable use), else $XDG_CONFIG_HOME/VireoAudioConverter/
// (created on demand). Trailing '/'.
QString SettingsFolder(const QString& fileName = QStringLiteral("ZULCfg.ini"));

// The user's music folder, which output-folder defaults mean: the MUSIC entry of
// $XDG_CONFIG_HOME/user-dirs.dirs, as xdg-user-dir reads it, when that folder exists; else the
// home folder. Trailing '/'.
QString MusicFolder();

// The music folder a user-dirs.dirs text names, with $HOME expanded; empty when it names none.
// Only the two forms xdg-user-dirs writes are taken: "$HOME/..." and an absolute path.
QString MusicFolderEntry(const QByteArray& userDirs, const QString& home);

// Folder of the program's caches and scratch files: $XDG_CACHE_HOME/VireoAudioConverter/ (not
// created here). Trailing '/'.
QString CacheFolder();

// File name of the running executable, without folder.
QString ProgramFileName();

} // namespace platform
