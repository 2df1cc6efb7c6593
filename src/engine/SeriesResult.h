// What running a series gives back, as plain values: why the series stopped, its records, and
// the outcome of a run of a scenario as every caller reports it (ok, input errors, bottom
// reached, step failed) with what refused it. These are part of the library's public header.
#pragma once

#include "engine/EndState.h"
#include "engine/StepRecord.h"
#include "scenario/RoundedValue.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kestramo {

// Why a run of the series stopped.
enum class TSeriesStop {
    InputErrors,    // the scenario failed the full check; no step was computed
    BottomReached,  // the water table reached the bottom of the aquifer; the series is not ended
    InputChange,    // the caller chose to change the input before the next step
    Discontinued,   // the caller stopped the series (it is ended)
    Ended,          // the last step of the series was computed (it is ended)
    PastEnd,        // the step was beyond the series' number of steps; nothing was decided
};

// A whole series in memory, run as the desktop program runs it when the user goes on after
// every step without input changes.
struct TSeriesResult {
    std::vector<TStepRecord> Records;  // record 0 first; empty when the records were not kept
    std::vector<std::string> Errors;   // the problems that stopped the series
    TSeriesStop Stop = TSeriesStop::Ended;
    int StepsRun = 0;  // time steps computed (records 1 to StepsRun)
    bool BottomReached() const { return Stop == TSeriesStop::BottomReached; }
};

// Called with the records of every computed step, record 0 first.
using TRecordObserver = std::function<void(const TStepRecord&)>;

// What a run of a scenario came to.
enum class TRunOutcome : std::uint8_t {
    Ok,             // every step of the series was computed
    InputErrors,    // the scenario or a change of its schedule failed a check
    BottomReached,  // the water table reached the bottom of the aquifer
    StepFailed,     // a step gave numbers out of range
};
// "ok", "input errors", "bottom reached", "step failed".
const char* OutcomeText(TRunOutcome outcome);
// The outcome of a series that stopped so (a step that failed is no stop of the series).
TRunOutcome OutcomeOf(TSeriesStop stop);

// The check that refused a scenario or a change of it.
enum class TRefusingCheck : std::uint8_t {
    None,
    Field,  // the check of an input page field the value was typed into
    Quick,  // the quick check before saving (area fractions, drain depth)
    Full,   // the full input check
};

// A run of a scenario: the series, its outcome, and what refused it. Errors holds the refusing
// check's messages (a field's message, the quick check's messages or the full check's lines).
struct TRunReport : TSeriesResult {
    TRunOutcome Outcome = TRunOutcome::Ok;
    TRefusingCheck RefusedBy = TRefusingCheck::None;
    int RefusedStep = 0;       // the step of a refused change of the schedule; 0: the scenario itself
    bool RefusedUnchanged = false;  // that step has no change of its own (the earlier ones left the scenario so)
    std::exception_ptr Failure;  // why a step failed (a KestramoError), for callers that throw it
    std::string FailureMessage;
    // The values beyond what soil and water can be, where they first appear: one note per record
    // that shows new ones ("step 3: CrU = 3.20E+017 dS/m, above the physical bound ...").
    std::vector<std::string> BoundsNotes;
    // The typed values that run as the input file holds them, not as typed (RoundAsInputFileHolds):
    // those of the scenario's own page, then those of the schedule's changes.
    std::vector<TRoundedValue> Rounded;
    // Where the series ended, for a series that goes on from there: after its last computed
    // step; none when no step was computed.
    std::optional<TEndState> End;

    // The run in one line, as a study reports it: nothing when it is ok, else the first problem
    // ("step 3: " before a refused change), where the water table reached the bottom, or why
    // the step failed.
    std::string Message() const;
    // The lines that tell why the run was refused: the error list's heading before the full
    // check's lines and before the problems of a refused change, then the problems.
    std::vector<std::string> ProblemLines() const;
};

}  // namespace kestramo
