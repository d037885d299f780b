#include "jobs/OffsetFindJob.h"

#include "audio/cd/AccurateRipLookup.h"
#include "settings/ReadOffsets.h"

#include <QMetaObject>

using namespace audio::cd;

QString OffsetFindingText(const OffsetFinding& finding, int searchedTracks)
{
    return QStringLiteral("Read offset %1: %2 of %3 tracks accurately ripped (confidence %4)")
        .arg(ReadOffsetText(finding.Offset))
        .arg(finding.Tracks)
        .arg(searchedTracks)
        .arg(finding.Confidence);
}

std::optional<int> AgreedOffset(const std::vector<OffsetFinding>& findings, int searchedTracks)
{
    if (findings.empty() || findings[0].Tracks != searchedTracks) return std::nullopt;
    if (findings.size() > 1 && findings[1].Tracks == searchedTracks) return std::nullopt;
    return findings[0].Offset;
}

OffsetFindJob::OffsetFindJob(OffsetFindRequest request, QObject* parent)
    : Job(parent), request_(std::move(request)),
      grabber_([drive = request_.Drive] { return std::vector{drive}; })
{
}

OffsetFindJob::~OffsetFindJob()
{
    cancel_ = true;
    if (worker_.joinable()) worker_.join();
}

bool OffsetFindJob::Start()
{
    const EndReport::Starting starting(endReport_);
    if (Running()) return false;
    if (request_.AccurateRipUrl.trimmed().isEmpty())
        return Refuse(QStringLiteral("finding the read offset needs the AccurateRip database"));
    if (const QString error = grabber_.OpenFirstDrive(); !error.isEmpty()) return Refuse(error);
    BeginRun();
    cancel_ = false;
    findings_.clear();
    searched_.clear();
    worker_ = std::thread([this] {
        SearchResult outcome = Search();
        QMetaObject::invokeMethod(
            this, [this, outcome = std::move(outcome)] { Ended(outcome); }, Qt::QueuedConnection);
    });
    return true;
}

void OffsetFindJob::Cancel()
{
    if (!Running()) return;
    RequestCancel();
    cancel_ = true;
}

OffsetFindJob::SearchResult OffsetFindJob::Search()
{
    const auto log = [this](const QString& line) {
        QMetaObject::invokeMethod(
            this, [this, line] { emit Log(line); }, Qt::QueuedConnection);
    };
    SearchResult outcome;
    const AccurateRipDisc disc =
        LookUpAccurateRip(grabber_.Toc(), request_.AccurateRipUrl, request_.LookupTimeoutSeconds);
    if (disc.Outcome != AccurateRipDisc::kFound) {
        outcome.Reason = disc.Outcome == AccurateRipDisc::kNotInDatabase
                             ? QStringLiteral("the disc is not in the AccurateRip database; "
                                              "try a disc that is")
                             : disc.Failure;
        return outcome;
    }
    // The tracks to search: the first audio tracks that hold the offset-finding sector.
    std::vector<SearchedTrack> tracks;
    std::vector<std::pair<int, int>> places; // session, track
    int audioIndex = 0;
    const std::vector<CdTrack> listed = TocTracks(grabber_.Toc());
    const int lastAudio = [&] {
        int number = -1;
        for (const CdTrack& t : listed)
            if (t.Mode == kModeAudio) number = t.Number;
        return number;
    }();
    for (int s = 0; s < grabber_.SessionCount() && int(tracks.size()) < request_.Tracks; ++s) {
        grabber_.SetCurrentSession(s);
        for (int t = 0; t < grabber_.TrackCount() && int(tracks.size()) < request_.Tracks; ++t) {
            grabber_.SetCurrentTrack(t);
            const CdTrack& track = grabber_.Toc().Sessions[size_t(s)][size_t(t)];
            if (track.Mode != kModeAudio || track.Hidden) continue;
            const int index = audioIndex++;
            if (track.Sectors <= kOffsetChecksumSector) continue;
            SearchedTrack searched;
            searched.TrackSectors = track.Sectors;
            searched.AudioIndex = index;
            searched.FirstAudio = index == 0;
            searched.LastAudio = track.Number == lastAudio;
            tracks.push_back(std::move(searched));
            places.push_back({s, t});
        }
    }
    if (tracks.empty()) {
        outcome.Reason = QStringLiteral("the disc has no audio track long enough to find the "
                                        "offset by (%1 seconds)")
                             .arg(kOffsetChecksumSector / kSectorsPerSecond + 1);
        return outcome;
    }
    std::vector<std::vector<TrackOffsetMatch>> matches;
    for (size_t i = 0; i < tracks.size(); ++i) {
        grabber_.SetCurrentSession(places[i].first);
        grabber_.SetCurrentTrack(places[i].second);
        log(QStringLiteral("Reading track %1 with %2 sectors either side")
                .arg(grabber_.TrackNumber())
                .arg(kOffsetSearchSectors));
        outcome.Searched.push_back(grabber_.TrackNumber());
        const int from = int(i * 100 / tracks.size()), to = int((i + 1) * 100 / tracks.size());
        if (!ReadTrack(tracks[i], from, to)) {
            outcome.End = cancel_ ? JobOutcome::Canceled : JobOutcome::Failed;
            if (!cancel_)
                outcome.Reason =
                    QStringLiteral("track %1 could not be read").arg(grabber_.TrackNumber());
            return outcome;
        }
        matches.push_back(FindTrackOffsets(tracks[i], disc.Blocks));
        tracks[i].Samples = {}; // one track's read in memory at a time
    }
    outcome.End = JobOutcome::Done;
    outcome.Findings = CombineOffsetMatches(matches);
    return outcome;
}

bool OffsetFindJob::ReadTrack(SearchedTrack& track, int percentFrom, int percentTo)
{
    constexpr int kSectorsPerBlock = 26;
    grabber_.SetGrabMode(request_.GrabMode);
    grabber_.SetReadOffset(-kOffsetSearchSectors * kFramesPerSector);
    grabber_.SetReadPastEnd(2 * kOffsetSearchSectors);
    const bool started = grabber_.StartGrab();
    grabber_.SetReadOffset(0);
    grabber_.SetReadPastEnd(0);
    if (!started) return false;
    const int total = track.TrackSectors + 2 * kOffsetSearchSectors;
    track.Samples.reserve(size_t(total) * kSectorBytes / 2);
    int read = 0;
    while (read < total && !cancel_) {
        const int got = grabber_.ReadSectors(kSectorsPerBlock, nullptr);
        if (got <= 0) break;
        track.Samples.insert(track.Samples.end(), grabber_.RawSamples().begin(),
                             grabber_.RawSamples().end());
        read += got;
        const int percent = percentFrom + (percentTo - percentFrom) * read / total;
        QMetaObject::invokeMethod(
            this, [this, percent] { emit Progress(percent); }, Qt::QueuedConnection);
    }
    grabber_.StopGrab();
    return read == total && !cancel_;
}

void OffsetFindJob::Ended(SearchResult outcome)
{
    worker_.join();
    findings_ = std::move(outcome.Findings);
    searched_ = std::move(outcome.Searched);
    if (CancelRequested()) outcome.End = JobOutcome::Canceled;
    EndRun(outcome.End, outcome.Reason);
}
