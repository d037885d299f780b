#pragma once

#include "platform/WorkerThread.h"

#include <QString>
#include <vector>

// Reads one file through and keeps the peak level of each of `columns` equal stretches, for the
// track bar's waveform overview.
// Threads: created and started by the window; Execute alone writes the peaks, which the window
// reads in the completion routine, after the thread has ended, so no lock is needed.
class TWaveOverview : public platform::WorkerThread
{
    Q_OBJECT
public:
    TWaveOverview(QString path, int columns);

    const QString& Path() const { return path_; }
    const std::vector<float>& Peaks() const { return peaks_; }

protected:
    void Execute() override;

private:
    const QString path_;
    const int columns_;
    std::vector<float> peaks_;
};
