#include "platform/SafeRead.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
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

} // namespace
