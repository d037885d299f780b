#pragma once

#include "platform/ThreadPriority.h"

#include <QString>
#include <QStringList>
#include <cstdint>

// The nearest whole number of numerator / denominator, a half going to the even neighbour;
// computed exactly, so 1/3 x 100 + 50/3 gives 50. The denominator must be positive.
int64_t RoundHalfEven(int64_t numerator, int64_t denominator);

// The run's overall percentage while job `currentJob` (from 0) of `jobCount` stands at
// `percent`: nearest of currentJob / jobCount x 100 + percent / jobCount.
int OverallPercent(int currentJob, int jobCount, int percent);

// The control's progress as a whole percentage of bytes read: nearest of current x 100 / total.
int ControlPercent(double current, double total);

// "Converting: 50 % done".
QString ConvertingText(int percent);

// The control's Priority value for a conversion priority: 4 above normal, 3 normal, 2 below
// normal, 1 idle.
int32_t ControlPriorityFor(platform::ThreadPriority priority);

// A finished job's source may go only when its target was written and is not the source itself.
bool MayDeleteSource(const QString& source, const QString& target);

// The message at the end of a run that was not cancelled.
QString FinishedMessage(int failedCount, int jobCount);

// Where a run's files went, for its end message, and the folder its "Open folder" opens.
struct WrittenPlace
{
    QString Text;   // "Written: FILE", "3 files written in FOLDER", "3 files written next to ..."
    QString Folder; // the one folder of them all, else the first file's; empty when none
};
WrittenPlace WrittenPlaceOf(const QStringList& written);
