#include "audio/cd/OffsetFinder.h"

#include "audio/cd/CdDisc.h"

#include <algorithm>
#include <map>

namespace audio::cd {

namespace {

uint32_t Word(const int16_t* frame)
{
    return uint32_t(uint16_t(frame[0])) | (uint32_t(uint16_t(frame[1])) << 16);
}

// The read's frames before the track's first.
constexpr int64_t kMargin = int64_t(kOffsetSearchSectors) * kFramesPerSector;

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
    TrackOffsetSearch search(track, blocks);
    search.Add(track.Samples.data(), track.Samples.size() / 2);
    return search.Matches();
}

TrackOffsetSearch::TrackOffsetSearch(const SearchedTrack& track,
                                     std::vector<AccurateRipBlock> blocks)
    : blocks_(std::move(blocks)), audioIndex_(track.AudioIndex), firstAudio_(track.FirstAudio),
      lastAudio_(track.LastAudio), trackFrames_(int64_t(track.TrackSectors) * kFramesPerSector)
{
    if (track.TrackSectors <= kOffsetChecksumSector) return;
    for (const AccurateRipBlock& block : blocks_)
        if (size_t(audioIndex_) < block.size() && block[size_t(audioIndex_)].Confidence > 0)
            wanted_.push_back(block[size_t(audioIndex_)].OffsetChecksum);
    std::sort(wanted_.begin(), wanted_.end());
}

void TrackOffsetSearch::Add(const int16_t* samples, size_t frames)
{
    const int64_t at = read_;
    read_ += int64_t(frames);
    if (wanted_.empty()) return;
    if (candidatesKnown_) {
        Confirm(samples, at, frames);
        return;
    }
    const int64_t windowAt = kMargin + int64_t(kOffsetChecksumSector) * kFramesPerSector;
    const int64_t windowEnd = windowAt + kOffsetSearchFrames + kFramesPerSector;
    head_.insert(head_.end(), samples, samples + 2 * frames);
    if (int64_t(head_.size() / 2) < windowEnd) return;

    // Sliding the window one frame on takes every weight down by one and adds the new frame at
    // weight 588, so the sum and the plain sum of the window follow each other in two steps.
    const int16_t* head = head_.data();
    int64_t start = windowAt - kOffsetSearchFrames;
    uint32_t weighted = OffsetFindingChecksum(head + 2 * start);
    uint32_t plain = 0;
    for (int64_t f = start; f < start + kFramesPerSector; ++f)
        plain += Word(head + 2 * f);
    for (int offset = -kOffsetSearchFrames;; ++offset, ++start) {
        if (std::binary_search(wanted_.begin(), wanted_.end(), weighted))
            candidates_.push_back(offset);
        if (offset == kOffsetSearchFrames) break;
        const uint32_t entering = Word(head + 2 * (start + kFramesPerSector));
        weighted = weighted - plain + uint32_t(kFramesPerSector) * entering;
        plain = plain - Word(head + 2 * start) + entering;
    }
    candidatesKnown_ = true;
    sums_.assign(candidates_.size(), TrackChecksums(trackFrames_, firstAudio_, lastAudio_));
    const std::vector<int16_t> kept = std::move(head_);
    head_ = {};
    Confirm(kept.data(), 0, kept.size() / 2);
}

void TrackOffsetSearch::Confirm(const int16_t* samples, int64_t at, size_t frames)
{
    // At offset c the track's frame i is the read's frame kMargin + c + i.
    for (size_t i = 0; i < candidates_.size(); ++i) {
        const int64_t trackAt = kMargin + candidates_[i];
        const int64_t from = std::max(at, trackAt);
        const int64_t to = std::min(at + int64_t(frames), trackAt + trackFrames_);
        if (from < to) sums_[i].Add(samples + 2 * (from - at), size_t(to - from));
    }
}

std::vector<TrackOffsetMatch> TrackOffsetSearch::Matches() const
{
    if (!candidatesKnown_ || read_ != trackFrames_ + 2 * kMargin) return {};
    std::vector<TrackOffsetMatch> matches;
    for (size_t i = 0; i < candidates_.size(); ++i) {
        const AccurateRipVerdict verdict =
            VerifyTrack(blocks_, audioIndex_, sums_[i].AccurateRipV1(), sums_[i].AccurateRipV2());
        if (verdict.Outcome == AccurateRipVerdict::kAccurate)
            matches.push_back({candidates_[i], verdict.Confidence, verdict.V2});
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
