// The work of the Python module that needs no Python: scenarios packed into bytes for other
// processes, and batches of scenarios run one after the other and summed up as a sweep sums up
// its variants.
#pragma once

#include "Binding.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestramo::python {

// Appends the scenario to out in a compact binary form that ReadPacked gives back exactly.
void AppendPacked(std::string& out, const TNamedScenario& s);
// Reads one packed scenario from the front of in and drops it from in. Throws
// std::invalid_argument when in does not begin with one.
TNamedScenario ReadPacked(std::string_view& in);

// Many scenarios in one text: a count, then each scenario packed.
// Appends the records of a series to out in a compact binary form that ReadPackedRecords gives
// back exactly (a pickled result).
void AppendPackedRecords(std::string& out, const std::vector<TStepRecord>& records);
// Reads records that AppendPackedRecords wrote from the front of in; throws
// std::invalid_argument for bytes that are not packed records.
std::vector<TStepRecord> ReadPackedRecords(std::string_view& in);

std::string PackBatch(const std::vector<const TNamedScenario*>& scenarios);
std::vector<TNamedScenario> UnpackBatch(std::string_view blob);

// One scenario of a batch: its outcome and message as a sweep gives them for a variant.
struct TBatchItem {
    TRunOutcome Status = TRunOutcome::Ok;
    int StepsRun = 0;
    std::string Message;
    // The notes of values beyond their physical bounds, each naming the scenario, as
    // kestramo.run warns of them.
    std::vector<std::string> Notes;
    // The steps that gave runtime warnings, as Result.summary() counts them.
    int WarnedSteps = 0;
};

struct TBatchResult {
    std::vector<TBatchItem> Items;
    std::vector<TSymbolSummary> Summaries;  // per scenario, one per reported symbol
    // When the steps are kept: every record's number and values (NaN where a value does not
    // apply), scenario after scenario, and the number of records of each.
    std::vector<std::int32_t> Numbers;
    std::vector<double> Values;  // OutputCount per record
    std::vector<std::int32_t> RecordCounts;
};

struct TBatchOptions {
    std::vector<TOut> Report;
    bool KeepSteps = false;
    // The first scenario that cannot run throws (as RunNamed does); otherwise its status tells
    // and the others go on.
    bool RaiseErrors = true;
    const TChangeSchedule* Schedule = nullptr;  // applied to every scenario
};
// Runs every scenario, one after the other.
TBatchResult RunBatch(const std::vector<TNamedScenario>& scenarios, const TBatchOptions& options);

// The records' values as rows of OutputCount numbers, NaN where a value does not apply.
void AppendValues(const std::vector<TStepRecord>& records, std::vector<double>& values);

}  // namespace kestramo::python
