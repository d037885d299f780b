#include "settings/ReadOffsets.h"
#include "platform/IniFile.h"
#include "settings/SettingsStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ReadOffsets, OnlyWholeSampleCountsWithinTheRangeAreOffsets)
{
    struct Case
    {
        const char* text;
        std::optional<int> offset;
    };
    const Case cases[] = {
        {"0", 0},         {"+667", 667}, {"-48", -48},        {" 6 ", 6}, {"3000", 3000},
        {"-3000", -3000}, {"3001", {}},  {"-3001", {}},       {"", {}},   {"12x", {}},
        {"6.5", {}},      {"0x10", {}},  {"99999999999", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QString error;
        EXPECT_EQ(ParseReadOffset(c.text, &error), c.offset);
        EXPECT_EQ(error.isEmpty(), c.offset.has_value());
        if (!c.offset) {
            EXPECT_EQ(error.toStdString(),
                      QStringLiteral("'%1' is no read offset: give a whole number of samples "
                                     "from -3000 to +3000")
                          .arg(c.text)
                          .toStdString());
        }
    }
    EXPECT_EQ(ReadOffsetText(667), "+667");
    EXPECT_EQ(ReadOffsetText(-48), "-48");
    EXPECT_EQ(ReadOffsetText(0), "0");
}

TEST(ReadOffsets, DrivesAreKeyedByVendorAndProductAndImagesReadWithZero)
{
    EXPECT_EQ(DriveOffsetKey("PLEXTOR ", "DVDR   PX-716A  "), "PLEXTOR DVDR PX-716A");
    EXPECT_EQ(DriveOffsetKey("hl-dt-st", "dvd=ram[gh22]"), "HL-DT-ST DVD_RAM_GH22_");
    EXPECT_EQ(DriveOffsetKey("", ""), "");
    const DriveReadOffsets offsets{{"PLEXTOR PX-716A", 30}};
    EXPECT_EQ(ReadOffsetOf(offsets, "Plextor", "PX-716A", false), 30);
    EXPECT_EQ(ReadOffsetOf(offsets, "Plextor", "PX-716A", true), 0);
    EXPECT_EQ(ReadOffsetOf(offsets, "Plextor", "PX-712A", false), 0);
}

TEST(ReadOffsets, TheStoreKeepsThemInTheirSectionAndDropsBadValues)
{
    QTemporaryDir settings, program;
    const QString file = settings.filePath("ZULCfg.ini");
    {
        QFile ini(file);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[ReadOffsets]\nPLEXTOR PX-716A=+30\nasus drw-24=-1164\nBAD ONE=4000\n"
                  "WORSE=six\nplextor px-716a=99\n[Other]\nKept=1\n");
    }
    PublishedSettings published;
    SettingsStore store(settings.path(), program.path(), published);
    ASSERT_TRUE(store.StartUp());
    const DriveReadOffsets loaded{{"PLEXTOR PX-716A", 30}, {"ASUS DRW-24", -1164}};
    EXPECT_EQ(store.Values().ReadOffsets, loaded);
    EXPECT_EQ(published.ReadOffsets, loaded);

    store.Values().ReadOffsets["TSSTCORP CDDVDW SH-S203B"] = 6;
    store.Values().ReadOffsets.erase("ASUS DRW-24");
    ASSERT_TRUE(store.Confirm());
    platform::IniFile ini(file);
    ASSERT_TRUE(ini.Load());
    EXPECT_EQ(ini.Keys("ReadOffsets"),
              QStringList({"PLEXTOR PX-716A", "TSSTCORP CDDVDW SH-S203B"}));
    EXPECT_EQ(ini.ReadString("ReadOffsets", "PLEXTOR PX-716A", {}), "+30");
    EXPECT_EQ(ini.ReadString("ReadOffsets", "TSSTCORP CDDVDW SH-S203B", {}), "+6");
    EXPECT_EQ(ini.ReadString("Other", "Kept", {}), "1");
    EXPECT_EQ(published.ReadOffsets.at("TSSTCORP CDDVDW SH-S203B"), 6);
}
