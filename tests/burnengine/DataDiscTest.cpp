// Data discs through the built engine onto the image recorder: disc.iso read back by xorriso,
// sessions appended as on a multi-session disc, closed discs, failures and abort.

#include "support/EngineLibrary.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace enginetest;

namespace {

class DataDisc : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(engine.library.Loaded());
        source = engine.folder.filePath("source").toStdString();
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(source + "/Music Folder")));
        ASSERT_TRUE(WriteFile(source + "/Read Me First.txt", "first session\n"));
        ASSERT_TRUE(WriteFile(source + "/Music Folder/song list.txt", std::string(70000, 's')));
        ASSERT_TRUE(WriteFile(source + "/later.txt", "second session\n"));
    }

    // The paths xorriso lists in the image, and the same with Rock Ridge off (Joliet names).
    std::string List(bool joliet)
    {
        std::vector<std::string> command = {"xorriso", "-abort_on", "FATAL"};
        if (joliet) command.insert(command.end(), {"-read_fs", "norock"});
        command.insert(command.end(),
                       {"-indev", engine.ImagePath("disc.iso"), "-find", "/", "-exec", "lsdl"});
        std::string output;
        EXPECT_TRUE(RunCommand(command, &output));
        return output;
    }

    std::string Extract(const std::string& pathInImage)
    {
        const std::string target = engine.folder.filePath("out").toStdString();
        ::unlink(target.c_str());
        std::string output;
        EXPECT_TRUE(RunCommand({"xorriso", "-osirrox", "on", "-indev", engine.ImagePath("disc.iso"),
                                "-extract", pathInImage, target},
                               &output));
        return ReadFile(target);
    }

    int32_t BurnAndWait(const std::vector<std::string>& files)
    {
        const int done = engine.reports.burnDone;
        if (int32_t status = engine.StartBurn(kFoxProjectData, files)) return status;
        EXPECT_TRUE(engine.reports.WaitBurnDone(done + 1));
        return engine.reports.burnFailed ? -1 : 0;
    }

    EngineFixture engine;
    std::string source;
};

} // namespace

TEST_F(DataDisc, SecondSessionKeepsTheFirstSessionsFiles)
{
    ASSERT_EQ(BurnAndWait({source + "/Read Me First.txt", source + "/Music Folder"}), 0)
        << engine.reports.burnError;
    std::string listing = List(false);
    EXPECT_NE(listing.find("/Read Me First.txt"), std::string::npos) << listing;
    EXPECT_NE(listing.find("/Music Folder/song list.txt"), std::string::npos) << listing;
    EXPECT_NE(List(true).find("/Read Me First.txt"), std::string::npos); // Joliet keeps the name

    FoxMediumInfo medium = engine.Medium();
    EXPECT_EQ(medium.Status, 1);
    EXPECT_EQ(medium.Sessions, 1);
    EXPECT_GT(medium.Used, 0.0);
    EXPECT_EQ(medium.Used + medium.Free, medium.Capacity);
    const double usedBefore = medium.Used;

    // The burner imports the disc's last session when it appends.
    engine.SetSwitches(0, 0, medium.LastSession);
    ASSERT_EQ(BurnAndWait({source + "/later.txt"}), 0) << engine.reports.burnError;
    listing = List(false);
    EXPECT_NE(listing.find("/Read Me First.txt"), std::string::npos) << listing;
    EXPECT_NE(listing.find("/Music Folder/song list.txt"), std::string::npos) << listing;
    EXPECT_NE(listing.find("/later.txt"), std::string::npos) << listing;
    EXPECT_EQ(Extract("/Read Me First.txt"), "first session\n");
    EXPECT_EQ(Extract("/Music Folder/song list.txt"), std::string(70000, 's'));
    EXPECT_EQ(Extract("/later.txt"), "second session\n");

    std::string sessions;
    ASSERT_TRUE(RunCommand({"xorriso", "-indev", engine.ImagePath("disc.iso"), "-toc"}, &sessions));
    medium = engine.Medium();
    EXPECT_EQ(medium.Status, 1);
    EXPECT_EQ(medium.Sessions, 2);
    EXPECT_GT(medium.Used, usedBefore);
    EXPECT_EQ(double(QFileInfo(QString::fromStdString(engine.ImagePath("disc.iso"))).size()),
              medium.Used);
}

TEST_F(DataDisc, FinalizedDiscRefusesAnotherBurn)
{
    engine.SetSwitches(1, 0, 0);
    ASSERT_EQ(BurnAndWait({source + "/later.txt"}), 0) << engine.reports.burnError;
    EXPECT_EQ(engine.reports.finalize, 1);
    EXPECT_EQ(engine.Medium().Status, 2);
    EXPECT_EQ(engine.Medium().Free, 0.0);
    EXPECT_EQ(engine.Text(engine.StartBurn(kFoxProjectData, {source + "/later.txt"})),
              "The disc is closed");

    // Erasing the CD-RW opens it again.
    ASSERT_EQ(engine.Erase(1), 0);
    ASSERT_TRUE(engine.reports.WaitEraseDone());
    EXPECT_EQ(engine.Medium().Status, 0);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(engine.ImagePath("disc.iso"))));
    ASSERT_EQ(BurnAndWait({source + "/Read Me First.txt"}), 0) << engine.reports.burnError;
    EXPECT_NE(List(false).find("/Read Me First.txt"), std::string::npos);
}

