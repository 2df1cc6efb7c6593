// The pieces of SVG pictures; see SvgPicture.h.
#include "study/SvgPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace kestramo::svg {

std::string Num(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

std::string Escaped(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string TickText(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.10g", std::abs(v) < 1e-12 ? 0.0 : v);
    return buf;
}

const char* Colour(size_t i)
{
    static constexpr const char* colours[] = {"#1f77b4", "#d62728", "#2ca02c", "#ff7f0e", "#9467bd",
                                              "#8c564b", "#e377c2", "#17becf", "#7f7f7f", "#bcbd22"};
    return colours[i % std::size(colours)];
}

std::vector<double> TAxis::Ticks() const
{
    std::vector<double> t;
    const int n = static_cast<int>(std::floor((Hi - Lo) / Step + 1e-9));
    for (int i = 0; i <= n; ++i) t.push_back(Lo + i * Step);
    return t;
}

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

TAxis StepAxis(int last)
{
    TAxis a = NiceAxis(0, std::max(last, 1));
    a.Hi = std::max(last, 1);
    return a;
}

std::string Begin(double width, double height)
{
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(width) + "\" height=\"" + Num(height) +
         "\" viewBox=\"0 0 " + Num(width) + " " + Num(height) +
         "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n";
    s += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    return s;
}

std::string TextSvg(double x, double y, std::string_view text, std::string_view anchor, std::string_view extra)
{
    std::string s = "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\"";
    if (anchor != "start") s += " text-anchor=\"" + std::string(anchor) + "\"";
    if (!extra.empty()) s += " " + std::string(extra);
    return s + ">" + Escaped(text) + "</text>\n";
}

std::string FrameSvg(const TFrame& f)
{
    const std::vector<double> xs = f.X.Ticks(), ys = f.Y.Ticks();
    std::string s = "<g stroke=\"#dddddd\" stroke-width=\"1\">\n";
    for (double x : xs) {
        s += "<line x1=\"" + Num(f.PageX(x)) + "\" y1=\"" + Num(f.Top) + "\" x2=\"" + Num(f.PageX(x)) + "\" y2=\"" +
             Num(f.Top + f.Height) + "\"/>\n";
    }
    for (double y : ys) {
        s += "<line x1=\"" + Num(f.Left) + "\" y1=\"" + Num(f.PageY(y)) + "\" x2=\"" + Num(f.Left + f.Width) +
             "\" y2=\"" + Num(f.PageY(y)) + "\"/>\n";
    }
    s += "</g>\n";
    s += "<rect x=\"" + Num(f.Left) + "\" y=\"" + Num(f.Top) + "\" width=\"" + Num(f.Width) + "\" height=\"" +
         Num(f.Height) + "\" fill=\"none\" stroke=\"black\" stroke-width=\"1\"/>\n";
    s += "<g text-anchor=\"middle\">\n";
    for (double x : xs)
        s += "<text x=\"" + Num(f.PageX(x)) + "\" y=\"" + Num(f.Top + f.Height + 18) + "\">" + TickText(x) + "</text>\n";
    s += "</g>\n<g text-anchor=\"end\">\n";
    for (double y : ys)
        s += "<text x=\"" + Num(f.Left - 8) + "\" y=\"" + Num(f.PageY(y) + 4) + "\">" + TickText(y) + "</text>\n";
    s += "</g>\n";
    return s;
}

}  // namespace kestramo::svg
