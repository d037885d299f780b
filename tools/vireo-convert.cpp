// vireo-convert: converts audio files to any of the program's twelve formats with its settings.
#include "core/Helpers.h"
#include "audio/AudioFile2.h"
#include "audio/AudioFile2LameEnc.h"
#include "audio/AudioFile2Pump.h"
#include "audio/AudioInformation2.h"
#include "convert/ConversionRules.h"
#include "convert/PAVO.h"
#include "convert/RunRules.h"
#include "platform/ProgramFolder.h"
#include "settings/SettingsStore.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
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
    FileConverter(const QString& format, const PublishedSettings& settings, bool deleteSource,
                  bool terminal)
        : format_(format), settings_(settings), deleteSource_(deleteSource), terminal_(terminal)
    {
    }

    Outcome Convert(const QString& source)
    {
        if (!QFileInfo(source).isFile()) return Fail(source, QStringLiteral("no such file"));
        const QString target = ConversionTargetName(source, format_, settings_);
        // An existing file (the source itself, when the target names it) is replaced only once
        // the new one is complete.
        const QString writePath = ConversionWritePath(target);
        const QString line = QStringLiteral("%1 -> %2").arg(source, target);
        shown_ = -1;
        const Outcome outcome = IsComponentFormat(format_)
                                    ? ConvertWithComponents(source, target, writePath, line)
                                    : ConvertWithControl(source, target, writePath, line);
        if (outcome != Outcome::Converted) {
            QFile::remove(writePath);
            return outcome;
        }
        if (settings_.PreserveID) {
            audio::TAudioInformation2 information;
            information.OpenFile(source);
            information.WriteTags(writePath);
        }
        if (writePath != target && std::rename(QFile::encodeName(writePath).constData(),
                                               QFile::encodeName(target).constData()) != 0) {
            QFile::remove(writePath);
            return Fail(source, QStringLiteral("cannot replace %1").arg(target));
        }
        if (deleteSource_ && MayDeleteSource(source, target) && !QFile::remove(source))
            Print(
                stderr,
                QStringLiteral("vireo-convert: %1: converted, but cannot delete it\n").arg(source));
        Print(stdout, terminal_ ? QStringLiteral("\r%1: done\033[K\n").arg(line)
                                : QStringLiteral("%1: done\n").arg(line));
        return Outcome::Converted;
    }

