// What a time step starts from: the per-call reset, the inputs copied from the scenario
// record with the initial state of a series, and the irrigation increased by the well and
// drainage water used for it.
#pragma once

#include "engine/TimeStep.h"

namespace kestramo {

// Clears the warning flags and Zs; at the first step of a series the ponding water starts
// with the canal water's salinity.
void InitStep(const TScenario& d, const TSeriesProgress& p, TCalcState& s);

// Copies the season inputs, the drainage key and drain depth, and the initial state of a series
// from the record.
void LoadInputs(const TScenario& d, TCalcState& s);

// Spreads the pumped well water used for irrigation and the reused drainage water evenly over
// the irrigated land (IaA, IaB). Without irrigated land there is nothing to spread them over.
void PrepareIrrigation(const TScenario& d, TCalcState& s);

}  // namespace kestramo
