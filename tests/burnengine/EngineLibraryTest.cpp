// The built engine as the program loads it: its exports, its records and texts, its devices.

#include "support/EngineLibrary.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/log.h>
}
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <vector>

using namespace enginetest;

namespace {

std::vector<std::string> AllNames()
{
    std::vector<std::string> names;
#define ENGINE_NAME(name) names.push_back(#name);
    FOXBURNER_CALLED_ENTRY_POINTS(ENGINE_NAME)
    FOXBURNER_PRESENT_ENTRY_POINTS(ENGINE_NAME)
    FOXBURNER_OWN_ENTRY_POINTS(ENGINE_NAME)
#undef ENGINE_NAME
    return names;
}

std::vector<std::string> Missing(const Library& library)
{
    std::vector<std::string> missing;
    for (const std::string& name : AllNames())
        if (!library.Find(name.c_str())) missing.push_back(name);
    return missing;
}

template <typename Record> void Fill(Record& record, unsigned char seed)
{
    auto* bytes = reinterpret_cast<unsigned char*>(&record);
    for (size_t i = 0; i < sizeof record; ++i)
        bytes[i] = static_cast<unsigned char>(seed + i * 7);
}

} // namespace

TEST(EngineExports, EveryEntryPointResolvesByName)
{
    Library library(EnginePath());
    ASSERT_TRUE(library.Loaded()) << EnginePath();
    EXPECT_EQ(Missing(library), std::vector<std::string>{});
    EXPECT_EQ(AllNames().size(), 42u + 41u + 4u);
    // Only the entry points are exported, not the engine's own or the static libraries' code.
    EXPECT_EQ(library.Find("_ZN10burnengine6EngineC1Ev"), nullptr);
    EXPECT_EQ(library.Find("_ZN5audio11TAudioFile2C1Ev"), nullptr);
}

TEST(EngineExports, TheBrokenCopyLacksExactlyOneEntryPoint)
{
    Library library(BrokenEnginePath());
    ASSERT_TRUE(library.Loaded()) << BrokenEnginePath();
    EXPECT_EQ(Missing(library), std::vector<std::string>{"BurnISO"});
}

TEST(EngineExports, ClosingTheLibraryLeavesNoDanglingCodecLog)
{
    // The library holds its own copy of the audio layer, which points FFmpeg's one log of the
    // process at its own function when it loads; that code must stay mapped once it is closed.
    for (const std::string& path : {EnginePath(), BrokenEnginePath()}) {
        SCOPED_TRACE(path);
        {
            Library library(path);
            ASSERT_TRUE(library.Loaded());
        }
        void* still = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        EXPECT_NE(still, nullptr);
        if (still) dlclose(still);
        // Below the shown level: nothing is printed, but the log function is called.
        av_log(nullptr, AV_LOG_DEBUG, "after the engine was closed\n");
    }
}

TEST(EngineCalls, RefuseWorkBeforeInitialize)
{
    Library library(EnginePath());
    auto* getOptions = library.Get<decltype(::GetOptions)>("GetOptions");
    auto* createProject = library.Get<decltype(::CreateProject)>("CreateProject");
    FoxOptions options;
    EXPECT_EQ(getOptions(&options), 1);
    EXPECT_EQ(createProject(kFoxProjectData), 1);
    EXPECT_EQ(library.Get<decltype(::SetImageFolder)>("SetImageFolder")("/tmp"), 1);
}

TEST(EngineCalls, RecordsRoundTripByteForByte)
{
    EngineFixture engine;
    FoxOptions defaults;
    ASSERT_EQ(engine.GetOptions(&defaults), 0);
    EXPECT_EQ(defaults.Joliet, 1);
    EXPECT_EQ(defaults.Finalize, 0);
    EXPECT_EQ(defaults.TestBurn, 0);

    FoxOptions options, optionsBack;
    Fill(options, 3);
    ASSERT_EQ(engine.SetOptions(options), 0);
    ASSERT_EQ(engine.GetOptions(&optionsBack), 0);
    EXPECT_EQ(std::memcmp(&options, &optionsBack, sizeof options), 0);

    FoxIsoInfo iso, isoBack;
    Fill(iso, 11);
    ASSERT_EQ(engine.SetISOInfoEx(iso), 0);
    ASSERT_EQ(engine.GetISOInfoEx(&isoBack), 0);
    EXPECT_EQ(std::memcmp(&iso, &isoBack, sizeof iso), 0);

    FoxBootInfo boot, bootBack;
    Fill(boot, 29);
    ASSERT_EQ(engine.SetBootInfoEx(boot), 0);
    ASSERT_EQ(engine.GetBootInfoEx(&bootBack), 0);
    EXPECT_EQ(std::memcmp(&boot, &bootBack, sizeof boot), 0);
}

