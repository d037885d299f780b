#pragma once

#include <cstddef>
#include <cstdint>

// Reads one input as a cue sheet and as a toc sheet beside a few small files it may name
// ("a.bin", "b.wav", "sub/c.raw"), and reads sectors of every layout it gives, as the fuzz
// target and the corpus replay both do.
void FuzzSheetInput(const uint8_t* data, size_t size);
