// Measured points over a graph; see GraphPoints.h.
#include "graph/GraphPoints.h"

#include "engine/RecordLayout.h"

#include <algorithm>
#include <string>

namespace kestramo {

namespace {

// Draws measured points as small square markers over a scaled graph, with a legend right of the
// frame. PointsInReach picks the points before scaling, so that their values can widen the axes;
// DrawGroupPoints must run after ChooseScales has set the factors and axes in TGraphScaling. Both
// apply InReach with the same plan and last row, so they agree on which points belong to the
// graph.
constexpr TRgb Black{0, 0, 0};
constexpr int MarkerHalf = 3;  // a marker is 7 pixels square
constexpr int LegendLeft = FrameRight + 6;
constexpr int LegendTop = FrameTop + 6;
constexpr int LegendPitch = 16;

// A square in the colour of its series with a black rim.
void Marker(TDrawingSurface& surface, int x, int y, TRgb color)
{
    surface.SetBrushColor(color);
    // The right and bottom edges are exclusive, hence the + 1: at x = 100 the fill covers 97 to
    // 103, and the rim then lies on its outermost pixels.
    surface.FillRect(x - MarkerHalf, y - MarkerHalf, x + MarkerHalf + 1, y + MarkerHalf + 1);
    surface.SetPenColor(Black);
    surface.Line(x - MarkerHalf, y - MarkerHalf, x + MarkerHalf, y - MarkerHalf);
    surface.Line(x + MarkerHalf, y - MarkerHalf, x + MarkerHalf, y + MarkerHalf);
    surface.Line(x + MarkerHalf, y + MarkerHalf, x - MarkerHalf, y + MarkerHalf);
    surface.Line(x - MarkerHalf, y + MarkerHalf, x - MarkerHalf, y - MarkerHalf);
}

TRgb PointColor(const TGroupLook& look, int c)
{
    return look.Bars ? Colors::Navy : look.Column(c).Color;
}

// The last row the block draws: the lines end a step before the bars do.
long long LastDrawnRow(const TOutputGroup& d, const TGroupLook& look)
{
    // With Nm = 12, NS = 3 and 36 rows, lines end at row 33 and bars at row 35; a group with fewer
    // rows ends at its own last row.
    const long long steps = static_cast<long long>(look.Bars ? d.Nm : d.Nm - 1) * d.NS;
    return std::min(steps - (look.Bars ? 1 : 0), static_cast<long long>(d.GroupRowCount) - 1);
}

bool InReach(const TOutputGroup& d, const TSeriesPlan& plan, long long lastRow, const TGroupPoint& p)
{
    // The column range is tested before SeriesApplicable looks the column up; an empty plan (First
    // 1, Last 0) lets no point through.
    return p.Column >= plan.First && p.Column <= plan.Last && SeriesApplicable(d, plan, p.Column) && p.Row >= 0 &&
           p.Row <= lastRow;
}

}  // namespace

std::vector<TGroupPoint> PointsInReach(const TOutputGroup& d, const TGroupLook& look,
                                       const std::vector<TGroupPoint>& points)
{
    const TSeriesPlan plan = SeriesPlan(d);
    const long long lastRow = LastDrawnRow(d, look);
    std::vector<TGroupPoint> reached;
    for (const TGroupPoint& p : points)
        if (InReach(d, plan, lastRow, p)) reached.push_back(p);
    return reached;
}

void DrawGroupPoints(const TOutputGroup& d, const TGraphScaling& s, const TGroupLook& look,
                     const std::vector<TGroupPoint>& points, TDrawingSurface& surface)
{
    const TSeriesPlan plan = SeriesPlan(d);
    const long long lastRow = LastDrawnRow(d, look);
    surface.SetPenWidth(1);
    std::vector<std::pair<TOut, int>> drawn;  // the symbols and columns of the points drawn
    for (const TGroupPoint& p : points) {
        if (!InReach(d, plan, lastRow, p)) continue;
        // On a line at its row's vertex; on the water level's bars in the middle of its bar.
        const int right = TimePixel(p.Row, d.Nm);
        // With Nm = 12, row 0 ends at x = 120: a point on a line stands there, one on a bar at (70
        // + 120) / 2 = 95.
        const int x = !look.Bars ? right : ((p.Row == 0 ? FrameLeft : TimePixel(p.Row - 1, d.Nm)) + right) / 2;
        const int y = ValuePixel(d, s, p.Value * s.ColumnFactor[p.Column]);
        // A NaN value becomes pixel 0 and is dropped here too, without a legend entry.
        if (y < FrameTop || y > FrameBottom) continue;
        Marker(surface, x, y, PointColor(look, p.Column));
        // A symbol measured in two columns gets two legend entries, in the order first drawn.
        if (std::find(drawn.begin(), drawn.end(), std::make_pair(p.Symbol, p.Column)) == drawn.end())
            drawn.emplace_back(p.Symbol, p.Column);
    }
    if (!drawn.empty()) {
        surface.SetBrushColor(Colors::TextBackground);
        surface.SetFontColor(Colors::Maroon);
        surface.Text(LegendLeft, LegendTop, "measured");
        int y = LegendTop + LegendPitch + 8;
        for (const auto& [symbol, column] : drawn) {
            Marker(surface, LegendLeft + MarkerHalf + 1, y, PointColor(look, column));
            // Marker has changed the brush, which also fills the background of texts.
            surface.SetBrushColor(Colors::TextBackground);
            surface.SetFontColor(PointColor(look, column));
            const std::string name(SymbolName(symbol));
            surface.Text(LegendLeft + 2 * MarkerHalf + 6, y - surface.TextHeight(name) / 2, name);
            y += LegendPitch;
        }
    }
    surface.SetBrushColor(Colors::TextBackground);
    surface.SetFontColor(Colors::Maroon);
    surface.SetPenColor(Colors::Blue);
}

}  // namespace kestramo