TEST(EngineCalls, TextsOfCodes)
{
    EngineFixture engine;
    EXPECT_EQ(engine.Text(5), "No disc in the drive");
    EXPECT_EQ(engine.Text(6), "The disc is closed");
    EXPECT_EQ(engine.Text(9), "Files do not fit on the disc");
    EXPECT_EQ(engine.Text(25), "This burning engine does not offer that function");

    char buffer[kFoxTextBufferSize];
    int32_t size = sizeof buffer;
    EXPECT_NE(engine.GetText(9999, buffer, &size), 0);
    char small[4];
    size = sizeof small;
    EXPECT_NE(engine.GetText(5, small, &size), 0);
    EXPECT_EQ(size, int32_t(std::strlen("No disc in the drive") + 1));
    size = sizeof buffer;
    ASSERT_EQ(engine.GetText(6, buffer, &size), 0);
    EXPECT_EQ(size, int32_t(std::strlen("The disc is closed") + 1));
}

TEST(EngineCalls, OnlyTheImageRecorderWhenDrivesAreNotScanned)
{
    EngineFixture engine;
    char table[kFoxDeviceTableSize];
    std::memset(table, 'x', sizeof table);
    int32_t count = -1;
    ASSERT_EQ(engine.GetDevices(table, &count, 1), 0);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(std::string(table), "Z: Vireo Image Recorder (folder)");
    EXPECT_EQ(table[kFoxDeviceNameSize], 0); // the other slots are empty

    EXPECT_EQ(engine.SetDevice('Q'), 4);
    ASSERT_EQ(engine.SetDevice('z'), 0);
    uint8_t letter = 0;
    ASSERT_EQ(engine.GetDevice(&letter), 0);
    EXPECT_EQ(letter, 'Z');
    uint32_t flags = 0;
    ASSERT_EQ(engine.GetDeviceCapabilities(&flags), 0);
    EXPECT_NE(flags & (1u << 9), 0u);
    EXPECT_NE(flags & (1u << 10), 0u);
}

TEST(EngineCalls, ImageRecorderMedium)
{
    EngineFixture engine;
    uint8_t ready = 9;
    ASSERT_EQ(engine.IsDeviceReady(&ready), 0);
    EXPECT_EQ(ready, 1);

    FoxMediumInfo medium = engine.Medium();
    EXPECT_STREQ(medium.Text, "CD-RW");
    EXPECT_EQ(medium.Status, 0);
    EXPECT_EQ(medium.Code, 3);
    EXPECT_EQ(medium.Capacity, 737280000.0);
    EXPECT_EQ(medium.Used, 0.0);
    EXPECT_EQ(medium.Free, 737280000.0);
    EXPECT_EQ(medium.Sessions, 0);

    ASSERT_EQ(engine.SetImageMedium(2, 74), 0);
    medium = engine.Medium();
    EXPECT_STREQ(medium.Text, "CD-R");
    EXPECT_EQ(medium.Code, 2);
    EXPECT_EQ(medium.Capacity, 681984000.0);
    EXPECT_NE(engine.SetImageMedium(3, 90), 0);

    // A folder whose parent does not exist holds no disc.
    const std::string nowhere = engine.folder.filePath("no/such/folder").toStdString();
    ASSERT_EQ(engine.SetImageFolder(nowhere.c_str()), 0);
    ASSERT_EQ(engine.IsDeviceReady(&ready), 0);
    EXPECT_EQ(ready, 0);
    FoxMediumInfo none;
    EXPECT_EQ(engine.GetMediumInformation(&none), 5);
}

