#include "ripper/RipperRules.h"

#include <gtest/gtest.h>

TEST(RipUt, TextsOfTheDriveListRowsAndMedia)
{
    EXPECT_EQ(DriveListText("sr0", "HL-DT-ST", "DVDRAM GH24NSD1", "LG00"),
              "[sr0]  HL-DT-ST  DVDRAM GH24NSD1  LG00");
    EXPECT_EQ(TrackLengthText(4, 5, 7), "04:05:07");
    const char* media[] = {"CD-ROM", "CD-R",  "CD-RW",  "DVD-ROM", "DVD+R",
                           "DVD+RW", "DVD-R", "DVD-RW", "DVD-RAM"};
    for (int m = 0; m < 9; ++m)
        EXPECT_EQ(MediaName(m), media[m]);
    EXPECT_EQ(MediaName(9), "");
    const QStringList& genres = GenreListTexts();
    ASSERT_EQ(genres.size(), 148);
    EXPECT_EQ(genres.first(), "Blues  ");
    EXPECT_EQ(genres[17], "Rock  ");
    EXPECT_EQ(genres.last(), "SynthPop   ");
}

TEST(RipUt, TheStatusLabelSlidesBetween354And400)
{
    bool rightwards = true;
    int x = 354;
    int low = x, high = x;
    for (int tick = 0; tick < 500; ++tick) {
        x = SlideStep(x, &rightwards);
        low = std::min(low, x);
        high = std::max(high, x);
    }
    EXPECT_EQ(high, 401);
    EXPECT_EQ(low, 353);
}

TEST(RipperRules, ReleaseChoiceRowsShowEachReleaseWithItsTrackCount)
{
    audio::cd::MusicBrainzRelease first;
    first.Title = "Album";
    first.Artist = "Band";
    first.Date = "2001-02-03";
    first.Country = "XE";
    first.Label = "Label";
    first.Barcode = "0123";
    first.Tracks.resize(12);
    audio::cd::MusicBrainzRelease bare;
    bare.Title = "Bare";
    const std::vector<QStringList> rows = ReleaseChoiceRows({first, bare});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (QStringList{"Album", "Band", "2001-02-03", "XE", "Label", "0123", "12"}));
    EXPECT_EQ(rows[1], (QStringList{"Bare", "", "", "", "", "", "0"}));
    EXPECT_EQ(ReleaseChoiceHeaders().size(), rows[0].size());
}
