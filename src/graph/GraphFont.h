// The graph font's metrics without Qt: how wide and high the Qt surface's font (DejaVu Sans,
// 12 pixels, semi-condensed; regular and bold) draws a text, from a table measured once from
// Qt (GraphFontMetrics.cpp), so that a graph drawn where there is no Qt (the SVG surface in a
// browser) is laid out as the desktop lays it out.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace kestramo {

// The characters of a text as the Qt surface reads it: UTF-8, or Latin-1 (every byte a
// character) when it is not valid UTF-8.
std::vector<char32_t> GraphTextCharacters(std::string_view text);

// The width in pixels of a text (UTF-8; a text that is not is read as Latin-1, as the Qt
// surface reads it). A character outside the table measures as a question mark.
int GraphFontWidth(std::string_view text, bool bold);
// The height of a line of text, and the distance from its top to the baseline.
int GraphFontHeight();
int GraphFontAscent();

namespace graphfont {

// A character of the table (Code), or a ligature of the font (Code 0, Ligature its letters),
// and its advance in 64ths of a pixel.
struct TToken {
    char32_t Code;
    const char* Ligature;
    int Regular, Bold;
};
// The kerning between two tokens (indexes of Tokens) written one after the other.
struct TKerning {
    unsigned short First, Second;
    short Regular, Bold;
};
extern const int Height, Ascent;
extern const TToken Tokens[];  // the characters in the order of their codes, then the ligatures
extern const size_t TokenCount;
extern const TKerning Kerning[];  // in the order of First, then Second
extern const size_t KerningCount;

}  // namespace graphfont

}  // namespace kestramo
