#include "SheetFuzzEntry.h"
#include "support/Corpus.h"

#include <gtest/gtest.h>

// Every sheet of the seed corpus goes through the fuzz entry: real-world, damaged and hostile
// sheets must neither crash nor hang the reader.
TEST(SheetFuzzCorpus, EveryCorpusSheetIsReadSafely)
{
    EXPECT_GE(testsupport::ReplayCorpus(QStringLiteral(VIREO_TEST_DATA "/sheet-corpus"),
                                        &FuzzSheetInput),
              10);
}
