// Carrying the final state of a reported step into the next step of the series.
#pragma once

#include "engine/TimeStep.h"

namespace kestramo {

// Copies the carried fields from the engine state and the progress into s.Carried.
void SaveCarried(const TSeriesProgress& p, TCalcState& s);

// At the first call of a series (FirstStep = 1) clears FirstStep and restores nothing;
// otherwise copies the carried state back into the engine state.
void RestoreCarried(TSeriesProgress& p, TCalcState& s);

}  // namespace kestramo
