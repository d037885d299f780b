#pragma once

#include <QString>

namespace platform {

// Writes what the system holds of the file to the disk; false when it cannot. A file renamed into
// its final place is synced first, so that a power cut never leaves a cut-short file there.
bool SyncFile(const QString& path);

} // namespace platform
