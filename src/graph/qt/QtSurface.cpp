// The drawing surface on a QPainter; see QtSurface.h.
#include "graph/qt/QtSurface.h"

#include <QFontMetrics>
#include <QString>

namespace kestramo {

namespace {

QColor ToQColor(TRgb c)
{
    return QColor(c.R, c.G, c.B);
}

}  // namespace

QString SurfaceText(const std::string& text)
{
    const QByteArrayView bytes(text.data(), static_cast<qsizetype>(text.size()));
    if (QUtf8StringView(text.data(), bytes.size()).isValidUtf8()) return QString::fromUtf8(bytes);
    return QString::fromLatin1(bytes);
}

QFont GraphFont()
{
    // Narrow enough for the longest note to end inside the picture. Grey-scale antialiasing
    // keeps every stroke of a 12-pixel letter (the dot of an "i" included) without colour
    // fringes, and a fixed hinting keeps the letters where they are on every display, so that
    // the desktop program and the command-line tool draw the same picture.
    QFont font;
    font.setPixelSize(12);
    font.setStretch(QFont::SemiCondensed);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

TQtSurface::TQtSurface(QPainter& painter, int width, int height)
    : Painter(painter), SurfaceWidth(width), SurfaceHeight(height), Font(GraphFont())
{
    // Lines and fills stay sharp in the graph's own colours; only texts are smoothed.
    Painter.setRenderHint(QPainter::Antialiasing, false);
    Painter.setRenderHint(QPainter::TextAntialiasing, true);
}

void TQtSurface::SetPenColor(TRgb color)
{
    PenColor = ToQColor(color);
}

void TQtSurface::SetPenWidth(int width)
{
    PenWidth = width;
}

void TQtSurface::SetBrushColor(TRgb color)
{
    BrushColor = ToQColor(color);
}

void TQtSurface::SetFontBold(bool bold)
{
    Font.setBold(bold);
}

void TQtSurface::SetFontColor(TRgb color)
{
    FontColor = ToQColor(color);
}

void TQtSurface::Line(int x1, int y1, int x2, int y2)
{
    Painter.setPen(QPen(PenColor, PenWidth));
    Painter.drawLine(x1, y1, x2, y2);
}

void TQtSurface::FillRect(int left, int top, int right, int bottom)
{
    if (right <= left || bottom <= top) return;
    Painter.fillRect(QRect(left, top, right - left, bottom - top), BrushColor);
}

void TQtSurface::Text(int x, int y, const std::string& text)
{
    const QString s = SurfaceText(text);
    Painter.setFont(Font);
    const QFontMetrics metrics = Painter.fontMetrics();
    Painter.fillRect(QRect(x, y, metrics.horizontalAdvance(s), metrics.height()), BrushColor);
    Painter.setPen(FontColor);
    Painter.drawText(x, y + metrics.ascent(), s);
}

int TQtSurface::TextWidth(const std::string& text)
{
    Painter.setFont(Font);
    return Painter.fontMetrics().horizontalAdvance(SurfaceText(text));
}

int TQtSurface::TextHeight(const std::string&)
{
    Painter.setFont(Font);
    return Painter.fontMetrics().height();
}

}  // namespace kestramo
