#include "scenario/Scenario.h"

#include <gtest/gtest.h>

using namespace kestramo;

TEST(DataMod, CroppedFractionCopesWithNotApplicable)
{
    struct Case {
        double a, b, cropped;
    };
    const Case cases[] = {{0.6, 0.3, 0.9}, {1, -1, 1}, {-1, 0.4, 0.4}, {-1, -1, -1}, {0.5, 0.5, 1}};
    for (const Case& c : cases) {
        TScenario d;
        d.A[1] = c.a;
        d.B[1] = c.b;
        EXPECT_DOUBLE_EQ(CroppedFraction(d, 1), c.cropped);
        EXPECT_NEAR(UnirrigatedFraction(d, 1), 1 - c.cropped, 1e-12);
    }
}

TEST(DataMod, SeasonSlotsAreAddressedFromOneAndStartAtZero)
{
    TScenario d;
    d.A[1] = 0.5;
    EXPECT_EQ(d.A.Slot[0], 0.5);
    EXPECT_EQ(d.A[2], 0);
    EXPECT_EQ(d.NS, 1);
}

TEST(DataMod, PageDefaultsFillTheRecord)
{
    TScenario d;
    ApplyPageDefaults(d);
    EXPECT_EQ(d.Tst, "Month");
    EXPECT_EQ(d.Kd, 1);
    EXPECT_EQ(d.Nm, 12);
    EXPECT_DOUBLE_EQ(d.A[1], 0.5);
    EXPECT_DOUBLE_EQ(d.QH1, 0.002);
    EXPECT_DOUBLE_EQ(d.Cxb0, 8);
    EXPECT_EQ(d.A[2], 0);
    EXPECT_EQ(PageDefaults().size(), 59u);
}
