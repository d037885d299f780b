// Audio CDs through the built engine onto the image recorder: the disc image holds the sources'
// CD audio, the cue sheet their CD-TEXT, and the recorder's disc behaves as a drive's.

#include "support/EngineLibrary.h"

#include "audio/AudioFile2.h"
#include "audio/codec/Resampler.h"
#include "support/Decode.h"
#include "support/Tone.h"

#include <gtest/gtest.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace enginetest;

namespace {

constexpr int kSectorBytes = 2352;

struct Source
{
    std::string path;
    std::string title;
};

bool Tag(const std::string& path, const std::string& title, const std::string& artist,
         const std::string& album)
{
    TagLib::FileRef file(path.c_str());
    if (file.isNull() || !file.tag()) return false;
    file.tag()->setTitle(TagLib::String(title, TagLib::String::UTF8));
    file.tag()->setArtist(TagLib::String(artist, TagLib::String::UTF8));
    file.tag()->setAlbum(TagLib::String(album, TagLib::String::UTF8));
    return file.save();
}

// The file read through our reader, converted to 44100 Hz stereo and rounded to 16 bits, padded
// with silence to whole sectors: what a disc of it must hold.
std::string CdAudioOf(const std::string& path)
{
    audio::TAudioFile2 reader;
    reader.OpenFile(QString::fromStdString(path));
    audio::codec::Resampler resampler;
    resampler.Configure(reader.SampleRate(), reader.Channels(), 44100, 2);
    std::vector<float> all;
    for (;;) {
        const audio::SampleArray block = reader.ReadSamples(10000);
        if (block.IsEmpty()) break;
        resampler.Convert(block.Data(), block.FrameCount(), all);
    }
    resampler.Flush(all);
    std::string bytes;
    for (const float sample : all) {
        const auto value = int16_t(std::clamp(std::lrint(sample * 32768.0f), -32768L, 32767L));
        bytes += char(uint16_t(value) & 0xff);
        bytes += char(uint16_t(value) >> 8);
    }
    bytes.resize((bytes.size() + kSectorBytes - 1) / kSectorBytes * kSectorBytes, '\0');
    return bytes;
}

class AudioDisc : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(engine.library.Loaded());
        const QString base = engine.folder.path();
        const std::string wav = (base + "/one.wav").toStdString();
        const std::string mp3 = (base + "/two.mp3").toStdString();
        const std::string ogg = (base + "/three.ogg").toStdString();
        const std::string flac = (base + "/four.flac").toStdString();
        ASSERT_TRUE(testsupport::WriteWavTone(QString::fromStdString(wav), 44100, 2, 44100 + 77));
        ASSERT_TRUE(testsupport::MakeTone(
            QString::fromStdString(mp3),
            [](audio::TAudioFile2& w) { w.SetMP3Format(44100, 128, 2); }, 30000));
        // Mono at 22050 Hz: the engine converts it to CD audio.
        ASSERT_TRUE(testsupport::MakeTone(
            QString::fromStdString(ogg),
            [](audio::TAudioFile2& w) { w.SetOGGFormat(22050, 1, 128, 0, 0, 599); }, 20000, 22050,
            1));
        // CD audio that states its length: read once, at the burn.
        ASSERT_TRUE(testsupport::MakeTone(
            QString::fromStdString(flac),
            [](audio::TAudioFile2& w) { w.SetFLACFormat(44100, 2, 16, 5); }, 25000));
        ASSERT_TRUE(Tag(wav, "First \"quoted\" song", "The Band", "Test Album"));
        ASSERT_TRUE(Tag(mp3, "Second", "The Band", "Test Album"));
        ASSERT_TRUE(Tag(ogg, "Third", "The Band", "Test Album"));
        ASSERT_TRUE(Tag(flac, "Fourth", "The Band", "Test Album"));
        sources = {{wav, "First 'quoted' song"}, {mp3, "Second"}, {ogg, "Third"}, {flac, "Fourth"}};
    }

    std::vector<std::string> Paths() const
    {
        std::vector<std::string> paths;
        for (const Source& source : sources)
            paths.push_back(source.path);
        return paths;
    }

    EngineFixture engine;
    std::vector<Source> sources;
};

} // namespace

