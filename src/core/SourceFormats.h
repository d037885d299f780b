#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <span>

// The audio files the program takes as sources: every list, panel and window that reads audio
// files asks here (through FormatOfFile), so that one table decides what is listed and how its
// Format column reads.
struct SourceFormat
{
    QLatin1String Extension; // lower case, without the dot: "flac"
    QLatin1String Name;      // as the Format column shows it: "FLAC"
};

// Every extension the reader decodes, the four formats of the audio components first.
std::span<const SourceFormat> SourceFormats();
// Name filters for file dialogs and folder listings: "*.wav", "*.mp3", ...
QStringList SourceNameFilters();
