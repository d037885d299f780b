#pragma once

#include <cstddef>
#include <cstdint>

// Feeds one answer of a lookup server through its parser and checks the parser's promises
// (std::abort on a broken one), as the fuzz targets and the corpus replays both do.
void FuzzCddbAnswer(const uint8_t* data, size_t size);
void FuzzDbarAnswer(const uint8_t* data, size_t size);
void FuzzMusicBrainzAnswer(const uint8_t* data, size_t size);
