#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

namespace platform {

// What a document is called in messages, and the most bytes one may hold.
struct DocumentKind
{
    const char* name; // "a burn list", as in "… is larger than the 16 MB a burn list may be"
    qint64 maxBytes;
};

inline constexpr DocumentKind kSettingsDocument{"a settings file", qint64(32) << 20};
// The most items a burn list is read with (100 000) at the length of usual paths.
inline constexpr DocumentKind kBurnListDocument{"a burn list", qint64(16) << 20};
inline constexpr DocumentKind kDiscStateDocument{"a disc state file", qint64(64) << 10};
inline constexpr DocumentKind kCddbAnswerDocument{"a CDDB answer", qint64(1) << 20};
inline constexpr DocumentKind kFileListDocument{"a file list", qint64(16) << 20};

// How names are opened: a file the program names itself (its settings, a folder's state) is
// never read through a link; a file the user picked may be one.
enum class Links
{
    Refuse,
    Follow,
};

struct DocumentRead
{
    enum Status
    {
        Read,
        Missing,
        Refused, // not a regular file, too large or unreadable: `Error` says which
    } status = Missing;
    QByteArray Content;
    QString Error;

    bool Ok() const { return status == Read; }
};

// Reads a whole document in one go, refusing anything but a regular file within the kind's size:
// a FIFO, a device or a folder is "… is not a regular file" at once, never waited on or read.
DocumentRead ReadDocument(const QString& path, const DocumentKind& kind, Links links);

// Reads an open blocking stream (a QFile on standard input or on a pipe the user named) to its end
// within the kind's size; `name` is what messages call it. The stream is waited on: reading it is
// what the user asked for.
DocumentRead ReadStream(QIODevice& stream, const QString& name, const DocumentKind& kind);

} // namespace platform