TEST_F(DataDisc, ProjectLargerThanTheDiscIsRefused)
{
    ASSERT_EQ(engine.SetImageMedium(2, 74), 0);
    const std::string big = engine.folder.filePath("big.bin").toStdString();
    const int fd = ::open(big.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, 681984000 + 1), 0); // one byte more than 74 minutes hold
    ::close(fd);
    EXPECT_EQ(engine.Text(engine.StartBurn(kFoxProjectData, {big})),
              "Files do not fit on the disc");
}

TEST_F(DataDisc, FailureOnTheEngineThreadReachesBurnDone)
{
    ASSERT_EQ(BurnAndWait({source + "/Read Me First.txt"}), 0) << engine.reports.burnError;
    // The image is spoilt behind the recorder's back: the next session cannot import it.
    ASSERT_TRUE(WriteFile(engine.ImagePath("disc.iso"), std::string(200000, 'x')));
    engine.SetSwitches(0, 0, 1);
    ASSERT_EQ(engine.StartBurn(kFoxProjectData, {source + "/later.txt"}), 0);
    ASSERT_TRUE(engine.reports.WaitBurnDone(2));
    EXPECT_TRUE(engine.reports.burnFailed);
    EXPECT_EQ(
        engine.reports.burnError.rfind("The previous session of the disc could not be read", 0), 0u)
        << engine.reports.burnError;
    EXPECT_EQ(engine.Medium().Sessions, 1);
}

TEST_F(DataDisc, AbortLeavesTheDiscAsItWas)
{
    const std::string big = engine.folder.filePath("big.bin").toStdString();
    ASSERT_TRUE(WriteFile(big, std::string(8 * 1024 * 1024, 'b')));

    // A first session aborted: no image at all.
    engine.reports.abortOnFirstProgress = true;
    ASSERT_NE(BurnAndWait({big}), 0);
    EXPECT_EQ(engine.reports.burnError, "The burn was aborted");
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(engine.ImagePath("disc.iso"))));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(engine.ImagePath("disc.iso.part"))));
    EXPECT_EQ(engine.Medium().Status, 0);

    // A later session aborted: the image keeps its length and its first session.
    engine.reports.abortOnFirstProgress = false;
    ASSERT_EQ(BurnAndWait({source + "/Read Me First.txt"}), 0) << engine.reports.burnError;
    const std::string before = ReadFile(engine.ImagePath("disc.iso"));
    {
        std::lock_guard<std::mutex> guard(engine.reports.lock);
        engine.reports.percents.clear();
        engine.reports.abortOnFirstProgress = true;
    }
    engine.SetSwitches(0, 0, 1);
    ASSERT_NE(BurnAndWait({big}), 0);
    EXPECT_EQ(engine.reports.burnError, "The burn was aborted");
    EXPECT_TRUE(ReadFile(engine.ImagePath("disc.iso")) == before);
    EXPECT_EQ(engine.Medium().Sessions, 1);
    EXPECT_EQ(List(false).find("big.bin"), std::string::npos);
}

TEST_F(DataDisc, TestBurnLeavesTheDiscBlank)
{
    engine.SetSwitches(0, 1, 0);
    ASSERT_EQ(BurnAndWait({source + "/Music Folder"}), 0) << engine.reports.burnError;
    EXPECT_FALSE(engine.reports.percents.empty());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(engine.ImagePath("disc.iso"))));
    EXPECT_EQ(engine.Medium().Status, 0);
}

TEST_F(DataDisc, CallsDuringABurnAreRefused)
{
    const std::string big = engine.folder.filePath("big.bin").toStdString();
    ASSERT_TRUE(WriteFile(big, std::string(4 * 1024 * 1024, 'b')));
    int32_t create = -1, medium = -1, erase = -1;
    engine.reports.onFirstProgress = [&] {
        FoxMediumInfo info;
        create = engine.CreateProject(kFoxProjectAudio);
        medium = engine.GetMediumInformation(&info);
        erase = engine.Erase(1);
    };
    ASSERT_EQ(BurnAndWait({big}), 0) << engine.reports.burnError;
    EXPECT_EQ(engine.Text(create), "The drive is busy burning or erasing");
    EXPECT_EQ(medium, create);
    EXPECT_EQ(erase, create);
    EXPECT_NE(List(false).find("/big.bin"), std::string::npos); // the burn went on
}

