#include "jobs/DiscType.h"

#include <gtest/gtest.h>

namespace {

TEST(DiscTypeForMedium, CdCodesTakeTheBurnTypeDvdCodesGiveFive)
{
    for (int burnType = -1; burnType <= 6; ++burnType) {
        const int cd = burnType >= 1 && burnType <= 4 ? burnType : 0;
        for (int medium = -1; medium <= 17; ++medium) {
            int expected = 0;
            if (medium == 2 || medium == 3)
                expected = cd;
            else if ((medium >= 5 && medium <= 11) || medium == 15)
                expected = 5;
            EXPECT_EQ(DiscTypeForMedium(medium, burnType), expected)
                << "medium " << medium << " burn type " << burnType;
        }
    }
}

} // namespace
