// The picture of a run against field observations, as SVG: one panel per observed symbol, the
// simulated values over the time steps as lines (one per run: a run alone, or a calibration's
// base and fitted runs) and the measured values as points over them, with axes and a legend.
#pragma once

#include "study/Observations.h"

#include <string>
#include <vector>

namespace kestramo {

struct TFitPlotLine {
    std::string Label;                          // in the legend: "simulated", "base", "fitted"
    const std::vector<TStepRecord>* Records;    // record 0 first
};

// Steps where a value does not apply leave a gap in its line.
std::string FitPlotSvg(const TObservations& observed, const std::vector<TFitPlotLine>& lines, const std::string& title);

}  // namespace kestramo
