#include "app/StartUp.h"

#include "app/HelpKey.h"
#include "app/WindowSet.h"
#include "mainwin/Main.h"
#include "platform/ProgramFolder.h"
#include "platform/SingleInstance.h"
#include "settings/Options.h"

#include <QApplication>

int RunProgram(int argc, char** argv)
{
    // A second copy under the same file name ends at once, silently; the lock lives as long as
    // the process.
    static platform::SingleInstanceLock instanceLock;
    if (!instanceLock.TryAcquire(platform::ProgramFileName())) return 0;

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VireoAudioConverter"));
    QApplication::setQuitOnLastWindowClosed(false);

    // The audio components are linked into the program, so there are no component files to
    // register at start-up (platform::RegisterComponentFile serves vireo-regsvr instead).
    HelpKey helpKey;
    application.installEventFilter(&helpKey);
    WindowSet windows;
    QObject::connect(windows.Main, &TfrmMain::Closed, &application, &QApplication::quit);
    windows.Main->show();
    const int result = application.exec();
    windows.Options->SaveAtExit();
    return result;
}
