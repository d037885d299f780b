#include "audio/cd/CueText.h"

#include <cstdio>

namespace audio::cd {

namespace {

constexpr size_t kCdTextBytes = 80;
constexpr int64_t kSectorsPerSecond = 75;

} // namespace

std::string MsfText(int64_t sectors)
{
    char text[32];
    const int64_t frames = sectors % kSectorsPerSecond;
    const int64_t seconds = (sectors / kSectorsPerSecond) % 60;
    const int64_t minutes = sectors / kSectorsPerSecond / 60;
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(minutes),
                  static_cast<long long>(seconds), static_cast<long long>(frames));
    return text;
}

std::string CueText(const std::string& text)
{
    std::string clean;
    clean.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"')
            clean += '\'';
        else if (byte < 0x20 || byte == 0x7f)
            clean += ' ';
        else
            clean += c;
    }
    const size_t first = clean.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    clean = clean.substr(first, clean.find_last_not_of(' ') - first + 1);
    if (clean.size() > kCdTextBytes) {
        size_t cut = kCdTextBytes;
        while (cut > 0 && (static_cast<unsigned char>(clean[cut]) & 0xc0) == 0x80)
            --cut;
        clean.resize(cut);
    }
    return clean;
}

void AppendCueField(std::string& out, const char* indent, const char* key, const std::string& text)
{
    const std::string clean = CueText(text);
    if (clean.empty()) return;
    out += indent;
    out += key;
    out += " \"";
    out += clean;
    out += "\"\n";
}

} // namespace audio::cd
