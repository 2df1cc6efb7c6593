// Graph scaling: the magnification factors, value axes and pixel positions that prepare the
// current output group for the fixed plot frame (time axis along y = 370 from x = 70 to
// x = 670, value axis along x = 70 from y = 370 up to y = 70).
#pragma once

#include "output/GroupPoints.h"
#include "output/OutputGroup.h"

#include <vector>

namespace kestramo {

// The plot frame, in pixels of the drawing surface (y grows downwards).
inline constexpr int FrameLeft = 70;
inline constexpr int FrameRight = 670;
inline constexpr int FrameTop = 70;
inline constexpr int FrameBottom = 370;

// How a group's value axis is chosen.
enum class TAxisKind {
    General,     // per-column axes from the table of ranges
    Percentage,  // "FfA", "A": 0 to 120 in 6 intervals
    WaterLevel,  // "Dw": from the lowest level up to the surface (or above it)
    AxesOnly,    // a key without drawing rules (a group file's "Kr"): no series at all
};

// The columns of GroupData a group draws (First..Last, empty when Last < First) and its axis.
struct TSeriesPlan {
    TAxisKind Axis = TAxisKind::AxesOnly;
    int First = 1;
    int Last = 0;
};
TSeriesPlan SeriesPlan(const TOutputGroup& d);

// A series column is drawn when its column holds a value above 0; the water level always is.
bool SeriesApplicable(const TOutputGroup& d, const TSeriesPlan& plan, int c);

// The scaling state of one drawing, owned by the caller and overwritten by every drawing.
// Entries of columns that are not series columns of the current group are left as they were.
struct TGraphScaling {
    TOneBased<double, GroupColumns> ColumnMax{};
    TOneBased<double, GroupColumns> ColumnMin{};
    TOneBased<int, GroupColumns> ColumnFactor{};
    TOneBased<int, GroupColumns> AxisBottom{};
    TOneBased<int, GroupColumns> AxisTop{};
    TOneBased<int, GroupColumns> AxisDivisions{};
    TOneBased<int, GroupColumns> AxisDecimals{};
    std::vector<int> RowPixelX;
    TOneBased<std::vector<int>, GroupColumns> ColumnPixelY;
    // The working copy of each series column, magnified; GroupData itself is never changed.
    TOneBased<std::vector<double>, GroupColumns> DrawnValues;
};

// The largest value of each series column and its smallest value raised to 0 (the water
// level keeps its negative minimum). Measured points of drawn series columns, as the group
// shows its columns, count as values of their columns.
void FindColumnExtremes(const TOutputGroup& d, TGraphScaling& s, const std::vector<TGroupPoint>& points = {});
// Headroom, magnification factor and value axis of each series column; fills DrawnValues.
void ChooseScales(const TOutputGroup& d, TGraphScaling& s);
// The x pixel of every row and the y pixel of every drawn value.
void MapToPixels(const TOutputGroup& d, TGraphScaling& s);

// The y pixel of a drawn (magnified) value on the axes of the last MapToPixels; a negative
// value stands at 0 but on the water level's axis.
int ValuePixel(const TOutputGroup& d, const TGraphScaling& s, double drawn);

// The x pixel of row k (from 0) on a time axis of nm steps: row k stands at step k + 1.
int TimePixel(int k, int nm);

// round(x) to a 32-bit integer, a half going to the even neighbour; values beyond the
// 32-bit range are held at its ends and a NaN gives 0, so absurd data cannot overflow.
int RoundToInt(double x);

}  // namespace kestramo
