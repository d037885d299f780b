#include "jobs/OutputFormats.h"

#include "audio/AudioFile2.h"
#include "audio/AudioFile2LameEnc.h"

#include <algorithm>

namespace {

// The writer's Ogg call takes three fixed values that the components define and ignore.
constexpr int kOggFixedA = 128;

// A published 0 is "Same as source".
int OrSource(int value, int source)
{
    return value > 0 ? value : source;
}

void SetUpWav(const PublishedSettings& s, const SourceAudio& source, audio::TAudioFile2& writer)
{
    writer.SetWAVFormat(OrSource(s.WavFreq, source.SampleRate),
                        OrSource(s.WavChannels, SourceChannelsUpToStereo(source)),
                        OrSource(s.WavSampleRate, WavWidthFor(source)));
}

void SetUpMp3(const PublishedSettings& s, const SourceAudio&, audio::TAudioFile2& writer)
{
    audio::TAudioFile2LameEnc encoder;
    if (s.MP3VBREnable) {
        encoder.SetConstantBitrate(false);
        encoder.SetVBRMaxBitrate(s.MP3MaxBitRate);
        encoder.SetWriteVBRHeader(s.MP3VBRHeader);
        encoder.SetVBRMode(0);
        encoder.SetVBRQuality(s.MP3VBRQuality);
    } else {
        encoder.SetConstantBitrate(true);
    }
    encoder.SetEncoderQuality(s.MP3EncoderQuality);
    writer.SetMP3Format(s.MP3Freq, s.MP3BitRate, s.MP3Channels, encoder);
}

void SetUpOgg(const PublishedSettings& s, const SourceAudio&, audio::TAudioFile2& writer)
{
    writer.SetOGGFormat(s.OggFreq, s.OggChannels, kOggFixedA, 0, 0, s.OggBitRate);
}

void SetUpWma(const PublishedSettings& s, const SourceAudio&, audio::TAudioFile2& writer)
{
    writer.SetWMAFormat(s.WmaFormat);
}

void SetUpOpus(const PublishedSettings& s, const SourceAudio& source, audio::TAudioFile2& writer)
{
    writer.SetOpusFormat(SourceChannelsUpToStereo(source), s.OpusBitRate);
}

using S = PublishedSettings;
using E = ConversionEngine;
const OutputFormat kFormats[] = {
    {QLatin1String("WAV"), E::Components, &SetUpWav},
    {QLatin1String("MP3"), E::Components, &SetUpMp3},
    {QLatin1String("OGG"), E::Components, &SetUpOgg},
    {QLatin1String("WMA"), E::Components, &SetUpWma},
    {QLatin1String("AAC"), E::Control, nullptr, &S::AACFormat},
    {QLatin1String("FLAC"), E::Control, nullptr, &S::FLACFormat},
    {QLatin1String("AIFF"), E::Control, nullptr, &S::AIFFFormat},
    {QLatin1String("AU"), E::Control, nullptr, &S::AUFormat},
    {QLatin1String("M4A"), E::Control, nullptr, &S::M4AFormat},
    {QLatin1String("AC3"), E::Control, nullptr, &S::AC3Format},
    {QLatin1String("3G2"), E::Control, nullptr, &S::Format3G2},
    {QLatin1String("3GP"), E::Control, nullptr, &S::Format3GP},
    {QLatin1String("OPUS"), E::Components, &SetUpOpus},
};

} // namespace

SourceAudio SourceAudioOf(const audio::TAudioFile2& reader)
{
    return {reader.FileSampleRate(), reader.FileChannels(), reader.FileBitsPerSample()};
}

SourceAudio ReadSourceAudio(const QString& path)
{
    audio::TAudioFile2 reader;
    reader.OpenFile(path, 0, 1);
    if (reader.ErrorCode() != audio::TAudioFile2::kNoError) return {};
    return SourceAudioOf(reader);
}

int SourceChannelsUpToStereo(const SourceAudio& source)
{
    return std::clamp(source.Channels, 1, 2);
}

int WavWidthFor(const SourceAudio& source)
{
    if (source.BitsPerSample == 8) return 8;
    return source.BitsPerSample > 16 ? 24 : 16;
}

QString OutputFormat::Extension() const
{
    return QLatin1Char('.') + QString(Name).toLower();
}

std::span<const OutputFormat> OutputFormats()
{
    return kFormats;
}

const OutputFormat* FindOutputFormat(const QString& name)
{
    for (const OutputFormat& format : kFormats)
        if (name == format.Name) return &format;
    return nullptr;
}

const QStringList& OutputFormatNames()
{
    static const QStringList names = [] {
        QStringList all;
        for (const OutputFormat& format : kFormats)
            all << QString(format.Name);
        return all;
    }();
    return names;
}

bool IsComponentFormat(const QString& name)
{
    const OutputFormat* format = FindOutputFormat(name);
    return format && format->Engine == ConversionEngine::Components;
}