TEST_F(DataDisc, DeInitializeWaitsForTheBurn)
{
    const std::string big = engine.folder.filePath("big.bin").toStdString();
    ASSERT_TRUE(WriteFile(big, std::string(8 * 1024 * 1024, 'b')));
    ASSERT_EQ(engine.StartBurn(kFoxProjectData, {big}), 0);
    ASSERT_EQ(engine.DeInitialize(), 0);
    // The burn ended (completed or aborted) before DeInitialize returned, and said so.
    std::lock_guard<std::mutex> guard(engine.reports.lock);
    EXPECT_EQ(engine.reports.burnDone, 1);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(engine.ImagePath("disc.iso.part"))));
    EXPECT_EQ(QFileInfo::exists(QString::fromStdString(engine.ImagePath("disc.iso"))),
              !engine.reports.burnFailed);
}

TEST_F(DataDisc, ImagesWithoutAStateFileAreNotOverwritten)
{
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(engine.imageFolder)));
    ASSERT_TRUE(WriteFile(engine.ImagePath("disc.iso"), std::string(10 * 2048, 'i')));
    const FoxMediumInfo medium = engine.Medium();
    EXPECT_EQ(medium.Status, 2);
    EXPECT_EQ(medium.Used, 10 * 2048.0);
    EXPECT_EQ(engine.Text(engine.StartBurn(kFoxProjectData, {source + "/later.txt"})),
              "The disc is closed");
    EXPECT_EQ(ReadFile(engine.ImagePath("disc.iso")), std::string(10 * 2048, 'i'));

    ASSERT_EQ(engine.Erase(0), 0);
    ASSERT_TRUE(engine.reports.WaitEraseDone());
    EXPECT_EQ(engine.Medium().Status, 0);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(engine.ImagePath("disc.iso"))));
}

TEST_F(DataDisc, CloseSessionClosesAnAppendableDisc)
{
    EXPECT_EQ(engine.Text(engine.CloseSession()), "The disc has no session to close");
    ASSERT_EQ(BurnAndWait({source + "/later.txt"}), 0) << engine.reports.burnError;
    ASSERT_EQ(engine.Medium().Status, 1);
    ASSERT_EQ(engine.CloseSession(), 0);
    EXPECT_EQ(engine.Medium().Status, 2);
    EXPECT_EQ(engine.Text(engine.CloseSession()), "The disc is closed");
    EXPECT_NE(List(false).find("/later.txt"), std::string::npos);
}

TEST_F(DataDisc, BuildIsoWritesTheProjectAsAnImageFile)
{
    ASSERT_EQ(engine.CreateProject(kFoxProjectData), 0);
    EXPECT_EQ(engine.Text(engine.BuildISO(engine.folder.filePath("x.iso").toUtf8().constData())),
              "The project holds no files");
    ASSERT_EQ(engine.AddFile((source + "/Music Folder").c_str(), "", "", 0, 0), 0);
    const std::string iso = engine.folder.filePath("project.iso").toStdString();
    ASSERT_EQ(engine.BuildISO(iso.c_str()), 0);
    std::string listing;
    ASSERT_TRUE(RunCommand({"xorriso", "-indev", iso, "-find", "/", "-exec", "lsdl"}, &listing));
    EXPECT_NE(listing.find("/Music Folder/song list.txt"), std::string::npos) << listing;
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(iso + ".part")));
    EXPECT_EQ(engine.Text(engine.BuildISO("/no/such/folder/x.iso")),
              "The image file cannot be written");
}

TEST_F(DataDisc, FilesKeepTheirBytesModeAndTimeThroughTheImage)
{
    // Larger than the blocks the files are read in, with no pattern that repeats within one.
    std::string bytes(2621440 + 123, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 7 + i / 251) % 251);
    const std::string big = source + "/big.bin";
    ASSERT_TRUE(WriteFile(big, bytes));
    ASSERT_EQ(::chmod(big.c_str(), 0640), 0);
    const struct timespec times[2] = {{978307200, 0}, {978307200, 0}}; // 2001-01-01 00:00 UTC
    ASSERT_EQ(::utimensat(AT_FDCWD, big.c_str(), times, 0), 0);

    ASSERT_EQ(BurnAndWait({big, source + "/Read Me First.txt"}), 0) << engine.reports.burnError;
    EXPECT_TRUE(Extract("/big.bin") == bytes);
    EXPECT_EQ(Extract("/Read Me First.txt"), "first session\n");
    const std::string listing = List(false);
    const size_t line = listing.find("/big.bin");
    ASSERT_NE(line, std::string::npos) << listing;
    const std::string entry = listing.substr(listing.rfind('\n', line) + 1, line);
    EXPECT_EQ(entry.rfind("-rw-r-----", 0), 0u) << entry;
    EXPECT_NE(entry.find("2001"), std::string::npos) << entry;
}
