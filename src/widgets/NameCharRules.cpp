#include "widgets/NameCharRules.h"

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
