#pragma once

#include "jobs/EndReport.h"
#include "audio/LoudnessMeter.h"
#include "audio/ReplayGain.h"
#include "jobs/JobOutcome.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <span>
#include <vector>

class TLoudnessReader;

// What one file of a scan measured.
struct LoudnessResult
{
    QString Path;
    JobOutcome Outcome = JobOutcome::Failed;
    QString Error;
    audio::LoudnessFigures Figures;
    double TrackGainDb = 0.0; // ReplayGain 2.0
};

// The files of a scan, or of a run, taken as one album.
struct AlbumLoudness
{
    double Lufs = 0.0;
    double Peak = 0.0; // the largest true peak, linear
    double GainDb = 0.0;
};

// The album figures of measured tracks: one gating over all their blocks, not a mean of their
// loudnesses. Nullopt without a valid meter.
std::optional<AlbumLoudness> MeasureAlbum(std::span<const audio::LoudnessMeter* const> meters);

// The ReplayGain figures of a track, with the album's when given.
audio::ReplayGainInfo ReplayGainOf(const audio::LoudnessFigures& track,
                                   const std::optional<AlbumLoudness>& album);

// Writes ReplayGain tags into `path` through a copy beside it that is renamed over it once
// saved, so the file is never left half-written; false with `error` when it cannot.
bool TagFileInPlace(const QString& path, const audio::ReplayGainInfo& info, QString* error);

// Measures files with EBU R128 (loudness, range, true peak), `atOnce` at a time, and the album
// over all of them when asked; writes their ReplayGain tags at the end when asked.
// Threads: lives on the thread that creates it, which must run an event loop; every signal is
// emitted there. Each file is read by its own TLoudnessReader, whose meter the scan takes over in
// the reader's completion routine on this thread.
class LoudnessScan : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        bool Album = false;
        bool WriteTags = false;
        int AtOnce = 1;
        // Measure each file as a target of this many channels would hear it; 0: its own.
        int MeasureChannels = 0;
    };

    explicit LoudnessScan(QObject* parent = nullptr);
    // Stops and waits for the readers still running.
    ~LoudnessScan() override;

    // False (and nothing happens) when a scan runs or `files` is empty.
    bool Start(const QStringList& files, Options options);
    // The readers stop after their block; the files not measured end Canceled, no tag is written.
    void Cancel();

    bool Running() const { return running_; }
    const std::vector<LoudnessResult>& Results() const { return results_; }
    // Known at the end when the album was asked for and a file was measured.
    const std::optional<AlbumLoudness>& Album() const { return album_; }
    // The meters of the measured files, by index (nullptr for the others).
    std::vector<const audio::LoudnessMeter*> Meters() const;

signals:
    void FileProgress(int index, int percent);
    // Once per file, after its tags (when asked) are written.
    void FileFinished(int index, JobOutcome outcome, const QString& error);
    void Finished(bool cancelled);

protected:
    void customEvent(QEvent* event) override;

private:
    void StartMore();
    void ReaderEnded(int index, TLoudnessReader* reader);
    void End();

    Options options_;
    std::vector<LoudnessResult> results_;
    std::vector<std::optional<audio::LoudnessMeter>> meters_;
    std::map<int, TLoudnessReader*> readers_; // running, by index
    std::optional<AlbumLoudness> album_;
    int next_ = 0;
    bool running_ = false;
    bool cancelRequested_ = false;
    EndReport end_{this};
};
