// The drawing surface as an SVG picture; see SvgSurface.h.
#include "graph/SvgSurface.h"

#include "graph/GraphFont.h"

#include <cstdio>

namespace kestramo {

namespace {

// Builds an SVG document as a string while the graph is drawn. The constructor opens the root
// element in Out and the drawing calls append to it. Lines are first gathered in Path, and EndPath
// writes them as one element when the pen changes, before a rectangle or text, and at the end.
// This keeps the painting order, since SVG paints later elements over earlier ones.
std::string Colour(TRgb c)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.R & 0xff, c.G & 0xff, c.B & 0xff);
    return buf;
}

// A pixel's centre, where a line of the pixel grid runs.
std::string Centre(int v)
{
    return std::to_string(v) + ".5";
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+00E9 becomes the bytes c3 a9: the upper bits go into the lead byte, the lower six into
        // the continuation byte.
        out += static_cast<char>(0xc0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xe0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    }
}

// A text for the picture's XML, read as the Qt surface reads it; a character that XML does not
// allow (a control character) becomes the replacement character.
std::string XmlText(const std::string& text)
{
    std::string out;
    for (char32_t c : GraphTextCharacters(text)) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default:
            // Tabs and line breaks are replaced as well. Quotes stay as they are, so the result
            // suits element content but not an attribute value.
            if (c < 0x20 || (c >= 0x7f && c < 0xa0) || c == 0xfffe || c == 0xffff) c = 0xfffd;
            AppendUtf8(out, c);
        }
    }
    return out;
}

}  // namespace

TSvgSurface::TSvgSurface(int width, int height, const std::string& title) : SurfaceWidth(width), SurfaceHeight(height)
{
    const std::string w = std::to_string(width), h = std::to_string(height);
    Out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h +
          "\" font-family=\"DejaVu Sans, Verdana, sans-serif\" font-size=\"12\" font-stretch=\"semi-condensed\" shape-rendering=\"crispEdges\">\n"
          "<title>" + XmlText(title) + "</title>\n";
}

void TSvgSurface::SetPenColor(TRgb color)
{
    // The gathered lines belong to the old colour and must be written before it changes; setting
    // the same colour again lets the path grow.
    if (color != PenColor) EndPath();
    PenColor = color;
}

void TSvgSurface::SetPenWidth(int width)
{
    if (width != PenWidth) EndPath();
    PenWidth = width;
}

void TSvgSurface::EndPath()
{
    if (Path.empty()) return;
    Out += "<path d=\"" + Path + "\" stroke=\"" + Colour(PenColor) + "\" stroke-width=\"" + std::to_string(PenWidth) +
           "\" stroke-linecap=\"square\" fill=\"none\"/>\n";
    Path.clear();
}

void TSvgSurface::Line(int x1, int y1, int x2, int y2)
{
    // Square ends half a pixel beyond the centres cover both end pixels, as on the Qt surface.
    if (!Path.empty()) Path += ' ';
    // Each line starts with its own M, so lines that do not touch can share one path element.
    Path += "M" + Centre(x1) + " " + Centre(y1) + "L" + Centre(x2) + " " + Centre(y2);
}

void TSvgSurface::FillRect(int left, int top, int right, int bottom)
{
    // An empty rectangle returns before EndPath and leaves the gathered lines pending.
    if (right <= left || bottom <= top) return;
    EndPath();
    Out += "<rect x=\"" + std::to_string(left) + "\" y=\"" + std::to_string(top) + "\" width=\"" +
           std::to_string(right - left) + "\" height=\"" + std::to_string(bottom - top) + "\" fill=\"" + Colour(BrushColor) +
           "\"/>\n";
}

void TSvgSurface::Text(int x, int y, const std::string& text)
{
    const int width = TextWidth(text);
    FillRect(x, y, x + width, y + GraphFontHeight());
    // Needed although FillRect ends the path: for a text of width 0 it returns early, and earlier
    // lines would then be painted over the text.
    EndPath();
    // y is the top of the text, while SVG wants the baseline, hence the ascent. textLength fits
    // the glyphs to the measured width whatever font the viewer picks.
    Out += "<text x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y + GraphFontAscent()) + "\" fill=\"" +
           Colour(FontColor) + "\"" + (Bold ? " font-weight=\"bold\"" : "") +
           (width > 0 ? " textLength=\"" + std::to_string(width) + "\" lengthAdjust=\"spacingAndGlyphs\"" : std::string()) +
           " xml:space=\"preserve\">" + XmlText(text) + "</text>\n";
}

int TSvgSurface::TextWidth(const std::string& text)
{
    // The width depends on Bold, so the weight must be set before measuring.
    return GraphFontWidth(text, Bold);
}

int TSvgSurface::TextHeight(const std::string&)
{
    return GraphFontHeight();
}

std::string TSvgSurface::Svg()
{
    // Out itself stays open, so drawing may go on after this call and Svg can be called again.
    EndPath();
    return Out + "</svg>\n";
}

}  // namespace kestramo
