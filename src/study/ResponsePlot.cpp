// The response plot of a sweep; see ResponsePlot.h.
#include "study/ResponsePlot.h"

#include "engine/RecordLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>

namespace kestramo {

namespace {

constexpr double Width = 760, Height = 460;
constexpr double Left = 80, Right = 170, Top = 50, Bottom = 60;  // margins around the frame
constexpr double PlotWidth = Width - Left - Right, PlotHeight = Height - Top - Bottom;

// Line colours, distinct on screen and in print.
constexpr const char* Colours[] = {"#1f77b4", "#d62728", "#2ca02c", "#ff7f0e", "#9467bd",
                                   "#8c564b", "#e377c2", "#17becf", "#7f7f7f", "#bcbd22"};

struct TLine {
    std::string Label;
    std::vector<std::pair<double, double>> Points;  // y NaN: no value
};

std::string Num(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// The length of the UTF-8 sequence at text[i] when it encodes a character that XML allows,
// else 0: a byte that begins no sequence, an overlong form, a surrogate, a control character.
size_t XmlCharLength(std::string_view text, size_t i)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned c = byte(i);
    if (c < 0x80) return c >= 0x20 && c != 0x7f ? 1 : 0;
    const size_t n = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 0;
    if (n == 0 || i + n > text.size()) return 0;
    unsigned long code = c & (0x7f >> n);
    for (size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3f);
    }
    static constexpr unsigned long Least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < Least[n] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff) || code == 0xfffe || code == 0xffff ||
        (code >= 0x80 && code < 0xa0))
        return 0;
    return n;
}

// Text for the picture's XML: the markup characters escaped, and every byte that is not part
// of a character XML allows (a control character, a byte of another encoding) replaced by the
// replacement character, so that the picture is always well-formed.
std::string Escaped(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const size_t n = XmlCharLength(text, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";  // U+FFFD
            ++i;
            continue;
        }
        switch (text[i]) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out.append(text.substr(i, n));
        }
        i += n;
    }
    return out;
}

// A tick label: the tick without the noise of the arithmetic.
std::string TickText(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.10g", std::abs(v) < 1e-12 ? 0.0 : v);
    return buf;
}

// Round-number axis over [lo, hi]: about five steps of 1, 2 or 5 times a power of ten.
struct TAxis {
    double Lo = 0, Hi = 1, Step = 0.2;
    double Map(double v, double from, double length) const { return from + (v - Lo) / (Hi - Lo) * length; }
};

TAxis NiceAxis(double lo, double hi)
{
    if (!(lo < hi)) {
        const double pad = lo == 0 ? 1 : std::abs(lo) * 0.1;
        lo -= pad;
        hi += pad;
    }
    const double raw = (hi - lo) / 5;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = power;
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        step = m * power;
        if (step >= raw) break;
    }
    TAxis a;
    a.Step = step;
    a.Lo = std::floor(lo / step + 1e-9) * step;
    a.Hi = std::ceil(hi / step - 1e-9) * step;
    if (!(a.Lo < a.Hi)) a.Hi = a.Lo + step;
    return a;
}

}  // namespace

double PlottedValue(const TVariantResult& variant, const TSymbolStats& stats)
{
    return stats.LastApplies && variant.StepsRun > 0 ? stats.Last : std::numeric_limits<double>::quiet_NaN();
}

std::string ResponsePlotSvg(const TSweepPlan& plan, const TSweepResult& result, const std::vector<TOut>& report,
                            TOut symbol, const std::string& title)
{
    const auto at = std::find(report.begin(), report.end(), symbol);
    if (at == report.end()) throw StudyError("--plot " + std::string(SymbolName(symbol)) + ": the symbol is not reported");
    const size_t r = static_cast<size_t>(at - report.begin());
    std::vector<double> plotted;
    for (size_t i = 0; i < result.Variants.size(); ++i) plotted.push_back(PlottedValue(result.Variants[i], result.Stat(i, r)));
    return ResponsePlotSvg(plan, plotted, symbol, title);
}

