#pragma once
// The front cover a file carries, read through TagLib's own classes for each format (ID3v2 APIC,
// FLAC and Xiph METADATA_BLOCK_PICTURE, ASF WM/Picture), apart from the program's tag reader.

#include <QByteArray>
#include <QString>

namespace testsupport {

struct EmbeddedPicture
{
    QByteArray Data;
    QString MimeType;
};

// Empty when the file holds no front cover or cannot be read.
EmbeddedPicture EmbeddedFrontCover(const QString& path);

// A few bytes that pass for a JPEG by their signature and end.
QByteArray TestJpeg(int size = 3000);

} // namespace testsupport
