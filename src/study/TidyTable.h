// A result file as a tidy table: one CSV row per time step with every output symbol, for
// spreadsheets, pandas and R.
#pragma once

#include "engine/StepRecord.h"

#include <string>
#include <vector>

namespace kestramo {

// The header "step" and the output symbols in the result file's order, then one row per
// record: its step number and each value in full precision with a point, an empty cell where
// the value does not apply. Lines end with CR LF.
std::string TidyTableCsv(const std::vector<TStepRecord>& records);

}  // namespace kestramo
