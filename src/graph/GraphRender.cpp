// DrawGraph, step by step; the group's block is in GraphBlock.cpp.
#include "graph/GraphRender.h"

#include "graph/GraphBlock.h"
#include "graph/GraphPoints.h"
#include "graph/GraphStyles.h"
#include "common/NumberText.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kestramo {

namespace {

struct TValueAxis {
    int Top = 0;
    int Bottom = 1000000;
    int Divisions = 10;
    int Decimals = 1;
};

// The axis of the general groups: the top and its divisions from the first column with the
// highest top, the bottom from the lowest bottom. Empty when no column is applicable.
std::optional<TValueAxis> HighestAxis(const TOutputGroup& d, const TGraphScaling& s, const TSeriesPlan& plan)
{
    TValueAxis axis;
    bool any = false;
    for (int c = plan.First; c <= plan.Last; ++c) {
        if (!SeriesApplicable(d, plan, c)) continue;
        any = true;
        if (s.AxisTop[c] > axis.Top) {
            axis.Top = s.AxisTop[c];
            axis.Divisions = s.AxisDivisions[c];
            axis.Decimals = s.AxisDecimals[c];
        }
        if (s.AxisBottom[c] < axis.Bottom) axis.Bottom = s.AxisBottom[c];
    }
    if (!any) return std::nullopt;
    return axis;
}

TValueAxis ColumnAxis(const TGraphScaling& s, int c)
{
    return {s.AxisTop[c], s.AxisBottom[c], s.AxisDivisions[c], s.AxisDecimals[c]};
}

// The percentage groups look at every column but the last.
bool AnyPercentageColumn(const TOutputGroup& d, const TSeriesPlan& plan)
{
    for (int c = plan.First; c < plan.Last; ++c)
        if (d.ColumnApplicable[c]) return true;
    return false;
}

// Whether the value reads exactly with the given decimals (up to the rounding of the axis's
// arithmetic).
bool ShowsExactly(double value, int decimals)
{
    const double scaled = value * std::pow(10.0, decimals);
    return std::abs(scaled - std::nearbyint(scaled)) <= std::max(1e-6, std::abs(scaled) * 1e-12);
}

void DrawValueAxis(const TValueAxis& axis, const TSeriesPlan& plan, char sep, TDrawingSurface& surface)
{
    const int n = axis.Divisions;
    const bool percentage = plan.Axis == TAxisKind::Percentage;
    const bool labelAtBottom = plan.Axis == TAxisKind::WaterLevel;
    for (int i = percentage ? 1 : 0; i <= n; ++i) {
        const double part = static_cast<double>(i) / n;
        const int y = RoundToInt(part * 300 + FrameTop);
        surface.Line(FrameLeft, y, FrameLeft - 4, y);
        if (i == n && !labelAtBottom) continue;
        const double value = axis.Top - part * (static_cast<double>(axis.Top) - axis.Bottom);
        const std::string label = AxisLabel(value, axis.Decimals, sep);
        surface.Text(FrameLeft - surface.TextWidth(label) - 6,
                     y - RoundToInt(surface.TextHeight(label) * 0.5), label);
    }
}

// The blank kept between two neighbouring time-axis labels.
constexpr int TimeLabelGap = 4;
// Unlabelled steps keep a short tick only while ticks stand this far apart.
constexpr int MinorTickPitch = 4;

// The x pixel of the last season of step g (from 1).
int StepPixel(const TOutputGroup& d, int g)
{
    return TimePixel((g - 1) * d.NS + d.NS - 1, d.Nm);
}

// The next of the round counts 1, 2, 5, 10, 20, 50, ...
long long NextRoundCount(long long n)
{
    long long power = 1;
    while (power * 10 <= n) power *= 10;
    return n / power == 2 ? n / 2 * 5 : n * 2;
}

// Every how many steps the time axis is labelled: the first round count at which every label
// ends at least TimeLabelGap pixels before the next one starts. A daily series gets a number
// every 20 days instead of a strip of 365 numbers run into each other.
int TimeLabelEvery(const TOutputGroup& d, TDrawingSurface& surface)
{
    long long every = 1;
    for (; every < d.Nm; every = NextRoundCount(every)) {
        bool fits = true;
        for (long long g = every; g + every <= d.Nm && fits; g += every) {
            const int next = StepPixel(d, static_cast<int>(g + every));
            fits = next - StepPixel(d, static_cast<int>(g)) >= surface.TextWidth(std::to_string(g)) + TimeLabelGap;
        }
        if (fits) break;
    }
    return static_cast<int>(std::min<long long>(every, d.Nm));
}

void DrawTimeAxis(const TOutputGroup& d, TDrawingSurface& surface)
{
    if (d.Tst == "Month" || d.Tst == "Week" || d.Tst == "Day") surface.Text(625, 395, d.Tst);
    const int every = TimeLabelEvery(d, surface);
    const bool minorTicks = every == 1 || 600.0 / d.Nm >= MinorTickPitch;
    int k = 0;
    for (int g = 1; g <= d.Nm; ++g) {
        for (int season = 1; season <= d.NS; ++season, ++k) {
            // The formula of the row pixels, also for steps past the group's last row.
            const int x = TimePixel(k, d.Nm);
            if (season == d.NS && g % every == 0) {
                surface.Text(x - 5, 380, std::to_string(g));
                surface.Line(x, FrameBottom, x, FrameBottom + 6);
            } else if (minorTicks) {
                surface.Line(x, FrameBottom, x, FrameBottom + 4);
            }
        }
    }
}

TGraphResult Refuse(Prompts& prompts, TGraphOutcome outcome)
{
    prompts.Show(TMessageId::GraphRefused);
    return {outcome};
}

}  // namespace

