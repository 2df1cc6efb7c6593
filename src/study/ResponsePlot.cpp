// The response plot of a sweep; see ResponsePlot.h.
#include "study/ResponsePlot.h"

#include "engine/RecordLayout.h"
#include "study/SvgPicture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace kestramo {

namespace {

using namespace svg;

// Draws a sweep's plotted values as one SVG text. One overload takes a value per variant from the
// results and hands them to the other, which groups them into lines, sorts each line by x, derives
// the axis ranges and then appends frame, titles, lines and legend. A missing value is NaN from
// PlottedValue on and ends as a gap. Plot and legend both colour a line by its index in lines, so
// the two loops must see the same order.
constexpr double Width = 760, Height = 460;
constexpr double Left = 80, Right = 170, Top = 50, Bottom = 60;  // margins around the frame
// The frame is 760 - 80 - 170 = 510 wide and 460 - 50 - 60 = 350 high; the legend stands in the
// right margin.
constexpr double PlotWidth = Width - Left - Right, PlotHeight = Height - Top - Bottom;

struct TLine {
    std::string Label;
    std::vector<std::pair<double, double>> Points;  // y NaN: no value
};

}  // namespace

double PlottedValue(const TVariantResult& variant, const TSymbolStats& stats)
{
    return stats.LastApplies && variant.StepsRun > 0 ? stats.Last : std::numeric_limits<double>::quiet_NaN();
}

std::string ResponsePlotSvg(const TSweepPlan& plan, const TSweepResult& result, const std::vector<TOut>& report,
                            TOut symbol, const std::string& title)
{
    const auto at = std::find(report.begin(), report.end(), symbol);
    if (at == report.end()) throw StudyError("the response plot of " + std::string(SymbolName(symbol)) + ": the symbol is not reported");
    // Stat finds a symbol by its place in report, so report must be the list the sweep's
    // statistics were gathered with, in the same order.
    const size_t r = static_cast<size_t>(at - report.begin());
    std::vector<double> plotted;
    for (size_t i = 0; i < result.Variants.size(); ++i) plotted.push_back(PlottedValue(result.Variants[i], result.Stat(i, r)));
    return ResponsePlotSvg(plan, plotted, symbol, title);
}

