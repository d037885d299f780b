#include "support/CdImage.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <cmath>

namespace testsupport {

namespace {

constexpr int kSectorBytes = 2352;
constexpr int kFramesPerSector = 588;

QString Msf(int sector)
{
    return QStringLiteral("%1:%2:%3")
        .arg(sector / 75 / 60, 2, 10, QLatin1Char('0'))
        .arg(sector / 75 % 60, 2, 10, QLatin1Char('0'))
        .arg(sector % 75, 2, 10, QLatin1Char('0'));
}

QString Quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

ImageSpec MixedDisc(int audioTracks, int sectors)
{
    ImageSpec spec;
    spec.Tracks.push_back({150, true, 0, 0, {}, {}});
    for (int i = 0; i < audioTracks; ++i)
        spec.Tracks.push_back({sectors, false, 300.0 + 110 * i, 0, {}, {}});
    return spec;
}

CdImage WriteCdImage(const QString& folder, const ImageSpec& spec, const QString& name)
{
    CdImage image;
    QDir().mkpath(folder);
    image.Cue = QDir(folder).filePath(name + QStringLiteral(".cue"));
    image.Bin = QDir(folder).filePath(name + QStringLiteral(".bin"));
    QFile bin(image.Bin);
    bin.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QString cue;
    QTextStream out(&cue);
    if (!spec.AlbumTitle.isEmpty()) out << "TITLE " << Quoted(spec.AlbumTitle) << "\n";
    if (!spec.AlbumArtist.isEmpty()) out << "PERFORMER " << Quoted(spec.AlbumArtist) << "\n";
    if (!spec.Catalog.isEmpty()) out << "CATALOG " << spec.Catalog << "\n";
    const bool sessions = std::any_of(spec.Tracks.begin(), spec.Tracks.end(),
                                      [](const ImageTrack& t) { return t.Session > 0; });
    out << "FILE " << Quoted(QFileInfo(image.Bin).fileName()) << " BINARY\n";
    int sector = 0;
    int session = -1;
    uint32_t noise = 12345;
    for (size_t i = 0; i < spec.Tracks.size(); ++i) {
        const ImageTrack& track = spec.Tracks[i];
        if (sessions && track.Session != session) {
            session = track.Session;
            out << "REM SESSION " << QStringLiteral("%1").arg(session + 1, 2, 10, QLatin1Char('0'))
                << "\n";
        }
        out << "  TRACK " << QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'))
            << (track.Data ? " MODE1/2352\n" : " AUDIO\n");
        if (!track.Title.isEmpty()) out << "    TITLE " << Quoted(track.Title) << "\n";
        if (!track.Artist.isEmpty()) out << "    PERFORMER " << Quoted(track.Artist) << "\n";
        if (!track.Isrc.isEmpty()) out << "    ISRC " << track.Isrc << "\n";
        if (track.Pregap > 0) out << "    INDEX 00 " << Msf(sector) << "\n";
        out << "    INDEX 01 " << Msf(sector + track.Pregap) << "\n";
        image.FirstSector.push_back(sector);
        std::vector<int16_t> samples;
        if (track.Data) {
            QByteArray bytes(track.Sectors * kSectorBytes, '\0');
            for (qsizetype b = 0; b < bytes.size(); ++b)
                bytes[b] = char((b * 7 + i) & 0xFF);
            bin.write(bytes);
        } else {
            const int64_t frames = int64_t(track.Sectors) * kFramesPerSector;
            samples.resize(size_t(frames) * 2);
            for (int64_t f = 0; f < frames; ++f) {
                noise = noise * 1103515245u + 12345u;
                const int jitter = int((noise >> 16) & 0xFF) - 128;
                const double t = double(f) / 44100.0;
                samples[size_t(2 * f)] = int16_t(
                    std::lround(12000 * track.Level * std::sin(2 * M_PI * track.Frequency * t)) +
                    jitter);
                samples[size_t(2 * f + 1)] =
                    int16_t(std::lround(-9000 * track.Level *
                                        std::sin(2 * M_PI * track.Frequency * 1.5 * t)) -
                            jitter);
            }
            bin.write(reinterpret_cast<const char*>(samples.data()),
                      qint64(samples.size() * sizeof(int16_t)));
        }
        image.Samples.push_back(std::move(samples));
        sector += track.Sectors;
    }
    bin.close();
    out.flush();
    for (size_t i = 0; i < spec.Tracks.size(); ++i) {
        std::vector<int16_t> ripped;
        if (!spec.Tracks[i].Data) {
            const auto tail = [&](size_t t) {
                return image.Samples[t].begin() +
                       ptrdiff_t(spec.Tracks[t].Pregap) * kFramesPerSector * 2;
            };
            ripped.assign(tail(i), image.Samples[i].end());
            if (i + 1 < spec.Tracks.size() && !spec.Tracks[i + 1].Data)
                ripped.insert(ripped.end(), image.Samples[i + 1].begin(), tail(i + 1));
        }
        image.Ripped.push_back(std::move(ripped));
    }
    QFile file(image.Cue);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(cue.toUtf8());
    return image;
}

QStringList FilesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

bool ShiftImageSamples(const CdImage& image, int offset)
{
    std::vector<int16_t> disc;
    for (const std::vector<int16_t>& track : image.Samples)
        disc.insert(disc.end(), track.begin(), track.end());
    const int64_t frames = int64_t(disc.size() / 2);
    std::vector<int16_t> read(disc.size(), 0);
    for (int64_t j = 0; j < frames; ++j)
        if (j - offset >= 0 && j - offset < frames) {
            read[size_t(2 * j)] = disc[size_t(2 * (j - offset))];
            read[size_t(2 * j + 1)] = disc[size_t(2 * (j - offset) + 1)];
        }
    QFile bin(image.Bin);
    const qint64 bytes = qint64(read.size() * 2);
    return bin.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           bin.write(reinterpret_cast<const char*>(read.data()), bytes) == bytes;
}

} // namespace testsupport