std::string AxisLabel(double value, int decimals, char sep)
{
    // A value the axis's decimals cannot show exactly (1.25 with one) gets one more.
    if (!ShowsExactly(value, decimals)) ++decimals;
    std::string text = FixedText(value, decimals + 2, decimals);
    // A value that rounds to zero reads without a sign.
    if (text.find_first_of("123456789") == std::string::npos) {
        const size_t minus = text.find('-');
        if (minus != std::string::npos) {
            if (text.size() > static_cast<size_t>(decimals) + 2)
                text.erase(minus, 1);
            else
                text[minus] = ' ';
        }
    }
    for (char& ch : text)
        if (ch == '.') ch = sep;
    return text;
}

TGraphResult DrawGraph(const TOutputGroup& d, TGraphScaling& s, TDrawingSurface& surface, Prompts& prompts,
                       char decimalSeparator, const std::vector<TGroupPoint>& points)
{
    const std::string& key = d.GroupKey;
    if ((key == "Zs" || key == "EaU") && !d.ColumnApplicable[6]) return Refuse(prompts, TGraphOutcome::Refused);
    if (d.GroupRowCount <= 0 || d.Nm <= 0) return Refuse(prompts, TGraphOutcome::Refused);

    // The measured points the graph draws lie on its axes: they count in the scaling.
    const TGroupLook* look = FindGroupLook(key);
    const std::vector<TGroupPoint> reached = look ? PointsInReach(d, *look, points) : std::vector<TGroupPoint>{};
    FindColumnExtremes(d, s, reached);
    ChooseScales(d, s);
    MapToPixels(d, s);

    surface.SetBrushColor(Colors::White);
    surface.FillRect(0, 0, surface.Width(), surface.Height());

    surface.SetFontBold(true);
    surface.SetFontColor(Colors::Teal);
    const int titleY = key == "Dw" ? 10 : 15;
    surface.Text(120, titleY, d.GroupTitle1);
    surface.Text(120, titleY + 15, d.GroupTitle2);

    surface.SetBrushColor(Colors::TextBackground);
    surface.SetFontColor(Colors::Maroon);
    surface.SetPenColor(Colors::Blue);

    const TSeriesPlan plan = SeriesPlan(d);
    TValueAxis axis;
    switch (plan.Axis) {
    case TAxisKind::General: {
        const std::optional<TValueAxis> highest = HighestAxis(d, s, plan);
        if (!highest) return Refuse(prompts, TGraphOutcome::Refused);
        axis = *highest;
        break;
    }
    case TAxisKind::Percentage:
        if (!AnyPercentageColumn(d, plan)) return Refuse(prompts, TGraphOutcome::RefusedShowOutput);
        axis = {120, 0, 6, 1};
        break;
    case TAxisKind::WaterLevel:
    case TAxisKind::AxesOnly:
        axis = ColumnAxis(s, 5);
        break;
    }
    DrawValueAxis(axis, plan, decimalSeparator, surface);
    DrawTimeAxis(d, surface);

    if (look) {
        DrawGroupBlock(d, s, *look, surface);
        if (!reached.empty()) DrawGroupPoints(d, s, *look, reached, surface);
    }

    surface.Line(FrameLeft, FrameBottom + 4, FrameLeft, FrameTop);
    surface.Line(FrameLeft, FrameBottom, FrameRight, FrameBottom);
    surface.Text(70, 415, "Tessmir: " + d.FileName);
    return {TGraphOutcome::Drawn};
}

}  // namespace kestramo