std::string ResponsePlotSvg(const TSweepPlan& plan, const std::vector<double>& plotted, TOut symbol,
                            const std::string& title)
{
    const size_t fields = plan.Vary().size();
    if (fields < 1 || fields > 2) throw StudyError("--plot draws against one or two varied symbols, not " + std::to_string(fields));
    if (fields == 2 && plan.Sampled()) throw StudyError("--plot with two varied symbols needs a grid, not --samples");
    const std::string name(SymbolName(symbol));

    // The lines: one, or one per value of the second field in the order given.
    std::vector<TLine> lines;
    std::map<double, size_t> lineOf;
    if (fields == 1) {
        lines.push_back({name + " at the last step", {}});
    } else {
        for (double v : plan.Vary()[1].Values) {
            if (lineOf.emplace(v, lines.size()).second)
                lines.push_back({std::string(plan.Vary()[1].Symbol()) + " = " + ValueText(v), {}});
        }
    }
    for (size_t i = 0; i < plan.Count() && i < plotted.size(); ++i) {
        const double y = plotted[i];
        TLine& line = fields == 1 ? lines[0] : lines[lineOf.at(plan.Value(i, 1))];
        line.Points.emplace_back(plan.Value(i, 0), y);
    }
    double xlo = std::numeric_limits<double>::infinity(), xhi = -xlo, ylo = xlo, yhi = -xlo;
    for (TLine& line : lines) {
        std::stable_sort(line.Points.begin(), line.Points.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [x, y] : line.Points) {
            xlo = std::min(xlo, x);
            xhi = std::max(xhi, x);
            if (std::isnan(y)) continue;
            ylo = std::min(ylo, y);
            yhi = std::max(yhi, y);
        }
    }
    if (!(ylo <= yhi)) ylo = yhi = 0;  // nothing to draw: an empty frame
    const TAxis ax = NiceAxis(xlo, xhi), ay = NiceAxis(ylo, yhi);
    const auto px = [&](double x) { return ax.Map(x, Left, PlotWidth); };
    const auto py = [&](double y) { return ay.Map(y, Top + PlotHeight, -PlotHeight); };

    std::string s;
    s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(Width) + "\" height=\"" + Num(Height) +
         "\" viewBox=\"0 0 " + Num(Width) + " " + Num(Height) + "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n";
    s += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    s += "<text x=\"" + Num(Left + PlotWidth / 2) + "\" y=\"24\" text-anchor=\"middle\" font-size=\"15\">" +
         Escaped(title) + "</text>\n";

    // Grid, ticks and their labels.
    s += "<g stroke=\"#dddddd\" stroke-width=\"1\">\n";
    const auto ticks = [](const TAxis& a) {
        std::vector<double> t;
        const int n = static_cast<int>(std::lround((a.Hi - a.Lo) / a.Step));
        for (int i = 0; i <= n; ++i) t.push_back(a.Lo + i * a.Step);
        return t;
    };
    for (double x : ticks(ax))
        s += "<line x1=\"" + Num(px(x)) + "\" y1=\"" + Num(Top) + "\" x2=\"" + Num(px(x)) + "\" y2=\"" + Num(Top + PlotHeight) + "\"/>\n";
    for (double y : ticks(ay))
        s += "<line x1=\"" + Num(Left) + "\" y1=\"" + Num(py(y)) + "\" x2=\"" + Num(Left + PlotWidth) + "\" y2=\"" + Num(py(y)) + "\"/>\n";
    s += "</g>\n";
    s += "<rect x=\"" + Num(Left) + "\" y=\"" + Num(Top) + "\" width=\"" + Num(PlotWidth) + "\" height=\"" + Num(PlotHeight) +
         "\" fill=\"none\" stroke=\"black\" stroke-width=\"1\"/>\n";
    s += "<g text-anchor=\"middle\">\n";
    for (double x : ticks(ax))
        s += "<text x=\"" + Num(px(x)) + "\" y=\"" + Num(Top + PlotHeight + 18) + "\">" + TickText(x) + "</text>\n";
    s += "</g>\n<g text-anchor=\"end\">\n";
    for (double y : ticks(ay))
        s += "<text x=\"" + Num(Left - 8) + "\" y=\"" + Num(py(y) + 4) + "\">" + TickText(y) + "</text>\n";
    s += "</g>\n";
    s += "<text x=\"" + Num(Left + PlotWidth / 2) + "\" y=\"" + Num(Height - 16) + "\" text-anchor=\"middle\">" +
         Escaped(std::string(plan.Vary()[0].Symbol())) + "</text>\n";
    s += "<text transform=\"translate(20 " + Num(Top + PlotHeight / 2) + ") rotate(-90)\" text-anchor=\"middle\">" +
         Escaped(name) + " at the last step</text>\n";

    // The lines, broken where a variant has no value, with a dot at every value.
    for (size_t l = 0; l < lines.size(); ++l) {
        const char* colour = Colours[l % std::size(Colours)];
        s += "<g stroke=\"" + std::string(colour) + "\" fill=\"" + colour + "\">\n";
        std::string path;
        bool open = false;
        for (const auto& [x, y] : lines[l].Points) {
            if (std::isnan(y)) {
                open = false;
                continue;
            }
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
        const char* colour = Colours[l % std::size(Colours)];
        s += "<line x1=\"" + Num(lx) + "\" y1=\"" + Num(ly) + "\" x2=\"" + Num(lx + 24) + "\" y2=\"" + Num(ly) +
             "\" stroke=\"" + colour + "\" stroke-width=\"2\"/>\n";
        s += "<circle cx=\"" + Num(lx + 12) + "\" cy=\"" + Num(ly) + "\" r=\"3\" fill=\"" + colour + "\"/>\n";
        s += "<text x=\"" + Num(lx + 32) + "\" y=\"" + Num(ly + 4) + "\">" + Escaped(lines[l].Label) + "</text>\n";
    }
    s += "</g>\n</svg>\n";
    return s;
}

}  // namespace kestramo
