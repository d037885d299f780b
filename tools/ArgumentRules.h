#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// A time as the command line takes it: whole milliseconds ("83500"), or minutes and seconds with
// up to three decimals ("1:23", "01:23.5", "83:00.250"); nullopt for anything else.
std::optional<qint64> ParseTime(const QString& text);

// The files named by `arguments`: a folder, with `recursive`, stands for the audio files the
// program reads (by the source-format table) in it and its subfolders, sorted by path; any other
// name for itself (the job reports one that does not exist). Without `recursive` a folder is an
// error: `*error` names it and nullopt comes back.
std::optional<QStringList> ExpandSources(const QStringList& arguments, bool recursive,
                                         QString* error);
