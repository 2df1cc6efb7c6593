/*
 * Checks the picture of an output group through the drawing calls it causes, with exact pixels,
 * colours and texts. MakeGroup builds a group, Draw runs DrawGraph on a recording surface with
 * scripted prompts, and the helpers pick legend, labels, ticks and series lines out of the record
 * by position or pen colour. The expected numbers rest on a plot frame from x = 70 to 670 and y =
 * 70 to 370. An element that moves in the renderer can slip past a helper's filter, so filters and
 * expected values have to change together.
 */
#include "graph/GraphRender.h"

#include "graph/GroupFixture.h"
#include "graph/RecordingSurface.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace kestramo;
using namespace kestramo::test;

namespace {

// Some tests find items by these values: BarGreen picks the water level bars out of the fills.
// White is the background expected behind the two titles, TextBg the one behind caption and
// footer.
constexpr TRgb White{255, 255, 255}, Teal{0, 128, 128}, TextBg{250, 255, 245}, Maroon{128, 0, 0},
    Blue{0, 0, 255}, Green{0, 128, 0}, Red{255, 0, 0}, Lime{0, 255, 0}, Fuchsia{255, 0, 255},
    Navy{0, 0, 128}, BarGreen{192, 220, 192};

// Keeps the outputs of one run together, so that a test can compare recorded coordinates with the
// pixel tables left in Scaling.
struct TDrawing {
    RecordingSurface Surface;
    ScriptedPrompts Prompts;
    TGraphScaling Scaling;
    TGraphResult Result;
};

// Starts from a fresh scaling, surface and prompt recorder, so nothing carries over between two
// calls. A refused group comes back the same way, with the outcome in Result and the message in
// Prompts.
TDrawing Draw(const TOutputGroup& d, char sep = '.')
{
    TDrawing g;
    g.Result = DrawGraph(d, g.Scaling, g.Surface, g.Prompts, sep);
    return g;
}

std::vector<double> Repeat(double v, int n)
{
    return std::vector<double>(static_cast<size_t>(n), v);
}

// The legend: texts on y = 70 right of the value axis, as (text, x, colour).
std::vector<std::tuple<std::string, int, TRgb>> Legend(const RecordingSurface& s)
{
    std::vector<std::tuple<std::string, int, TRgb>> out;
    // A value label can share this height on an axis with narrow intervals, since it starts 6
    // pixels above its tick; the x limit keeps it out.
    for (const TDrawn& t : s.Of(TDrawn::Text))
        if (t.Y1 == 70 && t.X1 >= 85) out.emplace_back(t.Str, t.X1, t.Font);
    return out;
}

// The value-axis labels, left of the axis, as (text, x, y).
std::vector<std::tuple<std::string, int, int>> ValueLabels(const RecordingSurface& s)
{
    std::vector<std::tuple<std::string, int, int>> out;
    for (const TDrawn& t : s.Of(TDrawn::Text))
        if (t.X1 < 70 && t.Y1 < 380) out.emplace_back(t.Str, t.X1, t.Y1);
    return out;
}

std::vector<int> ValueTickYs(const RecordingSurface& s)
{
    std::vector<int> out;
    for (const TDrawn& l : s.Of(TDrawn::Line))
        if (l.X1 == 70 && l.X2 == 66 && l.Y1 == l.Y2) out.push_back(l.Y1);
    return out;
}

// Finds a series by its pen colour alone. Blue is also the pen of the axes for keys such as CrA,
// so a search for Blue would mix column 1 with the axes.
std::vector<std::tuple<int, int, int, int>> LinesIn(const RecordingSurface& s, TRgb pen)
{
    std::vector<std::tuple<int, int, int, int>> out;
    for (const TDrawn& l : s.Of(TDrawn::Line))
        if (l.Pen == pen) out.emplace_back(l.X1, l.Y1, l.X2, l.Y2);
    return out;
}

TEST(DrawGraph, LegendSlotsCountApplicableColumnsAndColoursFollowTheColumn)
{
    const TOutputGroup all = MakeGroup("CrA", {{1, {1, 2}}, {2, {1, 2}}, {3, {1, 2}}, {4, {1, 2}}}, 4);
    EXPECT_EQ(Legend(Draw(all).Surface),
              (std::vector<std::tuple<std::string, int, TRgb>>{
                  {"CrA", 85, Blue}, {"CrB", 135, Green}, {"CrU", 185, Red}, {"Cr4", 235, Lime}}));

    // Columns 1 and 3 hold no value above 0, so MakeGroup leaves them not applicable. CrB moves up
    // to the first slot at 85 and Cr4 to the second at 135, but they keep the colours of columns 2
    // and 4.
    const TOutputGroup some = MakeGroup("CrA", {{1, {0, -1}}, {2, {1, 2}}, {3, {-1, -1}}, {4, {1, 2}}}, 4);
    EXPECT_EQ(Legend(Draw(some).Surface),
              (std::vector<std::tuple<std::string, int, TRgb>>{{"CrB", 85, Green}, {"Cr4", 135, Lime}}));
}

TEST(DrawGraph, LegendNamesWiderThanTheirSlotPushTheNextOnesRight)
{
    // 6 pixels a character: "LrB*1000" (48) and "LrAve*1000" (60) need more than 50 pixels
    // with the 6-pixel gap; "LrA" and "LrU*10" keep the 50-pixel slot.
    const TOutputGroup d = MakeGroup("LrA", {{1, {2, 3}}, {2, {0.005, 0}}, {3, {0.3, 0}}, {4, {0.004, 0}}}, 4);
    // LrB*1000 starts at 135 and takes 48 + 6 = 54 pixels, so the next name starts at 189. LrU*10
    // takes 36 + 6 = 42, less than a slot, and the name after it stands 50 further on, at 239: the
    // push is carried along, not made up for.
    EXPECT_EQ(Legend(Draw(d).Surface),
              (std::vector<std::tuple<std::string, int, TRgb>>{
                  {"LrA", 85, Blue}, {"LrB*1000", 135, Green}, {"LrU*10", 189, Red}, {"LrAve*1000", 239, Lime}}));
}

struct TLegendCase {
    TOutputGroup Group;
    std::vector<std::string> Names;
};

class LegendNames : public testing::TestWithParam<TLegendCase> {};

TEST_P(LegendNames, ShowTheMagnification)
{
    std::vector<std::string> names;
    for (const auto& entry : Legend(Draw(GetParam().Group).Surface)) names.push_back(std::get<0>(entry));
    EXPECT_EQ(names, GetParam().Names);
}

// The factor in a name is the smallest of 1, 10, 100 and 1000 that lifts the column's largest
// value plus 10 % out of the range below 1. For 0.05 that is 0.055 × 100 = 5.5, hence Cxf*100. A
// factor of 1 is not written, and the percentages of A show none although 0.5 would call for 10.
// Dw has no legend, even with its column applicable.
INSTANTIATE_TEST_SUITE_P(Groups, LegendNames, testing::Values(
    TLegendCase{MakeGroup("CrA", {{1, {2, 3}}, {3, {0.3, 0.5}}}, 4), {"CrA", "CrU*10"}},
    TLegendCase{MakeGroup("Gd", {{1, {0.3}}, {4, {0.005}}}, 6), {"Gd*10", "Gw*1000"}},
    TLegendCase{MakeGroup("A", {{1, {60, 70}}, {2, {0.2, 0.5}}}, 3), {"A", "B"}},
    TLegendCase{MakeGroup("Cxf", {{1, {0.05}}, {5, {0.004}}, {7, {3}}}, 7), {"Cxf*100", "Ci*1000", "Cw"}},
    TLegendCase{MakeGroup("Zs", {{6, {0.004, 0.002}}}, 1), {"Zs*1000"}},
    TLegendCase{MakeGroup("EaU", {{6, {0.02}}}, 1), {"EaU*100"}},
    TLegendCase{MakeGroup("It", {{1, {0.5}}, {3, {0.05}}, {5, {0.3}}}, 5), {"It*10", "Io*100", "IaB*10"}},
    TLegendCase{MakeGroup("Dw", {{5, {-1, -2}}}, 1), {}}));

struct TAxisCase {
    TOutputGroup Group;
    char Sep;
    std::vector<std::tuple<std::string, int, int>> Labels;
    std::vector<int> Ticks;
};

class ValueAxis : public testing::TestWithParam<TAxisCase> {};

// Labels end at x = 64, 6 pixels left of the axis: "5.0" is 18 pixels wide and starts at 46,
// "-0.25" is 30 wide and starts at 34. Ticks are compared apart from labels because the CrA axis
// has a tick at the bottom without a label.
TEST_P(ValueAxis, LabelsAreRightAlignedAndCentredOnTheirTicks)
{
    const TDrawing g = Draw(GetParam().Group, GetParam().Sep);
    EXPECT_EQ(ValueLabels(g.Surface), GetParam().Labels);
    EXPECT_EQ(ValueTickYs(g.Surface), GetParam().Ticks);
}

INSTANTIATE_TEST_SUITE_P(Axes, ValueAxis, testing::Values(
    // 0 to 5 in 5 intervals: no label at the bottom; round(13 × 0.5) = 6.
    TAxisCase{MakeGroup("CrA", {{1, {0.2, 1.8, 3.5}}}, 4), '.',
              {{"5.0", 46, 64}, {"4.0", 46, 124}, {"3.0", 46, 184}, {"2.0", 46, 244}, {"1.0", 46, 304}},
              {70, 130, 190, 250, 310, 370}},
    // The water level is labelled at the bottom too.
    TAxisCase{MakeGroup("Dw", {{5, {-1.8, -1.2, -0.9}}}, 1), '.',
              {{"0.0", 46, 64}, {"-0.5", 40, 139}, {"-1.0", 40, 214}, {"-1.5", 40, 289}, {"-2.0", 40, 364}},
              {70, 145, 220, 295, 370}},
    // A metre in 4 intervals: the quarters get a second decimal, the halves keep one.
    TAxisCase{MakeGroup("Dw", {{5, {-0.9, -0.6, -0.3}}}, 1), '.',
              {{"0.0", 46, 64}, {"-0.25", 34, 139}, {"-0.5", 40, 214}, {"-0.75", 34, 289}, {"-1.0", 40, 364}},
              {70, 145, 220, 295, 370}},
    // Percentages: nothing at the top (120), the user's separator.
    TAxisCase{MakeGroup("FfA", {{1, {65, 80}}, {2, {50, 70}}}, 5), ',',
              {{"100,0", 34, 114}, {"80,0", 40, 164}, {"60,0", 40, 214}, {"40,0", 40, 264}, {"20,0", 40, 314}},
              {120, 170, 220, 270, 320, 370}},
    // No decimals: a blank pads the label to two characters.
    TAxisCase{MakeGroup("Kr", {{1, {1.5, 2.5}}}, 1), '.',
              {{" 5", 52, 64}, {" 4", 52, 124}, {" 3", 52, 184}, {" 2", 52, 244}, {" 1", 52, 304}},
              {70, 130, 190, 250, 310, 370}}));

TEST(DrawGraph, AxisLabelsUseFixedNotation)
{
    // Just one decimal is added, so 1/3 on an axis with 1 decimal gives 0.33. The check for a
    // needed decimal has to allow for binary rounding noise: 0.1 * 3 is slightly more than 0.3 and
    // must still read 0.3. Tiny negative values lose their minus sign.
    const std::tuple<double, int, char, std::string> cases[] = {
        {12, 1, '.', "12.0"}, {5, 0, '.', " 5"},    {2.4, 2, '.', "2.40"}, {-1.5, 1, ',', "-1,5"},
        {120, 1, '.', "120.0"}, {-4e-16, 1, '.', "0.0"}, {-1e-12, 0, '.', " 0"},
        // One decimal more where the axis's decimals would round the value.
        {1.25, 1, '.', "1.25"}, {-0.75, 1, ',', "-0,75"}, {27.5, 0, '.', "27.5"}, {0.1 * 3, 1, '.', "0.3"},
        {1.0 / 3, 1, '.', "0.33"}, {1.0 / 3, 2, '.', "0.333"}};
    for (const auto& [value, decimals, sep, text] : cases)
        EXPECT_EQ(AxisLabel(value, decimals, sep), text) << value << " " << decimals;
}

// Thirteen steps share 600 pixels, 46.15 apiece, and a tick stands at the right end of its step:
// the first at 70 + 46.15, rounded to 116, the last at the frame's edge, 670. A number starts 5
// pixels left of its tick, at 111 and 665 here.
TEST(DrawGraph, TimeAxisLabelsEveryStep)
{
    const TDrawing g = Draw(MakeGroup("CrA", {{1, Repeat(2, 13)}}, 4));
    std::vector<std::tuple<std::string, int>> numbers;
    std::vector<int> ticks;
    for (const TDrawn& t : g.Surface.Of(TDrawn::Text))
        if (t.Y1 == 380) numbers.emplace_back(t.Str, t.X1);
    for (const TDrawn& l : g.Surface.Of(TDrawn::Line))
        if (l.Y1 == 370 && l.Y2 == 376 && l.X1 == l.X2) ticks.push_back(l.X1);
    ASSERT_EQ(numbers.size(), 13u);
    EXPECT_EQ(numbers.front(), std::make_tuple(std::string("1"), 111));
    EXPECT_EQ(numbers[1], std::make_tuple(std::string("2"), 157));
    EXPECT_EQ(numbers.back(), std::make_tuple(std::string("13"), 665));
    ASSERT_EQ(ticks.size(), 13u);
    EXPECT_EQ(ticks.front(), 116);
    EXPECT_EQ(ticks.back(), 670);
    const TDrawn* caption = g.Surface.FindText("Month");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(std::make_pair(caption->X1, caption->Y1), std::make_pair(625, 395));
}

struct TThinningCase {
    int Steps;
    int Every;         // every how many steps a number stands
    bool MinorTicks;   // the steps between keep a short tick
};

class TimeAxisThinning : public testing::TestWithParam<TThinningCase> {};

// Long series are numbered every k-th step (k one of 1, 2, 5, 10, 20, ...), so that no two
// numbers touch; the ticks of the numbered steps stand under them.
TEST_P(TimeAxisThinning, NumbersNeverOverlap)
{
    const TThinningCase& e = GetParam();
    const TDrawing g = Draw(MakeGroup("Dw", {{5, Repeat(-1, e.Steps)}}, 1));
    std::vector<const TDrawn*> numbers;
    for (const TDrawn& t : g.Surface.Of(TDrawn::Text))
        if (t.Y1 == 380) numbers.push_back(&t);
    // The integer division drops an incomplete last group: 53 steps numbered by twos give 26
    // numbers ending at 52, and step 53 has a short tick.
    ASSERT_EQ(numbers.size(), static_cast<size_t>(e.Steps / e.Every));
    for (size_t i = 0; i < numbers.size(); ++i) {
        const int step = e.Every * static_cast<int>(i + 1);
        EXPECT_EQ(numbers[i]->Str, std::to_string(step));
        EXPECT_EQ(numbers[i]->X1, TimePixel(step - 1, e.Steps) - 5) << step;
        if (i > 0) {
            const TDrawn& before = *numbers[i - 1];
            // The room needed follows from the number to the left, at 6 pixels a character plus a
            // gap of 4. With 10001 steps, 500 of them span about 30 pixels, enough after 9500 with
            // 24 + 4 = 28.
            EXPECT_GE(numbers[i]->X1, before.X1 + 6 * static_cast<int>(before.Str.size()) + 4) << step;
        }
    }
    size_t labelled = 0, minor = 0;
    // Numbered steps have ticks down to 376, the steps between them down to 374. The value axis is
    // vertical too, but it starts at y = 374 and so fails the test on Y1.
    for (const TDrawn& l : g.Surface.Of(TDrawn::Line)) {
        if (l.X1 != l.X2 || l.Y1 != 370) continue;
        if (l.Y2 == 376) ++labelled;
        if (l.Y2 == 374) ++minor;
    }
    EXPECT_EQ(labelled, numbers.size());
    EXPECT_EQ(minor, e.MinorTicks ? static_cast<size_t>(e.Steps) - numbers.size() : 0u);
}

// 53 steps are 11.3 pixels apart, less than the 16 a two-digit number needs with its gap, so k is
// 2. For 366 steps at 1.64 pixels, three digits need 22: k = 10 gives 16.4, k = 20 gives 32.8.
INSTANTIATE_TEST_SUITE_P(Steps, TimeAxisThinning, testing::Values(
    TThinningCase{2, 1, false}, TThinningCase{13, 1, false}, TThinningCase{53, 2, true},
    TThinningCase{61, 2, true}, TThinningCase{366, 20, false}, TThinningCase{10001, 500, false}));

TEST(DrawGraph, TimeAxisFollowsNmBeyondTheRowsOfTheGroup)
{
    // With Nm = 4 the steps are 600 / 4 = 150 pixels apart. Spacing taken from the two rows would
    // put the ticks at 370 and 670 instead.
    TOutputGroup d = MakeGroup("CrA", {{2, {1, 2}}}, 4);
    d.Nm = 4;  // an input file opened after the group was read
    d.Tst = "Season";
    const TDrawing g = Draw(d);
    std::vector<int> ticks;
    for (const TDrawn& l : g.Surface.Of(TDrawn::Line))
        if (l.Y1 == 370 && l.Y2 == 376) ticks.push_back(l.X1);
    EXPECT_EQ(ticks, (std::vector<int>{220, 370, 520, 670}));
    EXPECT_EQ(LinesIn(g.Surface, Green).size(), 1u);  // the one segment between the two rows
    EXPECT_EQ(g.Surface.FindText("Season"), nullptr);
}

TEST(DrawGraph, StepSeriesSkipRowZeroAndLineSeriesJoinEveryRow)
{
    // The values rise from row to row, so a level drawn for the wrong row shows up as a different
    // y.
    std::vector<double> values(13);
    for (size_t k = 0; k < values.size(); ++k) values[k] = 1 + 0.25 * static_cast<double>(k);

    const TDrawing steps = Draw(MakeGroup("LrA", {{2, values}}, 4));
    const auto levels = LinesIn(steps.Surface, Green);
    const std::vector<int>& x = steps.Scaling.RowPixelX;
    const std::vector<int>& y = steps.Scaling.ColumnPixelY[2];
    // The value of row k holds over the step that ends there, from x[k - 1] to x[k]. Row 0 has no
    // earlier row to start from, so 13 rows give 12 levels and y[0] is not used.
    ASSERT_EQ(levels.size(), 12u);
    for (size_t k = 1; k <= 12; ++k)  // offset 1 for the second column: 1 right, 2 up
        EXPECT_EQ(levels[k - 1], std::make_tuple(x[k - 1] + 1, y[k] - 2, x[k] + 1, y[k] - 2)) << k;

    const TDrawing line = Draw(MakeGroup("CrA", {{2, values}}, 4));
    const auto segments = LinesIn(line.Surface, Green);
    const std::vector<int>& ly = line.Scaling.ColumnPixelY[2];
    ASSERT_EQ(segments.size(), 12u);
    EXPECT_EQ(segments.front(), std::make_tuple(116, ly[0], 162, ly[1]));
    // A segment has to start at the x where the one before ended, so the line runs unbroken from
    // row 0 at 116 to row 12 at 670.
    for (size_t k = 1; k < 12; ++k)
        EXPECT_EQ(std::get<0>(segments[k]), std::get<2>(segments[k - 1])) << k;
    EXPECT_EQ(std::get<2>(segments.back()), 670);
    for (const TDrawn& l : line.Surface.Of(TDrawn::Line)) {
        if (l.Pen == Green) {
            EXPECT_EQ(l.PenWidth, 2);
        }
    }
}

TEST(DrawGraph, IrrigationSeriesAreOffsetSideBySide)
{
    // Equal values give equal pixels, so without offsets the three lines would cover one another.
    // The offsets are -1, 1 and 4 times a shift of 1 right and 2 up. Two rows give one level per
    // column, that of row 1.
    const TOutputGroup d = MakeGroup("It", {{1, {0.3, 0.4}}, {2, {0.3, 0.4}}, {5, {0.3, 0.4}}}, 5);
    const TDrawing g = Draw(d);
    const int x0 = g.Scaling.RowPixelX[0], x1 = g.Scaling.RowPixelX[1], y = g.Scaling.ColumnPixelY[1][1];
    ASSERT_EQ(g.Scaling.ColumnPixelY[5][1], y);
    EXPECT_EQ(LinesIn(g.Surface, Green), (std::vector<std::tuple<int, int, int, int>>{{x0 - 1, y + 2, x1 - 1, y + 2}}));
    EXPECT_EQ(LinesIn(g.Surface, Fuchsia), (std::vector<std::tuple<int, int, int, int>>{{x0 + 1, y - 2, x1 + 1, y - 2}}));
    EXPECT_EQ(LinesIn(g.Surface, Maroon), (std::vector<std::tuple<int, int, int, int>>{{x0 + 4, y - 8, x1 + 4, y - 8}}));
}

struct TBarCase {
    std::vector<double> Levels;
    std::vector<std::tuple<int, int, int, int>> Bars;
};

class WaterLevelBars : public testing::TestWithParam<TBarCase> {};

TEST_P(WaterLevelBars, RunBetweenTheSurfaceLineAndTheLevel)
{
    const TDrawing g = Draw(MakeGroup("Dw", {{5, GetParam().Levels}}, 1));
    std::vector<std::tuple<int, int, int, int>> bars;
    for (const TDrawn& f : g.Surface.Of(TDrawn::Fill))
        if (f.Brush == BarGreen) bars.emplace_back(f.X1, f.Y1, f.X2, f.Y2);
    EXPECT_EQ(bars, GetParam().Bars);
    // Navy lines must be absent: the level appears as bars, not as a series line as well.
    EXPECT_TRUE(LinesIn(g.Surface, Navy).empty());
}

// On the axis from -2 to 0 a metre is 150 pixels, so -1.8 lies at 70 + 270 = 340 and its bar ends
// at 342. With steps of 200 pixels, a bar below the surface stops 1 pixel before the next step, at
// 269, and one above it 2 pixels before, at 468. A level of exactly 0 is treated like one below:
// gap 1, height 2.
INSTANTIATE_TEST_SUITE_P(Levels, WaterLevelBars, testing::Values(
    // Always below the surface: bars hang from y = 70 down to the level's pixel + 2.
    TBarCase{{-1.8, -1.2, -0.9}, {{70, 70, 269, 342}, {270, 70, 469, 252}, {470, 70, 669, 207}}},
    // Above the surface at the second step: the surface line is y = 220.
    TBarCase{{-0.6, 0.4, -0.2}, {{70, 220, 269, 312}, {270, 160, 468, 222}, {470, 220, 669, 252}}},
    // At the surface throughout: the axis around 0 puts the surface in the middle.
    TBarCase{{0, 0}, {{70, 220, 369, 222}, {370, 220, 669, 222}}},
    // Higher above the surface than below it (axis -1 to 2): the bars stand on level 0 at
    // y = 270, not on the middle of the frame.
    TBarCase{{-0.4, 0.3, 1.2}, {{70, 270, 269, 312}, {270, 240, 468, 272}, {470, 150, 668, 272}}}));

// A daily series: a time step is 1 or 2 pixels wide, less than the gap a bar keeps to the
// next one, yet every row keeps a bar of at least 1 pixel at its own place.
TEST(DrawGraph, WaterLevelBarsOfLongSeriesAreAtLeastOnePixelWide)
{
    for (int rows : {366, 10001}) {
        std::vector<double> levels(static_cast<size_t>(rows));
        // One row in three is above the surface, so both gap widths occur. Row 0 is below it,
        // which is why the first bar is held to a gap of 1.
        for (size_t k = 0; k < levels.size(); ++k) levels[k] = k % 3 == 1 ? 0.4 : -0.8;
        const TDrawing g = Draw(MakeGroup("Dw", {{5, levels}}, 1));
        const std::vector<int>& x = g.Scaling.RowPixelX;
        std::vector<TDrawn> bars;
        for (const TDrawn& f : g.Surface.Of(TDrawn::Fill))
            if (f.Brush == BarGreen) bars.push_back(f);
        ASSERT_EQ(bars.size(), levels.size()) << rows;
        for (size_t k = 0; k < bars.size(); ++k) {
            const TDrawn& b = bars[k];
            // A bar starts at the tick of the previous row, the first one at the axis. With 10001
            // rows, 16 or 17 of them share a pixel column, so x[k - 1] and x[k] are often equal;
            // the gap would then put the right edge left of the start, and the minimum width
            // decides.
            EXPECT_EQ(b.X1, k == 0 ? 70 : x[k - 1]) << rows << " " << k;
            // Wide enough steps keep the gap of 1 (below) or 2 pixels (above the surface).
            const int right = k == 0 ? x[0] - 1 : x[k] - (levels[k] > 0 ? 2 : 1);
            EXPECT_EQ(b.X2, std::max(right, b.X1 + 1)) << rows << " " << k;
            EXPECT_LT(b.Y1, b.Y2) << rows << " " << k;
        }
    }
}

struct TBlockCase {
    TOutputGroup Group;
    std::string Caption;
    int CaptionX, CaptionY;
    TRgb CaptionColor;
    std::string Note;  // empty: none
    int NoteX;
    int TitleY;
    TRgb AxisColor;
};

class GroupBlock : public testing::TestWithParam<TBlockCase> {};

TEST_P(GroupBlock, TitlesCaptionNoteAxesAndFooter)
{
    const TBlockCase& e = GetParam();
    const TDrawing g = Draw(e.Group);
    ASSERT_EQ(g.Result.Outcome, TGraphOutcome::Drawn);
    EXPECT_TRUE(g.Prompts.Messages.empty());
    const std::vector<TDrawn>& all = g.Surface.Drawn;

    // The checks rely on the drawing order: cleared surface and two titles first, value axis, time
    // axis and footer last. An item added before the titles or after the footer shifts the fixed
    // indices. The size check keeps those indices inside the vector.
    ASSERT_GE(all.size(), 6u);
    EXPECT_EQ(std::make_tuple(all[0].Kind, all[0].X1, all[0].Y1, all[0].X2, all[0].Y2, all[0].Brush),
              std::make_tuple(TDrawn::Fill, 0, 0, 742, 447, White));
    for (size_t i : {1u, 2u}) {
        EXPECT_EQ(all[i].Str, i == 1 ? "\"Title one\" " : "\"Title two\" ");
        EXPECT_EQ(std::make_tuple(all[i].X1, all[i].Y1, all[i].Font, all[i].Bold, all[i].Brush),
                  std::make_tuple(120, e.TitleY + 15 * static_cast<int>(i - 1), Teal, true, White));
    }

    const TDrawn* caption = g.Surface.FindText(e.Caption);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(std::make_tuple(caption->X1, caption->Y1, caption->Font, caption->Bold, caption->Brush),
              std::make_tuple(e.CaptionX, e.CaptionY, e.CaptionColor, true, TextBg));
    // The note is the one text expected without bold, so this loop also catches a label, number or
    // caption that loses its bold font.
    size_t notes = 0;
    for (const TDrawn& t : g.Surface.Of(TDrawn::Text)) {
        if (t.Bold) continue;
        ++notes;
        EXPECT_EQ(std::make_tuple(t.Str, t.X1, t.Y1, t.Font), std::make_tuple(e.Note, e.NoteX, 45, Maroon));
    }
    EXPECT_EQ(notes, e.Note.empty() ? 0u : 1u);

    const TDrawn& valueAxis = all[all.size() - 3];
    const TDrawn& timeAxis = all[all.size() - 2];
    const TDrawn& footer = all.back();
    EXPECT_EQ(std::make_tuple(valueAxis.X1, valueAxis.Y1, valueAxis.X2, valueAxis.Y2, valueAxis.Pen, valueAxis.PenWidth),
              std::make_tuple(70, 374, 70, 70, e.AxisColor, 1));
    EXPECT_EQ(std::make_tuple(timeAxis.X1, timeAxis.Y1, timeAxis.X2, timeAxis.Y2, timeAxis.Pen, timeAxis.PenWidth),
              std::make_tuple(70, 370, 670, 370, e.AxisColor, 1));
    EXPECT_EQ(std::make_tuple(footer.Str, footer.X1, footer.Y1, footer.Font, footer.Bold, footer.Brush),
              std::make_tuple(std::string("Tessmir: /runs/area.res"), 70, 415, Maroon, true, TextBg));
}

// Zs, EaU and Dw expect no note and a Navy caption. Dw differs from the other two: its titles and
// caption stand 5 pixels higher, and its axes are Blue.
INSTANTIATE_TEST_SUITE_P(Groups, GroupBlock, testing::Values(
    TBlockCase{MakeGroup("CrA", {{1, {1, 2}}}, 4), "Soil salinity, EC in dS/m", 80, 55, Maroon,
               "Only applicable values are shown", 300, 15, Blue},
    TBlockCase{MakeGroup("Cxf", {{6, {1, 2}}}, 7), "Other salinities, EC in dS/m", 80, 55, Maroon,
               "Only applicable values are shown depending on the value of drainage key Kd", 300, 15, Blue},
    TBlockCase{MakeGroup("Gd", {{4, {1, 2}}}, 6), "Drain/well discharge (m/timestep)", 80, 55, Maroon,
               "Only applicable values are shown depending on the parameter values employed", 293, 15, Blue},
    TBlockCase{MakeGroup("A", {{1, {50, 60}}, {3, {50, 40}}}, 3), "Area fractions (%)", 80, 55, Maroon,
               "Only applicable values are shown depending on the parameter values employed", 293, 15, Blue},
    TBlockCase{MakeGroup("LrA", {{1, {1, 2}}}, 4), "Pecolation in m/timestep", 80, 55, Maroon,
               "Only applicable values are shown depending on the parameter values given", 300, 15, Blue},
    TBlockCase{MakeGroup("FfA", {{1, {50, 60}}}, 5), "Efficiency/sufficiency in %", 80, 55, Maroon,
               "Only applicable values are shown depending on the parameter values given", 300, 15, Blue},
    TBlockCase{MakeGroup("Zs", {{6, {1, 2}}}, 1), "Salt storage Zs in m.dS/m", 80, 55, Navy, "", 0, 15, Navy},
    TBlockCase{MakeGroup("EaU", {{6, {0.1, 0.2}}}, 1), "Actual evaporation from unirrigated land, m/timestep",
               80, 55, Navy, "", 0, 15, Navy},
    TBlockCase{MakeGroup("Dw", {{5, {-1, -2}}}, 1), "Water level relative to soil surface", 80, 50, Navy, "", 0,
               10, Blue}));

struct TRefusalCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores, as GoogleTest requires.
    std::string Name;
    TOutputGroup Group;
    TGraphOutcome Outcome;
    size_t DrawnBefore;  // 0: nothing at all; 3: the cleared surface and its two titles
};

