#pragma once

#include <QString>

namespace platform {

// Writes what the system holds of the file to the disk; false when it cannot. A file renamed into
// its final place is synced first, so that a power cut never leaves a cut-short file there.
bool SyncFile(const QString& path);

// Syncs `from` and renames it to `to` in one step, replacing what `to` held: a file under its
// final name is always whole, and the old one is never lost halfway. False when either fails.
bool PutFileInPlace(const QString& from, const QString& to);

// Renames `from` to `to` at once, having started the writing of its data to the disk without
// waiting for it: a run that puts many files in place pays for one wait, at its end, when it
// syncs them all with SyncFile and their folder with SyncFolder. False when the rename fails.
bool MoveFileInPlace(const QString& from, const QString& to);

// Syncs the folder itself, so that the names put in it survive a power cut.
bool SyncFolder(const QString& path);

// Creates `path` as a new, empty file of the program's own for writing: a stale file or a link of
// that name is removed first (unlink does not follow links), and O_EXCL | O_NOFOLLOW refuse
// whatever is put there meanwhile, so nothing is ever written through a link. The descriptor
// (close-on-exec), or -1 with errno set.
int CreateFreshFile(const QString& path);

} // namespace platform