std::string ResponsePlotSvg(const TSweepPlan& plan, const std::vector<double>& plotted, TOut symbol,
                            const std::string& title)
{
    const size_t fields = plan.Vary().size();
    if (fields < 1 || fields > 2) throw StudyError("a response plot draws against one or two varied symbols, not " + std::to_string(fields));
    if (fields == 2 && plan.Sampled()) throw StudyError("a response plot of two varied symbols needs a grid, not samples");
    const std::string name(SymbolName(symbol));

    // The lines: one, or one per value of the second field in the order given.
    std::vector<TLine> lines;
    // Keyed by the exact double, with no tolerance: the lookup below throws std::out_of_range
    // unless plan.Value(i, 1) equals one of the listed values.
    std::map<double, size_t> lineOf;
    if (fields == 1) {
        lines.push_back({name + " at the last step", {}});
    } else {
        for (double v : plan.Vary()[1].Values) {
            // A value listed twice gets one line: for 1, 2, 1 the third emplace fails, so no empty
            // line and no second legend entry arises.
            if (lineOf.emplace(v, lines.size()).second)
                lines.push_back({std::string(plan.Vary()[1].Symbol()) + " = " + ValueText(v), {}});
        }
    }
    // Bounded by both counts, so a plotted list shorter than the plan is not read past its end.
    for (size_t i = 0; i < plan.Count() && i < plotted.size(); ++i) {
        const double y = plotted[i];
        // With one field plan.Value(i, 1) is not evaluated, as there is no second field to ask
        // for.
        TLine& line = fields == 1 ? lines[0] : lines[lineOf.at(plan.Value(i, 1))];
        line.Points.emplace_back(plan.Value(i, 0), y);
    }
    double xlo = std::numeric_limits<double>::infinity(), xhi = -xlo, ylo = xlo, yhi = -xlo;
    for (TLine& line : lines) {
        // The path joins points in their stored order, so they must run from left to right; equal
        // x keep the plan's order.
        std::stable_sort(line.Points.begin(), line.Points.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [x, y] : line.Points) {
            xlo = std::min(xlo, x);
            xhi = std::max(xhi, x);
            // x is already counted here, so a variant without a value still widens the x axis.
            if (std::isnan(y)) continue;
            ylo = std::min(ylo, y);
            yhi = std::max(yhi, y);
        }
    }
    // With every y NaN the range is still +infinity to -infinity and fails the test.
    if (!(ylo <= yhi)) ylo = yhi = 0;  // nothing to draw: an empty frame
    TFrame frame{Left, Top, PlotWidth, PlotHeight, NiceAxis(xlo, xhi), NiceAxis(ylo, yhi)};
    const auto px = [&](double x) { return frame.PageX(x); };
    const auto py = [&](double y) { return frame.PageY(y); };

    std::string s = Begin(Width, Height);
    s += "<text x=\"" + Num(Left + PlotWidth / 2) + "\" y=\"24\" text-anchor=\"middle\" font-size=\"15\">" +
         Escaped(title) + "</text>\n";
    s += FrameSvg(frame);
    s += "<text x=\"" + Num(Left + PlotWidth / 2) + "\" y=\"" + Num(Height - 16) + "\" text-anchor=\"middle\">" +
         Escaped(std::string(plan.Vary()[0].Symbol())) + "</text>\n";
    // The translate comes first, so the quarter turn is about the text's own anchor and not about
    // the page corner.
    s += "<text transform=\"translate(20 " + Num(Top + PlotHeight / 2) + ") rotate(-90)\" text-anchor=\"middle\">" +
         Escaped(name) + " at the last step</text>\n";

    // The lines, broken where a variant has no value, with a dot at every value.
    for (size_t l = 0; l < lines.size(); ++l) {
        const char* colour = Colour(l);
        // The group's fill is for the dots; the path overrides it with none, or the area under the
        // curve would be filled.
        s += "<g stroke=\"" + std::string(colour) + "\" fill=\"" + colour + "\">\n";
        std::string path;
        bool open = false;
        for (const auto& [x, y] : lines[l].Points) {
            if (std::isnan(y)) {
                open = false;
                continue;
            }
            // M starts a piece and L extends it: values 1, NaN, 3, 4 give M, M, L. A value between
            // two gaps has only a move and shows by its dot alone.
            path += (open ? " L" : (path.empty() ? "M" : " M")) + Num(px(x)) + " " + Num(py(y));
            open = true;
        }
        if (!path.empty()) s += "<path d=\"" + path + "\" fill=\"none\" stroke-width=\"2\"/>\n";
        for (const auto& [x, y] : lines[l].Points)
            if (!std::isnan(y)) s += "<circle cx=\"" + Num(px(x)) + "\" cy=\"" + Num(py(y)) + "\" r=\"3\"/>\n";
        s += "</g>\n";
    }

    // The legend, right of the frame.
    const double lx = Left + PlotWidth + 16;
    double ly = Top + 8;
    s += "<g>\n";
    for (size_t l = 0; l < lines.size(); ++l, ly += 20) {
        const char* colour = Colour(l);
        s += "<line x1=\"" + Num(lx) + "\" y1=\"" + Num(ly) + "\" x2=\"" + Num(lx + 24) + "\" y2=\"" + Num(ly) +
             "\" stroke=\"" + colour + "\" stroke-width=\"2\"/>\n";
        s += "<circle cx=\"" + Num(lx + 12) + "\" cy=\"" + Num(ly) + "\" r=\"3\" fill=\"" + colour + "\"/>\n";
        s += "<text x=\"" + Num(lx + 32) + "\" y=\"" + Num(ly + 4) + "\">" + Escaped(lines[l].Label) + "</text>\n";
    }
    s += "</g>\n";
    s += End;
    return s;
}

}  // namespace kestramo
