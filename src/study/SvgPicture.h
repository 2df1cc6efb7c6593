// The pieces of the study module's SVG pictures: numbers and texts as SVG writes them,
// round-number axes, a plot frame with its grid, ticks and tick labels, and the line colours.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestramo::svg {

// A coordinate with two decimals.
std::string Num(double v);
// Text for the picture's XML: the markup characters escaped, and every byte that is not part
// of a character XML allows (a control character, a byte of another encoding) replaced by the
// replacement character, so that the picture is always well-formed.
std::string Escaped(std::string_view text);
// A tick label: the tick without the noise of the arithmetic.
std::string TickText(double v);

// Line colours, distinct on screen and in print; Colour(i) goes round them.
const char* Colour(size_t i);

// A round-number axis: about five steps of 1, 2 or 5 times a power of ten.
struct TAxis {
    double Lo = 0, Hi = 1, Step = 0.2;  // ticks from Lo by Step up to Hi
    // v on a length from from (a negative length runs up the page).
    double Map(double v, double from, double length) const { return from + (v - Lo) / (Hi - Lo) * length; }
    std::vector<double> Ticks() const;
};
// The axis over [lo, hi]; an empty range is widened around its value.
TAxis NiceAxis(double lo, double hi);
// An axis of time steps from 0 to last, with round-number ticks that stop at last.
TAxis StepAxis(int last);

// The start of a picture: the XML declaration, the svg element and a white background.
std::string Begin(double width, double height);
inline constexpr std::string_view End = "</svg>\n";

// A plot frame on the page and its axes.
struct TFrame {
    double Left = 0, Top = 0, Width = 0, Height = 0;
    TAxis X, Y;
    bool YDown = false;  // the value axis runs down the page (a depth)
    double PageX(double x) const { return X.Map(x, Left, Width); }
    double PageY(double y) const { return YDown ? Y.Map(y, Top, Height) : Y.Map(y, Top + Height, -Height); }
};
// An axis over [lo, hi] with a margin of a twentieth of the range on either side, so that no
// point sits on the frame.
TAxis AxisWithMargin(double lo, double hi);
// The grid, the frame, and the ticks' labels below and left of it (below it only when
// xLabels: a chart of categories writes its own).
std::string FrameSvg(const TFrame& f, bool xLabels = true);
// A text element at (x, y); anchor is "start", "middle" or "end".
std::string TextSvg(double x, double y, std::string_view text, std::string_view anchor = "start",
                    std::string_view extra = {});

}  // namespace kestramo::svg