TEST_F(AudioDisc, BurnsCueAndBinHoldingTheDecodedSources)
{
    const std::thread::id caller = std::this_thread::get_id();
    ASSERT_EQ(engine.StartBurn(kFoxProjectAudio, Paths()), 0);
    ASSERT_TRUE(engine.reports.WaitBurnDone());
    EXPECT_FALSE(engine.reports.burnFailed) << engine.reports.burnError;

    std::string expected;
    std::vector<size_t> starts;
    for (const Source& source : sources) {
        starts.push_back(expected.size() / kSectorBytes);
        expected += CdAudioOf(source.path);
    }
    const std::string bin = ReadFile(engine.ImagePath("disc.bin"));
    ASSERT_EQ(bin.size(), expected.size());
    EXPECT_TRUE(bin == expected);

    // The WAV track, checked against an independent decoder: the very samples of the file.
    const testsupport::Decoded wav = testsupport::DecodeWithFFmpeg(
        QString::fromStdString(sources[0].path), testsupport::Samples::Keep);
    ASSERT_TRUE(wav.ok);
    ASSERT_LE(wav.samples.size() * 2, bin.size());
    EXPECT_EQ(std::memcmp(bin.data(), wav.samples.data(), wav.samples.size() * 2), 0);

    const std::string cue = ReadFile(engine.ImagePath("disc.cue"));
    EXPECT_NE(cue.find("PERFORMER \"The Band\"\nTITLE \"Test Album\"\n"), std::string::npos) << cue;
    EXPECT_NE(cue.find("FILE \"disc.bin\" BINARY"), std::string::npos);
    for (size_t i = 0; i < sources.size(); ++i) {
        char track[32], index[32];
        std::snprintf(track, sizeof track, "TRACK %02zu AUDIO", i + 1);
        const size_t sector = starts[i];
        std::snprintf(index, sizeof index, "INDEX 01 %02zu:%02zu:%02zu", sector / 75 / 60,
                      sector / 75 % 60, sector % 75);
        const size_t at = cue.find(track);
        ASSERT_NE(at, std::string::npos) << cue;
        EXPECT_EQ(cue.find("TITLE \"" + sources[i].title + "\"", at), cue.find("TITLE", at)) << cue;
        EXPECT_NE(cue.find(index, at), std::string::npos) << index << "\n" << cue;
    }

    {
        std::lock_guard<std::mutex> guard(engine.reports.lock);
        ASSERT_FALSE(engine.reports.percents.empty());
        EXPECT_FLOAT_EQ(engine.reports.percents.back(), 100.0f);
        EXPECT_TRUE(std::is_sorted(engine.reports.percents.begin(), engine.reports.percents.end()));
        for (const std::thread::id thread : engine.reports.threads)
            EXPECT_NE(thread, caller);
    }

    // Disc-at-once: the audio disc is closed, and a closed disc takes no second burn.
    const FoxMediumInfo medium = engine.Medium();
    EXPECT_EQ(medium.Status, 2);
    EXPECT_EQ(medium.Sessions, 1);
    EXPECT_EQ(medium.Used, double(expected.size() / kSectorBytes) * 2048);
    EXPECT_EQ(medium.Free, 0.0);
    const int32_t refused = engine.StartBurn(kFoxProjectAudio, Paths());
    EXPECT_EQ(engine.Text(refused), "The disc is closed");

    int32_t playTime = 0;
    ASSERT_EQ(engine.GetPlayTime(&playTime), 0);
    EXPECT_EQ(playTime, int32_t(expected.size() / kSectorBytes * 1000 / 75));
}

TEST_F(AudioDisc, EraseMakesTheDiscBlankAgain)
{
    ASSERT_EQ(engine.StartBurn(kFoxProjectAudio, Paths()), 0);
    ASSERT_TRUE(engine.reports.WaitBurnDone());
    ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(engine.ImagePath("disc.bin"))));

    for (const uint8_t quick : {uint8_t(1), uint8_t(0)}) {
        const int done = engine.reports.eraseDone;
        ASSERT_EQ(engine.Erase(quick), 0);
        ASSERT_TRUE(engine.reports.WaitEraseDone(done + 1));
        EXPECT_FALSE(engine.reports.eraseFailed) << engine.reports.eraseError;
        const FoxMediumInfo medium = engine.Medium();
        EXPECT_EQ(medium.Status, 0);
        EXPECT_EQ(medium.Used, 0.0);
        EXPECT_EQ(medium.Sessions, 0);
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(engine.ImagePath("disc.bin"))));
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(engine.ImagePath("disc.cue"))));
    }
    // The blank disc takes a new burn.
    ASSERT_EQ(engine.StartBurn(kFoxProjectAudio, {sources[0].path}), 0);
    ASSERT_TRUE(engine.reports.WaitBurnDone(2));
    EXPECT_FALSE(engine.reports.burnFailed) << engine.reports.burnError;
}

