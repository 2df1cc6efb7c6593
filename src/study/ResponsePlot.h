// The response plot of a sweep as an SVG picture: an output symbol's value at the last step
// against the first varied field, one line per value of the second varied field, with axes,
// ticks and a legend.
#pragma once

#include "study/Sweep.h"

#include <string>

namespace kestramo {

// The picture for symbol, which must be one of report (the sweep's reported symbols). Variants
// where the value does not apply at the last step, or that computed no step, leave a gap.
// Throws StudyError when the plan varies more than two fields, or two fields of samples
// (which form no lines), or when symbol is not reported.
std::string ResponsePlotSvg(const TSweepPlan& plan, const TSweepResult& result, const std::vector<TOut>& report,
                            TOut symbol, const std::string& title);

}  // namespace kestramo
