// Running a scenario; see ScenarioRun.h.
#include "study/ScenarioRun.h"

#include "common/Errors.h"
#include "common/FileMessages.h"
#include "common/SafeWrite.h"
#include "scenario/InputCheck.h"
#include "scenario/InputFile.h"

#include <algorithm>
#include <cerrno>

namespace kestramo {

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
    Report = TRunReport{};
    D = *q.Scenario;
    if (!q.Typed.empty()) {
        Page = *q.Page;
        for (const TTypedValue& v : q.Typed) {
            if (std::string refused = TypeValue(Page, v); !refused.empty()) {
                Refuse(TRefusingCheck::Field, {std::move(refused)});
                return false;
            }
        }
        // The page saved: its numbers as the input file holds them.
        try {
            Report.Rounded = Page.Save(D);
        } catch (const FileError& e) {
            Refuse(TRefusingCheck::Field, {e.what()});
            return false;
        }
    }
    if (q.SaveInput) WriteFileSafely(q.InputPath, InputFileText(D), false);
    if (std::vector<std::string> quick = QuickCheckTexts(D); !quick.empty()) {
        Refuse(TRefusingCheck::Quick, std::move(quick));
        return false;
    }
    if (std::vector<std::string> violations = InputViolations(D); !violations.empty()) {
        Refuse(TRefusingCheck::Full, std::move(violations));
        return false;
    }
    if (q.Schedule && !q.Schedule->Empty())
        CheckScheduleSteps(*q.Schedule, D.Nm, q.Name.empty() ? q.InputPath : q.Name);
    return true;
}

const TRunReport& TScenarioRunner::Check(const TRunRequest& request)
{
    Prepare(request);
    return Report;
}

const TRunReport& TScenarioRunner::Run(const TRunRequest& q)
{
    if (!Prepare(q)) return Report;
    static const TSchedule noChanges;
    const TSchedule& schedule = q.Schedule ? *q.Schedule : noChanges;

    Texts.Result.clear();
    Texts.Frequency.clear();
    Bounds = TPhysicalBounds();
    if (q.Files) Texts.Reserve(static_cast<size_t>(std::max(D.Nm, 0)) + 1, q.InputPath);
    // The records are formatted as they come, into texts written once the series stops, and
    // watched for values beyond their bounds in the profile as it stands.
    const TRecordObserver observer = [&](const TStepRecord& r) {
        if (q.Files) AppendRecords(Texts, &r, 1, q.InputPath, *q.Files);
        if (std::string note = Bounds.Check(r, D.Dr + D.Dx + D.Dq); !note.empty())
            Report.BoundsNotes.push_back(std::move(note));
        if (q.Observer && *q.Observer) (*q.Observer)(r);
    };

    try {
        TScheduledResult r = q.Typed.empty()
                                 ? RunScheduledSeries(D, S, q.InputPath, schedule, observer, q.KeepRecords)
                                 : RunScheduledSeries(D, S, q.InputPath, schedule, Page, observer, q.KeepRecords);
        Report.RefusedStep = r.RefusedStep;
        Report.RefusedBy = r.RefusedBy;
        Report.RefusedUnchanged = r.RefusedUnchanged;
        Report.Rounded.insert(Report.Rounded.end(), r.Rounded.begin(), r.Rounded.end());
        static_cast<TSeriesResult&>(Report) = std::move(r);
        Report.Outcome = OutcomeOf(Report.Stop);
    } catch (const KestramoError& e) {
        Report.Outcome = TRunOutcome::StepFailed;
        Report.Failure = std::current_exception();
        Report.FailureMessage = e.what();
    }
    if (q.Files && !Texts.Result.empty()) WriteRunTexts(Texts, *q.Files);
    return Report;
}

}  // namespace kestramo
