// The group's block of a graph: caption, note, legend and series (or the water level's bars).
#pragma once

#include "graph/DrawingSurface.h"
#include "graph/GraphScaling.h"
#include "graph/GraphStyles.h"
#include "output/OutputGroup.h"

namespace kestramo {

// Draws the block of the group whose look is given, with the scaling of the drawing, and
// sets the pen, brush and font back as the axes and the footer expect them.
void DrawGroupBlock(const TOutputGroup& d, const TGraphScaling& s, const TGroupLook& look, TDrawingSurface& surface);

}  // namespace kestramo
