#pragma once

#include <cstddef>
#include <cstdint>

// Feeds one input through the audio reader (OpenFile, ReadSamples, Seek, CloseFile) and the
// information component, as the fuzz target and the corpus replay both do.
void FuzzAudioInput(const uint8_t* data, size_t size);
