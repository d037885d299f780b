#include "LookupFuzzEntry.h"
#include "support/Corpus.h"

#include <gtest/gtest.h>

namespace {

int Replay(const char* folder, testsupport::FuzzEntry entry)
{
    return testsupport::ReplayCorpus(QStringLiteral(VIREO_TEST_DATA "/") + folder, entry);
}

} // namespace

// Every file of the seed corpora goes through the fuzz entries, whose checks abort on a broken
// promise of the parser.
TEST(LookupFuzzCorpus, EveryCddbAnswerIsParsedSafely)
{
    EXPECT_GE(Replay("cddb-corpus", &FuzzCddbAnswer), 5);
}

TEST(LookupFuzzCorpus, EveryDbarAnswerIsParsedSafely)
{
    EXPECT_GE(Replay("dbar-corpus", &FuzzDbarAnswer), 5);
}

TEST(LookupFuzzCorpus, EveryMusicBrainzAnswerIsParsedSafely)
{
    EXPECT_GE(Replay("musicbrainz-corpus", &FuzzMusicBrainzAnswer), 5);
}
