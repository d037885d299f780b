#pragma once

#include "settings/PublishedSettings.h"

#include <QDateTime>
#include <QString>

// The merged file's name without folder and extension, from the join settings and the moment
// the merge starts: "Merged 2007-03-05 14-03-09", or with JoinUseDate off "Merged 14-03-09".
// The name parts are cleaned as rip names are (RipNameText), so the name is one file name.
QString JoinName(const PublishedSettings& settings, const QDateTime& at);

// Where the merged file goes: JoinOutputPath, the name, " New" while such a file exists (when
// JoinAddNew is on), and the format's extension.
QString JoinTargetName(const PublishedSettings& settings, const QString& format,
                       const QDateTime& at);

// "Merging: 50 % done".
QString MergingText(int percent);
