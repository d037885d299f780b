#include "platform/SafeRead.h"

#include <QFile>
#include <QIODevice>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString SizeText(qint64 bytes)
{
    if (bytes >= (qint64(1) << 20) && bytes % (qint64(1) << 20) == 0)
        return QStringLiteral("%1 MB").arg(bytes >> 20);
    return QStringLiteral("%1 kB").arg(bytes >> 10);
}

DocumentRead TooLarge(const QString& path, const DocumentKind& kind)
{
    DocumentRead read;
    read.status = DocumentRead::Refused;
    read.Error = QStringLiteral("%1 is larger than the %2 %3 may be")
                     .arg(path, SizeText(kind.maxBytes), QLatin1String(kind.name));
    return read;
}

DocumentRead Refuse(const QString& text)
{
    DocumentRead read;
    read.status = DocumentRead::Refused;
    read.Error = text;
    return read;
}

struct Descriptor
{
    int fd;
    ~Descriptor()
    {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

DocumentRead ReadDocument(const QString& path, const DocumentKind& kind, Links links)
{
    const QByteArray name = QFile::encodeName(path);
    // O_NONBLOCK: opening a FIFO must not wait for a writer; fstat refuses it right after.
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    if (links == Links::Refuse) flags |= O_NOFOLLOW;
    const Descriptor file{::open(name.constData(), flags)};
    if (file.fd < 0) {
        if (errno == ENOENT) return {};
        if (errno == ELOOP) return Refuse(QStringLiteral("%1 is not a regular file").arg(path));
        return Refuse(QStringLiteral("cannot read %1: %2")
                          .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    }
    struct stat info
    {
    };
    if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode))
        return Refuse(QStringLiteral("%1 is not a regular file").arg(path));
    const auto tooLarge = [&] { return TooLarge(path, kind); };
    if (info.st_size > kind.maxBytes) return tooLarge();

    // One byte more than the limit is asked for, so that a file grown since fstat is seen.
    DocumentRead read;
    read.status = DocumentRead::Read;
    read.Content.resize(qsizetype(info.st_size) + 1);
    qsizetype got = 0;
    for (;;) {
        if (got == read.Content.size()) {
            if (got > kind.maxBytes) return tooLarge();
            read.Content.resize(std::min<qsizetype>(got * 2 + 4096, kind.maxBytes + 1));
        }
        const ssize_t done =
            ::read(file.fd, read.Content.data() + got, size_t(read.Content.size() - got));
        if (done < 0 && errno == EINTR) continue;
        if (done < 0)
            return Refuse(QStringLiteral("cannot read %1: %2")
                              .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
        if (done == 0) break;
        got += done;
    }
    if (got > kind.maxBytes) return tooLarge();
    read.Content.truncate(got);
    return read;
}

DocumentRead ReadStream(QIODevice& stream, const QString& name, const DocumentKind& kind)
{
    DocumentRead read;
    read.status = DocumentRead::Read;
    // One byte more than the limit is asked for, so that a stream past it is seen.
    while (read.Content.size() <= kind.maxBytes) {
        const QByteArray block = stream.read(kind.maxBytes + 1 - read.Content.size());
        if (block.isEmpty()) break;
        read.Content += block;
    }
    if (read.Content.size() > kind.maxBytes) return TooLarge(name, kind);
    return read;
}

} // namespace platform
