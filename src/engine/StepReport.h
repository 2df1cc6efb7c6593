// Reporting a time step: finishing it (percolation netted against capillary rise, the clamps of
// the fractions, the water table and the salinities), the step record that results, with the
// frequency distribution of root-zone salinity, and what the next step starts from (the
// transition zone's mean salinity, the carried state).
#pragma once

#include "engine/TimeStep.h"

namespace kestramo {

// The salinity not exceeded on a share p of the land with root-zone salinity C, for an area
// of Area hectares: C·(a − b·ln(−ln p)).
double FrequencySalinity(double C, double p, double Area);

// Reporting a step, in this order. FinishStep: the clamps of the fractions, of the water table
// and of the root-zone salinities, the irrigation as record 0 and land without irrigation
// report it, and percolation netted against capillary rise once more.
void FinishStep(TCalcState& s);

// The record of the current season of the step as the state stands: number StepsDone, with
// its frequency distributions when s.Fill asks for them (by default).
TStepRecord MakeRecord(const TScenario& d, const TCalcState& s);
void MakeRecord(const TScenario& d, const TCalcState& s, TStepRecord& r);
// Whether the frequency distributions of the record MakeRecord makes of s would hold finite
// numbers only (for a record made without them).
bool FrequenciesFinite(const TScenario& d, const TCalcState& s);

// After the record of the last season: StepsDone raised, the transition zone's salinities and
// the drain depth that the next step starts from, and the carried state saved.
void CarryOver(const TScenario& d, const TSeriesProgress& p, TCalcState& s);

// FinishStep, MakeRecord into r (a new record) and CarryOver.
void ReportStep(const TScenario& d, const TSeriesProgress& p, TCalcState& s, TStepRecord& r);
inline TStepRecord ReportStep(const TScenario& d, const TSeriesProgress& p, TCalcState& s)
{
    TStepRecord r;
    ReportStep(d, p, s, r);
    return r;
}

}  // namespace kestramo
