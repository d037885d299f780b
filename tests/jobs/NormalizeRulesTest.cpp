#include "jobs/NormalizeRules.h"
#include "settings/SettingsLists.h"

#include <gtest/gtest.h>

TEST(NormalizeRules, PositionsAndSettingsAgree)
{
    PublishedSettings settings;
    EXPECT_EQ(NormalizePosition(settings), 0);
    for (int position = 1; position < settings_lists::NormalizeTargets().size(); ++position) {
        const PublishedSettings chosen = WithNormalizePosition(settings, position);
        EXPECT_TRUE(chosen.Normalize);
        EXPECT_EQ(chosen.NormalizeLufs, settings_lists::NormalizeTargetLufs(position));
        EXPECT_EQ(NormalizePosition(chosen), position);
    }
    settings.Normalize = true;
    settings.NormalizeLufs = -16.0;
    settings.NormalizeAlbum = true;
    const PublishedSettings off = WithNormalizePosition(settings, 0);
    EXPECT_FALSE(off.Normalize);
    EXPECT_TRUE(off.NormalizeAlbum);
    settings.NormalizeLufs = -17.5; // not in the list
    EXPECT_EQ(NormalizePosition(settings), 0);
}

TEST(NormalizeRules, TargetChannelsFollowTheFormatsSettings)
{
    PublishedSettings settings;
    settings.WavChannels = 1;
    settings.MP3Channels = 2;
    settings.OggChannels = 1;
    settings.FLACFormat.Channels = 1;
    settings.AACFormat.Channels = 0;
    struct Case
    {
        const char* format;
        int channels;
    };
    const Case cases[] = {{"WAV", 1}, {"MP3", 2}, {"OGG", 1}, {"FLAC", 1}, {"AAC", 0}, {"MP2", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(TargetChannels(c.format, settings), c.channels) << c.format;
    settings.WmaFormat = 1;
    EXPECT_GT(TargetChannels("WMA", settings), 0);
}
