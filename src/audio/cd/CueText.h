#pragma once

#include <cstdint>
#include <string>

namespace audio::cd {

// "mm:ss:ff" of a sector count, as cue sheets write positions.
std::string MsfText(int64_t sectors);

// A text fit for a quoted cue-sheet field: quotes become apostrophes, line breaks and other
// control characters blanks, at most 80 bytes (the CD-TEXT field size), never cut inside a
// UTF-8 character.
std::string CueText(const std::string& text);

// Appends `indent` KEY "text" and a line break, the text made fit by CueText; nothing for a text
// that is empty once made fit.
void AppendCueField(std::string& out, const char* indent, const char* key, const std::string& text);

} // namespace audio::cd
