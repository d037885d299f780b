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

// What a source holds, for the settings that say "Same as source". The defaults are CD audio.
struct SourceAudio
{
    int SampleRate = 44100;
    int Channels = 2;
    int BitsPerSample = 16; // of a lossless source; 0 for a lossy one

    bool operator==(const SourceAudio&) const = default;
};

// The format of the file a reader has open.
SourceAudio SourceAudioOf(const audio::TAudioFile2& reader);
// The format of a file, read from its header; CD audio for a file that cannot be read.
SourceAudio ReadSourceAudio(const QString& path);
// "Same as source" channels: the source's, mixed down to stereo above two.
int SourceChannelsUpToStereo(const SourceAudio& source);
// "Same as source" sample width of a WAV: 8 stays 8, above 16 bits becomes 24, the rest 16.
int WavWidthFor(const SourceAudio& source);

// One output format: its name as the lists show it and as it travels through the program, its
// engine, and the step from the settings to what that engine is given.
struct OutputFormat
{
    QLatin1String Name; // "MP3"
    ConversionEngine Engine;
    // Components: chooses the writer's encoder, as the next CreateFile writes it; "Same as
    // source" values take the source's.
    void (*SetUpWriter)(const PublishedSettings& settings, const SourceAudio& source,
                        audio::TAudioFile2& writer) = nullptr;
    // Control: the setting that holds its bit rate, sample rate and channel count.
    EncoderFormat PublishedSettings::*ControlValues = nullptr;

    // A dot and the lower-case name: ".mp3".
    QString Extension() const;
};

// The thirteen output formats in list order: the four original component formats, the control
// formats, then Opus.
std::span<const OutputFormat> OutputFormats();
// By exact, case-sensitive name; nullptr for any other text.
const OutputFormat* FindOutputFormat(const QString& name);
const QStringList& OutputFormatNames();
// "WAV", "MP3", "OGG", "WMA", "OPUS".
bool IsComponentFormat(const QString& name);
