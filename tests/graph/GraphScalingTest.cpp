/*
 * Checks the numbers behind the graph: column extremes, magnification, axis bounds, and the pixels
 * on which rows and values land. Scale runs the three passes in order on one shared TGraphScaling,
 * from which the tests then read the results by column number. The pixels assume a frame from x =
 * 70 to 670 and from y = 70 at the top to 370 at the bottom.
 */
#include "graph/GraphScaling.h"

#include "graph/GroupFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using namespace kestramo;
using namespace kestramo::test;

namespace {

// The passes build on one another through s: the extremes decide factor and axis, and these decide
// the pixels. A second call with the same s has to give the same result.
void Scale(const TOutputGroup& d, TGraphScaling& s)
{
    FindColumnExtremes(d, s);
    ChooseScales(d, s);
    MapToPixels(d, s);
}

// Max and Min are the extremes after scaling. The largest value gets 10 % headroom and the factor,
// 0.041 × 1.1 × 100 = 4.51; the smallest gets the factor alone, 0.0042 × 100 = 0.42.
struct TColumnCase {
    std::vector<double> Values;
    double Max, Min;
    int Factor, Bottom, Top, Divisions, Decimals;
};

class GeneralAxis : public testing::TestWithParam<TColumnCase> {};

TEST_P(GeneralAxis, FollowsTheTableOfRanges)
{
    const TColumnCase& e = GetParam();
    const TOutputGroup d = MakeGroup("CrA", {{1, e.Values}}, 4);
    TGraphScaling s;
    Scale(d, s);
    EXPECT_NEAR(s.ColumnMax[1], e.Max, 1e-9);
    EXPECT_NEAR(s.ColumnMin[1], e.Min, 1e-9);
    EXPECT_EQ(s.ColumnFactor[1], e.Factor);
    EXPECT_EQ(s.AxisBottom[1], e.Bottom);
    EXPECT_EQ(s.AxisTop[1], e.Top);
    EXPECT_EQ(s.AxisDivisions[1], e.Divisions);
    EXPECT_EQ(s.AxisDecimals[1], e.Decimals);
}

// A -1 counts as 0 for the minimum, so {-1, 3, -1, 2} has 0 and not 2. Intervals need not be
// whole: 0 to 12 in 5 makes 2.4 apiece.
INSTANTIATE_TEST_SUITE_P(WorkedExamples, GeneralAxis, testing::Values(
    TColumnCase{{0.2, 1.8, 3.5}, 3.85, 0.2, 1, 0, 5, 5, 1},
    TColumnCase{{0.0042, 0.03, 0.041}, 4.51, 0.42, 100, 0, 6, 6, 1},
    TColumnCase{{2.1, 6.3, 9.2}, 10.12, 2.1, 1, 0, 12, 5, 2},        // 3 intervals raised to 5
    TColumnCase{{5, 60, 111}, 122.1, 5, 1, 0, 130, 10, 1},           // 13 intervals limited to 10
    TColumnCase{{30, 45}, 49.5, 30, 1, 30, 50, 4, 1},
    TColumnCase{{0.5, 0.9}, 9.9, 5, 10, 4, 11, 7, 1},                // round(4.5) = 4
    TColumnCase{{2, 3}, 3.3, 2, 1, 2, 4, 5, 2},                      // round(1.5) = 2
    TColumnCase{{-1, 3, -1, 2}, 3.3, 0, 1, 0, 4, 4, 1},              // "not applicable" lowers nothing
    TColumnCase{{0.1, 9}, 9.9, 0.1, 1, 0, 11, 5, 1},                   // 11 intervals halved
    TColumnCase{{0, 70}, 77, 0, 1, 0, 80, 8, 0},
    TColumnCase{{100, 200}, 220, 100, 1, 100, 225, 5, 0},
    TColumnCase{{300, 400}, 440, 300, 1, 300, 450, 5, 1},
    TColumnCase{{600}, 660, 600, 1, 600, 700, 5, 1},
    TColumnCase{{800, 1500}, 1650, 800, 1, 0, 2000, 5, 1},
    TColumnCase{{0.0005}, 0.55, 0.5, 1000, 0, 4, 5, 2}));            // still below 1 at 1000

struct TLevelCase {
    std::vector<double> Levels;
    double Max;
    int Bottom, Top, Divisions;
};

class WaterLevelAxis : public testing::TestWithParam<TLevelCase> {};

// The 10 % also applies to a negative maximum and lowers it, -0.9 to -0.99. Bounds are whole
// metres outside the levels, -5.2 giving -6 and 0.44 giving 1, with 0 as the top when the levels
// stay below the surface. Levels are not magnified, however small.
TEST_P(WaterLevelAxis, PutsTheSurfaceAtTheTopOrAboveIt)
{
    const TLevelCase& e = GetParam();
    const TOutputGroup d = MakeGroup("Dw", {{5, e.Levels}}, 1);
    TGraphScaling s;
    Scale(d, s);
    EXPECT_NEAR(s.ColumnMax[5], e.Max, 1e-9);
    EXPECT_EQ(s.ColumnFactor[5], 1);
    EXPECT_EQ(s.AxisBottom[5], e.Bottom);
    EXPECT_EQ(s.AxisTop[5], e.Top);
    EXPECT_EQ(s.AxisDivisions[5], e.Divisions);
    EXPECT_EQ(s.AxisDecimals[5], 1);
    EXPECT_EQ(s.DrawnValues[5], e.Levels);
}

INSTANTIATE_TEST_SUITE_P(Levels, WaterLevelAxis, testing::Values(
    TLevelCase{{-1.8, -1.2, -0.9}, -0.99, -2, 0, 4},
    TLevelCase{{-0.6, 0.4}, 0.44, -1, 1, 4},
    TLevelCase{{-5.2, -1}, -1.1, -6, 0, 6},
    TLevelCase{{-12.4, 3}, 3.3, -13, 4, 17},  // not limited upwards
    TLevelCase{{0, 0, 0}, 0, -1, 1, 4}));     // at the surface throughout: an axis around 0

TEST(GraphScaling, MagnifiesAWorkingCopyAndLeavesTheGroupAsItIs)
{
    const TOutputGroup d = MakeGroup("CrA", {{1, {0.0042, 0.03, 0.041}}}, 4);
    TGraphScaling s;
    Scale(d, s);
    const TGraphScaling first = s;
    ASSERT_EQ(s.DrawnValues[1].size(), 3u);
    EXPECT_NEAR(s.DrawnValues[1][0], 0.42, 1e-12);
    EXPECT_NEAR(s.DrawnValues[1][1], 3, 1e-12);
    EXPECT_NEAR(s.DrawnValues[1][2], 4.1, 1e-12);
    EXPECT_EQ(d.GroupData[1], (std::vector<double>{0.0042, 0.03, 0.041}));

    // The second run must start again from the group's data: magnifying the drawn values already
    // in s would turn 4.1 into 410.
    Scale(d, s);
    EXPECT_EQ(s.ColumnFactor[1], first.ColumnFactor[1]);
    EXPECT_EQ(s.AxisTop[1], first.AxisTop[1]);
    EXPECT_EQ(s.ColumnPixelY[1], first.ColumnPixelY[1]);
    EXPECT_EQ(s.DrawnValues[1], first.DrawnValues[1]);
}

TEST(GraphScaling, LeavesAColumnWithoutPositiveValuesAlone)
{
    const TOutputGroup d = MakeGroup("CrA", {{1, {0.2, 1.8, 3.5}}, {2, {-1, 0, -1}}}, 4);
    TGraphScaling s;
    // 77 serves as a marker: where it is still found afterwards, the passes left the column's
    // entry untouched.
    s.ColumnFactor[2] = s.AxisBottom[2] = s.AxisTop[2] = s.AxisDivisions[2] = s.AxisDecimals[2] = 77;
    Scale(d, s);
    EXPECT_EQ(s.ColumnFactor[2], 1);  // the headroom step resets every series column's factor
    EXPECT_EQ(s.AxisBottom[2], 77);
    EXPECT_EQ(s.AxisTop[2], 77);
    EXPECT_EQ(s.AxisDivisions[2], 77);
    EXPECT_EQ(s.AxisDecimals[2], 77);
    EXPECT_TRUE(s.ColumnPixelY[2].empty());
}

TEST(GraphScaling, PercentagesKeepTheirFactorButGetTheFixedAxis)
{
    // Column 2 reaches 0.5, with headroom 0.55, and so gets factor 10, yet its axis stays at 0 to
    // 120 in steps of 20. In column 1, 65 lies 65 / 120 × 300 = 162.5 pixels up, rounded to the
    // even 162, which gives y = 208.
    TOutputGroup d = MakeGroup("FfA", {{1, {65, 80}}, {2, {0.5, 0.2}}, {3, {70, 90}}}, 5);
    d.Tst = "Week";
    TGraphScaling s;
    Scale(d, s);
    for (int c : {1, 2, 3}) {
        EXPECT_EQ(s.AxisBottom[c], 0) << c;
        EXPECT_EQ(s.AxisTop[c], 120) << c;
        EXPECT_EQ(s.AxisDivisions[c], 6) << c;
    }
    EXPECT_EQ(s.ColumnFactor[1], 1);
    EXPECT_EQ(s.ColumnFactor[2], 10);
    EXPECT_EQ(s.ColumnPixelY[1], (std::vector<int>{208, 170}));  // 65 and 80 of 120
}

TEST(GraphScaling, MapsRowsAndValuesToPixels)
{
    // 13 months; the column rises to 3, so its axis runs from 0 to 4.
    std::vector<double> values(13, 1.0);
    values[1] = -1;
    values[2] = 0.5;   // 37.5 pixels up rounds to 38
    values[3] = 1.5;   // 112.5 rounds to 112
    values[4] = 3;
    const TOutputGroup d = MakeGroup("CrA", {{1, values}}, 4);
    TGraphScaling s;
    Scale(d, s);
    // The largest value, 3, becomes 3.3 with headroom, hence the top of 4 and 75 pixels per unit.
    // The pixels below hold for this axis alone.
    ASSERT_EQ(s.AxisTop[1], 4);
    ASSERT_EQ(s.AxisBottom[1], 0);
    ASSERT_EQ(s.RowPixelX.size(), 13u);
    EXPECT_EQ(s.RowPixelX[0], 116);
    EXPECT_EQ(s.RowPixelX[1], 162);
    EXPECT_EQ(s.RowPixelX[12], 670);
    const std::vector<int>& y = s.ColumnPixelY[1];
    EXPECT_EQ(y[0], 295);
    EXPECT_EQ(y[1], 370);  // "not applicable" lies on the zero line
    EXPECT_EQ(y[2], 332);
    EXPECT_EQ(y[3], 258);
    EXPECT_EQ(y[4], 145);
}

TEST(GraphScaling, SeriesShareTheWidestRangeOfTheirAxes)
{
    // Gd magnified by 1000 to an axis 2..5, Ga on its own axis 4..24: both map on 2..24.
    const TOutputGroup d = MakeGroup("Gd", {{1, {0.002, 0.004}}, {2, {5, 20}}}, 6);
    TGraphScaling s;
    Scale(d, s);
    ASSERT_EQ(s.ColumnFactor[1], 1000);
    ASSERT_EQ(s.AxisBottom[1], 2);
    ASSERT_EQ(s.AxisTop[2], 24);
    // The shared range is 22 units over 300 pixels: the magnified 4 lies (4 - 2) / 22 × 300 = 27
    // pixels up, at 343, and 20 lies 245 up, at 125.
    EXPECT_EQ(s.ColumnPixelY[1], (std::vector<int>{370, 343}));
    EXPECT_EQ(s.ColumnPixelY[2], (std::vector<int>{329, 125}));
}

TEST(GraphScaling, AGroupFileKeyWithoutRulesGetsAPlainAxis)
{
    const TOutputGroup d = MakeGroup("Kr", {{1, {1.5, 2.5}}}, 1);
    TGraphScaling s;
    Scale(d, s);
    // The values are in column 1, but the plain axis is stored at index 5, the one used for the
    // water level too.
    EXPECT_EQ(s.AxisBottom[5], 0);
    EXPECT_EQ(s.AxisTop[5], 5);
    EXPECT_EQ(s.AxisDivisions[5], 5);
    EXPECT_EQ(s.AxisDecimals[5], 0);
    EXPECT_EQ(s.RowPixelX, (std::vector<int>{370, 670}));
}

TEST(GraphScaling, AbsurdValuesStayWithinTheIntegerRange)
{
    const TOutputGroup d = MakeGroup("Dw", {{5, {-1e300, 1e300}}}, 1);
    TGraphScaling s;
    Scale(d, s);
    // The bounds stop at the limits of int, since converting a larger double would be undefined in
    // C++. The intervals stop at 300, one pixel apiece, and the pixels at 2^30 either way,
    // positive for the low level because y grows downwards.
    EXPECT_EQ(s.AxisBottom[5], INT_MIN);
    EXPECT_EQ(s.AxisTop[5], INT_MAX);
    EXPECT_EQ(s.AxisDivisions[5], 300);
    EXPECT_EQ(s.ColumnPixelY[5], (std::vector<int>{1 << 30, -(1 << 30)}));
}

TEST(GraphScaling, RoundsHalvesToTheEvenNeighbour)
{
    const std::pair<double, int> cases[] = {{2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {46.15, 46},
                                            {1e20, INT_MAX}, {-1e20, INT_MIN}, {NAN, 0}};
    for (const auto& [x, rounded] : cases) EXPECT_EQ(RoundToInt(x), rounded) << x;
}

}  // namespace
