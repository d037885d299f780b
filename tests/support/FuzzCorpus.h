#pragma once
// The seed corpus of a fuzz target replayed by an ordinary test, so every build checks it
// without clang.

#include <QString>
#include <cstddef>
#include <cstdint>

namespace testsupport {

using FuzzEntry = int (*)(const uint8_t* data, size_t size);

// Feeds every file of tests/data/`corpus` to `entry` (which aborts on a fault); fails the test
// when the corpus has fewer than `atLeast` files or the entry answers other than 0.
void ReplayFuzzCorpus(const QString& corpus, FuzzEntry entry, int atLeast);

} // namespace testsupport
