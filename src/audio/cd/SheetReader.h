#pragma once

#include "audio/cd/DiscLayout.h"

#include <QString>
#include <optional>

namespace audio::cd {

// What reading a sheet gave: the layout, or the message that names the sheet, the line and what
// is wrong ("/music/disc.cue:12: INDEX 02 out of order in track 03").
struct SheetResult
{
    std::optional<DiscLayout> Layout;
    QString Error;
};

// True for the names of the sheets ReadSheet reads: ".cue" and ".toc".
bool IsSheetName(const QString& path);

// Reads a cue or toc sheet (by its suffix) and checks the files it names. Sheets are outside
// input: only regular files are read, the sheet at most 1 MB, at most 99 tracks; nothing in it
// makes the reader look outside the files it names.
SheetResult ReadSheet(const QString& path);
// As ReadSheet, for the bytes of a sheet already read: `path` names the sheet (its suffix
// chooses the format, its folder holds the files it names).
SheetResult ParseSheet(QByteArray sheet, const QString& path);

} // namespace audio::cd
