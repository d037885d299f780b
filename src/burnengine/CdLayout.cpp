#include "burnengine/CdLayout.h"

#include <cstdio>

namespace burnengine {

std::string CueSheetText(const std::string& binName, const std::string& discTitle,
                         const std::string& discPerformer, const std::vector<CueTrack>& tracks)
{
    std::string out = "REM COMMENT \"Vireo Audio Converter\"\n";
    AppendCueField(out, "", "PERFORMER", discPerformer);
    AppendCueField(out, "", "TITLE", discTitle);
    out += "FILE \"" + CueText(binName) + "\" BINARY\n";
    int64_t start = 0;
    for (size_t i = 0; i < tracks.size(); ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "  TRACK %02zu AUDIO\n", i + 1);
        out += line;
        AppendCueField(out, "    ", "TITLE", tracks[i].title);
        AppendCueField(out, "    ", "PERFORMER", tracks[i].performer);
        out += "    INDEX 01 " + MsfText(start) + "\n";
        start += tracks[i].sectors;
    }
    return out;
}

} // namespace burnengine
