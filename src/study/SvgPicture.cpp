// The pieces of SVG pictures; see SvgPicture.h.
#include "study/SvgPicture.h"

#include "common/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace kestramo::svg {

// Builds SVG text by returning string fragments that a caller joins, starting with Begin and
// closing with the header's End. An axis is chosen first from the data's range, then placed in a
// TFrame, whose PageX and PageY turn values into page coordinates for the grid and labels. Ticks,
// grid lines and labels come from the same axis, so they agree. Text from outside goes through
// Escaped, which relies on XmlCharLength to find whole characters. The functions keep no state
// between calls.
std::string Num(double v)
{
    return FixedText(v, 0, 2);
}

namespace {

// The length of the UTF-8 sequence at text[i] when it encodes a character that XML allows,
// else 0: a byte that begins no sequence, an overlong form, a surrogate, a control character.
size_t XmlCharLength(std::string_view text, size_t i)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned c = byte(i);
    if (c < 0x80) return c >= 0x20 && c != 0x7f ? 1 : 0;
    // 0xf8 and above begin no sequence (the old five- and six-byte forms).
    const size_t n = c >= 0xf8 ? 0 : c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 0;
    // The length test must come before the loop, which would otherwise read past the end of a
    // sequence cut short.
    if (n == 0 || i + n > text.size()) return 0;
    unsigned long code = c & (0x7f >> n);
    for (size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3f);
    }
    // The smallest code that needs n bytes, indexed by n: C0 80 decodes to 0, below 0x80, so it is
    // refused as overlong.
    static constexpr unsigned long Least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < Least[n] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff) || code == 0xfffe || code == 0xffff ||
        (code >= 0x80 && code < 0xa0))
        return 0;
    return n;
}

}  // namespace

std::string Escaped(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const size_t n = XmlCharLength(text, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";  // U+FFFD
            // Only one byte is skipped, so a valid character straight after a bad byte is kept.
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

std::string TickText(double v)
{
    // A tick at zero can carry a remainder: -0.6 + 3 * 0.2 gives about 1.1e-16, which is shown as
    // 0.
    return SignificantText(std::abs(v) < 1e-12 ? 0.0 : v, 10);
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
    // The 1e-9 saves the last tick when the quotient falls just short: 0.3 / 0.1 is
    // 2.9999999999999996, which still counts as 3.
    const int n = static_cast<int>(std::floor((Hi - Lo) / Step + 1e-9));
    for (int i = 0; i <= n; ++i) t.push_back(Lo + i * Step);
    return t;
}

// The step is the first of 1, 2, 5 or 10 times a power of ten that reaches a fifth of the range,
// and the ends move outwards to multiples of it. For 0 to 37 a fifth is 7.4, so the step is 10 and
// the axis 0 to 40. A single value of 50 is first widened to 45 to 55, giving 44 to 56 by 2.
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
    // TAxis::Map divides by Hi - Lo, so the ends must differ.
    if (!(a.Lo < a.Hi)) a.Hi = a.Lo + step;
    return a;
}

TAxis AxisWithMargin(double lo, double hi)
{
    const double margin = (hi - lo) / 20;
    return NiceAxis(lo - margin, hi + margin);
}

TAxis StepAxis(int last)
{
    TAxis a = NiceAxis(0, std::max(last, 1));
    // Undoes the outward rounding: for last = 37 the axis ends at 37, with ticks at 0, 10, 20 and
    // 30.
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
    // Unlike text, extra is written unescaped, so it must already be well-formed attributes.
    if (!extra.empty()) s += " " + std::string(extra);
    return s + ">" + Escaped(text) + "</text>\n";
}

std::string FrameSvg(const TFrame& f, bool xLabels)
{
    // Without xLabels the vertical grid lines go too, since both are drawn from xs.
    const std::vector<double> xs = xLabels ? f.X.Ticks() : std::vector<double>{}, ys = f.Y.Ticks();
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
