#include "audio/cd/AccurateRip.h"

#include <QtEndian>
#include <algorithm>

namespace audio::cd {

namespace {

constexpr qsizetype kBlockHeaderBytes = 13; // track count, three ids
constexpr qsizetype kEntryBytes = 9;        // confidence, checksum, offset checksum

QString Hex8(uint32_t value)
{
    return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0'));
}

} // namespace

AccurateRipDiscIds AccurateRipIdsOf(const CdToc& toc)
{
    AccurateRipDiscIds ids;
    ids.CddbId = CddbDiscId(toc);
    // Data tracks are left out of the sums; the lead-out is where the last audio track ends.
    uint32_t leadOut = 0;
    for (const CdTrack& track : TocTracks(toc)) {
        if (track.Mode != kModeAudio) continue;
        ++ids.AudioTracks;
        ids.Id1 += uint32_t(track.FirstLsn);
        ids.Id2 += uint32_t(std::max(track.FirstLsn, 1)) * uint32_t(ids.AudioTracks);
        leadOut = uint32_t(track.FirstLsn + track.Sectors);
    }
    ids.Id1 += leadOut;
    ids.Id2 += std::max<uint32_t>(leadOut, 1) * uint32_t(ids.AudioTracks + 1);
    return ids;
}

QString AccurateRipFilePath(const AccurateRipDiscIds& ids)
{
    const auto digit = [&](int shift) { return QString::number((ids.Id1 >> shift) & 0xF, 16); };
    return QStringLiteral("%1/%2/%3/dBAR-%4-%5-%6-%7.bin")
        .arg(digit(0), digit(4), digit(8))
        .arg(ids.AudioTracks, 3, 10, QLatin1Char('0'))
        .arg(Hex8(ids.Id1), Hex8(ids.Id2), Hex8(ids.CddbId));
}

std::optional<std::vector<AccurateRipBlock>> ParseDbar(const QByteArray& answer,
                                                       const AccurateRipDiscIds& ids)
{
    if (answer.isEmpty() || answer.size() > kAccurateRipMaxAnswerBytes || ids.AudioTracks <= 0)
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const uchar*>(answer.constData());
    const qsizetype blockBytes = kBlockHeaderBytes + kEntryBytes * ids.AudioTracks;
    std::vector<AccurateRipBlock> blocks;
    for (qsizetype at = 0; at < answer.size(); at += blockBytes) {
        if (answer.size() - at < blockBytes) return std::nullopt; // cut short
        const uchar* block = bytes + at;
        if (block[0] != ids.AudioTracks || qFromLittleEndian<quint32>(block + 1) != ids.Id1 ||
            qFromLittleEndian<quint32>(block + 5) != ids.Id2 ||
            qFromLittleEndian<quint32>(block + 9) != ids.CddbId)
            return std::nullopt;
        AccurateRipBlock entries;
        for (int t = 0; t < ids.AudioTracks; ++t) {
            const uchar* entry = block + kBlockHeaderBytes + kEntryBytes * t;
            entries.push_back({entry[0], qFromLittleEndian<quint32>(entry + 1),
                               qFromLittleEndian<quint32>(entry + 5)});
        }
        blocks.push_back(std::move(entries));
    }
    return blocks;
}

AccurateRipVerdict VerifyTrack(const std::vector<AccurateRipBlock>& blocks, int audioIndex,
                               uint32_t v1, uint32_t v2)
{
    AccurateRipVerdict verdict;
    int matchV1 = 0, matchV2 = 0, submissions = 0;
    for (const AccurateRipBlock& block : blocks) {
        if (audioIndex < 0 || size_t(audioIndex) >= block.size()) continue;
        const AccurateRipEntry& entry = block[size_t(audioIndex)];
        if (entry.Confidence <= 0) continue;
        submissions += entry.Confidence;
        if (entry.Checksum == v2) matchV2 += entry.Confidence;
        if (entry.Checksum == v1) matchV1 += entry.Confidence;
    }
    if (matchV1 > 0 || matchV2 > 0) {
        verdict.Outcome = AccurateRipVerdict::kAccurate;
        verdict.V2 = matchV2 > 0;
        verdict.Confidence = verdict.V2 ? matchV2 : matchV1;
    } else if (submissions > 0) {
        verdict.Outcome = AccurateRipVerdict::kNotAccurate;
        verdict.Confidence = submissions;
    } else {
        verdict.Outcome = AccurateRipVerdict::kNotInDatabase;
    }
    return verdict;
}

QString AccurateRipVerdict::Text() const
{
    switch (Outcome) {
    case kAccurate:
        return QStringLiteral("Accurately ripped (confidence %1, %2)")
            .arg(Confidence)
            .arg(V2 ? QStringLiteral("v2") : QStringLiteral("v1"));
    case kNotAccurate:
        return QStringLiteral("Not accurate (%1 submissions disagree)").arg(Confidence);
    case kNotInDatabase:
        return QStringLiteral("Not in the AccurateRip database");
    case kNoData:
        break;
    }
    return QStringLiteral("No usable AccurateRip data");
}

QString AccurateRipSummary(const std::vector<AccurateRipVerdict>& verdicts)
{
    const auto count = [&](AccurateRipVerdict::Kind kind) {
        return std::count_if(verdicts.begin(), verdicts.end(),
                             [kind](const AccurateRipVerdict& v) { return v.Outcome == kind; });
    };
    return QStringLiteral("AccurateRip: %1 of %2 tracks accurately ripped, %3 not accurate, %4 "
                          "not in the database")
        .arg(count(AccurateRipVerdict::kAccurate))
        .arg(verdicts.size())
        .arg(count(AccurateRipVerdict::kNotAccurate))
        .arg(count(AccurateRipVerdict::kNotInDatabase));
}

} // namespace audio::cd
