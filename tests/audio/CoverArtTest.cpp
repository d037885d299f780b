#include "support/LoopbackHttpServer.h"

#include "audio/cd/CoverArt.h"

#include <gtest/gtest.h>

using audio::cd::CoverArtAnswer;
using audio::cd::CoverArtSource;
using audio::cd::CoverHostListed;
using audio::cd::CoverImageType;
using audio::cd::FetchFrontCover;
using testsupport::HttpReply;
using testsupport::LoopbackHttpServer;

namespace {

const QString kRelease = QStringLiteral("11111111-2222-3333-4444-555555555555");

QByteArray Jpeg()
{
    return QByteArray("\xff\xd8\xff\xe0", 4) + QByteArray(3000, 'j') + QByteArray("\xff\xd9", 2);
}

HttpReply Redirect(const QString& to)
{
    HttpReply reply{302, "moved"};
    reply.ExtraHeaders = "Location: " + to.toLatin1() + "\r\n";
    return reply;
}

CoverArtSource Source(const LoopbackHttpServer& archive, const QStringList& hosts)
{
    CoverArtSource source;
    source.Url = archive.Origin() + "/caa/";
    source.ImageHosts = hosts;
    source.TimeoutSeconds = 5;
    return source;
}

} // namespace

TEST(CoverArt, AHostMatchesItselfAndItsSubdomainsOnly)
{
    struct Case
    {
        const char* host;
        bool listed;
    };
    const QStringList hosts{"archive.org", " Images.Example.NET "};
    const Case cases[] = {
        {"archive.org", true},
        {"ia800.us.archive.org", true},
        {"ARCHIVE.ORG.", true},
        {"images.example.net", true},
        {"cdn.images.example.net", true},
        {"evilarchive.org", false},
        {"archive.org.evil.com", false},
        {"example.net", false},
        {"", false},
        {"127.0.0.1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CoverHostListed(c.host, hosts), c.listed) << c.host;
    EXPECT_FALSE(CoverHostListed("archive.org", {}));
    EXPECT_FALSE(CoverHostListed("archive.org", {"", " "}));
}

TEST(CoverArt, OnlyJpegAndPngSignaturesAreImages)
{
    struct Case
    {
        QByteArray data;
        const char* type;
    };
    const Case cases[] = {
        {Jpeg(), "image/jpeg"},
        {QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "image/png"},
        {QByteArray("\x89PNG\r\n", 6), ""},
        {QByteArray("\xff\xd8", 2), ""},
        {"GIF89a....", ""},
        {"<html>not found</html>", ""},
        {{}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CoverImageType(c.data), QString(c.type)) << c.data.left(8).toHex().toStdString();
}

TEST(CoverArt, RedirectsAreFollowedToListedHostsOnly)
{
    const QByteArray image = Jpeg();
    LoopbackHttpServer images([&](const QString& target) {
        if (target == "/img/hop2") return Redirect(QStringLiteral("/img/front.jpg"));
        if (target == "/img/front.jpg") return HttpReply{200, image};
        if (target.startsWith("/img/loop")) return Redirect(target + "x");
        if (target == "/img/page") return HttpReply{200, "<html>an image page</html>"};
        if (target == "/img/huge") return HttpReply{200, image, {}, false, 11 * 1024 * 1024};
        return HttpReply{404, {}};
    });
    QString next; // where the archive sends the front cover of kRelease
    LoopbackHttpServer archive([&](const QString& target) {
        if (target != "/caa/release/" + kRelease + "/front-500") return HttpReply{404, {}};
        return Redirect(next);
    });
    const QString imageHost = QStringLiteral("127.0.0.1");
    struct Case
    {
        const char* name;
        QString to;
        QStringList hosts;
        bool cover;
        const char* failure;
        QStringList asked; // of the image host
    };
    const Case cases[] = {
        {"two hops",
         images.Origin() + "/img/hop2",
         {"archive.org", imageHost},
         true,
         "",
         {"/img/hop2", "/img/front.jpg"}},
        {"host not listed",
         images.Origin() + "/img/hop2",
         {"archive.org"},
         false,
         "a redirect to 127.0.0.1 is refused: not a listed cover image host",
         {}},
        {"too many hops",
         images.Origin() + "/img/loop",
         {imageHost},
         false,
         "more than 3 redirects",
         {"/img/loop", "/img/loopx", "/img/loopxx"}},
        {"not an image",
         images.Origin() + "/img/page",
         {imageHost},
         false,
         "no usable cover image",
         {"/img/page"}},
        {"too large",
         images.Origin() + "/img/huge",
         {imageHost},
         false,
         "larger than 10 MB",
         {"/img/huge"}},
        {"not http", "ftp://127.0.0.1/front.jpg", {imageHost}, false, "not an http address", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        next = c.to;
        const QStringList before = images.Targets();
        const CoverArtAnswer got = FetchFrontCover(kRelease, Source(archive, c.hosts));
        EXPECT_EQ(images.Targets().mid(before.size()), c.asked);
        if (c.cover) {
            EXPECT_EQ(got.Cover.Data, image);
            EXPECT_EQ(got.Cover.MimeType, QStringLiteral("image/jpeg"));
            EXPECT_TRUE(got.Failure.isEmpty()) << got.Failure.toStdString();
        } else {
            EXPECT_TRUE(got.Cover.IsEmpty());
            EXPECT_TRUE(got.Failure.contains(c.failure)) << got.Failure.toStdString();
        }
    }
}

TEST(CoverArt, AnImageOfTheArchiveItselfAndAMissingCover)
{
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(100, 'p');
    LoopbackHttpServer archive([&](const QString& target) {
        if (target == "/caa/release/" + kRelease + "/front-500") return HttpReply{200, png};
        return HttpReply{404, {}};
    });
    const CoverArtAnswer found = FetchFrontCover(kRelease, Source(archive, {}));
    EXPECT_EQ(found.Cover.Data, png);
    EXPECT_EQ(found.Cover.MimeType, QStringLiteral("image/png"));
    const CoverArtAnswer missing = FetchFrontCover(
        QStringLiteral("99999999-0000-0000-0000-000000000000"), Source(archive, {}));
    EXPECT_TRUE(missing.Cover.IsEmpty());
    EXPECT_TRUE(missing.Failure.contains("no front cover")) << missing.Failure.toStdString();
    // An id that would steer the path is never asked for.
    const QStringList before = archive.Targets();
    EXPECT_FALSE(
        FetchFrontCover(QStringLiteral("../../admin"), Source(archive, {})).Failure.isEmpty());
    EXPECT_EQ(archive.Targets(), before);
}
