#pragma once
// The replay of a fuzz target's seed corpus in an ordinary test.

#include <QString>
#include <cstddef>
#include <cstdint>

namespace testsupport {

using FuzzEntry = void (*)(const uint8_t* data, size_t size);

// Feeds every file of `folder` to `entry`, each under a trace of its name; the number fed.
int ReplayCorpus(const QString& folder, FuzzEntry entry);

} // namespace testsupport
