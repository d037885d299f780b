#include "CommandLine.h"

#include "audio/codec/CodecLog.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/SafeRead.h"
#include "settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace cli {
namespace {

int signalPipe[2] = {-1, -1};
volatile std::sig_atomic_t signalled = 0;

void OnSignal(int)
{
    signalled = 1;
    const char byte = 1;
    // Only async-signal-safe work here: the event loop reads the pipe.
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
}

} // namespace

void Print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

namespace {

// A settings file that is missing or names a folder that is not there is a usage error; one that
// is refused (not a regular file, too large) or cannot be read is a failure.
std::optional<int> LoadSettingsFile(const QString& file, PublishedSettings& settings,
                                    QString* error)
{
    QString folder = platform::SettingsFolder();
    QTemporaryDir copy;
    if (!file.isEmpty()) {
        const platform::DocumentRead read =
            platform::ReadDocument(file, platform::kSettingsDocument, platform::Links::Follow);
        if (read.status == platform::DocumentRead::Missing) {
            *error = QStringLiteral("settings file %1 not found").arg(file);
            return kExitUsage;
        }
        if (!read.Ok()) {
            *error = read.Error;
            return kExitFailed;
        }
        // The store reads its fixed file name: give it a copy of what was read under that name.
        QFile named(copy.path() + '/' + QString(kSettingsFileName));
        if (!copy.isValid() || !named.open(QIODevice::WriteOnly) ||
            named.write(read.Content) != read.Content.size() || !named.flush()) {
            *error = QStringLiteral("cannot read settings file %1").arg(file);
            return kExitFailed;
        }
        folder = copy.path() + '/';
    }
    SettingsStore store(folder, platform::MusicFolder(), settings);
    platform::IniFile stored(store.FilePath());
    if (!stored.Load()) {
        *error = stored.LoadError();
        return kExitFailed;
    }
    if (!stored.Exists()) {
        store.ResetToFactory();
        store.Publish();
        return std::nullopt;
    }
    const QString output =
        stored.ReadString(QStringLiteral("OutputPath"), QStringLiteral("ConvertOutputPath"), {})
            .trimmed();
    if (stored.ReadInteger(QStringLiteral("OutputPath"), QStringLiteral("ConvertSaveToAppointed"),
                           0) != 0 &&
        !QFileInfo(output).isDir()) {
        *error = QStringLiteral("the converter output folder \"%1\" (ConvertOutputPath in %2) "
                                "does not exist")
                     .arg(output, file.isEmpty() ? store.FilePath() : file);
        return kExitUsage;
    }
    store.Load();
    store.Publish();
    return std::nullopt;
}

} // namespace

QCommandLineOption SettingsOption()
{
    return QCommandLineOption(
        QStringList{"s", "settings"},
        QStringLiteral("Settings file to use instead of the program's ZULCfg.ini."),
        QStringLiteral("file"));
}

NormalizeOptions MakeNormalizeOptions(const QString& normalizeHelp, const QString& albumHelp)
{
    return {QCommandLineOption(QStringLiteral("normalize"), normalizeHelp, QStringLiteral("LUFS")),
            QCommandLineOption(QStringLiteral("album"), albumHelp)};
}

std::optional<int> ApplyNormalize(const QCommandLineParser& parser, const NormalizeOptions& options,
                                  const QString& name, PublishedSettings& settings)
{
    if (!parser.isSet(options.Normalize)) {
        if (!parser.isSet(options.Album)) return std::nullopt;
        Print(stderr, QStringLiteral("%1: --album goes with --normalize\n").arg(name));
        return kExitUsage;
    }
    bool ok = false;
    const double lufs = parser.value(options.Normalize).toDouble(&ok);
    if (!ok || !std::isfinite(lufs) || lufs > 0 || lufs < -70) {
        Print(stderr,
              QStringLiteral("%1: --normalize takes a loudness in LUFS from -70 to 0\n").arg(name));
        return kExitUsage;
    }
    settings.Normalize = true;
    settings.NormalizeLufs = lufs;
    settings.NormalizeAlbum = parser.isSet(options.Album);
    return std::nullopt;
}

