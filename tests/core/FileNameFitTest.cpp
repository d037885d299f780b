#include "core/FileNameFit.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

std::string S(const QString& text)
{
    return text.toStdString();
}

TEST(FitFileName, CutsTheStemAtACharacterAndKeepsTheTail)
{
    const QString e = QString::fromUtf8("\xC3\xA9");            // 2 bytes
    const QString kanji = QString::fromUtf8("\xE6\xBC\xA2");    // 3 bytes
    const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E"); // 4 bytes, a surrogate pair
    struct Case
    {
        QString stem, tail;
        int stemBytes; // of the stem as cut
    };
    const Case cases[] = {
        {"short", ".flac", 5},
        {QString(300, 'a'), ".flac", 250},
        {QString(300, 'a'), " New New.mp3", 243},
        {QString(250, 'a'), ".flac", 250},
        {QString(251, 'a'), ".flac", 250},
        {e.repeated(200), ".ogg", 250},     // 251 would split a character
        {kanji.repeated(120), ".wav", 249}, // 83 characters
        {clef.repeated(80), "-Splitted12.wav", 240},
        {QString("a") + clef.repeated(80), ".wav", 249}, // the pair after 'a' is never halved
    };
    for (const Case& c : cases) {
        const QString name = FitFileName(c.stem, c.tail);
        EXPECT_LE(Utf8Bytes(name), kMaxNameBytes) << S(c.stem);
        EXPECT_TRUE(name.endsWith(c.tail)) << S(name);
        const QString stem = name.left(name.size() - c.tail.size());
        EXPECT_TRUE(c.stem.startsWith(stem)) << S(name);
        EXPECT_EQ(Utf8Bytes(stem), c.stemBytes) << S(c.stem);
        EXPECT_FALSE(stem.toUtf8().contains("\xEF\xBF\xBD")) << "a character was split";
        EXPECT_TRUE(stem.isEmpty() || !stem.back().isHighSurrogate());
    }
}

TEST(FitFileName, EveryLevelOfAPathAndTheLastBeforeItsTail)
{
    const QString longLevel(300, 'b');
    const QString fitted = FitPathLevels(longLevel + "/" + longLevel + "/01.t");
    const QStringList levels = fitted.split('/');
    ASSERT_EQ(levels.size(), 3);
    EXPECT_EQ(levels[0], QString(255, 'b'));
    EXPECT_EQ(levels[1], QString(255, 'b'));
    EXPECT_EQ(levels[2], "01.t");

    EXPECT_EQ(FitLastLevel("/x/" + longLevel, ".opus"), "/x/" + QString(250, 'b'));
    EXPECT_EQ(FitLastLevel("/x/song", ".opus"), "/x/song");
}

TEST(FreeFileName, AddsNewWhileTakenAndKeepsSuffixNewAndExtension)
{
    const QString stem(300, 'c');
    QStringList taken;
    const auto isTaken = [&](const QString& path) { return taken.contains(path); };
    const FileNameParts parts{"/out/", stem, "-Splitted3", ".mp3"};
    const QString first = FreeFileName(parts, isTaken);
    EXPECT_TRUE(first.endsWith("c-Splitted3.mp3")) << S(first);
    EXPECT_EQ(Utf8Bytes(first.mid(5)), kMaxNameBytes);
    taken << first;
    const QString second = FreeFileName(parts, isTaken);
    EXPECT_TRUE(second.endsWith("c-Splitted3 New.mp3")) << S(second);
    EXPECT_EQ(Utf8Bytes(second.mid(5)), kMaxNameBytes);
    taken << second;
    EXPECT_TRUE(FreeFileName(parts, isTaken).endsWith("-Splitted3 New New.mp3"));
    EXPECT_EQ(FreeFileName({"", "a", "", ".wav"}, {}), "a.wav");
}

} // namespace
