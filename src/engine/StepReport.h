// Reporting a time step: the adjustments of the engine state that go with reporting it
// (percolation netted against capillary rise, the clamps of the fractions, the water table and
// the salinities, the transition zone's mean salinity, the carried state) and the step record
// that results, with the frequency distribution of root-zone salinity.
#pragma once

#include "engine/TimeStep.h"

namespace kestramo {

// The salinity not exceeded on a share p of the land with root-zone salinity C, for an area
// of Area hectares: C·(a − b·ln(−ln p)).
double FrequencySalinity(double C, double p, double Area);

// Reports the current season of the step as record StepsDone and adjusts the state for it;
// when the season is the last of the step, StepsDone is raised and the carried state saved.
TStepRecord ReportStep(TScenario& d, const TSeriesProgress& p, TCalcState& s);

}  // namespace kestramo
