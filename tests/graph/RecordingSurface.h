// A drawing surface for tests: records every line, filled rectangle and text with the pen,
// brush and font in force, and measures texts with a fixed metric (6 pixels a character,
// 13 pixels high).
#pragma once

#include "graph/DrawingSurface.h"

#include <string>
#include <vector>

namespace kestramo::test {

struct TDrawn {
    enum TKind { Line, Fill, Text } Kind = Line;
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;  // a text has only X1, Y1; a fill its left, top, right, bottom
    std::string Str;
    TRgb Pen;
    int PenWidth = 1;
    TRgb Brush;
    TRgb Font;
    bool Bold = false;
};

class RecordingSurface : public TDrawingSurface {
public:
    std::vector<TDrawn> Drawn;

    int Width() const override { return 742; }
    int Height() const override { return 447; }
    void SetPenColor(TRgb c) override { Pen = c; }
    void SetPenWidth(int w) override { PenWidth = w; }
    void SetBrushColor(TRgb c) override { Brush = c; }
    void SetFontBold(bool b) override { Bold = b; }
    void SetFontColor(TRgb c) override { Font = c; }
    void Line(int x1, int y1, int x2, int y2) override { Add(TDrawn::Line, x1, y1, x2, y2); }
    void FillRect(int l, int t, int r, int b) override { Add(TDrawn::Fill, l, t, r, b); }
    void Text(int x, int y, const std::string& s) override { Add(TDrawn::Text, x, y, 0, 0, s); }
    int TextWidth(const std::string& s) override { return 6 * static_cast<int>(s.size()); }
    int TextHeight(const std::string&) override { return 13; }

    std::vector<TDrawn> Of(TDrawn::TKind kind) const
    {
        std::vector<TDrawn> out;
        for (const TDrawn& d : Drawn)
            if (d.Kind == kind) out.push_back(d);
        return out;
    }
    // The first text drawn with exactly this content, or nullptr.
    const TDrawn* FindText(const std::string& s) const
    {
        for (const TDrawn& d : Drawn)
            if (d.Kind == TDrawn::Text && d.Str == s) return &d;
        return nullptr;
    }

private:
    TRgb Pen{0, 0, 0};
    int PenWidth = 1;
    TRgb Brush{255, 255, 255};
    TRgb Font{0, 0, 0};
    bool Bold = false;

    void Add(TDrawn::TKind kind, int x1, int y1, int x2, int y2, const std::string& str = {})
    {
        TDrawn d;
        d.Kind = kind;
        d.X1 = x1;
        d.Y1 = y1;
        d.X2 = x2;
        d.Y2 = y2;
        d.Str = str;
        d.Pen = Pen;
        d.PenWidth = PenWidth;
        d.Brush = Brush;
        d.Font = Font;
        d.Bold = Bold;
        Drawn.push_back(std::move(d));
    }
};

}  // namespace kestramo::test
