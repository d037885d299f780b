#pragma once

#include "audio/AudioFile2.h"
#include "jobs/Job.h"
#include "settings/PublishedSettings.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

class TJoinerThread;

// Merges several files, in order, into one new file of a component format (WAV, MP3, OGG, WMA)
// named from the join settings and the moment it starts. The file is written under a scratch name
// and takes its final name when the merge ends: complete, or as far as it got when cancelled (a
// cancelled merge keeps what it wrote); a failed merge leaves nothing.
// Threads: lives on the thread that creates it, which must run an event loop; every signal is
// emitted there. The worker alone uses reader_ and writer_ from its start to its completion.
class JoinJob : public Job
{
    Q_OBJECT
public:
    JoinJob(QStringList sources, QString format, PublishedSettings settings,
            QDateTime at = QDateTime::currentDateTime(), QObject* parent = nullptr);
    // Stops a running merge and waits for its worker; what it wrote is removed.
    ~JoinJob() override;

    // False, with ErrorText() and nothing written, when the merge cannot start: fewer than two
    // sources, a format that is not WAV, MP3, OGG or WMA, or a merged file that cannot be made.
    bool Start() override;
    void Cancel() override;

    const QStringList& Sources() const { return sources_; }
    // Known from Start on.
    const QString& Target() const { return target_; }

signals:
    // The source at `position` (from 0) stands at `percent`; 100 when its data has ended.
    void SourceProgress(int position, int percent);
    // Its row text: "Merging: n % done", then "Done" or "Canceled".
    void SourceStatusChanged(int position, const QString& text);
    // Progress and StatusText ("Merging: n % done") give the merge's percentage while a source
    // stands below 100 %; Finished comes after the merged file has its final name or is gone.

protected:
    void customEvent(QEvent* event) override;

private:
    void ReportSource(int position, int percent);
    void WorkerEnded(TJoinerThread* worker);

    QStringList sources_;
    QString format_;
    PublishedSettings settings_;
    QDateTime at_;
    QString target_;
    QString writePath_;
    audio::TAudioFile2 reader_;
    audio::TAudioFile2 writer_;
    TJoinerThread* worker_ = nullptr;
    int currentSource_ = -1;
};
