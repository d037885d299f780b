#pragma once

#include <QByteArray>
#include <QString>

namespace audio::cd {

// A fault of a sheet: the line it is on (0 for the sheet as a whole) and what is wrong.
struct SheetFault
{
    int Line = 0;
    QString Text;
};

// Sheets are refused above this size: real ones are a few kilobytes.
inline constexpr qint64 kMaxSheetBytes = 1 << 20;

// The bytes of the sheet at `path`, read only when it is a regular file of at most
// kMaxSheetBytes; throws a SheetFault otherwise.
QByteArray ReadSheetBytes(const QString& path);

// A text field of a sheet: UTF-8 when its bytes are valid UTF-8 (as most sheets are written),
// else ISO-8859-1, as older sheets were.
QString SheetTextField(const QByteArray& bytes);

// "mm:ss:ff" in sectors (seconds below 60, frames below 75); -1 when it is not one.
int ParseMsf(const QByteArray& text);
// A number of at most 9 digits; -1 when it is not one.
int ParseCount(const QByteArray& text);
// Sectors as "mm:ss:ff", as sheets write them.
QString MsfText(int sectors);

} // namespace audio::cd
