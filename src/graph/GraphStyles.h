// The looks of the graphs: the colours, and for each output group its caption, note, legend
// names, series colours and line styles.
#pragma once

#include "graph/DrawingSurface.h"

#include <array>
#include <string>

namespace kestramo {

namespace Colors {
inline constexpr TRgb White{255, 255, 255};
inline constexpr TRgb Teal{0, 128, 128};
inline constexpr TRgb TextBackground{250, 255, 245};
inline constexpr TRgb Maroon{128, 0, 0};
inline constexpr TRgb Blue{0, 0, 255};
inline constexpr TRgb Green{0, 128, 0};
inline constexpr TRgb Red{255, 0, 0};
inline constexpr TRgb Lime{0, 255, 0};
inline constexpr TRgb Silver{192, 192, 192};
inline constexpr TRgb Fuchsia{255, 0, 255};
inline constexpr TRgb Sand{253, 213, 138};
inline constexpr TRgb Navy{0, 0, 128};
inline constexpr TRgb BarGreen{192, 220, 192};
}  // namespace Colors

enum class TSeriesStyle {
    Line,   // one connected line from row 0 to the last row (state values)
    Steps,  // a level over each time step after the first (amounts per time step)
};

struct TSeriesLook {
    const char* Name = nullptr;  // legend name at factor 1
    TRgb Color;
    TSeriesStyle Style = TSeriesStyle::Line;
    int Offset = 0;  // steps: shifted Offset pixels right and 2 × Offset up
};

struct TGroupLook {
    const char* Key;
    const char* Caption;
    int CaptionY;
    const char* Note;  // nullptr when the group has none
    int NoteX;
    bool Navy;           // pen and font navy for the whole block
    int PenWidth;        // the block's pen width; 0 leaves the pen as it is
    bool NameOnly;       // legend names never show the factor
    bool Bars;           // the water level's bars instead of series
    std::array<TSeriesLook, 7> Series;  // by column 1..7
    const TSeriesLook& Column(int c) const { return Series[static_cast<size_t>(c - 1)]; }
};

// The look of a group, or nullptr for a key without drawing rules (a group file's "Kr").
const TGroupLook* FindGroupLook(const std::string& key);

// The legend name of column c at magnification factor: the name alone at factor 1 (and
// always for name-only groups), else the name, "*" and the factor ("CrA*10", "Gw*1000").
std::string LegendName(const TGroupLook& look, int c, int factor);

}  // namespace kestramo
