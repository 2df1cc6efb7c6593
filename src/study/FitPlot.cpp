// The picture of runs against observations; see FitPlot.h.
#include "study/FitPlot.h"

#include "engine/RecordLayout.h"
#include "scenario/SymbolTable.h"
#include "study/SvgPicture.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kestramo {

namespace {

using namespace svg;

// All sizes are in the picture's own units. The height is not fixed here: FitPlotSvg works it out
// from the number of rows.
constexpr double Width = 760;
// Left holds the tick labels and the upright axis label, Right the legend.
constexpr double Left = 90, Right = 170, TitleHeight = 44;
// A row takes 170 + 64 = 234. The caption sits 38 below its frame and a residual row's heading 8
// above the next one, so a smaller gap would bring them together.
constexpr double PanelHeight = 170, PanelGap = 64;  // a frame, and the room for its ticks and caption
constexpr double PlotWidth = Width - Left - Right;
// The residual panels: two side by side in a row per symbol.
constexpr double HalfWidth = (Width - Left - 40 - 90) / 2, SecondLeft = Left + HalfWidth + 90;
constexpr const char* PointColour = "#000000";

// Takes page coordinates, so callers map data through PageX and PageY first. The white rim keeps
// overlapping points apart.
std::string Circle(double x, double y, const char* colour)
{
    return "<circle cx=\"" + Num(x) + "\" cy=\"" + Num(y) + "\" r=\"3.5\" fill=\"" + colour +
           "\" stroke=\"white\" stroke-width=\"1\"/>\n";
}

// Any kind other than week and day reads as a month.
const char* StepWord(TStepKind kind)
{
    switch (kind) {
    case TStepKind::Week: return "week";
    case TStepKind::Day: return "day";
    default: return "month";
    }
}

// The text is moved first and then turned about its own anchor, so x and y give its middle and it
// reads upwards.
std::string VerticalText(double x, double y, const std::string& text)
{
    return "<text transform=\"translate(" + Num(x) + " " + Num(y) + ") rotate(-90)\" text-anchor=\"middle\">" + Escaped(text) +
           "</text>\n";
}

// Here y is a value on the frame's axis, not a page position; it must lie within the axis for the
// line to stay inside the frame.
std::string HorizontalLine(const TFrame& f, double y, const char* colour)
{
    return "<line x1=\"" + Num(f.Left) + "\" y1=\"" + Num(f.PageY(y)) + "\" x2=\"" + Num(f.Left + f.Width) + "\" y2=\"" +
           Num(f.PageY(y)) + "\" stroke=\"" + colour + "\" stroke-width=\"1\"/>\n";
}

}  // namespace

std::string UnitOf(TOut symbol, TStepKind kind)
{
    std::string unit(OutputSymbolRow(symbol).Unit);
    if (unit == "-") return "fraction";
    // Replaces each "step" in the unit: "m3/step" by day has it at 3 and becomes "m3/day", and the
    // search goes on from 4. It ends because none of the words put in contains "step".
    for (size_t at = unit.find("step"); at != std::string::npos; at = unit.find("step", at + 1))
        unit.replace(at, 4, StepWord(kind));
    return unit;
}

std::string AxisLabel(TOut symbol, TStepKind kind)
{
    const std::string name(SymbolName(symbol)), unit = UnitOf(symbol, kind);
    // The label says "down" because FitPlotSvg turns this symbol's axis over; the two must change
    // together.
    if (symbol == TOut::Dw) return "Dw, depth (" + unit + ", down)";
    return unit.empty() ? name : name + " (" + unit + ")";
}

