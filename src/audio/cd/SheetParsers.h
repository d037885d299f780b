#pragma once
// The two sheet formats, each parsed into the layout builder; both throw SheetFault.

#include "audio/cd/LayoutBuilder.h"

namespace audio::cd {

// The CDRWIN cue format as programs write it: keywords in any case, CRLF or LF, quoted or bare
// names, several FILE lines of raw or audio files, PREGAP/POSTGAP silence, INDEX 00..99.
void ParseCue(const QByteArray& sheet, LayoutBuilder& builder);
// cdrdao's toc format: TRACK blocks of FILE/AUDIOFILE/DATAFILE, SILENCE, ZERO, PREGAP, START,
// INDEX, and CD_TEXT blocks.
void ParseToc(const QByteArray& sheet, LayoutBuilder& builder);

} // namespace audio::cd
