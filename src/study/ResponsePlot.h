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
// The same from the plotted value of each variant (PlottedValue), for a sweep whose results
// were not kept.
std::string ResponsePlotSvg(const TSweepPlan& plan, const std::vector<double>& plotted, TOut symbol,
                            const std::string& title);
// A variant's value in the picture: the symbol's value at the last step, NaN (a gap) where it
// does not apply or no step was computed.
double PlottedValue(const TVariantResult& variant, const TSymbolStats& stats);

}  // namespace kestramo
