// The drawing surface a graph is drawn on: a picture with a pen, a brush and a font that
// keep their settings from call to call. The desktop program and the command-line tool draw
// on a Qt image (src/graph/qt); tests record the calls.
#pragma once

#include <string>

namespace kestramo {

struct TRgb {
    int R = 0;
    int G = 0;
    int B = 0;
    friend bool operator==(const TRgb&, const TRgb&) = default;
};

class TDrawingSurface {
public:
    virtual ~TDrawingSurface() = default;

    // The size of the picture in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    virtual void SetPenColor(TRgb color) = 0;
    virtual void SetPenWidth(int width) = 0;
    virtual void SetBrushColor(TRgb color) = 0;
    virtual void SetFontBold(bool bold) = 0;
    virtual void SetFontColor(TRgb color) = 0;

    // A line with the pen from (x1, y1) to (x2, y2), both ends included: a line from a point
    // to itself is that one point.
    virtual void Line(int x1, int y1, int x2, int y2) = 0;
    // Fills with the brush the pixels from (left, top) up to, not including, right and
    // bottom; nothing when right <= left or bottom <= top.
    virtual void FillRect(int left, int top, int right, int bottom) = 0;
    // A text with its top left corner at (x, y), its cell filled with the brush colour.
    virtual void Text(int x, int y, const std::string& text) = 0;
    virtual int TextWidth(const std::string& text) = 0;
    virtual int TextHeight(const std::string& text) = 0;
};

}  // namespace kestramo
