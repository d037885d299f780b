// vireo info: format, sample rate, channels, exact length and tags of audio files, and the
// layout of disc images.
#include "CommandLine.h"

#include "LayoutReport.h"

#include "audio/AudioFile2.h"
#include "audio/AudioInformation2.h"
#include "audio/cd/SheetReader.h"
#include "audio/cd/SheetText.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

struct FileFacts
{
    QString Path;
    QString Format;
    int SampleRate = 0;
    int Channels = 0;
    qint64 Frames = 0;
    audio::TAudioInformation2::Tags Tags;
};

// The length is the reading component's: what a conversion of the file reads, with an MP3's
// encoder delay and padding removed.
bool ReadFacts(const QString& path, FileFacts& facts, QString* error)
{
    audio::TAudioFile2 reader;
    reader.OpenFile(path);
    if (reader.ErrorCode() != audio::TAudioFile2::kNoError) {
        *error = reader.ErrorText();
        return false;
    }
    audio::TAudioInformation2 information;
    information.OpenFile(path);
    facts.Path = path;
    facts.Format = information.Description();
    facts.SampleRate = reader.FileSampleRate();
    facts.Channels = reader.FileChannels();
    facts.Frames = reader.SampleCount();
    facts.Tags = information.ReadTags();
    reader.CloseFile();
    return true;
}

double Seconds(const FileFacts& facts)
{
    return facts.SampleRate > 0 ? double(facts.Frames) / facts.SampleRate : 0.0;
}

QString Line(const FileFacts& f)
{
    QStringList parts{
        f.Path, f.Format, QStringLiteral("%1 Hz").arg(f.SampleRate),
        QStringLiteral("%1 ch").arg(f.Channels),
        QStringLiteral("%1 s (%2 frames)").arg(QString::number(Seconds(f), 'f', 6)).arg(f.Frames)};
    const auto tag = [&](const char* key, const QString& value) {
        if (!value.isEmpty()) parts << QStringLiteral("%1=%2").arg(QLatin1String(key), value);
    };
    tag("title", f.Tags.Title);
    tag("artist", f.Tags.Artist);
    tag("album", f.Tags.Album);
    tag("year", f.Tags.Year ? QString::number(f.Tags.Year) : QString());
    tag("track", f.Tags.Track ? QString::number(f.Tags.Track) : QString());
    tag("genre", f.Tags.Genre);
    tag("comment", f.Tags.Comment);
    return parts.join(QStringLiteral("\t"));
}

QJsonObject Json(const FileFacts& f)
{
    QJsonObject tags;
    const auto tag = [&](const char* key, const QString& value) {
        if (!value.isEmpty()) tags.insert(QLatin1String(key), value);
    };
    tag("title", f.Tags.Title);
    tag("artist", f.Tags.Artist);
    tag("album", f.Tags.Album);
    tag("genre", f.Tags.Genre);
    tag("comment", f.Tags.Comment);
    if (f.Tags.Year) tags.insert(QStringLiteral("year"), f.Tags.Year);
    if (f.Tags.Track) tags.insert(QStringLiteral("track"), f.Tags.Track);
    return QJsonObject{{"path", f.Path},
                       {"format", f.Format},
                       {"sample_rate", f.SampleRate},
                       {"channels", f.Channels},
                       {"frames", f.Frames},
                       {"duration_seconds", Seconds(f)},
                       {"tags", tags}};
}

} // namespace

int RunInfo(const QString& name, const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Prints the format, sample rate, channel count, exact length and tags of audio files, "
        "one tab-separated line per file (path, format, rate, channels, length in seconds and "
        "frames, then key=value tags), or a JSON list with --json. The length is what the "
        "program reads from the file, an MP3's encoder delay and padding removed. Exit status: "
        "0 when every file was read, 1 when any could not be, 2 for a usage error. A disc image's "
        "sheet (.cue, .toc) is read as the CD Ripper opens it: its tracks, one a line, or with "
        "--json its whole layout (sessions, tracks, indexes, texts, files)."));
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("Print a JSON list with one object per file."));
    parser.addOption(json);
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("Audio files."),
                                 QStringLiteral("FILE..."));
    if (const std::optional<int> exit = cli::Parse(parser, name, arguments)) return *exit;
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty()) {
        cli::Print(stderr, QStringLiteral("%1: give at least one file (see --help)\n").arg(name));
        return cli::kExitUsage;
    }
    bool allRead = true;
    QJsonArray list;
    for (const QString& file : files) {
        if (audio::cd::IsSheetName(file)) {
            const audio::cd::SheetResult sheet = audio::cd::ReadSheet(file);
            if (!sheet.Layout) {
                cli::Print(stderr, QStringLiteral("%1: %2\n").arg(name, sheet.Error));
                allRead = false;
            } else if (parser.isSet(json)) {
                list.append(cli::LayoutJson(*sheet.Layout));
            } else {
                cli::Print(stdout, QStringLiteral("%1\tdisc image\t%2 tracks\t%3\n")
                                       .arg(file)
                                       .arg(sheet.Layout->Tracks.size())
                                       .arg(audio::cd::MsfText(sheet.Layout->Sectors)));
                for (const QString& line : cli::LayoutLines(*sheet.Layout))
                    cli::Print(stdout, line + QLatin1Char('\n'));
            }
            continue;
        }
        FileFacts facts;
        QString error;
        if (!QFileInfo(file).isFile()) error = QStringLiteral("no such file");
        if (!error.isEmpty() || !ReadFacts(file, facts, &error)) {
            cli::Print(stderr, QStringLiteral("%1: %2: %3\n").arg(name, file, error));
            allRead = false;
            continue;
        }
        if (parser.isSet(json))
            list.append(Json(facts));
        else
            cli::Print(stdout, Line(facts) + QLatin1Char('\n'));
    }
    if (parser.isSet(json))
        cli::Print(stdout, QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Indented)));
    return allRead ? cli::kExitOk : cli::kExitFailed;
}
