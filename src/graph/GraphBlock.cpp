// The group's block of a graph; see GraphBlock.h.
#include "graph/GraphBlock.h"

#include <algorithm>
#include <cmath>

namespace kestramo {

namespace {

constexpr int LegendPitch = 50;
// The blank kept between two legend names.
constexpr int LegendGap = 6;

// The last row a series or a bar reaches: rows up to lastStep that the group has.
long long LastRow(const TOutputGroup& d, long long lastStep)
{
    return std::min(lastStep, static_cast<long long>(d.GroupRowCount) - 1);
}

void DrawSeries(const TOutputGroup& d, const TGraphScaling& s, int c, const TSeriesLook& series,
                TDrawingSurface& surface)
{
    const std::vector<int>& x = s.RowPixelX;
    const std::vector<int>& y = s.ColumnPixelY[c];
    const long long last = LastRow(d, static_cast<long long>(d.Nm - 1) * d.NS);
    const int o = series.Offset;
    for (size_t k = 1; static_cast<long long>(k) <= last; ++k) {
        if (series.Style == TSeriesStyle::Line)
            surface.Line(x[k - 1], y[k - 1], x[k], y[k]);
        else
            surface.Line(x[k - 1] + o, y[k] - 2 * o, x[k] + o, y[k] - 2 * o);
    }
}

// A bar at least one pixel wide: on a long series a time step is narrower than the gap a
// bar keeps to the next one.
void Bar(TDrawingSurface& surface, int left, int top, int right, int bottom)
{
    surface.FillRect(left, top, std::max(right, left + 1), bottom);
}

// The water level as bars between the surface line and the level of each row.
void DrawWaterLevelBars(const TOutputGroup& d, const TGraphScaling& s, TDrawingSurface& surface)
{
    // The surface is the top of the axis when the water table never reaches it, and otherwise
    // the pixel of level 0: the middle of the frame (y = 220) on the axis around 0 that levels
    // about the surface get, lower on an axis that reaches higher above it than below.
    const int bottom = s.AxisBottom[5], top = s.AxisTop[5];
    int surfaceY = 220;
    if (s.ColumnMax[5] <= 0 && top == 0) surfaceY = FrameTop;
    else if (top > bottom && bottom <= 0 && top >= 0)
        surfaceY = FrameBottom - static_cast<int>(std::nearbyint(-static_cast<double>(bottom) * 300 / (static_cast<double>(top) - bottom)));
    const std::vector<int>& x = s.RowPixelX;
    const std::vector<int>& y = s.ColumnPixelY[5];
    const std::vector<double>& level = s.DrawnValues[5];
    surface.SetBrushColor(Colors::BarGreen);
    Bar(surface, FrameLeft, surfaceY, x[0] - 1, y[0] + 2);
    const long long last = LastRow(d, static_cast<long long>(d.Nm) * d.NS - 1);
    for (size_t k = 1; static_cast<long long>(k) <= last; ++k) {
        if (level[k] <= 0)
            Bar(surface, x[k - 1], surfaceY, x[k] - 1, y[k] + 2);
        else
            Bar(surface, x[k - 1], y[k], x[k] - 2, surfaceY + 2);
    }
    surface.SetBrushColor(Colors::TextBackground);
    surface.SetFontColor(Colors::Maroon);
    surface.SetPenColor(Colors::Blue);
}

}  // namespace

void DrawGroupBlock(const TOutputGroup& d, const TGraphScaling& s, const TGroupLook& look, TDrawingSurface& surface)
{
    if (look.Navy) {
        surface.SetPenColor(Colors::Navy);
        surface.SetFontColor(Colors::Navy);
    }
    surface.Text(80, look.CaptionY, look.Caption);
    if (look.Note) {
        surface.SetFontBold(false);
        surface.Text(look.NoteX, 45, look.Note);
        surface.SetFontBold(true);
    }
    if (look.Bars) {
        DrawWaterLevelBars(d, s, surface);
        return;
    }
    if (look.PenWidth > 0) surface.SetPenWidth(look.PenWidth);

    // Legend names stand 50 pixels apart, or further when a name with its factor is wider.
    const TSeriesPlan plan = SeriesPlan(d);
    int legendX = 85;
    for (int c = plan.First; c <= plan.Last; ++c) {
        if (!SeriesApplicable(d, plan, c)) continue;
        const TSeriesLook& series = look.Column(c);
        surface.SetPenColor(series.Color);
        surface.SetFontColor(series.Color);
        const std::string name = LegendName(look, c, s.ColumnFactor[c]);
        surface.Text(legendX, 70, name);
        legendX += std::max(LegendPitch, surface.TextWidth(name) + LegendGap);
        DrawSeries(d, s, c, series, surface);
    }

    if (!look.Navy) surface.SetPenColor(Colors::Blue);
    surface.SetFontColor(Colors::Maroon);
    if (look.PenWidth > 1) surface.SetPenWidth(1);
}

}  // namespace kestramo
