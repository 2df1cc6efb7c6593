// The drawing surface on a Qt paint device (an image or an SVG generator) through an active
// QPainter. Texts use one fixed pixel-sized font, antialiased; lines and fills are not, so
// that they keep exactly the graph's colours.
#pragma once

#include "graph/DrawingSurface.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QString>

#include <string>

namespace kestramo {

// A text to draw: the 8-bit texts of the program are UTF-8 (paths, titles typed on the input
// page); a text that is not (a title of an old input file) is read as Latin-1, which gives
// every byte a character.
QString SurfaceText(const std::string& text);

class TQtSurface : public TDrawingSurface {
public:
    // painter must be active on a device of the given size for the surface's whole life.
    TQtSurface(QPainter& painter, int width, int height);

    int Width() const override { return SurfaceWidth; }
    int Height() const override { return SurfaceHeight; }
    void SetPenColor(TRgb color) override;
    void SetPenWidth(int width) override;
    void SetBrushColor(TRgb color) override;
    void SetFontBold(bool bold) override;
    void SetFontColor(TRgb color) override;
    void Line(int x1, int y1, int x2, int y2) override;
    void FillRect(int left, int top, int right, int bottom) override;
    void Text(int x, int y, const std::string& text) override;
    int TextWidth(const std::string& text) override;
    int TextHeight(const std::string& text) override;

private:
    QPainter& Painter;
    int SurfaceWidth;
    int SurfaceHeight;
    QColor PenColor{Qt::black};
    int PenWidth = 1;
    QColor BrushColor{Qt::white};
    QColor FontColor{Qt::black};
    QFont Font;
};

// The font every graph is drawn with.
QFont GraphFont();

}  // namespace kestramo
