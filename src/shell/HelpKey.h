#pragma once

#include <QObject>
#include <QString>

// The guide's page for a window, by the window's object name ("frmConverter" -> "converter.html");
// empty (the guide's index) for a window without a page of its own.
QString HelpPageFor(const QString& windowName);

// F1 anywhere in the program opens the guide at the page of the active window. Installed on the
// application; runs on the user-interface thread.
class HelpKey : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
