#pragma once

namespace testsupport {

// How long a Qt test waits for a folder listing of a few files to end: a safety net against a
// listing that never ends, not a measure of speed.
inline constexpr int kListingTimeoutMs = 30000;

} // namespace testsupport
