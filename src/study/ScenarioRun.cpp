// Running a scenario; see ScenarioRun.h.
#include "study/ScenarioRun.h"

#include "common/Errors.h"
#include "common/FileMessages.h"
#include "common/SafeWrite.h"
#include "scenario/InputCheck.h"
#include "scenario/InputFile.h"
#include "engine/RecordLayout.h"

#include <algorithm>
#include <cctype>
#include <cerrno>

namespace kestramo {

namespace {

// Takes a scenario from request to report. Prepare resets the report, loads the scenario or keeps
// the last one for a chain, types the values and runs the checks; only when it returns true does
// RunSeries drive the steps, which hand their records back through StepDone. RunOn needs the end
// state that RunSeries leaves in the report, so it must follow a run that computed a step.
// Refusals and failed steps become part of the report, while a schedule or chain that does not fit
// throws from Prepare.
std::string Lower(std::string_view word)
{
    std::string out(word);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

void TScenarioRunner::Refuse(TRefusingCheck by, std::vector<std::string> problems)
{
    Report.Outcome = TRunOutcome::InputErrors;
    Report.Stop = TSeriesStop::InputErrors;
    Report.RefusedBy = by;
    Report.Errors = std::move(problems);
}

// The scenario to run, and its checks: false, with the report saying why, when it may not run.
bool TScenarioRunner::Prepare(const TRunRequest& q)
{
    // This clears End too, so after a Check or a refused run RunOn has nothing to go on from.
    Report = TRunReport{};
    // The next series of a chain runs the scenario and the page as the last one left them.
    const bool goesOn = &q.Scenario == &Ran;
    // RunOn builds its request around Ran itself, so the address tells a chain from a new
    // scenario. Passing this runner's Scenario() back to Run has the same effect: the page stays
    // open as it was left.
    if (!goesOn) {
        Ran = q.Scenario;
        PageOpen = false;
    }
    if (q.Typed) {
        // A copy, so typing leaves the request's page as it was and the next variant can start
        // from it.
        Page = q.Typed->Page;
        PageOpen = true;
        for (const TTypedValue& v : q.Typed->Values) {
            if (std::string refused = TypeValue(Page, v); !refused.empty()) {
                Refuse(TRefusingCheck::Field, {std::move(refused)});
                return false;
            }
        }
        // The page saved: its numbers as the input file holds them.
        try {
            Report.Rounded = Page.Save(Ran);
        } catch (const FileError& e) {
            Refuse(TRefusingCheck::Field, {e.what()});
            return false;
        }
    }
    // A value refused by its field has returned above, so no input file is written for it; one
    // refused by the checks below is on disk.
    if (q.SaveInput) WriteFileSafely(q.InputPath, InputFileText(Ran), false);
    if (std::vector<std::string> quick = QuickCheckTexts(Ran); !quick.empty()) {
        Refuse(TRefusingCheck::Quick, std::move(quick));
        return false;
    }
    if (std::vector<std::string> violations = InputViolations(Ran); !violations.empty()) {
        Refuse(TRefusingCheck::Full, std::move(violations));
        return false;
    }
    const std::string& name = q.Name.empty() ? q.InputPath : q.Name;
    if (q.After && q.After->Kind != StepKindOf(Ran.Tst)) {
        throw StudyError(name + " has steps of a " + Lower(StepKindName(StepKindOf(Ran.Tst))) +
                         ", but the series it would go on from had steps of a " + Lower(StepKindName(q.After->Kind)));
    }
    // A ChainSeries below 1 counts as one series.
    if (!q.Schedule.Empty())
        CheckScheduleSteps(q.Schedule, Ran.Nm, name, q.After ? q.After->Steps : 0, std::max(q.ChainSeries, 1));
    return true;
}

const TRunReport& TScenarioRunner::Check(const TRunRequest& request)
{
    Prepare(request);
    return Report;
}

const TRunReport& TScenarioRunner::Run(const TRunRequest& q)
{
    if (Prepare(q)) RunSeries(q);
    return Report;
}

const TRunReport& TScenarioRunner::RunOn(const TRunRequest& q)
{
    if (!Report.End) throw StudyError("there is no series to go on from: the last run computed no step");
    TRunRequest next(Ran, q.InputPath, q.Schedule);
    next.Name = q.Name;
    next.SaveInput = q.SaveInput;
    next.Observer = q.Observer;
    next.StepObserver = q.StepObserver;
    next.Fill = q.Fill;
    next.KeepRecords = q.KeepRecords;
    next.Files = q.Files;
    // This must be a copy: Prepare replaces Report, and End with it, before the series starts from
    // this state.
    next.After = *Report.End;
    next.ChainSeries = q.ChainSeries;
    if (Prepare(next)) RunSeries(next);
    return Report;
}

void TScenarioRunner::RunSeries(const TRunRequest& q)
{
    const TSchedule& schedule = q.Schedule;

    Texts.Result.clear();
    Texts.Frequency.clear();
    Bounds = TPhysicalBounds();
    // One more than the steps, for record 0; the max keeps a negative Nm from turning into a huge
    // size_t.
    if (q.Files) Texts.Reserve(static_cast<size_t>(std::max(Ran.Nm, 0)) + 1, q.InputPath);
    // The records are formatted as they come, into texts written once the series stops (StepDone).
    Request = &q;
    Engine.Fill = q.Files || q.KeepRecords || q.Observer ? TRecordFill{} : q.Fill;

    // The changes are typed on the page of the scenario as it stands before the series.
    if (!schedule.Empty() && !PageOpen) {
        Page.Open(Ran);
        PageOpen = true;
    }
    try {
        TScheduledRun run;
        run.Page = PageOpen ? &Page : nullptr;
        run.KeepRecords = q.KeepRecords;
        run.After = q.After ? &*q.After : nullptr;
        run.Steps = this;
        TScheduledResult r = RunScheduledSeries(Ran, Engine, q.InputPath, schedule, run);
        Report.RefusedStep = r.RefusedStep;
        Report.RefusedBy = r.RefusedBy;
        Report.RefusedUnchanged = r.RefusedUnchanged;
        Report.Rounded.insert(Report.Rounded.end(), r.Rounded.begin(), r.Rounded.end());
        // Moves only the TSeriesResult part of r into the report. It stands after the copies above
        // because r should not be read once moved from.
        static_cast<TSeriesResult&>(Report) = std::move(r);
        Report.Outcome = OutcomeOf(Report.Stop);
    } catch (const KestramoError& e) {
        Report.Outcome = TRunOutcome::StepFailed;
        // Keeps the exception with its own type, so a caller can rethrow it; errors that are not a
        // KestramoError pass through.
        Report.Failure = std::current_exception();
        Report.FailureMessage = e.what();
    }
    // Steps are counted from the start of the chain: 12 before this series and 12 in it give 24.
    if (Report.StepsRun > 0)
        Report.End = EndStateOf(Engine, StepKindOf(Ran.Tst), (q.After ? q.After->Steps : 0) + Report.StepsRun);
    // Reached after a failed step as well, as the catch does not rethrow; with no text, no file is
    // written.
    if (q.Files && !Texts.Result.empty()) WriteRunTexts(Texts, *q.Files);
}

void TScenarioRunner::StepDone(const TStepRecord* records, size_t count)
{
    // Request points at the argument of RunSeries, so this may run only while a series is under
    // way.
    const TRunRequest& q = *Request;
    if (q.Files) AppendRecords(Texts, records, count, q.InputPath, *q.Files);
    const double profileDepth = Ran.Dr + Ran.Dx + Ran.Dq;
    for (size_t i = 0; i < count; ++i) {
        // MayNote comes first, so the text of a note is only built for records that may need one.
        if (TPhysicalBounds::MayNote(records[i], profileDepth)) {
            if (std::string note = Bounds.Check(records[i], profileDepth); !note.empty())
                Report.BoundsNotes.push_back(std::move(note));
        }
        if (q.Observer) q.Observer(records[i]);  // it finds the note of its record
    }
    if (q.StepObserver) q.StepObserver->StepDone(records, count);
}

}  // namespace kestramo
