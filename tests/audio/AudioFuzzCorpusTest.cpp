#include "AudioFuzzEntry.h"
#include "support/Corpus.h"

#include <gtest/gtest.h>

// Every file of the seed corpus goes through the fuzz entry: damaged, truncated, mislabelled
// and lying files must neither crash nor hang the reader.
TEST(AudioFuzzCorpus, EveryCorpusFileIsReadSafely)
{
    EXPECT_GE(testsupport::ReplayCorpus(QStringLiteral(VIREO_TEST_DATA "/audio-corpus"),
                                        &FuzzAudioInput),
              10);
}
