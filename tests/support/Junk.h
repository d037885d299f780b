#pragma once

#include <QString>

namespace testsupport {

// A file of exactly `bytes` bytes of text: an audio name, perhaps, but no audio inside.
bool WriteJunk(const QString& path, qint64 bytes = 32);

} // namespace testsupport
