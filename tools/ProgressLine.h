#pragma once

#include "jobs/Job.h"

#include <QElapsedTimer>
#include <QString>
#include <cstdio>
#include <map>

// What one running item shows on the progress line.
struct ProgressItem
{
    QString Label;
    int Percent = 0;
    qint64 ElapsedMs = 0; // since the item began
    qint64 MediaMs = 0;   // length of its audio, 0 when unknown
};

// "label  42 %  3.1x  ETA 0:12": the speed (audio time per second, when the length is known)
// and the time left, once there is enough progress to tell them.
QString ProgressText(const ProgressItem& item);
// The items side by side, then cut to `width` characters so that the line never wraps.
QString ProgressLineText(const std::map<int, ProgressItem>& items, int width);
// "0:42", "1:02:03".
QString DurationText(qint64 ms);
// The end of a run of several files: "3 done, 1 failed, 2 skipped in 0:42".
QString RunSummaryText(int done, int failed, int skipped, qint64 ms);

// The live line of a long command: one line rewritten in place on a terminal, with the items
// under way, at most a few times a second; nothing at all when the output is not a terminal.
// Lines that stay (an item's end, a note) go through Print, which clears the live line first.
// Threads: the command's thread only.
class ProgressLine
{
public:
    // `terminal`: the standard output is one (isatty), with the column count it reports.
    explicit ProgressLine(bool terminal, int width = 80);
    // The standard output's own answer to both.
    static ProgressLine ForStandardOutput();

    void Begin(int key, const QString& label, qint64 mediaMs = 0);
    // Begins item `key` and follows the job's whole progress (Job::Progress) in it.
    void Follow(const Job& job, int key, const QString& label, qint64 mediaMs = 0);
    void Update(int key, int percent);
    void End(int key);
    // Prints `text` (one or more whole lines) to `stream` and redraws the live line below it.
    void Print(std::FILE* stream, const QString& text);

private:
    void Draw(bool now);
    void Clear();

    bool terminal_;
    int width_;
    std::map<int, ProgressItem> items_;
    std::map<int, QElapsedTimer> started_;
    QElapsedTimer lastDraw_;
    bool shown_ = false;
};
