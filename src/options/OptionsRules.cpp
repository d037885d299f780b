#include "options/OptionsRules.h"

#include "platform/TickCount.h"

#include <QFile>

bool IsForbiddenNameChar(QChar c)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    return forbidden.contains(c);
}

bool DropForbiddenNameChars(QString& text, int& cursor)
{
    QString kept;
    kept.reserve(text.size());
    int newCursor = cursor;
    for (int i = 0; i < text.size(); ++i) {
        if (!IsForbiddenNameChar(text.at(i))) {
            kept += text.at(i);
            continue;
        }
        if (i < cursor) --newCursor;
    }
    if (kept.size() == text.size()) return false;
    text = kept;
    cursor = newCursor;
    return true;
}

QString WithOneTrailingSeparator(const QString& folder)
{
    if (folder.isEmpty()) return folder;
    QString result = folder;
    while (result.endsWith(QLatin1Char('/')))
        result.chop(1);
    return result + QLatin1Char('/');
}

QString WriteTestFileName(const QString& folder, int64_t tick)
{
    const QString number = QString::number(tick);
    return WithOneTrailingSeparator(folder) + number + QLatin1Char('.') + number;
}

bool FolderTakesFiles(const QString& folder)
{
    if (folder.isEmpty()) return false;
    QFile probe(WriteTestFileName(folder, platform::TickCount()));
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
    probe.close();
    probe.remove();
    return true;
}
