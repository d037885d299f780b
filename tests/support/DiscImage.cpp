#include "support/DiscImage.h"

#include "audio/AudioFile2.h"
#include "support/Tone.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <taglib/fileref.h>
#include <taglib/tag.h>

namespace testsupport {

namespace {

constexpr int kRate = 44100;
// Every track lasts the 4 seconds an audio CD track must, and a little more.
constexpr int kLeast = 4 * kRate;
constexpr int64_t kFramesPerSector = 588; // 2352 bytes of 16-bit stereo

bool TagFile(const QString& path, const QString& title, const QString& artist, const QString& album)
{
    TagLib::FileRef file(QFile::encodeName(path).constData());
    if (file.isNull() || !file.tag()) return false;
    const auto text = [](const QString& s) {
        return TagLib::String(s.toUtf8().constData(), TagLib::String::UTF8);
    };
    file.tag()->setTitle(text(title));
    file.tag()->setArtist(text(artist));
    file.tag()->setAlbum(text(album));
    return file.save();
}

} // namespace

TaggedSources MakeTaggedAudioCdSources(const QString& folder)
{
    QDir().mkpath(folder);
    const QDir dir(folder);
    TaggedSources made;
    made.Album = QString::fromUtf8("Gr\xc3\xbc\xc3\x9f"
                                   "e & Co");
    made.Artist = QString::fromUtf8("The B\xc3\xb6wls");
    made.Tracks = {
        {dir.filePath("one.wav"), QStringLiteral("Say \"Hi\" / Bye")},
        {dir.filePath("two.mp3"), QString::fromUtf8("Caf\xc3\xa9 \xc3\x9cn\xc3\xaf"
                                                    "code")},
        {dir.filePath("three.ogg"), QString::fromUtf8("\xe6\x9d\xb1\xe4\xba\xac Night")}};
    const bool written =
        WriteWavTone(made.Tracks[0].Path, kRate, 2, kLeast + kRate / 2 + 101, 8) &&
        MakeTone(
            made.Tracks[1].Path, [](audio::TAudioFile2& w) { w.SetMP3Format(kRate, 128, 2); },
            kLeast + kRate / 10) &&
        MakeTone(
            made.Tracks[2].Path,
            [](audio::TAudioFile2& w) { w.SetOGGFormat(kRate, 2, 128, 0, 0, 599); },
            kLeast + kRate / 5);
    if (!written) return {};
    for (const TaggedSource& track : made.Tracks)
        if (!TagFile(track.Path, track.Title, made.Artist, made.Album)) return {};
    return made;
}

QStringList MakeAudioCdSources(const QString& folder)
{
    QDir().mkpath(folder);
    const QDir dir(folder);
    const QStringList paths = {dir.filePath("one.wav"), dir.filePath("two.mp3"),
                               dir.filePath("three.ogg")};
    if (!WriteWavTone(paths[0], kRate, 2, kLeast + kRate / 2)) return {};
    if (!MakeTone(
            paths[1], [](audio::TAudioFile2& w) { w.SetMP3Format(kRate, 128, 2); },
            kLeast + kRate / 10))
        return {};
    if (!MakeTone(
            paths[2], [](audio::TAudioFile2& w) { w.SetOGGFormat(kRate, 2, 128, 0, 0, 599); },
            kLeast + kRate / 5))
        return {};
    return paths;
}

std::vector<int16_t> CdSamplesOf(const QString& path)
{
    audio::TAudioFile2 reader;
    reader.OpenFile(path);
    std::vector<int16_t> samples;
    if (reader.SampleRate() != kRate || reader.Channels() != 2) return samples;
    for (;;) {
        const audio::SampleArray block = reader.ReadSamples(4096);
        if (block.IsEmpty()) break;
        for (size_t i = 0; i < block.SampleCount(); ++i)
            samples.push_back(
                int16_t(std::clamp(std::lrint(block.Data()[i] * 32768.0f), -32768L, 32767L)));
    }
    return samples;
}

std::vector<int16_t> CdTrackSamplesOf(const QString& path)
{
    std::vector<int16_t> samples = CdSamplesOf(path);
    const int64_t frames = int64_t(samples.size()) / 2;
    const int64_t sectors = (frames + kFramesPerSector - 1) / kFramesPerSector;
    samples.resize(size_t(sectors * kFramesPerSector * 2), 0);
    return samples;
}

QString CompareAudioImage(const QString& binPath, const QStringList& sources)
{
    QFile bin(binPath);
    if (!bin.open(QIODevice::ReadOnly)) return QStringLiteral("no image at ") + binPath;
    const QByteArray bytes = bin.readAll();
    std::vector<int16_t> image(size_t(bytes.size()) / 2);
    std::memcpy(image.data(), bytes.constData(), image.size() * 2);
    size_t at = 0;
    for (const QString& source : sources) {
        const std::vector<int16_t> expected = CdSamplesOf(source);
        if (expected.empty()) return QStringLiteral("cannot decode ") + source;
        if (at + expected.size() > image.size())
            return QStringLiteral("the image ends inside %1").arg(source);
        for (size_t i = 0; i < expected.size(); ++i)
            if (image[at + i] != expected[i])
                return QStringLiteral("%1: sample %2 is %3 in the image, %4 decoded")
                    .arg(source)
                    .arg(i)
                    .arg(image[at + i])
                    .arg(expected[i]);
        const int64_t frames = int64_t(expected.size()) / 2;
        const int64_t sectors = (frames + kFramesPerSector - 1) / kFramesPerSector;
        for (size_t i = expected.size(); i < size_t(sectors * kFramesPerSector * 2); ++i)
            if (image[at + i] != 0)
                return QStringLiteral("%1: the padding is not silent").arg(source);
        at += size_t(sectors * kFramesPerSector * 2);
    }
    if (at != image.size())
        return QStringLiteral("the image holds %1 samples, the sources %2")
            .arg(image.size())
            .arg(at);
    return QString();
}

QString IsoListing(const QString& iso)
{
    QProcess process;
    process.start(QStringLiteral("xorriso"), {"-indev", iso, "-ls"});
    process.waitForFinished(-1);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

} // namespace testsupport
