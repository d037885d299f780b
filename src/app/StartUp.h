#pragma once

#include <QString>

// The title the desktop shows for the program (task bar, window list).
inline const QString kApplicationTitle = QStringLiteral("Vireo Audio Converter 3.1");

// Runs the program: single-instance check, application set-up, the window set, the message loop.
// Returns the process exit code.
int RunProgram(int argc, char** argv);
