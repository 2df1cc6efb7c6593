// The picture of runs against observations; see FitPlot.h.
#include "study/FitPlot.h"

#include "engine/RecordLayout.h"
#include "study/SvgPicture.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kestramo {

namespace {

using namespace svg;

constexpr double Width = 760;
constexpr double Left = 80, Right = 170, TitleHeight = 44;
constexpr double PanelHeight = 170, PanelGap = 64;  // a frame, and the room for its ticks and caption
constexpr double PlotWidth = Width - Left - Right;
constexpr const char* PointColour = "#000000";

std::string Circle(double x, double y, const char* colour)
{
    return "<circle cx=\"" + Num(x) + "\" cy=\"" + Num(y) + "\" r=\"3.5\" fill=\"" + colour +
           "\" stroke=\"white\" stroke-width=\"1\"/>\n";
}

}  // namespace

std::string FitPlotSvg(const TObservations& observed, const std::vector<TFitPlotLine>& lines, const std::string& title)
{
    const std::vector<TOut> symbols = observed.Symbols();
    const double height = TitleHeight + static_cast<double>(symbols.size()) * (PanelHeight + PanelGap);
    std::string s = Begin(Width, height);
    s += TextSvg(Left + PlotWidth / 2, 24, title, "middle", "font-size=\"15\"");

    int lastStep = observed.LastStep();
    for (const TFitPlotLine& line : lines)
        for (const TStepRecord& r : *line.Records) lastStep = std::max(lastStep, r.Number);

    for (size_t k = 0; k < symbols.size(); ++k) {
        const TOut symbol = symbols[k];
        const std::string name(SymbolName(symbol));
        double lo = std::numeric_limits<double>::infinity(), hi = -lo;
        for (const TObservation& p : observed.Points) {
            if (p.Symbol != symbol) continue;
            lo = std::min(lo, p.Value);
            hi = std::max(hi, p.Value);
        }
        for (const TFitPlotLine& line : lines) {
            for (const TStepRecord& r : *line.Records) {
                if (!r.Applies(symbol)) continue;
                lo = std::min(lo, r[symbol]);
                hi = std::max(hi, r[symbol]);
            }
        }
        const double top = TitleHeight + static_cast<double>(k) * (PanelHeight + PanelGap);
        const TFrame frame{Left, top, PlotWidth, PanelHeight, StepAxis(lastStep), NiceAxis(lo, hi)};
        s += FrameSvg(frame);
        s += TextSvg(Left + PlotWidth / 2, top + PanelHeight + 38, "time step", "middle");
        s += "<text transform=\"translate(20 " + Num(top + PanelHeight / 2) + ") rotate(-90)\" text-anchor=\"middle\">" +
             Escaped(name) + "</text>\n";

        for (size_t l = 0; l < lines.size(); ++l) {
            std::string path;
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
                s += "<path d=\"" + path + "\" fill=\"none\" stroke=\"" + Colour(l) + "\" stroke-width=\"" +
                     (l + 1 == lines.size() ? "2" : "1.5") + "\"/>\n";
            }
        }
        s += "<g>\n";
        for (const TObservation& p : observed.Points)
            if (p.Symbol == symbol) s += Circle(frame.PageX(p.Step), frame.PageY(p.Value), PointColour);
        s += "</g>\n";

        // The legend, right of the frame.
        const double lx = Left + PlotWidth + 16;
        double ly = top + 8;
        for (size_t l = 0; l < lines.size(); ++l, ly += 20) {
            s += "<line x1=\"" + Num(lx) + "\" y1=\"" + Num(ly) + "\" x2=\"" + Num(lx + 24) + "\" y2=\"" + Num(ly) +
                 "\" stroke=\"" + Colour(l) + "\" stroke-width=\"2\"/>\n";
            s += TextSvg(lx + 32, ly + 4, name + " " + lines[l].Label);
        }
        s += Circle(lx + 12, ly, PointColour);
        s += TextSvg(lx + 32, ly + 4, name + " observed");
    }
    s += End;
    return s;
}

}  // namespace kestramo