class Refusal : public testing::TestWithParam<TRefusalCase> {};

// Both refusal outcomes show the same message, but GraphRefused() is false for RefusedShowOutput.
// Whether a graph was made can therefore be told from Outcome, not from GraphRefused() alone.
TEST_P(Refusal, ShowsTheMessageAndStops)
{
    const TRefusalCase& e = GetParam();
    const TDrawing g = Draw(e.Group);
    EXPECT_EQ(g.Result.Outcome, e.Outcome);
    EXPECT_EQ(g.Result.GraphRefused(), e.Outcome == TGraphOutcome::Refused);
    EXPECT_EQ(g.Prompts.Messages, std::vector<std::string>{"Only zero data present. Graph is not made"});
    EXPECT_EQ(g.Surface.Drawn.size(), e.DrawnBefore);
}

// Keeps two rows of positive values and clears just the step count, so the refusal is due to Nm
// and not to the data.
TOutputGroup WithoutSteps()
{
    TOutputGroup d = MakeGroup("CrA", {{1, {1, 2}}}, 4);
    d.Nm = 0;
    return d;
}

// Zs or EaU without positive values, no rows and no steps are refused before anything is drawn; a
// lack of usable series shows after the titles. Values in other columns do not help: EaU has 3 in
// column 1, and CrA has 2 in column 5, beyond its series.
INSTANTIATE_TEST_SUITE_P(Groups, Refusal, testing::Values(
    TRefusalCase{"ZsAllZero", MakeGroup("Zs", {{6, {0, 0}}}, 1), TGraphOutcome::Refused, 0},
    TRefusalCase{"EaUAllZero", MakeGroup("EaU", {{1, {3, 3}}, {6, {0, -1}}}, 1), TGraphOutcome::Refused, 0},
    TRefusalCase{"NoRows", MakeGroup("CrA", {{1, {}}}, 4), TGraphOutcome::Refused, 0},
    TRefusalCase{"NmZero", WithoutSteps(), TGraphOutcome::Refused, 0},
    TRefusalCase{"CrANothingApplicable", MakeGroup("CrA", {{1, {-1, 0}}, {5, {2, 2}}}, 4),
                 TGraphOutcome::Refused, 3},
    TRefusalCase{"GdOnlyBeyondColumn4", MakeGroup("Gd", {{5, {1, 2}}, {6, {1, 1}}}, 6), TGraphOutcome::Refused, 3},
    TRefusalCase{"AOnlyTheLastColumn", MakeGroup("A", {{1, {0, 0}}, {3, {100, 100}}}, 3),
                 TGraphOutcome::RefusedShowOutput, 3},
    TRefusalCase{"FfAOnlyTheLastColumn", MakeGroup("FfA", {{5, {90, 80}}}, 5), TGraphOutcome::RefusedShowOutput, 3}),
    [](const testing::TestParamInfo<TRefusalCase>& info) { return info.param.Name; });

