// The work of the Python module that needs no Python: scenarios packed into bytes for other
// processes, series run (with a schedule of changes or without) and summed up as a sweep sums
// up its variants, batches of scenarios run one after the other.
#pragma once

#include "engine/Series.h"
#include "engine/StepRecord.h"
#include "scenario/Scenario.h"
#include "study/Schedule.h"
#include "study/Sweep.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kestramo::python {

// A scenario as the module holds it: the record and the input file it was read from or last
// written to (absolute; empty for none), which the result texts name.
struct TNamedScenario {
    TScenario D;
    std::string Path;
};

// The input file a series of the scenario names in its texts: its own file, or "scenario.inp".
std::string InputPathOf(const TNamedScenario& s);
// How messages name the scenario: its file, or "scenario".
std::string DisplayNameOf(const TNamedScenario& s);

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

// The input errors of a scenario, as kestramo-cli run reports them: the lines it prints, each
// naming the scenario, and the bare problems. Nothing when the scenario may run.
struct TInputProblems {
    std::vector<std::string> Lines;
    std::vector<std::string> Problems;
    bool Empty() const { return Problems.empty(); }
};
TInputProblems InputProblems(const TNamedScenario& s);

// A scenario, or a change of its schedule, that failed its checks: what InputProblems found
// (or the refused change's problems), the step of the refused change (0 for the scenario
// itself) and the records of the steps before it.
class InputErrorsException : public std::runtime_error {
public:
    explicit InputErrorsException(TInputProblems problems, int refusedStep = 0, std::vector<TStepRecord> records = {},
                                  std::string inputPath = {});
    const TInputProblems& Problems() const { return P; }
    int RefusedStep() const { return Step; }
    std::vector<TStepRecord>& Records() { return Kept; }
    const std::string& InputPath() const { return Input; }  // the input file the records name

private:
    TInputProblems P;
    int Step;
    std::vector<TStepRecord> Kept;
    std::string Input;
};

// Runs the whole series of a scenario as kestramo-cli run does, with the changes of schedule
// (nullptr or empty: none) typed on the input page before their steps. Throws
// InputErrorsException when the scenario or a change fails its checks, StudyError when a
// change lies beyond the series, KestramoError naming the scenario when a step fails.
TScheduledResult RunNamed(const TNamedScenario& s, const TSchedule* schedule);

// A reported output symbol over the time steps of a series (record 0 left out), counting the
// steps where it applies, as a sweep sums it up: its value at the last step, its mean and its
// maximum; NaN where none applies.
struct TSymbolSummary {
    double Last, Mean, Max;
};
void Summarize(const std::vector<TStepRecord>& records, const std::vector<TOut>& report,
               std::vector<TSymbolSummary>& out);

// One scenario of a batch: its status and message as a sweep gives them for a variant.
struct TBatchItem {
    TVariantStatus Status = TVariantStatus::Ok;
    int StepsRun = 0;
    std::string Message;
};
// The status and message of a series that ran.
TBatchItem ItemOf(const TSeriesResult& series);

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
    const TSchedule* Schedule = nullptr;  // applied to every scenario
};
// Runs every scenario, one after the other.
TBatchResult RunBatch(const std::vector<TNamedScenario>& scenarios, const TBatchOptions& options);

// The records' values as rows of OutputCount numbers, NaN where a value does not apply.
void AppendValues(const std::vector<TStepRecord>& records, std::vector<double>& values);

}  // namespace kestramo::python
