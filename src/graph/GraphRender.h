// DrawGraph: the current output group drawn as a graph with its titles, value and time
// axes, caption, note, legend, series and footer.
#pragma once

#include "graph/DrawingSurface.h"
#include "graph/GraphScaling.h"
#include "common/Prompts.h"
#include "output/GroupPoints.h"
#include "output/OutputGroup.h"

#include <string>
#include <vector>

namespace kestramo {


// The picture's design size: the graphics page's image area.
inline constexpr int GraphWidth = 742;
inline constexpr int GraphHeight = 447;

enum class TGraphOutcome {
    Drawn,              // show GraphImage, enable SaveGraph_Button and ShowSymbolsButton
    Refused,            // GraphRefused: the caller returns to the output page
    RefusedShowOutput,  // "FfA" or "A" with nothing to draw: bring the output page to the front
};

struct TGraphResult {
    TGraphOutcome Outcome = TGraphOutcome::Drawn;
    bool GraphRefused() const { return Outcome == TGraphOutcome::Refused; }
};

// Draws the current group of d on the surface, scaling it into s first; shows the refusal
// message through prompts when there is nothing to draw. decimalSeparator is the user's, for
// the value-axis labels. Measured points, when there are any, are drawn over the group's
// lines with a legend of their own (GraphPoints.h); without them the picture is the group's
// alone. The caller enables GraphSave whatever the outcome.
TGraphResult DrawGraph(const TOutputGroup& d, TGraphScaling& s, TDrawingSurface& surface, Prompts& prompts,
                       char decimalSeparator, const std::vector<TGroupPoint>& points = {});

// A value-axis label: fixed notation with the given decimals, at least decimals + 2
// characters wide, with sep as the decimal separator ("12.0", " 5", "2.40"); a value those
// decimals cannot show exactly gets one decimal more ("1.25" where the axis has one).
std::string AxisLabel(double value, int decimals, char sep);

}  // namespace kestramo
