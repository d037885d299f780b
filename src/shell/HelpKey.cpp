#include "shell/HelpKey.h"

#include "platform/Help.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QWidget>

QString HelpPageFor(const QString& windowName)
{
    static const struct
    {
        const char* window;
        const char* page;
    } pages[] = {
        {"frmMain", "main.html"},
        {"frmConverter", "converter.html"},
        {"frmSplitter", "splitter.html"},
        {"frmJoiner", "joiner.html"},
        {"frmRipper", "ripper.html"},
        {"frmRProgress", "ripper.html"},
        {"frmTrans", "effects.html"},
        {"frmBurner", "burner.html"},
        {"frmBurningProgress", "burner.html"},
        {"frmDevice", "burner.html"},
        {"frmEraseProgress", "burner.html"},
        {"frmOptions", "options.html"},
        {"frmPathSelect", "options.html"},
        {"frmCustomFileName", "options.html"},
    };
    for (const auto& entry : pages)
        if (windowName == QLatin1String(entry.window)) return QString::fromLatin1(entry.page);
    return {};
}

bool HelpKey::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
        return QObject::eventFilter(watched, event);
    const QWidget* window = QApplication::activeWindow();
    QString page = window ? HelpPageFor(window->objectName()) : QString();
    // A guide installed without that page opens at its index rather than at a missing file.
    if (!page.isEmpty() && !QFile::exists(platform::HelpFolder() + page)) page.clear();
    platform::OpenHelp(page);
    return true;
}