// Fixes the time axis and the step's name over all lines first, then draws a panel per symbol,
// then the residual rows beneath. The Records pointers are followed without a check, so none may
// be null. Colours go by a line's place in the vector, and the residuals take the last one's.
std::string FitPlotSvg(const TObservations& observed, const std::vector<TFitPlotLine>& lines, const std::string& title,
                       const std::vector<double>* residualsOf)
{
    const std::vector<TOut> symbols = observed.Symbols();
    // A vector whose size differs from the number of observations is ignored and no residuals are
    // drawn; the loop further down relies on this when it reads both by one index.
    const bool residuals = residualsOf && residualsOf->size() == observed.Points.size();
    // Three symbols with residuals make 6 rows, so a height of 44 + 6 * 234 = 1448.
    const double rows = static_cast<double>(symbols.size()) * (residuals ? 2 : 1);
    const double height = TitleHeight + rows * (PanelHeight + PanelGap);
    std::string s = Begin(Width, height);
    s += TextSvg(Left + PlotWidth / 2, 24, title, "middle", "font-size=\"15\"");

    // Starts from the observations so that points later than the simulated steps still lie on the
    // axis, which all panels share.
    int lastStep = observed.LastStep();
    TStepKind kind = TStepKind::Month;
    for (const TFitPlotLine& line : lines) {
        for (const TStepRecord& r : *line.Records) lastStep = std::max(lastStep, r.Number);
        // The last line with records decides the name of the step; with no records at all it stays
        // a month.
        if (!line.Records->empty()) kind = line.Records->front().Kind;
    }
    const std::string steps = std::string("time step (") + StepWord(kind) + "s)";

    for (size_t k = 0; k < symbols.size(); ++k) {
        const TOut symbol = symbols[k];
        const std::string name(SymbolName(symbol));
        // The range starts inside out, so the first value taken sets both ends.
        double lo = std::numeric_limits<double>::infinity(), hi = -lo;
        for (const TObservation& p : observed.Points) {
            if (p.Symbol != symbol) continue;
            lo = std::min(lo, p.Value);
            hi = std::max(hi, p.Value);
        }
        // Every run counts towards the range along with the measurements, so that no curve leaves
        // the frame. Steps where the value does not apply are skipped, as they are in the drawing.
        for (const TFitPlotLine& line : lines) {
            for (const TStepRecord& r : *line.Records) {
                if (!r.Applies(symbol)) continue;
                lo = std::min(lo, r[symbol]);
                hi = std::max(hi, r[symbol]);
            }
        }
        const double top = TitleHeight + static_cast<double>(k) * (PanelHeight + PanelGap);
        TFrame frame{Left, top, PlotWidth, PanelHeight, StepAxis(lastStep), AxisWithMargin(lo, hi)};
        // Must be set before FrameSvg and the first PageY, or ticks, curves and points would
        // disagree on the direction.
        frame.YDown = symbol == TOut::Dw;  // a depth: down the page, as it lies in the ground
        s += FrameSvg(frame);
        s += TextSvg(Left + PlotWidth / 2, top + PanelHeight + 38, steps, "middle");
        s += VerticalText(24, top + PanelHeight / 2, AxisLabel(symbol, kind));

        for (size_t l = 0; l < lines.size(); ++l) {
            std::string path;
            // Tells whether the previous record was drawn. If records 0, 1, 3 and 4 apply and 2
            // does not, the path is M L M L: the second M starts a new piece and leaves the gap.
            bool open = false;
            for (const TStepRecord& r : *lines[l].Records) {
                if (!r.Applies(symbol)) {
                    open = false;
                    continue;
                }
                path += (open ? " L" : (path.empty() ? "M" : " M")) + Num(frame.PageX(r.Number)) + " " +
                        Num(frame.PageY(r[symbol]));
                open = true;
            }
            if (!path.empty()) {
                // The last line is the thicker one, so the fitted run stands out from the base.
                s += "<path d=\"" + path + "\" fill=\"none\" stroke=\"" + Colour(l) + "\" stroke-width=\"" +
                     (l + 1 == lines.size() ? "2" : "1.5") + "\"/>\n";
            }
        }
        // The points come after the curves because SVG paints later elements on top.
        s += "<g>\n";
        for (const TObservation& p : observed.Points)
            if (p.Symbol == symbol) s += Circle(frame.PageX(p.Step), frame.PageY(p.Value), PointColour);
        s += "</g>\n";

        // The legend, right of the frame.
        const double lx = Left + PlotWidth + 16;
        // ly runs on past the loop: with two lines they sit at top + 8 and top + 28, and the
        // observed entry takes top + 48.
        double ly = top + 8;
        for (size_t l = 0; l < lines.size(); ++l, ly += 20) {
            s += "<line x1=\"" + Num(lx) + "\" y1=\"" + Num(ly) + "\" x2=\"" + Num(lx + 24) + "\" y2=\"" + Num(ly) +
                 "\" stroke=\"" + Colour(l) + "\" stroke-width=\"2\"/>\n";
            s += TextSvg(lx + 32, ly + 4, name + " " + lines[l].Label);
        }
        s += Circle(lx + 12, ly, PointColour);
        s += TextSvg(lx + 32, ly + 4, name + " observed");
    }

    // The residuals of the last line's run (simulated minus observed), against time and against
    // the simulated value: a pattern in either tells what the fit misses.
    for (size_t k = 0; residuals && k < symbols.size(); ++k) {
        const TOut symbol = symbols[k];
        const std::string name(SymbolName(symbol)), unit = UnitOf(symbol, kind);
        std::vector<std::pair<double, double>> atStep, atValue;  // (x, residual)
        for (size_t i = 0; i < observed.Points.size(); ++i) {
            const TObservation& p = observed.Points[i];
            const double sim = (*residualsOf)[i];
            // NaN marks an observation without a simulated value; it has no residual and is left
            // out of both panels.
            if (p.Symbol != symbol || std::isnan(sim)) continue;
            atStep.emplace_back(p.Step, sim - p.Value);
            atValue.emplace_back(sim, sim - p.Value);
        }
        // The residual range starts at 0 so that the zero line is always within the frame:
        // residuals of 0.4 and 1.1 give 0 to 1.1. Simulated values may lie far from 0, so their
        // range starts inside out instead.
        double rlo = 0, rhi = 0, slo = std::numeric_limits<double>::infinity(), shi = -slo;
        for (const auto& [x, r] : atValue) {
            rlo = std::min(rlo, r);
            rhi = std::max(rhi, r);
            slo = std::min(slo, x);
            shi = std::max(shi, x);
        }
        // Without any pair the infinities would otherwise reach AxisWithMargin.
        if (atValue.empty()) slo = shi = 0;
        // The residual rows follow all the symbol panels: with three symbols the first one starts
        // at 44 + 3 * 234 = 746.
        const double top = TitleHeight + static_cast<double>(symbols.size() + k) * (PanelHeight + PanelGap);
        const std::string residual = name + " residual" + (unit.empty() ? std::string() : " (" + unit + ")");
        const TFrame left{Left, top, HalfWidth, PanelHeight, StepAxis(lastStep), AxisWithMargin(rlo, rhi)};
        // Both frames share the residual axis, so heights compare across the row. This one runs
        // from 450 to 720, in the legend's room, as residual rows have no legend.
        const TFrame right{SecondLeft, top, HalfWidth, PanelHeight, AxisWithMargin(slo, shi), AxisWithMargin(rlo, rhi)};
        s += TextSvg(Left, top - 8, name + ": simulated minus observed", "start", "font-weight=\"bold\"");
        for (const TFrame* f : {&left, &right}) {
            s += FrameSvg(*f);
            s += HorizontalLine(*f, 0, "#888888");
            s += "<g>\n";
            for (const auto& [x, r] : f == &left ? atStep : atValue) s += Circle(f->PageX(x), f->PageY(r), Colour(lines.size() - 1));
            s += "</g>\n";
        }
        s += TextSvg(Left + HalfWidth / 2, top + PanelHeight + 38, steps, "middle");
        s += TextSvg(SecondLeft + HalfWidth / 2, top + PanelHeight + 38,
                     "simulated " + name + (unit.empty() ? std::string() : " (" + unit + ")"), "middle");
        s += VerticalText(24, top + PanelHeight / 2, residual);
        // The same 66 left of its frame as the first label, which stands at 24 for a frame at 90.
        s += VerticalText(SecondLeft - 66, top + PanelHeight / 2, residual);
    }
    s += End;
    return s;
}

}  // namespace kestramo
