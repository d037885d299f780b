#pragma once

#include "burnengine/Drive.h"

#include <cstdint>
#include <string>

namespace burnengine {

enum class ImageContent
{
    None,
    Audio,
    Data,
};

// The medium an image folder stands for, kept in its state file: which disc it is (CD-R or
// CD-RW, 74 or 80 minutes), how far it is written and where its last data session begins.
struct ImageState
{
    uint8_t code = kMediumCdRw;
    int minutes = 80;
    MediumStatus status = MediumStatus::Blank;
    ImageContent content = ImageContent::None;
    int32_t sessions = 0;
    int64_t usedSectors = 0;
    uint32_t lastSessionStart = 0;

    int64_t CapacitySectors() const;
};

// The text of the state file, and back; Parse returns false for a text that is not one.
std::string StateText(const ImageState& state);
bool ParseState(const std::string& text, ImageState* state);

// Reads `folder`/disc.state; a folder without one holds a blank disc of the default kind.
int32_t LoadState(const std::string& folder, ImageState* state);
// Replaces the state file in one step (a temporary file in the folder, synced, renamed).
int32_t SaveState(const std::string& folder, const ImageState& state);

} // namespace burnengine
