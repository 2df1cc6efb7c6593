// The result file (.res): the banner of a series and the 22-line record of each step, with
// the reporting adjustments of the engine state that go with writing a record.
#pragma once

#include "engine/RunFiles.h"
#include "engine/TimeStep.h"

#include <string>

namespace kestramo {

// The 13 banner lines, naming the record's FileName with the extensions ".RES" and ".INP".
void WriteBanner(const TDataMod& d, std::string& out);

// Writes one record for the current season (numbered StepsDone), with its frequency lines,
// and adjusts the state for reporting; ends with SaveCarried.
void WriteStepBlock(TDataMod& d, TCalcState& s, TRunFiles& files);

}  // namespace kestramo
