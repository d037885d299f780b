#pragma once

#include "audio/cd/AudioCDGrabber2.h"
#include "audio/cd/OffsetFinder.h"
#include "jobs/Job.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <optional>
#include <thread>
#include <vector>

// "Read offset +667: 2 of 2 tracks accurately ripped (confidence 3)".
QString OffsetFindingText(const audio::cd::OffsetFinding& finding, int searchedTracks);
// The one offset every searched track agrees on and no other offset matches as well: the one
// worth keeping; nullopt when there is none.
std::optional<int> AgreedOffset(const std::vector<audio::cd::OffsetFinding>& findings,
                                int searchedTracks);

// What an offset search is asked to read.
struct OffsetFindRequest
{
    audio::cd::CdDrive Drive;
    audio::cd::GrabMode GrabMode = audio::cd::GrabMode::Fast;
    QString AccurateRipUrl; // the database's root
    int LookupTimeoutSeconds = 7;
    int Tracks = 2; // the first audio tracks long enough to search
};

// Finds a drive's read offset from a disc in the AccurateRip database: looks the disc up, reads
// each of its first audio tracks once without correction and with the neighbouring sectors, and
// finds the offsets within ±3000 samples at which the track's checksums match a submission.
// Finishes Done with the findings (none when no offset matched), Failed when the disc is not in
// the database, the lookup fails or a track cannot be read.
// Threads: lives on the thread that creates it, which must run an event loop; every signal is
// emitted there. A worker thread of its own owns the grabber from Start until its queued end is
// handled; Cancel only sets a flag the worker reads once per block.
class OffsetFindJob : public Job
{
    Q_OBJECT
public:
    OffsetFindJob(OffsetFindRequest request, QObject* parent = nullptr);
    ~OffsetFindJob() override;

    // False when there is no readable disc or no database to ask (ErrorText says which).
    bool Start() override;
    void Cancel() override;

    // After a Done end: the offsets found, best first.
    const std::vector<audio::cd::OffsetFinding>& Findings() const { return findings_; }
    // The audio tracks searched (disc numbers).
    const std::vector<int>& SearchedTracks() const { return searched_; }

signals:
    void Log(const QString& line);

private:
    struct SearchResult
    {
        JobOutcome End = JobOutcome::Failed;
        QString Reason;
        std::vector<audio::cd::OffsetFinding> Findings;
        std::vector<int> Searched;
    };
    SearchResult Search();
    bool ReadTrack(audio::cd::SearchedTrack& track, int percentFrom, int percentTo);
    void Ended(SearchResult outcome);

    OffsetFindRequest request_;
    audio::TAudioCDGrabber2 grabber_;
    std::thread worker_;
    std::atomic_bool cancel_{false};
    std::vector<audio::cd::OffsetFinding> findings_;
    std::vector<int> searched_;
};
