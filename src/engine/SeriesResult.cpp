// The outcome of a run in words; see SeriesResult.h.
#include "engine/SeriesResult.h"

#include "scenario/InputCheck.h"

#include <string_view>

namespace kestramo {

// Maps the way a series stopped to an outcome, and an outcome to words: a fixed label, a one-line
// message or the list of problems.
const char* OutcomeText(TRunOutcome outcome)
{
    switch (outcome) {
    case TRunOutcome::Ok: return "ok";
    case TRunOutcome::InputErrors: return "input errors";
    case TRunOutcome::BottomReached: return "bottom reached";
    case TRunOutcome::StepFailed: return "step failed";
    }
    return "";
}

TRunOutcome OutcomeOf(TSeriesStop stop)
{
    switch (stop) {
    case TSeriesStop::InputErrors: return TRunOutcome::InputErrors;
    case TSeriesStop::BottomReached: return TRunOutcome::BottomReached;
    // A series that the caller interrupts or discontinues, or that is past its end, counts as ok
    // too. StepFailed matches no stop, so it never comes from here.
    default: return TRunOutcome::Ok;
    }
}

std::string TRunReport::Message() const
{
    switch (Outcome) {
    case TRunOutcome::Ok: return {};
    case TRunOutcome::InputErrors: {
        // A view into Errors, so trimming blanks and tabs copies nothing. With RefusedStep 3, "
        // x" becomes "step 3: x".
        std::string_view first = Errors.empty() ? std::string_view() : std::string_view(Errors.front());
        while (!first.empty() && (first.front() == ' ' || first.front() == '\t')) first.remove_prefix(1);
        while (!first.empty() && (first.back() == ' ' || first.back() == '\t')) first.remove_suffix(1);
        const std::string step = RefusedStep > 0 ? "step " + std::to_string(RefusedStep) + ": " : std::string();
        return step + std::string(first);
    }
    case TRunOutcome::BottomReached:
        // StepsRun already counts this step, since TSeries::Run calls StepDone before it tests
        // BottomReached.
        return "the water table reached the bottom of the aquifer in step " + std::to_string(StepsRun);
    case TRunOutcome::StepFailed: return FailureMessage;
    }
    return {};
}

std::vector<std::string> TRunReport::ProblemLines() const
{
    std::vector<std::string> lines;
    // Problems that a field or quick check finds in the scenario itself (RefusedStep 0) get no
    // heading.
    if (RefusedStep > 0 || RefusedBy == TRefusingCheck::Full) lines.emplace_back(ErrorListHeading);
    lines.insert(lines.end(), Errors.begin(), Errors.end());
    return lines;
}

}  // namespace kestramo
