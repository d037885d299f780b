#include "audio/cd/SheetReader.h"

#include "audio/cd/SheetParsers.h"

#include <QFileInfo>

namespace audio::cd {

bool IsSheetName(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("cue") || suffix == QLatin1String("toc");
}

namespace {

QString Message(const QString& path, const SheetFault& fault)
{
    return fault.Line > 0 ? QStringLiteral("%1:%2: %3").arg(path).arg(fault.Line).arg(fault.Text)
                          : QStringLiteral("%1: %2").arg(path, fault.Text);
}

} // namespace

SheetResult ReadSheet(const QString& path)
{
    try {
        return ParseSheet(ReadSheetBytes(path), path);
    } catch (const SheetFault& fault) {
        return {{}, Message(path, fault)};
    }
}

SheetResult ParseSheet(QByteArray sheet, const QString& path)
{
    SheetResult result;
    try {
        if (sheet.startsWith("\xEF\xBB\xBF")) sheet.remove(0, 3);
        LayoutBuilder builder(path);
        if (QFileInfo(path).suffix().toLower() == QLatin1String("toc"))
            ParseToc(sheet, builder);
        else
            ParseCue(sheet, builder);
        result.Layout = builder.Finish();
    } catch (const SheetFault& fault) {
        result.Error = Message(path, fault);
    }
    return result;
}

} // namespace audio::cd
