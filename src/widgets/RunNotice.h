#pragma once

#include <QString>
#include <functional>

class QWidget;

// Tells the desktop that a long run of `window` has ended ("Conversion finished", with a line of
// detail), but only while the window is not the active one: a user who watches it needs no
// notification. The tool windows call it at the end of each run with their context's notifier.
using DesktopNotifier = std::function<void(const QString& summary, const QString& body)>;
void NotifyRunEnded(const QWidget* window, const DesktopNotifier& notify, const QString& summary,
                    const QString& body);
