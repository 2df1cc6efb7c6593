// The library's runs: a scenario run with its checks, a whole series, and a series step by
// step; see Kestramo.h.
#include "kestramo/Kestramo.h"

#include "engine/PhysicalBounds.h"
#include "engine/RecordLayout.h"
#include "engine/Series.h"
#include "scenario/ScenarioFields.h"
#include "study/ScenarioRun.h"
#include "study/Sweep.h"

namespace kestramo {

namespace {

TRunRequest RequestOf(const TScenario& scenario, const std::string& inputPath, const TRunOptions& options)
{
    TRunRequest request(scenario, inputPath, options.Changes ? options.Changes->Changes() : NoChanges());
    request.Name = options.Name;
    request.Observer = options.OnRecord;
    request.KeepRecords = options.KeepRecords;
    if (options.After) request.After = *options.After;
    return request;
}

}  // namespace

TRunReport RunChecked(const TScenario& scenario, const std::string& inputPath, const TRunOptions& options)
{
    TScenarioRunner runner;
    return runner.Run(RequestOf(scenario, inputPath, options));
}

TRunReport CheckRun(const TScenario& scenario, const std::string& inputPath, const TRunOptions& options)
{
    TScenarioRunner runner;
    return runner.Check(RequestOf(scenario, inputPath, options));
}

TSeriesResult RunScenario(const TScenario& scenario, const std::string& inputPath, const TRecordObserver& onRecord,
                          bool keepRecords)
{
    TRunOptions options;
    options.OnRecord = onRecord;
    options.KeepRecords = keepRecords;
    TRunReport report = RunChecked(scenario, inputPath, options);
    if (report.Failure) std::rethrow_exception(report.Failure);
    return std::move(static_cast<TSeriesResult&>(report));
}

// The series of TSeriesSteps, and what its last step left.
struct TSeriesSteps::TSteps {
    TSteps(TScenario scenario, const std::string& inputPath, const TEndState* after)
        : Scenario(std::move(scenario)), Series(Scenario, Progress, Engine)
    {
        Progress.SeriesFileName = inputPath;
        if (after) Series.StartAfter(inputPath, *after);
        else Series.StartNew(inputPath);
        Before = after ? after->Steps : 0;
    }
    // The desktop's next series: the engine of the one before as it left it, ended as the run
    // control ends a series, and a new series' progress for the new input file.
    TSteps(TScenario scenario, const std::string& inputPath, const TSteps& ended)
        : Scenario(std::move(scenario)), Progress(ended.Progress), Engine(ended.Engine), Series(Scenario, Progress, Engine)
    {
        EndSeries(Progress, Engine);
        Progress.SeriesFileName = inputPath;
        Progress.SeriesEnded = false;
        Progress.Continues = false;
        Engine.ResultBaseName = inputPath;
        Engine.BottomReached = false;
    }
    TScenario Scenario;
    TSeriesProgress Progress;
    TCalcState Engine;
    TSeries Series;
    std::vector<TStepRecord> Last;
    std::vector<std::string> Violations;
    TSeriesStop Stopped = TSeriesStop::InputChange;
    bool Over = false;
    int Before = 0;    // steps of the chain before the series
    int StepsRun = 0;  // steps computed
};

namespace {

// Stops after every step, so that each run of the series computes one.
class TOneStep : public TSeriesControl {
public:
    TOneStep(std::vector<TStepRecord>& records, std::vector<std::string>& violations)
        : Records(records), Violations(violations)
    {
    }
    void InputChecked(const std::vector<std::string>& violations) override { Violations = violations; }
    void StepDone(const std::vector<TStepRecord>& records) override { Records = records; }
    TNextStep Decide(int) override { return TNextStep::ChangeInput; }

private:
    std::vector<TStepRecord>& Records;
    std::vector<std::string>& Violations;
};

}  // namespace

TSeriesSteps::TSeriesSteps(TScenario scenario, std::string inputPath, const TEndState* after)
    : Steps(std::make_unique<TSteps>(std::move(scenario), inputPath, after))
{
}

TSeriesSteps::TSeriesSteps(const TSeriesSteps& ended, TScenario scenario, std::string inputPath)
    : Steps(std::make_unique<TSteps>(std::move(scenario), inputPath, *ended.Steps))
{
}

TSeriesSteps::~TSeriesSteps() = default;

TScenario& TSeriesSteps::Scenario() { return Steps->Scenario; }
int TSeriesSteps::StepNo() const { return Steps->Progress.StepNo; }
const std::vector<TStepRecord>& TSeriesSteps::Records() const { return Steps->Last; }
TSeriesStop TSeriesSteps::Stop() const { return Steps->Stopped; }
const std::vector<std::string>& TSeriesSteps::Errors() const { return Steps->Violations; }

bool TSeriesSteps::Next()
{
    Steps->Last.clear();
    if (Steps->Over) return false;
    TOneStep control(Steps->Last, Steps->Violations);
    Steps->Stopped = Steps->Series.Run(control);
    Steps->Over = Steps->Stopped != TSeriesStop::InputChange;
    if (Steps->Last.empty()) return false;
    ++Steps->StepsRun;
    return true;
}

bool TSeriesSteps::GoOn()
{
    TSteps& s = *Steps;
    if (!s.Over) return true;
    if (s.Stopped != TSeriesStop::BottomReached && s.Stopped != TSeriesStop::InputErrors) return false;
    // The series as the step left it: after the bottom the run control computes the step after
    // it under the same number, after a refusal the refused step.
    s.Over = false;
    s.Stopped = TSeriesStop::InputChange;
    s.Violations.clear();
    return true;
}

std::optional<TEndState> TSeriesSteps::End() const
{
    if (Steps->StepsRun == 0) return std::nullopt;
    return EndStateOf(Steps->Engine, StepKindOf(Steps->Scenario.Tst), Steps->Before + Steps->StepsRun);
}

// The state of TPageSteps: the series, the page the changes are typed on, the input as the
// caller last saw it and the report of the steps so far.
struct TPageSteps::TState {
    TState(const TScenario& scenario, const std::string& inputPath, const std::string& name, const TEndState* after,
           const TChangeSchedule* changes)
        : Name(name), Steps(scenario, inputPath, after), Shown(scenario), GoesOn(after != nullptr),
          Changes(changes ? std::optional<TChangeSchedule>(*changes) : std::nullopt)
    {
        Page.Open(scenario);
        Report.Stop = TSeriesStop::InputChange;
    }
    TState(const TScenario& scenario, const std::string& inputPath, const std::string& name, const TState& ended)
        : Name(name), Steps(ended.Steps, scenario, inputPath), Shown(scenario), GoesOn(true)
    {
        Page.Open(scenario);
        Report.Stop = TSeriesStop::InputChange;
    }
    // Ends the series for a change or a step that a check refused.
    bool Refuse(std::vector<std::string> problems, TRefusingCheck by, int step)
    {
        Over = true;
        Report.Stop = TSeriesStop::InputErrors;
        Report.Outcome = TRunOutcome::InputErrors;
        Report.RefusedBy = by;
        Report.RefusedStep = step;
        Report.Errors = std::move(problems);
        return false;
    }
    std::string Name;
    TSeriesSteps Steps;
    TScenario Shown;
    TPageModel Page;
    TRunReport Report;
    TPhysicalBounds Bounds;
    bool GoesOn;  // the series goes on from another: A, B, Kd and Dd are carried from its first step
    bool Over = false;
    std::optional<TChangeSchedule> Changes;  // the schedule's changes, typed before the caller's
    size_t NextChange = 0;
    int Before = 0;    // the steps of the chain before the series (a schedule numbers the chain's steps)
    int Computed = 0;  // the steps of the series so far
    int LastStepNo = 0;  // the desktop's number of the last step computed
};

TPageSteps::TPageSteps(const TScenario& scenario, const std::string& inputPath, const std::string& name,
                       const TEndState* after, const TChangeSchedule* changes)
    : State(std::make_unique<TState>(scenario, inputPath, name, after, changes))
{
    State->Before = after ? after->Steps : 0;
    if (changes) CheckScheduleSteps(changes->Changes(), scenario.Nm, name, State->Before);
    TRunOptions options;
    options.After = after;
    const TRunReport checked = CheckRun(scenario, inputPath, options);
    if (checked.Outcome == TRunOutcome::InputErrors) State->Refuse(checked.Errors, checked.RefusedBy, 0);
}

TPageSteps::TPageSteps(const TPageSteps& ended, const TScenario& scenario, const std::string& inputPath,
                       const std::string& name)
    : State(std::make_unique<TState>(scenario, inputPath, name, *ended.State))
{
    const TRunReport checked = CheckRun(scenario, inputPath);
    if (checked.Outcome == TRunOutcome::InputErrors) State->Refuse(checked.Errors, checked.RefusedBy, 0);
}

TPageSteps::~TPageSteps() = default;

const TScenario& TPageSteps::Scenario() const { return State->Shown; }
int TPageSteps::StepNo() const { return State->Report.Records.empty() ? 1 : State->Report.Records.back().Number + 1; }
int TPageSteps::LastStepNo() const { return State->LastStepNo; }
bool TPageSteps::Over() const { return State->Over; }
const TRunReport& TPageSteps::Report() const { return State->Report; }

bool TPageSteps::GoOn()
{
    TState& s = *State;
    if (!s.Over) return true;
    if (s.Computed == 0) return false;
    if (s.Report.Stop == TSeriesStop::InputErrors) {
        // The refused change is not taken: the page and the input are those of the step
        // before, on which the mended input is typed.
        if (!s.Steps.GoOn()) return false;
        s.Steps.Scenario() = s.Shown;
        s.Page.Open(s.Shown);
    } else if (s.Report.Stop != TSeriesStop::BottomReached || !s.Steps.GoOn()) {
        return false;
    }
    s.Over = false;
    s.Report.Stop = TSeriesStop::InputChange;
    s.Report.Outcome = TRunOutcome::Ok;
    s.Report.RefusedBy = TRefusingCheck::None;
    s.Report.RefusedStep = 0;
    s.Report.RefusedUnchanged = false;
    s.Report.Errors.clear();
    return true;
}

bool TPageSteps::Next(const TScenario& wanted, std::vector<std::string>& notes)
{
    TState& s = *State;
    if (s.Over) return false;
    // The schedule's changes up to this step first, as a run with the schedule types them.
    std::vector<TTypedValue> values;
    if (s.Changes) {
        const std::vector<TScheduleChange>& changes = s.Changes->Changes().Changes;
        for (; s.NextChange < changes.size() && changes[s.NextChange].Step <= s.Before + s.Computed + 1; ++s.NextChange)
            values.insert(values.end(), changes[s.NextChange].Values.begin(), changes[s.NextChange].Values.end());
    }
    for (const TScenarioField& f : ScenarioFields()) {
        const std::string symbol(f.Symbol);
        if (f.Kind == TFieldKind::Text) {
            if (wanted.*f.Text == s.Shown.*f.Text) continue;
            if (symbol == "Tst") throw StudyError("Tst shapes the series: it cannot change within it");
            s.Steps.Scenario().*f.Text = wanted.*f.Text;  // a title
            continue;
        }
        const bool real = f.Kind == TFieldKind::Real;
        if (real ? f.RealIn(wanted) == f.RealIn(s.Shown) : f.IntegerIn(wanted) == f.IntegerIn(s.Shown)) continue;
        std::string why;
        const TStudyField* field = FindStudyField(symbol, &why);
        if (!field) throw StudyError(why.empty() ? symbol + " cannot change within a series" : why);
        TTypedValue v;
        v.Field = field;
        if (field->IsList) v.Index = f.IntegerIn(wanted);
        else v.Text = real ? ValueText(f.RealIn(wanted)) : std::to_string(f.IntegerIn(wanted));
        values.push_back(std::move(v));
        if ((StepNo() > 1 || s.GoesOn) && (symbol == "A" || symbol == "B" || symbol == "Kd" || symbol == "Dd")) {
            notes.push_back(s.Name + ": within a series " + symbol + " stays that of its first step, as on the desktop; "
                            "the change reaches only the checks and the fields it rules out");
        }
    }
    if (!values.empty()) {
        TScenario changed = s.Steps.Scenario();
        TRefusingCheck by = TRefusingCheck::None;
        std::vector<TRoundedValue> rounded;
        if (std::vector<std::string> refused = ApplyChange(s.Page, values, changed, &by, &rounded); !refused.empty())
            return s.Refuse(std::move(refused), by, StepNo());
        // A value finer than its column in the input file runs as the file would hold it.
        for (TRoundedValue& r : rounded) {
            r.Step = StepNo();
            notes.push_back(s.Name + ": " + RoundedValueNote(r));
            s.Report.Rounded.push_back(std::move(r));
        }
        s.Steps.Scenario() = std::move(changed);
    }
    bool computed;
    const int stepNo = s.Steps.StepNo();
    try {
        computed = s.Steps.Next();
    } catch (const KestramoError&) {
        // The change was taken before the step failed, as the desktop's input page keeps it: a
        // next try starts from it, and a change back is a change.
        s.Shown = s.Steps.Scenario();
        throw;
    }
    if (s.Steps.Stop() == TSeriesStop::InputErrors) return s.Refuse(s.Steps.Errors(), TRefusingCheck::Full, StepNo());
    s.Report.Records.insert(s.Report.Records.end(), s.Steps.Records().begin(), s.Steps.Records().end());
    // Values beyond their physical bounds, where they first appear, in the profile as it stands.
    const TScenario& d = s.Steps.Scenario();
    for (const TStepRecord& r : s.Steps.Records()) {
        if (std::string note = s.Bounds.Check(r, d.Dr + d.Dx + d.Dq); !note.empty()) {
            notes.push_back(s.Name + ": " + note);
            s.Report.BoundsNotes.push_back(std::move(note));
        }
    }
    if (computed) {
        ++s.Computed;
        s.LastStepNo = stepNo;
        s.Report.StepsRun = s.Steps.Records().back().Number;
        s.Report.End = s.Steps.End();
    }
    s.Report.Stop = s.Steps.Stop();
    s.Report.Outcome = OutcomeOf(s.Report.Stop);
    s.Over = s.Steps.Stop() != TSeriesStop::InputChange;
    s.Shown = s.Steps.Scenario();
    return computed;
}

}  // namespace kestramo