TEST(DrawGraph, AKeyWithoutRulesDrawsAxesAndTitlesOnly)
{
    const TDrawing g = Draw(MakeGroup("Kr", {{1, {1.5, 2.5}}}, 1));
    EXPECT_EQ(g.Result.Outcome, TGraphOutcome::Drawn);
    EXPECT_TRUE(Legend(g.Surface).empty());
    for (const TDrawn& t : g.Surface.Of(TDrawn::Text)) EXPECT_NE(t.Y1, 55) << t.Str;
    // Ticks and axes are the permitted lines, so a series line would match none of the three
    // tests. Both axes start at x = 70; the value axis is known by its start at y = 374, the time
    // axis by its end at x = 670.
    for (const TDrawn& l : g.Surface.Of(TDrawn::Line)) {
        const bool valueTick = l.X1 == 70 && l.X2 == 66;
        const bool timeTick = l.Y1 == 370 && l.Y2 == 376;
        const bool axis = l.X1 == 70 && (l.Y1 == 374 || l.X2 == 670);
        EXPECT_TRUE(valueTick || timeTick || axis) << l.X1 << "," << l.Y1 << " " << l.X2 << "," << l.Y2;
    }
    EXPECT_NE(g.Surface.FindText("\"Title one\" "), nullptr);
}

