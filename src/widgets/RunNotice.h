#pragma once

#include <QString>

class QWidget;

// Tells the desktop that a long run of `window` has ended ("Conversion finished", with a line of
// detail), but only while the window is not the active one: a user who watches it needs no
// notification. The tool windows call it at the end of each run.
void NotifyRunEnded(const QWidget* window, const QString& summary, const QString& body);
