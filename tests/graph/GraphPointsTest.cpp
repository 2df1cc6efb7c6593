// Measured points over a graph: they stand where the group's own line (or bar) has the same
// value, on the column's axis with its factor, the water table as a level and fractions as
// percentages; the measurements count in the scaling of their columns, so that the axes reach
// them; points off the drawn part are left out; the legend names the measured symbols.
#include "graph/GraphRender.h"

#include "graph/GroupFixture.h"
#include "graph/RecordingSurface.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

using namespace kestramo;
using namespace kestramo::test;

namespace {

constexpr TRgb Blue{0, 0, 255}, Green{0, 128, 0}, Navy{0, 0, 128};

struct TMarker {
    int X, Y;
    TRgb Color;
    bool operator==(const TMarker&) const = default;
};

// The 7-pixel squares drawn, by their centres.
std::vector<TMarker> Markers(const RecordingSurface& s, int below = 380)
{
    std::vector<TMarker> out;
    for (const TDrawn& f : s.Of(TDrawn::Fill))
        if (f.X2 - f.X1 == 7 && f.Y2 - f.Y1 == 7 && f.X1 < 670 && f.Y1 < below) out.push_back({f.X1 + 3, f.Y1 + 3, f.Brush});
    return out;
}

struct TPointCase {
    const char* name;
    TOutputGroup group;
    std::vector<TMeasuredValue> measured;
    int column, row;  // the group's value the measurement equals
    TRgb color;
};

TEST(GraphPoints, StandOnTheLineWhereTheGroupHasTheirValue)
{
    const std::vector<double> small = {0.01, 0.02, 0.03, 0.04, 0.05};  // drawn with a factor of 100
    const TPointCase cases[] = {
        {"CrA", MakeGroup("CrA", {{1, {4, 6, 7, 7.5, 8}}, {2, {5, 6, 7, 8, 9}}, {3, {6, 9, 12, 15, 18}}}, 4),
         {{2, TOut::CrB, 7}}, 2, 2, Green},
        {"a factor", MakeGroup("Gd", {{1, small}, {2, small}}, 6), {{3, TOut::Gd, 0.04}}, 1, 3, Blue},
        {"the water level", MakeGroup("Dw", {{5, {-0.8, -0.7, -0.65, -0.6, -0.62}}}, 6), {{1, TOut::Dw, 0.7}}, 5, 1, Navy},
        {"a percentage", MakeGroup("FfA", {{1, {60, 65, 70, 75, 80}}}, 6), {{3, TOut::FfA, 0.75}}, 1, 3, Green},
    };
    for (const TPointCase& c : cases) {
        RecordingSurface surface;
        ScriptedPrompts prompts;
        TGraphScaling s;
        ASSERT_EQ(DrawGraph(c.group, s, surface, prompts, '.', GroupPoints(c.group, c.measured)).Outcome,
                  TGraphOutcome::Drawn)
            << c.name;
        const auto row = static_cast<size_t>(c.row);
        // On the water level's bars, in the middle of the row's bar.
        const int x = c.group.GroupKey == "Dw" ? (s.RowPixelX[row - 1] + s.RowPixelX[row]) / 2 : s.RowPixelX[row];
        const TMarker on{x, s.ColumnPixelY[c.column][row], c.color};
        EXPECT_EQ(Markers(surface), std::vector<TMarker>{on}) << c.name;
    }
}

TEST(GraphPoints, OffTheDrawnPartOrOfOtherSymbolsTheyAreLeftOut)
{
    TOutputGroup d = MakeGroup("CrA", {{1, {4, 6, 7, 7.5, 8}}, {2, {0, 0, 0, 0, 0}}}, 4);
    d.Nm = 4;  // records 0 to 4 of four steps: the lines end at row 3
    const std::vector<TMeasuredValue> off = {
        {4, TOut::CrA, 7},     // the last record: the lines end a step before
        {2, TOut::CrB, 5},     // no B land: its line is not drawn
        {2, TOut::Dw, 0.7},    // not a column of the group
        {9, TOut::CrA, 5},     // beyond the group's rows
    };
    RecordingSurface surface, plain;
    ScriptedPrompts prompts;
    TGraphScaling s, t;
    DrawGraph(d, s, surface, prompts, '.', GroupPoints(d, off));
    EXPECT_TRUE(Markers(surface).empty());
    EXPECT_EQ(surface.FindText("measured"), nullptr);
    DrawGraph(d, t, plain, prompts, '.');
    EXPECT_EQ(surface.Drawn.size(), plain.Drawn.size());
}

// A measurement beyond the simulated values widens its column's axis (and may change its
// factor) until it lies on the graph; the water level's axis reaches the deepest level
// measured. Only the percentages keep their axis of 0 to 120.
TEST(GraphPoints, TheAxesReachTheMeasurements)
{
    const std::vector<double> small = {0.01, 0.02, 0.03, 0.04, 0.05};
    struct TCase {
        const char* name;
        TOutputGroup group;
        TMeasuredValue measured;
        int column;
        int top, bottom, factor;  // the column's axis without the measurement
        int topWith, bottomWith, factorWith;
    };
    const TCase cases[] = {
        {"above the line", MakeGroup("CrA", {{1, {4, 6, 7, 7.5, 8}}}, 4), {2, TOut::CrA, 30}, 1, 10, 4, 1, 35, 0, 1},
        {"a factor that changes", MakeGroup("Gd", {{1, small}, {2, small}}, 6), {3, TOut::Gd, 0.5}, 1, 7, 0, 100, 6, 0, 10},
        {"a deeper level", MakeGroup("Dw", {{5, {-0.8, -0.7, -0.65, -0.6, -0.62}}}, 6), {2, TOut::Dw, 2.6}, 5, 0, -1, 1, 0, -3, 1},
        {"a percentage", MakeGroup("FfA", {{1, {60, 65, 70, 75, 80}}}, 6), {3, TOut::FfA, 0.95}, 1, 120, 0, 1, 120, 0, 1},
    };
    for (const TCase& c : cases) {
        RecordingSurface without, with;
        ScriptedPrompts prompts;
        TGraphScaling s, t;
        DrawGraph(c.group, s, without, prompts, '.');
        EXPECT_EQ((std::vector<int>{s.AxisTop[c.column], s.AxisBottom[c.column], s.ColumnFactor[c.column]}),
                  (std::vector<int>{c.top, c.bottom, c.factor}))
            << c.name;
        DrawGraph(c.group, t, with, prompts, '.', GroupPoints(c.group, {c.measured}));
        EXPECT_EQ((std::vector<int>{t.AxisTop[c.column], t.AxisBottom[c.column], t.ColumnFactor[c.column]}),
                  (std::vector<int>{c.topWith, c.bottomWith, c.factorWith}))
            << c.name;
        const std::vector<TMarker> markers = Markers(with);
        ASSERT_EQ(markers.size(), 1u) << c.name;
        EXPECT_GE(markers[0].Y, 70) << c.name;
        EXPECT_LE(markers[0].Y, 370) << c.name;
    }
    // A percentage above the axis's 120 is still left out.
    const TOutputGroup ffa = MakeGroup("FfA", {{1, {60, 65, 70, 75, 80}}}, 6);
    RecordingSurface surface;
    ScriptedPrompts prompts;
    TGraphScaling s;
    DrawGraph(ffa, s, surface, prompts, '.', GroupPoints(ffa, {{3, TOut::FfA, 1.5}}));
    EXPECT_TRUE(Markers(surface).empty());
}

TEST(GraphPoints, TheLegendShowsTheMarkerOfEachMeasuredSymbol)
{
    const TOutputGroup d = MakeGroup("CrA", {{1, {4, 6, 7, 7.5, 8}}, {2, {5, 6, 7, 8, 9}}}, 4);
    RecordingSurface surface;
    ScriptedPrompts prompts;
    TGraphScaling s;
    DrawGraph(d, s, surface, prompts, '.',
              GroupPoints(d, {{1, TOut::CrB, 6}, {2, TOut::CrA, 7}, {3, TOut::CrB, 8}}));
    const TDrawn* heading = surface.FindText("measured");
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->X1, 676);
    EXPECT_GT(heading->X1, 670);  // right of the frame
    const TDrawn* cra = nullptr;
    for (const TDrawn& t : surface.Of(TDrawn::Text))
        if (t.Str == "CrA" && t.X1 > 670) cra = &t;
    ASSERT_NE(cra, nullptr);
    const std::vector<TMarker> legend = Markers(surface, 1000);
    EXPECT_EQ(legend.size(), 3u);
    // In the margin: one marker per symbol, in the order first drawn (CrB, then CrA).
    std::vector<TMarker> margin;
    for (const TDrawn& f : surface.Of(TDrawn::Fill))
        if (f.X2 - f.X1 == 7 && f.X1 > 670) margin.push_back({f.X1 + 3, f.Y1 + 3, f.Brush});
    ASSERT_EQ(margin.size(), 2u);
    EXPECT_EQ(margin[0].Color, Green);
    EXPECT_EQ(margin[1].Color, Blue);
    EXPECT_LT(margin[0].Y, margin[1].Y);
    EXPECT_EQ(cra->Font, Blue);
}

}  // namespace
