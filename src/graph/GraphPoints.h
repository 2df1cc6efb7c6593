// Measured points over a graph: a marker at each point of a drawn series column, at its row on
// the time axis and its value on the column's value axis (with its magnification factor), and
// in the margin right of the frame a legend with the marker of each measured symbol.
#pragma once

#include "graph/DrawingSurface.h"
#include "graph/GraphScaling.h"
#include "graph/GraphStyles.h"
#include "output/GroupPoints.h"

#include <vector>

namespace kestramo {

// The points within the graph's reach: those of drawn series columns at rows the series
// reach. Their values take part in the scaling of their columns, so that they lie on the axes.
std::vector<TGroupPoint> PointsInReach(const TOutputGroup& d, const TGroupLook& look,
                                       const std::vector<TGroupPoint>& points);

// Draws the points that fall on the drawn part of the graph (the rows its series reach, the
// frame's values), and leaves the pen, brush and font as the footer expects them.
void DrawGroupPoints(const TOutputGroup& d, const TGraphScaling& s, const TGroupLook& look,
                     const std::vector<TGroupPoint>& points, TDrawingSurface& surface);

}  // namespace kestramo
