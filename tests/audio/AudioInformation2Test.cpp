#include "support/Decode.h"
#include "support/Tone.h"

#include "audio/AudioFile2.h"
#include "audio/AudioFile2LameEnc.h"
#include "audio/AudioInformation2.h"

#include <taglib/attachedpictureframe.h>
#include <taglib/fileref.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tag.h>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using audio::SampleArray;
using audio::TAudioFile2;
using audio::TAudioInformation2;

namespace {

constexpr int kRate = 44100;

class AudioInformation2 : public ::testing::Test
{
protected:
    QString Make(const char* name, const std::function<void(TAudioFile2&)>& choose, int64_t frames)
    {
        EXPECT_TRUE(testsupport::MakeTone(dir_.filePath(name), choose, frames)) << name;
        return dir_.filePath(name);
    }
    QTemporaryDir dir_;
};

TEST_F(AudioInformation2, HeaderFactsMatchTheReader)
{
    struct Case
    {
        const char* name;
        std::function<void(TAudioFile2&)> choose;
        const char* description;
    };
    const Case cases[] = {
        {"i.wav", [](TAudioFile2& w) { w.SetWAVFormat(22050, 1, 8); },
         "PCM, 22050 Hz, Mono, 176 kbps"},
        {"i.mp3", [](TAudioFile2& w) { w.SetMP3Format(kRate, 128, 2); },
         "MPEG Layer-3, 44100 Hz, Stereo, 128 kbps"},
        {"i.ogg", [](TAudioFile2& w) { w.SetOGGFormat(48000, 2, 128, 0, 0, 599); },
         "Ogg Vorbis, 48000 Hz, Stereo"},
        {"i.wma", [](TAudioFile2& w) { w.SetWMAFormat(14); },
         "Windows Media Audio 2, 44100 Hz, Stereo, 96 kbps"},
    };
    for (const Case& c : cases) {
        const QString path = Make(c.name, c.choose, 3 * kRate);
        TAudioFile2 reader;
        reader.OpenFile(path);
        TAudioInformation2 info;
        info.SetUseWMA(true);
        info.OpenFile(path);
        EXPECT_EQ(info.SampleRate(), reader.SampleRate()) << c.name;
        EXPECT_EQ(info.Channels(), reader.Channels()) << c.name;
        EXPECT_EQ(info.SampleCount(), reader.SampleCount()) << c.name;
        EXPECT_NEAR(double(info.Duration()), 3000.0, 60.0) << c.name;
        EXPECT_TRUE(info.Description().startsWith(c.description))
            << info.Description().toStdString();
    }
}

TEST_F(AudioInformation2, UnreadableFilesGiveZeroAndEmptyText)
{
    QFile junk(dir_.filePath("junk.mp3"));
    junk.open(QIODevice::WriteOnly);
    junk.write(QByteArray(3000, '\x11'));
    junk.close();
    TAudioInformation2 info;
    const QString good = Make(
        "ok.wav", [](TAudioFile2& w) { w.SetWAVFormat(kRate, 2, 16); }, 100);
    for (const QString& path : {dir_.filePath("junk.mp3"), dir_.filePath("none.ogg")}) {
        info.OpenFile(good);
        info.OpenFile(path);
        EXPECT_EQ(info.Duration(), 0);
        EXPECT_EQ(info.SampleCount(), 0);
        EXPECT_EQ(info.SampleRate(), 0);
        EXPECT_EQ(info.Channels(), 0);
        EXPECT_TRUE(info.Description().isEmpty());
        EXPECT_FALSE(info.WriteTags(good));
    }
}

TEST_F(AudioInformation2, TagsAndCoverReachEveryWrittenFormat)
{
    const QString source = Make(
        "src.mp3", [](TAudioFile2& w) { w.SetMP3Format(kRate, 128, 2); }, kRate);
    const QByteArray cover("\x89PNG\r\n\x1a\n-not-really-a-picture-", 28);
    {
        TagLib::MPEG::File file(QFile::encodeName(source).constData());
        TagLib::Tag* tag = file.ID3v2Tag(true);
        tag->setTitle(TagLib::String("Title \xc3\xa9", TagLib::String::UTF8));
        tag->setArtist("Artist");
        tag->setAlbum("Album");
        tag->setYear(1999);
        tag->setTrack(7);
        tag->setGenre("Jazz");
        tag->setComment("Comment");
        auto* picture = new TagLib::ID3v2::AttachedPictureFrame;
        picture->setMimeType("image/png");
        picture->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
        picture->setPicture(TagLib::ByteVector(cover.constData(), unsigned(cover.size())));
        file.ID3v2Tag()->addFrame(picture);
        ASSERT_TRUE(file.save());
    }
    TAudioInformation2 info;
    info.OpenFile(source);
    const std::function<void(TAudioFile2&)> formats[] = {
        [](TAudioFile2& w) { w.SetMP3Format(kRate, 128, 2); },
        [](TAudioFile2& w) { w.SetOGGFormat(kRate, 2, 128, 0, 0, 599); },
        [](TAudioFile2& w) { w.SetWMAFormat(15); },
    };
    const char* names[] = {"t.mp3", "t.ogg", "t.wma"};
    for (int i = 0; i < 3; ++i) {
        const QString target = Make(names[i], formats[i], kRate);
        ASSERT_TRUE(info.WriteTags(target)) << names[i];
        TagLib::FileRef ref(QFile::encodeName(target).constData());
        ASSERT_FALSE(ref.isNull());
        const TagLib::Tag* tag = ref.tag();
        EXPECT_EQ(tag->title().to8Bit(true), "Title \xc3\xa9") << names[i];
        EXPECT_EQ(tag->artist(), "Artist") << names[i];
        EXPECT_EQ(tag->album(), "Album") << names[i];
        EXPECT_EQ(tag->year(), 1999u) << names[i];
        EXPECT_EQ(tag->track(), 7u) << names[i];
        EXPECT_EQ(tag->genre(), "Jazz") << names[i];
        EXPECT_EQ(tag->comment(), "Comment") << names[i];
        // The cover travels too: the target's second copy of its tags has it back.
        TAudioInformation2 back;
        back.OpenFile(target);
        const QString again = Make("again.mp3", formats[0], 1000);
        ASSERT_TRUE(back.WriteTags(again));
        TagLib::MPEG::File copy(QFile::encodeName(again).constData());
        const auto frames = copy.ID3v2Tag()->frameList("APIC");
        ASSERT_EQ(frames.size(), 1u) << names[i];
        const auto* picture = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(frames.front());
        EXPECT_EQ(QByteArray(picture->picture().data(), int(picture->picture().size())), cover)
            << names[i];
        // And the audio still decodes after the tags went in.
        EXPECT_EQ(testsupport::DecodeWithFFmpeg(target).rate, kRate) << names[i];
    }
}

} // namespace
