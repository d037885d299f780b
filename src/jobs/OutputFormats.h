#pragma once

#include "settings/PublishedSettings.h"

#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <span>

namespace audio {
class TAudioFile2;
}

// Which engine writes a format: the audio file components (through a reader, a writer and the
// conversion worker) or the conversion control, which reads, decodes and encodes by itself.
enum class ConversionEngine
{
    Components,
    Control
};

// One output format: its name as the lists show it and as it travels through the program, its
// engine, and the step from the settings to what that engine is given.
struct OutputFormat
{
    QLatin1String Name; // "MP3"
    ConversionEngine Engine;
    // Components: chooses the writer's encoder, as the next CreateFile writes it.
    void (*SetUpWriter)(const PublishedSettings& settings, audio::TAudioFile2& writer) = nullptr;
    // Control: the setting that holds its bit rate, sample rate and channel count.
    EncoderFormat PublishedSettings::*ControlValues = nullptr;

    // A dot and the lower-case name: ".mp3".
    QString Extension() const;
};

// The twelve output formats in list order: the four component formats, then the control formats.
std::span<const OutputFormat> OutputFormats();
// By exact, case-sensitive name; nullptr for any other text.
const OutputFormat* FindOutputFormat(const QString& name);
const QStringList& OutputFormatNames();
// "WAV", "MP3", "OGG", "WMA".
bool IsComponentFormat(const QString& name);
