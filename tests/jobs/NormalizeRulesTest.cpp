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
