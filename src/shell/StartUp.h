#pragma once

#include <QString>
#include <QStringList>

// The title the desktop shows for the program (task bar, window list).
inline const QString kApplicationTitle = QStringLiteral("Vireo Audio Converter 3.1");
// The name of the program's desktop entry and icon.
inline const QString kDesktopName = QStringLiteral("vireo-audio-converter");

// Runs the program: single-instance check, application set-up, the window set, the message loop.
// Returns the process exit code.
int RunProgram(int argc, char** argv);

// What the program's command line asks for: the files and folders to open (made absolute against
// `workingFolder`), or the usage text.
struct StartRequest
{
    QStringList paths;
    bool help = false;
};
// `arguments` without the program name. Options of the toolkit ("-platform offscreen") are left
// to it; after "--" every argument is a path.
StartRequest ParseCommandLine(const QStringList& arguments, const QString& workingFolder);

// The usage text of --help.
QString UsageText();