private:
    Outcome ConvertWithComponents(const QString& source, const QString& target,
                                  const QString& writePath, const QString& line)
    {
        audio::TAudioFile2 reader;
        reader.SetUseWMA(true);
        reader.OpenFile(source, 0, 1);
        if (reader.ErrorCode() != 0)
            return Fail(source, QStringLiteral("cannot read it (%1)").arg(reader.ErrorText()));

        audio::TAudioFile2 writer;
        audio::TAudioFile2LameEnc lameEnc;
        writer.SetUseWMA(format_ == QLatin1String("WMA"));
        SetUpWriter(format_, settings_, writer, lameEnc);
        writer.CreateFile(writePath, 0);
        if (writer.ErrorCode() != 0)
            return Fail(source,
                        QStringLiteral("cannot create %1 (%2)").arg(target, writer.ErrorText()));

        const audio::PumpEnd end = audio::PumpSamples(
            reader, writer, [&](int percent) { Report(line, percent); },
            [] { return interrupted != 0; });
        reader.CloseFile();
        if (end != audio::PumpEnd::EndOfData) {
            writer.DiscardFile();
            EndLine();
            if (end == audio::PumpEnd::Stopped) return Interrupted(source, writePath);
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
        return Outcome::Converted;
    }

    // The control converts on its own thread and reports through callbacks on that thread; this
    // thread waits for its final report, an error, or an interrupt.
    Outcome ConvertWithControl(const QString& source, const QString& target,
                               const QString& writePath, const QString& line)
    {
        if (!pavo_) pavo_ = std::make_unique<TPAVO>();
        if (!pavo_->IsAvailable()) return Fail(source, pavo_->ErrorText());
        const std::optional<ControlParameters> parameters =
            ControlParametersFor(format_, settings_);
        std::mutex mutex;
        std::condition_variable changed;
        int percent = 0;
        bool finished = false;
        QString error;
        pavo_->OnProcess = [&](double current, double total) {
            const std::lock_guard lock(mutex);
            // (100, 100) is the control's report of its end.
            if (current == 100 && total == 100)
                finished = true;
            else
                percent = ControlPercent(current, total);
            changed.notify_one();
        };
        pavo_->OnError = [&](const QString& text) {
            const std::lock_guard lock(mutex);
            error = text.isEmpty() ? QStringLiteral("conversion failed") : text;
            changed.notify_one();
        };
        pavo_->SetFormat(parameters->FormatString, parameters->FormatID, parameters->BitRate,
                         parameters->SampleRate, int16_t(parameters->Channels));
        // The control appends the format's extension to the name it is given.
        pavo_->SetFileName(source, WithoutExtension(writePath));
        pavo_->SetPriority(ControlPriorityFor(settings_.ConvertPriority));
        if (!pavo_->StartConvert()) return Fail(source, QStringLiteral("cannot start converting"));

        bool aborted = false;
        std::unique_lock lock(mutex);
        while (!finished && error.isEmpty()) {
            changed.wait_for(lock, std::chrono::milliseconds(100));
            if (interrupted != 0 && !aborted) {
                aborted = true;
                pavo_->AbortConvert();
            }
            const int now = percent;
            lock.unlock();
            Report(line, now);
            lock.lock();
        }
        lock.unlock();
        EndLine();
        if (!error.isEmpty())
            return Fail(source, QStringLiteral("converting to %1 failed (%2)").arg(target, error));
        if (aborted) return Interrupted(source, writePath);
        Report(line, 100);
        return Outcome::Converted;
    }

    void Report(const QString& line, int percent)
    {
        if (terminal_ && percent != shown_)
            Print(stdout, QStringLiteral("\r%1: %2 %").arg(line).arg(percent));
        shown_ = percent;
    }
    Outcome Interrupted(const QString& source, const QString& writePath)
    {
        Print(
            stderr,
            QStringLiteral("vireo-convert: %1: interrupted, %2 removed\n").arg(source, writePath));
        return Outcome::Interrupted;
    }
    Outcome Fail(const QString& source, const QString& reason)
    {
        Print(stderr, QStringLiteral("vireo-convert: %1: %2\n").arg(source, reason));
        return Outcome::Failed;
    }
    void EndLine()
    {
        if (terminal_ && shown_ >= 0) Print(stdout, QStringLiteral("\n"));
    }

    QString format_;
    const PublishedSettings& settings_;
    bool deleteSource_;
    bool terminal_;
    int shown_ = -1;
    std::unique_ptr<TPAVO> pavo_;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vireo-convert"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Converts audio files to WAV, MP3, OGG, WMA, AAC, FLAC, AIFF, AU, M4A, AC3, 3G2 or 3GP "
        "with the encoder settings of Vireo Audio Converter (its ZULCfg.ini, or the file given "
        "with --settings). The last eight formats go through the PAVO conversion library, which "
        "must be registered (vireo-regsvr libPAVO.so).\n"
        "Each target is written next to its source, or into the converter output folder when "
        "the settings say so, and gets \" New\" added to its name while that name exists (when "
        "the settings ask for it). Tags are copied when \"Preserve ID Tags\" is on.\n"
        "A file that fails is reported on one line and the others are still converted; a failed "
        "or interrupted target is removed. With --delete-source a source is deleted once its "
        "target is complete and not empty. Exit status: 0 when every file converted, 1 when any "
        "failed, 2 for a usage error, 130 when interrupted.\n"
        "Example: vireo-convert --to MP3 song.wav live.flac"));
    parser.addHelpOption();
    const QCommandLineOption to(
        QStringList{"t", "to"},
        QStringLiteral("Target format: WAV, MP3, OGG, WMA, AAC, FLAC, AIFF, AU, M4A, "
                       "AC3, 3G2 or 3GP."),
        QStringLiteral("format"));
    const QCommandLineOption settingsOption(
        QStringList{"s", "settings"},
        QStringLiteral("Settings file to use instead of the program's ZULCfg.ini."),
        QStringLiteral("file"));
    const QCommandLineOption deleteSource(
        QStringLiteral("delete-source"),
        QStringLiteral("Delete each source once its target is written completely."));
    parser.addOption(to);
    parser.addOption(settingsOption);
    parser.addOption(deleteSource);
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("Audio files to convert."),
                                 QStringLiteral("FILE..."));
    parser.process(app);

    const QString format = parser.value(to).trimmed().toUpper();
    const QStringList files = parser.positionalArguments();
    if (!OutputFormatNames().contains(format) || files.isEmpty()) {
        Print(stderr, QStringLiteral("vireo-convert: give --to %1 and at least one file (see "
                                     "--help)\n")
                          .arg(OutputFormatNames().join('|')));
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

    FileConverter converter(format, settings, parser.isSet(deleteSource), isatty(STDOUT_FILENO));
    bool allConverted = true;
    for (const QString& file : files) {
        const Outcome outcome = converter.Convert(file);
        if (outcome == Outcome::Interrupted) return kExitInterrupted;
        allConverted = allConverted && outcome == Outcome::Converted;
    }
    return allConverted ? 0 : kExitFailed;
}
