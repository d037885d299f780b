#include "LookupFuzzEntry.h"

#include "audio/cd/AccurateRip.h"
#include "audio/cd/CddbAnswerParser.h"
#include "audio/cd/MusicBrainz.h"

#include <QByteArray>
#include <QtEndian>
#include <cstdlib>

using namespace audio::cd;

void FuzzCddbAnswer(const uint8_t* data, size_t size)
{
    const QByteArray answer(reinterpret_cast<const char*>(data), qsizetype(size));
    const CddbQueryReply reply = ParseCddbQueryReply(answer);
    if (reply.Outcome == CddbQueryReply::kMatch &&
        (reply.Category.isEmpty() || reply.DiscId.isEmpty() || reply.Matches < 1 ||
         reply.Matches > kCddbMaxMatches))
        std::abort();
    if ((reply.Outcome == CddbQueryReply::kRefused) == reply.Failure.isEmpty()) std::abort();
    // The first byte picks the track count the entry is read for.
    const int tracks = size ? data[0] % 100 : 0;
    const CddbEntryTexts entry = ParseCddbEntry(answer, tracks);
    if (entry.Valid && int(entry.TrackTitles.size()) != tracks) std::abort();
    if (!entry.Valid && (!entry.TrackTitles.empty() || !entry.Title.isEmpty())) std::abort();
}

void FuzzDbarAnswer(const uint8_t* data, size_t size)
{
    const QByteArray answer(reinterpret_cast<const char*>(data), qsizetype(size));
    // The disc is the one the answer's first block names, so that blocks get parsed at all.
    AccurateRipDiscIds ids;
    if (size >= 13) {
        ids.AudioTracks = data[0];
        ids.Id1 = qFromLittleEndian<quint32>(data + 1);
        ids.Id2 = qFromLittleEndian<quint32>(data + 5);
        ids.CddbId = qFromLittleEndian<quint32>(data + 9);
    }
    const auto blocks = ParseDbar(answer, ids);
    if (!blocks) return;
    if (blocks->empty() || qsizetype(blocks->size()) * (13 + 9 * ids.AudioTracks) != answer.size())
        std::abort();
    for (const AccurateRipBlock& block : *blocks) {
        if (int(block.size()) != ids.AudioTracks) std::abort();
        for (int t = 0; t < ids.AudioTracks; ++t)
            if (VerifyTrack(*blocks, t, block[size_t(t)].Checksum, 0).Outcome ==
                    AccurateRipVerdict::kNotAccurate &&
                block[size_t(t)].Confidence > 0)
                std::abort();
    }
}

void FuzzMusicBrainzAnswer(const uint8_t* data, size_t size)
{
    const QByteArray answer(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto releases = ParseMusicBrainzReleases(answer, QStringLiteral("disc-id"));
    if (!releases) return;
    if (releases->size() > size_t(kMusicBrainzMaxReleases)) std::abort();
    for (const MusicBrainzRelease& release : *releases)
        if (release.Id.isEmpty() || release.Tracks.size() > 99) std::abort();
}