OutputOptions MakeOutputOptions()
{
    return {QCommandLineOption(QStringList{"o", "output-dir"},
                               QStringLiteral("Write into DIR (made when missing) instead of the "
                                              "folder the settings name."),
                               QStringLiteral("DIR")),
            QCommandLineOption(QStringLiteral("overwrite"),
                               QStringLiteral("Replace a file that has the target's name, once "
                                              "the new one is complete.")),
            QCommandLineOption(QStringLiteral("skip-existing"),
                               QStringLiteral("Leave out a source whose target exists."))};
}

std::optional<ExistingFiles> ApplyOutputOptions(const QCommandLineParser& parser,
                                                const OutputOptions& options, const QString& name,
                                                bool* saveToFolder, QString& folder, bool& addNew)
{
    // Asked through the names given, as not every subcommand offers all three.
    const auto given = [&](const QCommandLineOption& option) {
        const QStringList found = parser.optionNames();
        const QStringList names = option.names();
        return std::any_of(names.begin(), names.end(),
                           [&](const QString& n) { return found.contains(n); });
    };
    if (given(options.Overwrite) && given(options.SkipExisting)) {
        Print(stderr,
              QStringLiteral("%1: --overwrite and --skip-existing exclude each other\n").arg(name));
        return std::nullopt;
    }
    if (given(options.Folder)) {
        const QString wanted = parser.value(options.Folder);
        if (wanted.isEmpty() || !QDir().mkpath(wanted)) {
            Print(stderr, QStringLiteral("%1: --output-dir %2: the folder cannot be made\n")
                              .arg(name, wanted));
            return std::nullopt;
        }
        folder = QDir(wanted).absolutePath() + '/';
        if (saveToFolder) *saveToFolder = true;
    }
    if (given(options.Overwrite)) {
        addNew = false;
        return ExistingFiles::Overwrite;
    }
    if (given(options.SkipExisting)) {
        addNew = false;
        return ExistingFiles::Skip;
    }
    return ExistingFiles::NewName;
}

std::optional<int> LoadSettings(const QCommandLineParser& parser, const QString& name,
                                PublishedSettings& settings)
{
    QString error;
    const std::optional<int> exit =
        LoadSettingsFile(parser.value(QStringLiteral("settings")), settings, &error);
    if (exit) Print(stderr, QStringLiteral("%1: %2\n").arg(name, error));
    return exit;
}

std::optional<int> Parse(QCommandLineParser& parser, const QString& name,
                         const QStringList& arguments)
{
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption verbose(QStringLiteral("verbose"),
                                     QStringLiteral("Show every note of the audio libraries, not "
                                                    "only their errors."));
    parser.addOption(verbose);
    if (!parser.parse(arguments)) {
        Print(stderr, QStringLiteral("%1: %2 (see --help)\n").arg(name, parser.errorText()));
        return kExitUsage;
    }
    if (parser.isSet(help)) {
        // Qt names the executable in the usage line; the subcommand is what the user typed.
        QString text = parser.helpText();
        const qsizetype options = text.indexOf(QLatin1String(" [options]"));
        if (text.startsWith(QLatin1String("Usage: ")) && options > 0)
            text.replace(7, options - 7, name);
        Print(stdout, text);
        return kExitOk;
    }
    audio::SetCodecLog(parser.isSet(verbose));
    return std::nullopt;
}

void OnInterrupt(std::function<void()> onInterrupt)
{
    if (signalPipe[0] < 0 && pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    // Owned by the application, so that it goes with it.
    auto* notifier =
        new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                     [callback = std::move(onInterrupt)] {
                         char bytes[16];
                         while (read(signalPipe[0], bytes, sizeof bytes) > 0) {
                         }
                         callback();
                     });
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A parent may hand its blocked signals down; the command is to be stoppable all the same.
    sigset_t handled;
    sigemptyset(&handled);
    sigaddset(&handled, SIGINT);
    sigaddset(&handled, SIGTERM);
    pthread_sigmask(SIG_UNBLOCK, &handled, nullptr);
}

bool Interrupted()
{
    return signalled != 0;
}

} // namespace cli
