// Graph scaling; see GraphScaling.h.
#include "graph/GraphScaling.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace kestramo {

namespace {

// Turns a group's values into pixel positions in the fixed frame, in three passes that share one
// TGraphScaling. FindColumnExtremes finds the range of the series columns, ChooseScales adds
// headroom, magnifies small columns and picks the axes, and MapToPixels places rows and values.
// The order matters: ChooseScales multiplies the extremes in place, so a second run without fresh
// extremes would scale them twice. SeriesPlan tells all three passes which columns count and what
// kind of axis they get.
constexpr double Headroom = 1.1;
// Pixels of values far outside the axis are held within this distance of 0, so that the
// offsets and bar edges added to them stay within the integer range.
constexpr double PixelLimit = 1 << 30;

// A value of the group table; a column shorter than the row count reads 0 past its end.
double GroupValue(const TOutputGroup& d, int c, int k)
{
    const std::vector<double>& column = d.GroupData[c];
    return static_cast<size_t>(k) < column.size() ? column[static_cast<size_t>(k)] : 0.0;
}

int ClampToInt(double x)
{
    // NaN must be caught first: it passes through clamp unchanged, and casting it to int is
    // undefined.
    if (std::isnan(x)) return 0;
    return static_cast<int>(std::clamp(x, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

int ClampToInt(long long x)
{
    return static_cast<int>(std::clamp<long long>(x, INT_MIN, INT_MAX));
}

int Pixel(double p)
{
    return ClampToInt(std::clamp(p, -PixelLimit, PixelLimit));
}

// round(x / step) × step, as a 32-bit integer.
int RoundedMultiple(double x, int step)
{
    // A half goes to the even multiple: with step 4, 14 gives 16 but 10 gives 8.
    return ClampToInt(std::nearbyint(x / step) * step);
}

// Expects the maximum with headroom included: 0.055 gets factor 100 and becomes 5.5. Zero also
// gets 1000.
int MagnificationFactor(double m)
{
    if (m < 0.01) return 1000;
    if (m < 0.1) return 100;
    if (m < 1) return 10;
    return 1;
}

// One row of the table of axis ranges beyond 1 ≤ M < 10: bottom and top are multiples of
// Step reached by widening the range by half a step.
struct TAxisRange {
    double Below;  // the row holds M < Below
    int Step;
    int Decimals;
};
// The first matching row is used, so the rows must stay in ascending order of Below.
constexpr TAxisRange AxisRanges[] = {
    {25, 4, 1}, {50, 5, 1}, {125, 10, 0}, {250, 25, 0}, {500, 50, 0}, {1000, 100, 0}, {HUGE_VAL, 1000, 0},
};

void ChooseGeneralAxis(TGraphScaling& s, int c)
{
    const double top = s.ColumnMax[c];
    const double bottom = s.ColumnMin[c];
    long long divisions = 0;
    if (top >= 1 && top < 10) {
        // A minimum of 0 gives -0.5, which rounds to the even 0, so the axis does not start at -1.
        // A top of 9.9 rounds up to 11, and the 11 divisions are halved to 5.
        s.AxisBottom[c] = RoundToInt(bottom - 0.5);
        s.AxisTop[c] = RoundToInt(top + 1);
        divisions = static_cast<long long>(s.AxisTop[c]) - s.AxisBottom[c];
        if (divisions > 10) divisions /= 2;
        s.AxisDecimals[c] = 1;
    } else {
        // The search leaves out the last row, which is then the fallback, so there is a row to
        // dereference even for a NaN. A top below 1 takes the first row.
        const TAxisRange& r = *std::find_if(std::begin(AxisRanges), std::end(AxisRanges) - 1,
                                            [top](const TAxisRange& row) { return top < row.Below; });
        const double half = r.Step / 2.0;
        // Top 110 over bottom 0 uses step 10: the axis runs from 0 to 120 in 12 divisions, which
        // the limit below turns into 10 intervals of 12.
        s.AxisBottom[c] = RoundedMultiple(bottom - half, r.Step);
        s.AxisTop[c] = RoundedMultiple(top + half, r.Step);
        divisions = (static_cast<long long>(s.AxisTop[c]) - s.AxisBottom[c]) / r.Step;
        s.AxisDecimals[c] = r.Decimals;
    }
    s.AxisDivisions[c] = ClampToInt(divisions);
    if (s.AxisDivisions[c] > 10) {
        s.AxisDivisions[c] = 10;
        ++s.AxisDecimals[c];
    }
    // Top 5.5 over bottom 4 gives an axis from 4 to 6 with 2 divisions; it gets 5 intervals of 0.4
    // and a second decimal.
    if (s.AxisDivisions[c] < 4) {
        s.AxisDivisions[c] = 5;
        ++s.AxisDecimals[c];
    }
}

void ChooseWaterLevelAxis(TGraphScaling& s)
{
    s.AxisDecimals[5] = 1;
    s.AxisBottom[5] = RoundToInt(s.ColumnMin[5] - 0.5);
    // Headroom pushes a negative maximum further down, but that has no effect here, as the top is
    // then held at 0.
    s.AxisTop[5] = s.ColumnMax[5] <= 0 ? 0 : RoundToInt(s.ColumnMax[5] + 0.5);
    if (s.AxisTop[5] == s.AxisBottom[5]) {
        // Levels at the surface throughout: an axis around 0 instead of an empty span.
        s.AxisBottom[5] = -1;
        s.AxisTop[5] = 1;
    }
    // One interval a metre; more than one a pixel of the 300-pixel axis would only smear
    // (and an absurd level would take ages to label).
    const long long span = static_cast<long long>(s.AxisTop[5]) - s.AxisBottom[5];
    s.AxisDivisions[5] = static_cast<int>(std::clamp<long long>(span, 4, 300));
}

}  // namespace

int RoundToInt(double x)
{
    return ClampToInt(std::nearbyint(x));
}

TSeriesPlan SeriesPlan(const TOutputGroup& d)
{
    const std::string& key = d.GroupKey;
    // Keeps a column count from the group within the table's columns; 0 makes the plan empty.
    const int columns = std::clamp(d.GroupColumnCount, 0, GroupColumns);
    if (key == "CrA" || key == "Cxf" || key == "LrA" || key == "RrA" || key == "It")
        return {TAxisKind::General, 1, columns};
    if (key == "Gd") return {TAxisKind::General, 1, 4};
    if (key == "FfA" || key == "A") return {TAxisKind::Percentage, 1, columns};
    if (key == "Zs" || key == "EaU") return {TAxisKind::General, 6, 6};
    if (key == "Dw") return {TAxisKind::WaterLevel, 5, 5};
    return {};
}

bool SeriesApplicable(const TOutputGroup& d, const TSeriesPlan& plan, int c)
{
    return plan.Axis == TAxisKind::WaterLevel || d.ColumnApplicable[c];
}

void FindColumnExtremes(const TOutputGroup& d, TGraphScaling& s, const std::vector<TGroupPoint>& points)
{
    const TSeriesPlan plan = SeriesPlan(d);
    const bool waterLevel = plan.Axis == TAxisKind::WaterLevel;
    const auto take = [&](int c, double v) {
        if (v > s.ColumnMax[c]) s.ColumnMax[c] = v;
        if (v < s.ColumnMin[c]) {
            s.ColumnMin[c] = v;
            if (s.ColumnMin[c] < 0 && !waterLevel) s.ColumnMin[c] = 0;
        }
    };
    for (int c = plan.First; c <= plan.Last; ++c) {
        s.ColumnMax[c] = -1000000;
        s.ColumnMin[c] = 1000000;
        if (!SeriesApplicable(d, plan, c)) continue;
        for (int k = 0; k < d.GroupRowCount; ++k) take(c, GroupValue(d, c, k));
    }
    // An infinite value would stretch the axis to the integer limit. Rows are not checked here:
    // DrawGraph passes points that PointsInReach has already picked.
    for (const TGroupPoint& p : points)
        if (p.Column >= plan.First && p.Column <= plan.Last && SeriesApplicable(d, plan, p.Column) &&
            std::isfinite(p.Value))
            take(p.Column, p.Value);
}

void ChooseScales(const TOutputGroup& d, TGraphScaling& s)
{
    const TSeriesPlan plan = SeriesPlan(d);
    if (plan.Axis == TAxisKind::AxesOnly) {
        // DrawGraph reads the axis of this kind from column 5, though no series is drawn.
        s.AxisBottom[5] = 0;
        s.AxisTop[5] = 5;
        s.AxisDivisions[5] = 5;
        s.AxisDecimals[5] = 0;
        return;
    }
    for (int c = plan.First; c <= plan.Last; ++c) {
        std::vector<double>& drawn = s.DrawnValues[c];
        drawn.assign(static_cast<size_t>(std::max(d.GroupRowCount, 0)), 0.0);
        for (int k = 0; k < d.GroupRowCount; ++k) drawn[static_cast<size_t>(k)] = GroupValue(d, c, k);

        // Headroom comes before the choice of factor: 0.8 becomes 0.88 and is magnified to 8.8,
        // while 0.95 becomes 1.045 and keeps factor 1.
        s.ColumnMax[c] *= Headroom;
        s.ColumnFactor[c] = 1;
        if (plan.Axis == TAxisKind::WaterLevel) {
            ChooseWaterLevelAxis(s);
            continue;
        }
        if (!SeriesApplicable(d, plan, c)) continue;

        const int factor = MagnificationFactor(s.ColumnMax[c]);
        s.ColumnFactor[c] = factor;
        if (factor > 1) {
            for (double& v : drawn) v *= factor;
            s.ColumnMax[c] *= factor;
            s.ColumnMin[c] *= factor;
        }
        ChooseGeneralAxis(s, c);
        if (plan.Axis == TAxisKind::Percentage) {
            // Of the general choice only the decimals remain. The range must match the one
            // DrawGraph labels for this kind, since PixelRange places the values by these entries.
            s.AxisBottom[c] = 0;
            s.AxisTop[c] = 120;
            s.AxisDivisions[c] = 6;
        }
    }
}

// With nm = 12, row 0 stands at x = 120 and row 11 at 670. k becomes a double before the + 1, so
// the sum cannot overflow.
int TimePixel(int k, int nm)
{
    return Pixel(FrameLeft + std::nearbyint(600.0 * (static_cast<double>(k) + 1) / nm));
}

namespace {

// The values at the bottom and the top of the frame: the lowest and the highest end of the
// drawn columns' axes.
std::pair<double, double> PixelRange(const TOutputGroup& d, const TGraphScaling& s, const TSeriesPlan& plan)
{
    // One range serves all drawn columns, so lines with different factors share one scale.
    double bottom = HUGE_VAL;
    double top = -HUGE_VAL;
    for (int c = plan.First; c <= plan.Last; ++c) {
        if (!SeriesApplicable(d, plan, c)) continue;
        bottom = std::min(bottom, static_cast<double>(s.AxisBottom[c]));
        top = std::max(top, static_cast<double>(s.AxisTop[c]));
    }
    return {bottom, top};
}

int ValuePixel(double v, const TSeriesPlan& plan, double bottom, double top)
{
    if (v < 0 && plan.Axis != TAxisKind::WaterLevel) v = 0;
    // On an axis from 0 to 10, the value 8 lies 240 pixels above the bottom, at y = 130; values
    // beyond the axis land outside the frame.
    return Pixel(FrameBottom - std::nearbyint((v - bottom) * 300 / (top - bottom)));
}

}  // namespace

int ValuePixel(const TOutputGroup& d, const TGraphScaling& s, double drawn)
{
    const TSeriesPlan plan = SeriesPlan(d);
    const auto [bottom, top] = PixelRange(d, s, plan);
    return ValuePixel(drawn, plan, bottom, top);
}

void MapToPixels(const TOutputGroup& d, TGraphScaling& s)
{
    const TSeriesPlan plan = SeriesPlan(d);
    const size_t rows = static_cast<size_t>(std::max(d.GroupRowCount, 0));

    // Without time steps there are no row pixels, which keeps TimePixel from dividing by 0.
    s.RowPixelX.assign(d.Nm > 0 ? rows : 0, 0);
    for (size_t k = 0; k < s.RowPixelX.size(); ++k) s.RowPixelX[k] = TimePixel(static_cast<int>(k), d.Nm);

    const auto [bottom, top] = PixelRange(d, s, plan);
    for (int c = plan.First; c <= plan.Last; ++c) {
        if (!SeriesApplicable(d, plan, c)) continue;
        std::vector<int>& pixels = s.ColumnPixelY[c];
        pixels.assign(rows, 0);
        for (size_t k = 0; k < rows && k < s.DrawnValues[c].size(); ++k)
            pixels[k] = ValuePixel(s.DrawnValues[c][k], plan, bottom, top);
    }
}

}  // namespace kestramo
