// The picture of a run against field observations, as SVG: one panel per observed symbol, the
// simulated values over the time steps as lines (one per run: a run alone, or a calibration's
// base and fitted runs) and the measured values as points over them, with axes in the symbols'
// units (the depth of the water table down the page) and a legend; and, when asked, the
// residuals of the last run against time and against the simulated value.
#pragma once

#include "study/Observations.h"

#include <string>
#include <vector>

namespace kestramo {

struct TFitPlotLine {
    std::string Label;                          // in the legend: "simulated", "base", "fitted"
    const std::vector<TStepRecord>* Records;    // record 0 first
};

// Steps where a value does not apply leave a gap in its line. residualsOf, when given, holds the
// last line's value of each observation (as TObservationIndex gives them): the residual panels
// are drawn from it.
std::string FitPlotSvg(const TObservations& observed, const std::vector<TFitPlotLine>& lines, const std::string& title,
                       const std::vector<double>* residualsOf = nullptr);

// An output symbol's unit for an axis, a time step named by its kind ("m3/month per m2 total
// area"), "fraction" for a share; and the axis' label: "CrA (dS/m)", the water table as
// "Dw, depth (m, down)".
std::string UnitOf(TOut symbol, TStepKind kind);
std::string AxisLabel(TOut symbol, TStepKind kind);

}  // namespace kestramo