TEST(DrawGraph, DrawingTheSameGroupTwiceGivesTheSamePicture)
{
    // Column 1 is magnified by 100. Were the factor written back into the group, the second run
    // would start from 2, 5 and 1 and come out with another legend.
    const TOutputGroup d = MakeGroup("Cxf", {{1, {0.02, 0.05, 0.01}}, {5, {3, 1, 2}}, {7, {30, 10, 20}}}, 7);
    TDrawing g = Draw(d);
    const std::vector<TDrawn> first = g.Surface.Drawn;
    // Clears just the recorded items. The second run gets the scaling still filled by the first,
    // and those leftovers must not change the picture.
    g.Surface.Drawn.clear();
    DrawGraph(d, g.Scaling, g.Surface, g.Prompts, '.');
    ASSERT_EQ(g.Surface.Drawn.size(), first.size());
    // What shows: a line's pen, a fill's brush, a text's font and background.
    const auto visible = [](const TDrawn& t) {
        const bool line = t.Kind == TDrawn::Line, text = t.Kind == TDrawn::Text;
        return std::make_tuple(t.Kind, t.X1, t.Y1, t.X2, t.Y2, t.Str, line ? t.Pen : TRgb{}, line ? t.PenWidth : 0,
                               line ? TRgb{} : t.Brush, text ? t.Font : TRgb{}, text && t.Bold);
    };
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(visible(first[i]), visible(g.Surface.Drawn[i])) << i;
    EXPECT_EQ(d.GroupData[1], (std::vector<double>{0.02, 0.05, 0.01}));
}

}  // namespace
