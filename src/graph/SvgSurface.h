// The drawing surface as an SVG picture, without Qt: for the browser, where the graph is drawn
// as SVG text. Texts are measured with the graph font's table (GraphFont.h), so the graph is
// laid out as the Qt surface lays it out; each text is held to that width in the picture
// (textLength), whatever font the viewer has. Lines are drawn on the pixel grid, as the Qt
// surface draws them without antialiasing.
#pragma once

#include "graph/DrawingSurface.h"

#include <string>

namespace kestramo {

class TSvgSurface : public TDrawingSurface {
public:
    // A picture of width × height (DrawGraph paints its background); title becomes its <title>.
    TSvgSurface(int width, int height, const std::string& title);

    int Width() const override { return SurfaceWidth; }
    int Height() const override { return SurfaceHeight; }
    void SetPenColor(TRgb color) override;
    void SetPenWidth(int width) override;
    void SetBrushColor(TRgb color) override { BrushColor = color; }
    void SetFontBold(bool bold) override { Bold = bold; }
    void SetFontColor(TRgb color) override { FontColor = color; }
    void Line(int x1, int y1, int x2, int y2) override;
    void FillRect(int left, int top, int right, int bottom) override;
    void Text(int x, int y, const std::string& text) override;
    int TextWidth(const std::string& text) override;
    int TextHeight(const std::string& text) override;

    // The picture's text: what was drawn, and the end of the picture.
    std::string Svg();

private:
    void EndPath();
    int SurfaceWidth;
    int SurfaceHeight;
    std::string Out;
    std::string Path;  // the lines drawn one after the other with the same pen, as one path
    TRgb PenColor{0, 0, 0};
    int PenWidth = 1;
    TRgb BrushColor{255, 255, 255};
    TRgb FontColor{0, 0, 0};
    bool Bold = false;
};

}  // namespace kestramo