TEST_F(AudioDisc, RefusalsOfTheMedium)
{
    // A CD-R cannot be erased.
    ASSERT_EQ(engine.SetImageMedium(2, 80), 0);
    EXPECT_EQ(engine.Text(engine.Erase(1)), "The disc is not rewritable");

    ASSERT_EQ(engine.CreateProject(kFoxProjectAudio), 0);
    ASSERT_EQ(engine.AddFile(sources[0].path.c_str(), "\\", "", 0, 0), 0);
    // A file that is not audio is refused, the others stay.
    const std::string text = engine.folder.filePath("notes.mp3").toStdString();
    ASSERT_TRUE(WriteFile(text, "these are not samples"));
    EXPECT_EQ(engine.Text(engine.AddFile(text.c_str(), "\\", "", 0, 0)),
              "The audio file cannot be decoded");
    EXPECT_EQ(engine.Text(engine.AddFile("/no/such.wav", "\\", "", 0, 0)),
              "The file does not exist");
    int32_t playTime = 0;
    ASSERT_EQ(engine.GetPlayTime(&playTime), 0);
    EXPECT_EQ(playTime, 1013); // 44177 frames: 76 sectors
    // A burn needs a Prepare after the last change of the project.
    ASSERT_EQ(engine.Prepare(), 0);
    ASSERT_EQ(engine.RemoveFile("\\", sources[0].path.c_str()), 0);
    EXPECT_EQ(engine.Text(engine.Burn()), "The burn has not been prepared");
    EXPECT_EQ(engine.Text(engine.Prepare()), "The project holds no files");
}

TEST_F(AudioDisc, AbortLeavesNoImage)
{
    engine.reports.abortOnFirstProgress = true;
    ASSERT_EQ(engine.StartBurn(kFoxProjectAudio, Paths()), 0);
    ASSERT_TRUE(engine.reports.WaitBurnDone());
    EXPECT_TRUE(engine.reports.burnFailed);
    EXPECT_EQ(engine.reports.burnError, "The burn was aborted");
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(engine.ImagePath("disc.bin"))));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(engine.ImagePath("disc.bin.part"))));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(engine.ImagePath("disc.cue"))));
    EXPECT_EQ(engine.Medium().Status, 0);
}

TEST_F(AudioDisc, TestBurnWritesNothing)
{
    engine.SetSwitches(0, 1, 0);
    ASSERT_EQ(engine.StartBurn(kFoxProjectAudio, Paths()), 0);
    ASSERT_TRUE(engine.reports.WaitBurnDone());
    EXPECT_FALSE(engine.reports.burnFailed) << engine.reports.burnError;
    EXPECT_FALSE(engine.reports.percents.empty());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(engine.ImagePath("disc.bin"))));
    EXPECT_EQ(engine.Medium().Status, 0);
}

namespace {

struct DecodeReports
{
    std::vector<float> percents;
    std::vector<std::string> done;
    std::vector<std::string> errors;
    std::thread::id thread;
};

void OnDecoder(float percent, const char*, uint8_t, void* userData)
{
    auto& reports = *static_cast<DecodeReports*>(userData);
    reports.percents.push_back(percent);
    reports.thread = std::this_thread::get_id();
}

void OnDecodeDone(const char* fileName, const char* error, int32_t, void* userData)
{
    auto& reports = *static_cast<DecodeReports*>(userData);
    reports.done.push_back(fileName);
    reports.errors.push_back(error ? error : "");
}

} // namespace