TEST(EngineCalls, DamagedStateFileIsReported)
{
    EngineFixture engine;
    ASSERT_EQ(engine.SetImageMedium(3, 80), 0); // creates the folder
    ASSERT_TRUE(WriteFile(engine.ImagePath("disc.state"), "medium=floppy\n"));
    FoxMediumInfo medium;
    const int32_t status = engine.GetMediumInformation(&medium);
    EXPECT_NE(status, 0);
    EXPECT_EQ(engine.Text(status), "The state file of the image folder is damaged");
}

TEST(EngineCalls, PathsAndProjectQueries)
{
    EngineFixture engine;
    const std::string temp = engine.folder.path().toStdString();
    ASSERT_EQ(engine.SetTmpPath(temp.c_str()), 0);
    char buffer[kFoxTextBufferSize];
    int32_t size = sizeof buffer;
    ASSERT_EQ(engine.GetTmpPath(buffer, &size), 0);
    EXPECT_EQ(std::string(buffer), temp);
    EXPECT_NE(engine.SetTmpPath("/no/such/folder"), 0);

    ASSERT_EQ(engine.SetLanguage("English", "english.lng"), 0);
    size = sizeof buffer;
    ASSERT_EQ(engine.GetLanguage(buffer, &size), 0);
    EXPECT_EQ(std::string(buffer), "English");

    int32_t kind = -1;
    EXPECT_EQ(engine.GetProjectType(&kind), 10);
    ASSERT_EQ(engine.CreateProject(kFoxProjectData), 0);
    ASSERT_EQ(engine.GetProjectType(&kind), 0);
    EXPECT_EQ(kind, kFoxProjectData);
    EXPECT_EQ(engine.CreateProject(1), 2);
    ASSERT_EQ(engine.DeleteProject(), 0);
    EXPECT_EQ(engine.GetProjectType(&kind), 10);

    int32_t speed = 0;
    EXPECT_EQ(engine.GetMaxBurnSpeed(&speed), 25);
    EXPECT_EQ(engine.BurnISO("/tmp/x.iso"), 25);
}

TEST(EngineCalls, DataProjectTreeEditing)
{
    EngineFixture engine;
    const std::string file = engine.folder.filePath("a.txt").toStdString();
    ASSERT_TRUE(WriteFile(file, std::string(5000, 'a')));
    ASSERT_EQ(engine.CreateProject(kFoxProjectData), 0);

    EXPECT_EQ(engine.Prepare(), 12); // empty project
    ASSERT_EQ(engine.AddFile(file.c_str(), "", "", 0, 0), 0);
    EXPECT_EQ(engine.AddFile(file.c_str(), "\\", "", 0, 0), 16); // the root holds a.txt already
    ASSERT_EQ(engine.CreateDir("docs\\old"), 0);
    EXPECT_EQ(engine.CreateDir("docs/old"), 16);
    ASSERT_EQ(engine.AddFile(file.c_str(), "docs/old", "", 0, 0), 0);
    EXPECT_EQ(engine.AddFile("/no/such/file", "", "", 0, 0), 13);

    double bytes = 0;
    ASSERT_EQ(engine.GetImageSize(&bytes), 0);
    EXPECT_EQ(bytes, 2 * 3 * 2048.0); // two files of three sectors each

    ASSERT_EQ(engine.RenameFile("docs/old", "a.txt", "b.txt"), 0);
    EXPECT_EQ(engine.RemoveFile("docs/old", "a.txt"), 17);
    ASSERT_EQ(engine.RemoveFile("docs/old", "b.txt"), 0);
    ASSERT_EQ(engine.RenameDir("docs", "old", "older"), 0);
    ASSERT_EQ(engine.RemoveDir("docs/older"), 0);
    EXPECT_EQ(engine.RemoveDir("docs/older"), 17);
    ASSERT_EQ(engine.GetImageSize(&bytes), 0);
    EXPECT_EQ(bytes, 3 * 2048.0);

    ASSERT_EQ(engine.ClearAll(), 0);
    EXPECT_EQ(engine.Prepare(), 12);
}
