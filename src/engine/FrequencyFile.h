// The cumulative frequency of root-zone salinity: six lines of each result record and the
// blocks of the frequency file (.frq), meant for spreadsheets.
#pragma once

#include "engine/RunFiles.h"
#include "engine/TimeStep.h"

namespace kestramo {

// The salinity not exceeded on a share p of the land with root-zone salinity C, for an
// area of Area hectares: C·(a − b·ln(−ln p)).
double FrequencySalinity(double C, double p, double Area);

// Writes the frequency lines of record k into the result text and its block into the
// frequency text.
void WriteFrequencies(const TDataMod& d, const TCalcState& s, int k, TRunFiles& files);

}  // namespace kestramo
