#include "shell/StartUp.h"

#include "mainwin/MainWindow.h"
#include "options/Options.h"
#include "platform/ProgramFolder.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"
#include "shell/HelpKey.h"
#include "shell/WindowSet.h"
#include "widgets/WindowHabits.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <cstdio>

namespace {

// The toolkit's own options that take a value.
const QStringList kToolkitValueOptions = {QStringLiteral("-platform"),
                                          QStringLiteral("-platformpluginpath"),
                                          QStringLiteral("-platformtheme"),
                                          QStringLiteral("-plugin"),
                                          QStringLiteral("-qwindowgeometry"),
                                          QStringLiteral("-qwindowicon"),
                                          QStringLiteral("-qwindowtitle"),
                                          QStringLiteral("-display"),
                                          QStringLiteral("-geometry"),
                                          QStringLiteral("-style"),
                                          QStringLiteral("-stylesheet"),
                                          QStringLiteral("-session"),
                                          QStringLiteral("-name"),
                                          QStringLiteral("-title")};

QStringList Arguments(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// Brings the program to the front: the tool window open over the main window, if any.
void Raise(QWidget* main)
{
    QWidget* top = QApplication::activeModalWidget();
    if (!top) top = main;
    top->setWindowState((top->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    top->show();
    top->raise();
    top->activateWindow();
}

// The desktop's icon of the program; where the theme lacks it (a build tree, a prefix outside the
// desktop's data folders), the icon files beside the program folder.
QIcon ProgramIcon()
{
    QIcon icon = QIcon::fromTheme(kDesktopName);
    if (!icon.isNull()) return icon;
    // bin/../share in a build tree, lib/vireo-audio-converter/../../share in an install.
    for (const char* themeFolder : {"../share/icons/hicolor", "../../share/icons/hicolor"}) {
        const QDir theme(platform::ProgramFolder() + QLatin1String(themeFolder));
        for (int size : {16, 32, 48, 64, 128, 256}) {
            const QString file =
                theme.filePath(QStringLiteral("%1x%1/apps/%2.png").arg(size).arg(kDesktopName));
            if (QFileInfo::exists(file)) icon.addFile(file, QSize(size, size));
        }
        if (!icon.isNull()) break;
    }
    return icon;
}

} // namespace

StartRequest ParseCommandLine(const QStringList& arguments, const QString& workingFolder)
{
    StartRequest request;
    const QDir base(workingFolder);
    bool pathsOnly = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!pathsOnly && argument == QLatin1String("--")) {
            pathsOnly = true;
        } else if (!pathsOnly &&
                   (argument == QLatin1String("--help") || argument == QLatin1String("-h"))) {
            request.help = true;
        } else if (!pathsOnly && argument.startsWith(QLatin1Char('-'))) {
            if (kToolkitValueOptions.contains(argument)) ++i;
        } else if (!argument.isEmpty()) {
            request.paths << QDir::cleanPath(base.absoluteFilePath(argument));
        }
    }
    return request;
}

QString UsageText()
{
    return QStringLiteral(
        "Usage: VireoAudioConverter [FILE|FOLDER]...\n"
        "\n"
        "Opens the audio workbench. The play list shows the folder of the first FILE and selects\n"
        "it (a FOLDER is shown as it is). When the program already runs, its window comes to the\n"
        "front and takes the files instead, and this start ends at once.\n"
        "\n"
        "  -h, --help   show this text\n"
        "\n"
        "The command line tool 'vireo' runs conversions, splits and merges from a terminal.\n");
}

int RunProgram(int argc, char** argv)
{
    const StartRequest request = ParseCommandLine(Arguments(argc, argv), QDir::currentPath());
    if (request.help) {
        std::fputs(UsageText().toLocal8Bit().constData(), stdout);
        return 0;
    }

    // A second copy under the same file name hands its files to the first and ends at once,
    // silently; the lock lives as long as the process.
    static platform::SingleInstanceLock instanceLock;
    if (!instanceLock.TryAcquire(platform::ProgramFileName())) {
        platform::HandToRunningInstance(platform::ProgramFileName(), request.paths);
        return 0;
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VireoAudioConverter"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vireo Audio Converter"));
    QGuiApplication::setDesktopFileName(kDesktopName);
    QApplication::setWindowIcon(ProgramIcon());
    QApplication::setQuitOnLastWindowClosed(false);

    // The audio components are linked into the program, so there are no component files to
    // register at start-up (platform::RegisterComponentFile serves vireo-regsvr instead).
    HelpKey helpKey;
    application.installEventFilter(&helpKey);
    WindowSet windows;
    QObject::connect(windows.Main, &TfrmMain::Closed, &application, &QApplication::quit);
    platform::InstanceMessages laterStarts(instanceLock);
    QObject::connect(&laterStarts, &platform::InstanceMessages::Handed, windows.Main,
                     [&windows](const QStringList& paths) {
                         windows.Main->OpenFiles(paths);
                         Raise(windows.Main);
                     });
    // The end of the session (or Ctrl+C) ends the loop in order: state and settings are saved.
    platform::TerminationSignals termination;
    QObject::connect(&termination, &platform::TerminationSignals::Received, &application,
                     &QApplication::quit);
    habits::Open(habits::DefaultStateFile());
    windows.Main->OpenFiles(request.paths);
    windows.Main->show();
    const int result = application.exec();
    habits::Close();
    windows.Options->SaveAtExit();
    return result;
}
