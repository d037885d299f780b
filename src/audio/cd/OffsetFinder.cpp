#include "audio/cd/OffsetFinder.h"

#include "audio/cd/CdChecksums.h"
#include "audio/cd/CdDisc.h"

#include <algorithm>
#include <map>
#include <set>

namespace audio::cd {

namespace {

uint32_t Word(const int16_t* frame)
{
    return uint32_t(uint16_t(frame[0])) | (uint32_t(uint16_t(frame[1])) << 16);
}

} // namespace

uint32_t OffsetFindingChecksum(const int16_t* frames)
{
    uint32_t sum = 0;
    for (uint32_t k = 0; k < uint32_t(kFramesPerSector); ++k)
        sum += Word(frames + 2 * k) * (k + 1);
    return sum;
}

std::vector<TrackOffsetMatch> FindTrackOffsets(const SearchedTrack& track,
                                               const std::vector<AccurateRipBlock>& blocks)
{
    const int64_t margin = int64_t(kOffsetSearchSectors) * kFramesPerSector;
    const int64_t trackFrames = int64_t(track.TrackSectors) * kFramesPerSector;
    const int64_t readFrames = int64_t(track.Samples.size() / 2);
    if (track.TrackSectors <= kOffsetChecksumSector || readFrames != trackFrames + 2 * margin)
        return {};
    std::set<uint32_t> wanted;
    for (const AccurateRipBlock& block : blocks)
        if (size_t(track.AudioIndex) < block.size() &&
            block[size_t(track.AudioIndex)].Confidence > 0)
            wanted.insert(block[size_t(track.AudioIndex)].OffsetChecksum);
    if (wanted.empty()) return {};

    // Sliding the window one frame on takes every weight down by one and adds the new frame at
    // weight 588, so the sum and the plain sum of the window follow each other in two steps.
    const int16_t* samples = track.Samples.data();
    const int64_t windowAt = margin + int64_t(kOffsetChecksumSector) * kFramesPerSector;
    int64_t start = windowAt - kOffsetSearchFrames;
    uint32_t weighted = OffsetFindingChecksum(samples + 2 * start);
    uint32_t plain = 0;
    for (int64_t f = start; f < start + kFramesPerSector; ++f)
        plain += Word(samples + 2 * f);
    std::vector<int> candidates;
    for (int offset = -kOffsetSearchFrames;; ++offset, ++start) {
        if (wanted.count(weighted)) candidates.push_back(offset);
        if (offset == kOffsetSearchFrames) break;
        const uint32_t entering = Word(samples + 2 * (start + kFramesPerSector));
        weighted = weighted - plain + uint32_t(kFramesPerSector) * entering;
        plain = plain - Word(samples + 2 * start) + entering;
    }

    std::vector<TrackOffsetMatch> matches;
    for (int offset : candidates) {
        TrackChecksums sums(trackFrames, track.FirstAudio, track.LastAudio);
        sums.Add(samples + 2 * (margin + offset), size_t(trackFrames));
        const AccurateRipVerdict verdict =
            VerifyTrack(blocks, track.AudioIndex, sums.AccurateRipV1(), sums.AccurateRipV2());
        if (verdict.Outcome == AccurateRipVerdict::kAccurate)
            matches.push_back({offset, verdict.Confidence, verdict.V2});
    }
    return matches;
}

std::vector<OffsetFinding>
CombineOffsetMatches(const std::vector<std::vector<TrackOffsetMatch>>& perTrack)
{
    std::map<int, OffsetFinding> byOffset;
    for (const std::vector<TrackOffsetMatch>& matches : perTrack)
        for (const TrackOffsetMatch& match : matches) {
            OffsetFinding& finding = byOffset[match.Offset];
            finding.Offset = match.Offset;
            finding.Confidence = finding.Tracks == 0
                                     ? match.Confidence
                                     : std::min(finding.Confidence, match.Confidence);
            ++finding.Tracks;
        }
    std::vector<OffsetFinding> findings;
    for (const auto& [offset, finding] : byOffset)
        findings.push_back(finding);
    std::stable_sort(findings.begin(), findings.end(), [](const auto& a, const auto& b) {
        return a.Tracks != b.Tracks ? a.Tracks > b.Tracks : a.Confidence > b.Confidence;
    });
    return findings;
}

} // namespace audio::cd