TEST_F(AudioDisc, FilesAreDecodedWhileTheyAreAdded)
{
    DecodeReports reports;
    ASSERT_EQ(engine.SetAudioDecoderEventCallback(OnDecoder, &reports), 0);
    ASSERT_EQ(engine.SetAudioDecodeDoneEventCallback(OnDecodeDone, &reports), 0);
    ASSERT_EQ(engine.CreateProject(kFoxProjectAudio), 0);
    ASSERT_EQ(engine.AddFile(sources[1].path.c_str(), "\\", "", 0, 0), 0);
    const std::string junk = engine.folder.filePath("junk.ogg").toStdString();
    ASSERT_TRUE(WriteFile(junk, std::string(3000, 'j')));
    EXPECT_NE(engine.AddFile(junk.c_str(), "\\", "", 0, 0), 0);

    ASSERT_FALSE(reports.percents.empty());
    EXPECT_FLOAT_EQ(reports.percents.back(), 100.0f);
    EXPECT_EQ(reports.thread, std::this_thread::get_id()); // on the caller's thread
    ASSERT_EQ(reports.done, (std::vector<std::string>{sources[1].path, junk}));
    EXPECT_EQ(reports.errors[0], "");
    EXPECT_EQ(reports.errors[1].rfind("The audio file cannot be decoded", 0), 0u)
        << reports.errors[1];
}

TEST_F(AudioDisc, DecodedTracksLiveInALockedFolderOfTheirOwnUntilTheProjectGoes)
{
    const QString scratch = engine.folder.filePath("scratch");
    ASSERT_TRUE(QDir().mkpath(scratch));
    // Left by a burn that was killed: nobody holds its lock.
    ASSERT_TRUE(QDir(scratch).mkdir("burn-tracks-killed"));
    ASSERT_TRUE(WriteFile((scratch + "/burn-tracks-killed/.lock").toStdString(), ""));
    ASSERT_TRUE(WriteFile((scratch + "/burn-tracks-killed/pcm").toStdString(), "samples"));
    // Another burn's, going on meanwhile.
    ASSERT_TRUE(QDir(scratch).mkdir("burn-tracks-runnin"));
    const std::string otherLock = (scratch + "/burn-tracks-runnin/.lock").toStdString();
    ASSERT_TRUE(WriteFile(otherLock, ""));
    const int held = ::open(otherLock.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    ASSERT_EQ(engine.SetTmpPath(scratch.toUtf8().constData()), 0);
    ASSERT_EQ(engine.CreateProject(kFoxProjectAudio), 0);
    for (const std::string& path : Paths())
        ASSERT_EQ(engine.AddFile(path.c_str(), "\\", "", 0, 0), 0);
    QStringList folders = QDir(scratch).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(folders.size(), 2) << folders.join(' ').toStdString();
    EXPECT_TRUE(folders.contains("burn-tracks-runnin"));
    folders.removeAll("burn-tracks-runnin");
    const QDir ours(scratch + "/" + folders.front());
    EXPECT_TRUE(ours.dirName().startsWith("burn-tracks-"));
    // The WAV and the FLAC of CD audio are read again at the burn; the MP3 (whose length is
    // known only once decoded) and the Ogg are decoded into it.
    EXPECT_EQ(ours.entryList(QDir::Files).size(), 2);

    ASSERT_EQ(engine.ClearAll(), 0);
    EXPECT_FALSE(ours.exists());
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(otherLock)));
    ::close(held);
}

TEST_F(AudioDisc, AWavChangedAfterItWasAddedFailsTheBurnAndLeavesNoImage)
{
    ASSERT_EQ(engine.CreateProject(kFoxProjectAudio), 0);
    ASSERT_EQ(engine.AddFile(sources[0].path.c_str(), "\\", "", 0, 0), 0);
    ASSERT_EQ(engine.Prepare(), 0);
    struct Change
    {
        const char* what;
        int frames;
    };
    for (const Change change : {Change{"shorter", 44100}, Change{"longer", 3 * 44100}}) {
        SCOPED_TRACE(change.what);
        ASSERT_TRUE(testsupport::WriteWavTone(QString::fromStdString(sources[0].path), 44100, 2,
                                              change.frames));
        ASSERT_EQ(engine.Prepare(), 0);
        ASSERT_EQ(engine.Burn(), 0);
        ASSERT_TRUE(engine.reports.WaitBurnDone(change.frames == 44100 ? 1 : 2));
        EXPECT_TRUE(engine.reports.burnFailed);
        EXPECT_NE(engine.reports.burnError.find("changed since it was added"), std::string::npos)
            << engine.reports.burnError;
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(engine.ImagePath("disc.bin"))));
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(engine.ImagePath("disc.bin.part"))));
        EXPECT_EQ(engine.Medium().Status, 0);
    }
}
