#include "jobs/OutputFormats.h"

#include "audio/AudioFile2.h"
#include "audio/AudioFile2LameEnc.h"

namespace {

// The writer's Ogg call takes three fixed values that the components define and ignore.
constexpr int kOggFixedA = 128;

void SetUpWav(const PublishedSettings& s, audio::TAudioFile2& writer)
{
    writer.SetWAVFormat(s.WavFreq, s.WavChannels, s.WavSampleRate);
}

void SetUpMp3(const PublishedSettings& s, audio::TAudioFile2& writer)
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

void SetUpOgg(const PublishedSettings& s, audio::TAudioFile2& writer)
{
    writer.SetOGGFormat(s.OggFreq, s.OggChannels, kOggFixedA, 0, 0, s.OggBitRate);
}

void SetUpWma(const PublishedSettings& s, audio::TAudioFile2& writer)
{
    writer.SetWMAFormat(s.WmaFormat);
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
};

} // namespace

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
