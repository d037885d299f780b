#pragma once
// What the sheet reader found in a disc image, as vireo drives lists it and vireo info prints it.

#include "audio/cd/DiscLayout.h"

#include <QJsonObject>
#include <QStringList>

namespace cli {

// Indented lines below an image's drive line: the disc's CD-TEXT, then one line a track
// (a hidden track as "00") with its mode, length, pregap and title.
QStringList LayoutLines(const audio::cd::DiscLayout& layout);

// The whole layout as JSON: sessions, tracks with their indexes, flags, ISRC and texts, the
// files with the pieces of audio they give, and the disc's texts and REM values.
QJsonObject LayoutJson(const audio::cd::DiscLayout& layout);

} // namespace cli
