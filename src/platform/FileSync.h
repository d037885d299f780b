#pragma once

#include <QString>

namespace platform {

// Writes what the system holds of the file to the disk; false when it cannot. A file renamed into
// its final place is synced first, so that a power cut never leaves a cut-short file there.
bool SyncFile(const QString& path);

// Syncs `from` and renames it to `to` in one step, replacing what `to` held: a file under its
// final name is always whole, and the old one is never lost halfway. False when either fails.
bool PutFileInPlace(const QString& from, const QString& to);

} // namespace platform
