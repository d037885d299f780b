// vireo-convert: converts audio files to WAV, MP3, OGG or WMA with the program's settings.
#include "app/Helpers.h"
#include "audio/AudioFile2.h"
#include "audio/AudioFile2LameEnc.h"
#include "audio/AudioFile2Pump.h"
#include "audio/AudioInformation2.h"
#include "convert/ConversionRules.h"
#include "platform/ProgramFolder.h"
#include "settings/SettingsStore.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr char kSettingsFileName[] = "ZULCfg.ini";
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitInterrupted = 130;

volatile std::sig_atomic_t interrupted = 0;

void OnSignal(int)
{
    interrupted = 1;
}

void Print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// Loads the settings the program uses, or those of `file`, into `published`.
bool LoadSettings(const QString& file, PublishedSettings& published, QString* error)
{
    QString folder = platform::SettingsFolder();
    QTemporaryDir copy;
    if (!file.isEmpty()) {
        const QFileInfo info(file);
        if (!info.isFile()) {
            *error = QStringLiteral("settings file %1 not found").arg(file);
            return false;
        }
        if (info.fileName() == QLatin1String(kSettingsFileName)) {
            folder = info.absolutePath() + '/';
        } else {
            // The store reads its fixed file name: give it a copy under that name.
            if (!copy.isValid() ||
                !QFile::copy(file, copy.path() + '/' + QLatin1String(kSettingsFileName))) {
                *error = QStringLiteral("cannot read settings file %1").arg(file);
                return false;
            }
            folder = copy.path() + '/';
        }
    }
    SettingsStore store(folder, platform::DefaultsFolder(), published);
    if (QFileInfo::exists(store.FilePath()))
        store.Load();
    else
        store.ResetToFactory();
    store.Publish();
    return true;
}

enum class Outcome
{
    Converted,
    Failed,
    Interrupted
};

class FileConverter
{
public:
    FileConverter(const QString& format, const PublishedSettings& settings, bool terminal)
        : format_(format), settings_(settings), terminal_(terminal)
    {
    }

    Outcome Convert(const QString& source)
    {
        audio::TAudioFile2 reader;
        reader.SetUseWMA(true);
        reader.OpenFile(source, 0, 1);
        if (reader.ErrorCode() != 0)
            return Fail(source, QStringLiteral("cannot read it (%1)").arg(reader.ErrorText()));

        const QString target = ConversionTargetName(source, format_, settings_);
        const QString writePath = ConversionWritePath(source, target);
        audio::TAudioFile2 writer;
        audio::TAudioFile2LameEnc lameEnc;
        writer.SetUseWMA(format_ == QLatin1String("WMA"));
        SetUpWriter(format_, settings_, writer, lameEnc);
        writer.CreateFile(writePath, 0);
        if (writer.ErrorCode() != 0)
            return Fail(source,
                        QStringLiteral("cannot create %1 (%2)").arg(target, writer.ErrorText()));

        const QString line = QStringLiteral("%1 -> %2").arg(source, target);
        int shown = -1;
        const auto report = [&](int percent) {
            if (terminal_ && percent != shown)
                Print(stdout, QStringLiteral("\r%1: %2 %").arg(line).arg(percent));
            shown = percent;
        };
        const audio::PumpEnd end =
            audio::PumpSamples(reader, writer, report, [] { return interrupted != 0; });
        reader.CloseFile();
        if (end != audio::PumpEnd::EndOfData) {
            writer.DiscardFile();
            EndLine();
            if (end == audio::PumpEnd::Stopped) {
                Print(stderr, QStringLiteral("vireo-convert: %1: interrupted, %2 removed\n")
                                  .arg(source, writePath));
                return Outcome::Interrupted;
            }
            return Fail(source,
                        QStringLiteral("writing %1 failed (%2)").arg(target, writer.ErrorText()));
        }
        writer.CloseFile();
        if (writer.ErrorCode() != 0) {
            EndLine();
            return Fail(
                source,
                QStringLiteral("completing %1 failed (%2)").arg(target, writer.ErrorText()));
        }
        if (settings_.PreserveID) {
            audio::TAudioInformation2 information;
            information.OpenFile(source);
            information.WriteTags(writePath);
        }
        if (writePath != target && std::rename(QFile::encodeName(writePath).constData(),
                                               QFile::encodeName(target).constData()) != 0) {
            QFile::remove(writePath);
            EndLine();
            return Fail(source, QStringLiteral("cannot replace %1").arg(target));
        }
        Print(stdout, terminal_ ? QStringLiteral("\r%1: done\033[K\n").arg(line)
                                : QStringLiteral("%1: done\n").arg(line));
        return Outcome::Converted;
    }

private:
    Outcome Fail(const QString& source, const QString& reason)
    {
        Print(stderr, QStringLiteral("vireo-convert: %1: %2\n").arg(source, reason));
        return Outcome::Failed;
    }
    void EndLine()
    {
        if (terminal_) Print(stdout, QStringLiteral("\n"));
    }

    QString format_;
    const PublishedSettings& settings_;
    bool terminal_;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vireo-convert"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Converts audio files to WAV, MP3, OGG or WMA with the encoder settings of Vireo Audio "
        "Converter (its ZULCfg.ini, or the file given with --settings).\n"
        "Each target is written next to its source, or into the converter output folder when "
        "the settings say so, and gets \" New\" added to its name while that name exists (when "
        "the settings ask for it). Tags are copied when \"Preserve ID Tags\" is on.\n"
        "A file that fails is reported on one line and the others are still converted; a failed "
        "or interrupted target is removed. Exit status: 0 when every file converted, 1 when any "
        "failed, 2 for a usage error, 130 when interrupted.\n"
        "Example: vireo-convert --to MP3 song.wav live.flac"));
    parser.addHelpOption();
    const QCommandLineOption to(QStringList{"t", "to"},
                                QStringLiteral("Target format: WAV, MP3, OGG or WMA."),
                                QStringLiteral("format"));
    const QCommandLineOption settingsOption(
        QStringList{"s", "settings"},
        QStringLiteral("Settings file to use instead of the program's ZULCfg.ini."),
        QStringLiteral("file"));
    parser.addOption(to);
    parser.addOption(settingsOption);
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("Audio files to convert."),
                                 QStringLiteral("FILE..."));
    parser.process(app);

    const QString format = parser.value(to).trimmed().toUpper();
    const QStringList files = parser.positionalArguments();
    if (!IsComponentFormat(format) || files.isEmpty()) {
        Print(stderr, QStringLiteral("vireo-convert: give --to WAV|MP3|OGG|WMA and at least one "
                                     "file (see --help)\n"));
        return kExitUsage;
    }
    PublishedSettings settings;
    QString error;
    if (!LoadSettings(parser.value(settingsOption), settings, &error)) {
        Print(stderr, QStringLiteral("vireo-convert: %1\n").arg(error));
        return kExitUsage;
    }

    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    FileConverter converter(format, settings, isatty(STDOUT_FILENO));
    bool allConverted = true;
    for (const QString& file : files) {
        const Outcome outcome = converter.Convert(file);
        if (outcome == Outcome::Interrupted) return kExitInterrupted;
        allConverted = allConverted && outcome == Outcome::Converted;
    }
    return allConverted ? 0 : kExitFailed;
}
