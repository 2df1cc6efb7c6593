// A result file as a tidy table: one CSV row per time step with every output symbol, for
// spreadsheets, pandas and R.
#pragma once

#include "engine/StepRecord.h"
#include "study/Calendar.h"

#include <string>
#include <vector>

namespace kestramo {

// The header "step" and the output symbols in the result file's order, then one row per
// record: its step number and each value in full precision with a point, an empty cell where
// the value does not apply. Lines end with CR LF. With a calendar, a column "date" after
// "step" holds the last day of each step (of record 0, the day before the start).
std::string TidyTableCsv(const std::vector<TStepRecord>& records, const TSeriesCalendar* calendar = nullptr);

}  // namespace kestramo
