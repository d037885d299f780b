#include "burnengine/ImageState.h"

#include "burnengine/CdLayout.h"
#include "burnengine/EngineErrors.h"
#include "platform/FileSync.h"
#include "platform/SafeRead.h"

#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace burnengine {

namespace {

constexpr const char* kStateName = "/disc.state";

struct Named
{
    const char* name;
    int value;
};

constexpr Named kStatusNames[] = {{"blank", int(MediumStatus::Blank)},
                                  {"appendable", int(MediumStatus::Appendable)},
                                  {"closed", int(MediumStatus::Closed)}};
constexpr Named kContentNames[] = {{"none", int(ImageContent::None)},
                                   {"audio", int(ImageContent::Audio)},
                                   {"data", int(ImageContent::Data)}};
constexpr Named kMediumNames[] = {{"CD-R", kMediumCdR}, {"CD-RW", kMediumCdRw}};

template <size_t N> const char* NameOf(const Named (&table)[N], int value)
{
    for (const Named& entry : table)
        if (entry.value == value) return entry.name;
    return table[0].name;
}

template <size_t N> bool ValueOf(const Named (&table)[N], const std::string& name, int* value)
{
    for (const Named& entry : table)
        if (name == entry.name) {
            *value = entry.value;
            return true;
        }
    return false;
}

bool Number(const std::string& text, int64_t low, int64_t high, int64_t* value)
{
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || parsed < low || parsed > high) return false;
    *value = parsed;
    return true;
}

} // namespace

int64_t ImageState::CapacitySectors() const
{
    return minutes == 74 ? kSectors74 : kSectors80;
}

std::string StateText(const ImageState& state)
{
    std::ostringstream out;
    out << "# The disc this folder stands for, kept by the image recorder.\n"
        << "medium=" << NameOf(kMediumNames, state.code) << "\n"
        << "minutes=" << state.minutes << "\n"
        << "status=" << NameOf(kStatusNames, int(state.status)) << "\n"
        << "content=" << NameOf(kContentNames, int(state.content)) << "\n"
        << "sessions=" << state.sessions << "\n"
        << "usedSectors=" << state.usedSectors << "\n"
        << "lastSessionStart=" << state.lastSessionStart << "\n";
    return out.str();
}

bool ParseState(const std::string& text, ImageState* state)
{
    std::map<std::string, std::string> values;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const size_t equals = line.find('=');
        if (equals == std::string::npos) return false;
        values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    ImageState parsed;
    int value = 0;
    int64_t number = 0;
    if (!ValueOf(kMediumNames, values["medium"], &value)) return false;
    parsed.code = uint8_t(value);
    if (!Number(values["minutes"], 74, 80, &number) || (number != 74 && number != 80)) return false;
    parsed.minutes = int(number);
    if (!ValueOf(kStatusNames, values["status"], &value)) return false;
    parsed.status = MediumStatus(value);
    if (!ValueOf(kContentNames, values["content"], &value)) return false;
    parsed.content = ImageContent(value);
    if (!Number(values["sessions"], 0, 99, &number)) return false;
    parsed.sessions = int32_t(number);
    if (!Number(values["usedSectors"], 0, parsed.CapacitySectors(), &number)) return false;
    parsed.usedSectors = number;
    if (!Number(values["lastSessionStart"], 0, parsed.CapacitySectors(), &number)) return false;
    parsed.lastSessionStart = uint32_t(number);
    *state = parsed;
    return true;
}

int32_t LoadState(const std::string& folder, ImageState* state)
{
    const platform::DocumentRead read = platform::ReadDocument(
        QString::fromStdString(folder + kStateName), platform::kDiscStateDocument,
        platform::Links::Refuse);
    if (read.status == platform::DocumentRead::Refused) return kStateRefused;
    if (read.status == platform::DocumentRead::Missing) {
        *state = ImageState{};
        // Images that the recorder did not write (copied in, or their state file deleted) count
        // as a closed disc, so that no burn replaces them; erasing clears them on purpose.
        for (const auto& [name, sectorBytes, content] :
             {std::tuple{"/disc.iso", kDataSectorBytes, ImageContent::Data},
              std::tuple{"/disc.bin", kAudioSectorBytes, ImageContent::Audio}}) {
            struct stat info
            {
            };
            if (::stat((folder + name).c_str(), &info) != 0) continue;
            state->status = MediumStatus::Closed;
            state->content = content;
            state->sessions = 1;
            state->usedSectors =
                std::min(state->CapacitySectors(), SectorsForBytes(info.st_size, sectorBytes));
            break;
        }
        return kOk;
    }
    return ParseState(read.Content.toStdString(), state) ? kOk : kStateFile;
}

int32_t SaveState(const std::string& folder, const ImageState& state)
{
    const std::string target = folder + kStateName;
    std::string temporary = target + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return kImageFolder;
    const std::string text = StateText(state);
    // mkstemp makes the file private; the state is as readable as the images beside it.
    const bool written =
        ::fchmod(fd, 0644) == 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    ::close(fd);
    if (!written || !platform::PutFileInPlace(QString::fromStdString(temporary),
                                              QString::fromStdString(target))) {
        ::unlink(temporary.c_str());
        return kImageFolder;
    }
    return kOk;
}

} // namespace burnengine
