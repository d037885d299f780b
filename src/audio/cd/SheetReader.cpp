#include "audio/cd/SheetReader.h"

#include "audio/cd/SheetParsers.h"

#include <QFileInfo>

namespace audio::cd {

bool IsSheetName(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("cue") || suffix == QLatin1String("toc");
}

SheetResult ReadSheet(const QString& path)
{
    SheetResult result;
    try {
        const QByteArray sheet = ReadSheetBytes(path);
        LayoutBuilder builder(path);
        if (QFileInfo(path).suffix().toLower() == QLatin1String("toc"))
            ParseToc(sheet, builder);
        else
            ParseCue(sheet, builder);
        result.Layout = builder.Finish();
    } catch (const SheetFault& fault) {
        result.Error = fault.Line > 0 ? QStringLiteral("%1:%2: %3").arg(path).arg(fault.Line).arg(fault.Text)
                                      : QStringLiteral("%1: %2").arg(path, fault.Text);
    }
    return result;
}

} // namespace audio::cd
