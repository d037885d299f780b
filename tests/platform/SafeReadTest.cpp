#include "platform/SafeRead.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using platform::DocumentRead;
using platform::Links;
using platform::ReadDocument;

namespace {

constexpr platform::DocumentKind kSmall{"a small test file", 1024};

TEST(SafeRead, RegularFilesAreReadWholeAndMissingOnesSaySo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1024, 'x')); // exactly the limit
    file.close();
    const DocumentRead read = ReadDocument(path, kSmall, Links::Refuse);
    EXPECT_EQ(read.status, DocumentRead::Read);
    EXPECT_EQ(read.Content, QByteArray(1024, 'x'));
    const DocumentRead missing = ReadDocument(dir.filePath("none"), kSmall, Links::Refuse);
    EXPECT_EQ(missing.status, DocumentRead::Missing);
    EXPECT_TRUE(missing.Error.isEmpty());
}

TEST(SafeRead, WhatIsNoRegularFileOrTooLargeIsRefusedWithItsReason)
{
    QTemporaryDir dir;
    const auto at = [&](const char* name) { return dir.filePath(name); };
    ASSERT_EQ(::mkfifo(QFile::encodeName(at("fifo")).constData(), 0644), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", at("zero")));
    ASSERT_TRUE(QFile::link(at("fifo"), at("to-fifo")));
    ASSERT_TRUE(QDir().mkpath(at("folder")));
    QFile big(at("big"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(1025));
    big.close();
    ASSERT_TRUE(QFile::link(at("big"), at("to-big")));
    ASSERT_TRUE(QFile::link(at("none"), at("dangling")));

    struct Case
    {
        const char* name;
        Links links;
        const char* reason;
    };
    const Case cases[] = {
        {"fifo", Links::Follow, "is not a regular file"},
        {"zero", Links::Follow, "is not a regular file"},
        {"zero", Links::Refuse, "is not a regular file"},
        {"to-fifo", Links::Follow, "is not a regular file"},
        {"folder", Links::Follow, "is not a regular file"},
        {"big", Links::Refuse, "is larger than the 1 kB a small test file may be"},
        {"to-big", Links::Follow, "is larger than the 1 kB a small test file may be"},
        // A name of the program's own is never read through a link, to anything.
        {"to-big", Links::Refuse, "is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DocumentRead read = ReadDocument(at(c.name), kSmall, c.links);
        EXPECT_EQ(read.status, DocumentRead::Refused);
        EXPECT_TRUE(read.Content.isEmpty());
        EXPECT_EQ(read.Error.toStdString(), (at(c.name) + " " + c.reason).toStdString());
    }
    EXPECT_EQ(ReadDocument(at("dangling"), kSmall, Links::Follow).status, DocumentRead::Missing);
}

TEST(SafeRead, SizesAreNamedAsTheKindsState)
{
    QTemporaryDir dir;
    QFile big(dir.filePath("list.vpl"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize((qint64(16) << 20) + 1));
    big.close();
    EXPECT_TRUE(ReadDocument(big.fileName(), platform::kBurnListDocument, Links::Follow)
                    .Error.endsWith("is larger than the 16 MB a burn list may be"));
}

// A pipe is read to its end, up to the kind's limit and not a byte beyond.
TEST(SafeRead, StreamsAreReadToTheirEndWithinTheLimit)
{
    struct Case
    {
        qint64 bytes;
        bool ok;
    };
    for (const Case& c : {Case{0, true}, Case{kSmall.maxBytes, true},
                          Case{kSmall.maxBytes + 1, false}, Case{10 * kSmall.maxBytes, false}}) {
        SCOPED_TRACE(c.bytes);
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        const QByteArray bytes(qsizetype(c.bytes), 'n');
        std::thread writer([&] {
            for (qsizetype at = 0; at < bytes.size();) {
                const ssize_t done =
                    ::write(ends[1], bytes.constData() + at, size_t(bytes.size() - at));
                if (done <= 0) break;
                at += done;
            }
            ::close(ends[1]);
        });
        QFile pipe;
        ASSERT_TRUE(pipe.open(ends[0], QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
        const DocumentRead read = platform::ReadStream(pipe, "names", kSmall);
        pipe.close();
        writer.join();
        EXPECT_EQ(read.Ok(), c.ok) << read.Error.toStdString();
        if (c.ok)
            EXPECT_EQ(read.Content, bytes);
        else
            EXPECT_EQ(read.Error, "names is larger than the 1 kB a small test file may be");
    }
}

} // namespace
