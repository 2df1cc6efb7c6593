// The series driver, the end of a series and the texts of the step dialogue.
#include "engine/Series.h"

#include "scenario/InputCheck.h"

#include <algorithm>

namespace kestramo {

TMessage SeriesEndMessage(const std::string& resultPath)
{
    return Message(TMessageId::SeriesEnd, {resultPath});
}

TMessage SeriesDiscontinuedMessage(const std::string& resultPath)
{
    return Message(TMessageId::SeriesDiscontinued, {resultPath});
}

TMessage StepEndMessage(const std::string& inputPath, int Nm, int n, const std::string& resultPath)
{
    return Message(TMessageId::StepEnd, {inputPath, std::to_string(Nm), std::to_string(n), resultPath});
}

std::string ContinueQuestion(int next)
{
    return "Do you wish to continue with the next time step " + std::to_string(next);
}

void EndSeries(TSeriesProgress& p, TCalcState& s)
{
    s.StepsDone = 0;
    s.Carried.StepsDone = 0;
    p.StepNo = 1;
    p.SeriesEnded = true;
}

void TSeriesControl::ComputeStep(TScenario& d, TSeriesProgress& p, TCalcState& s, std::vector<TStepRecord>& records)
{
    CalcStep(d, p, s, records);
    TakeSeriesDrainage(d, s);
}

void TSeries::StartNew(const std::string& inputPath)
{
    P.FirstStep = 1;
    P.StepNo = 1;
    // Nothing of an earlier series reaches the new one: its record 0 is that of a fresh start.
    const TRecordFill fill = S.Fill;
    S = TCalcState{};
    S.ResultBaseName = inputPath;
    S.Fill = fill;
}

const std::vector<std::string>& TSeries::Check(bool unchanged)
{
    if (!Checked || !(unchanged || CheckedScenario == D)) {
        Violations = InputViolations(D);
        CheckedScenario = D;
        Checked = true;
    }
    return Violations;
}

TSeriesStop TSeries::Run(TSeriesControl& control)
{
    // The caller may have changed the scenario since the last run. Within a run only the
    // steps change it, and only its drainage key and drain depth, so after a step that left
    // them as they were the last verdict stands without comparing the whole scenario.
    bool unchanged = false;
    for (;;) {
        control.BeforeStep();
        const std::vector<std::string>& violations = Check(unchanged);
        control.InputChecked(violations);
        if (!violations.empty()) return TSeriesStop::InputErrors;

        S.BottomReached = false;
        Records.clear();
        control.ComputeStep(D, P, S, Records);
        unchanged = D.Kd == CheckedScenario.Kd && D.Dd == CheckedScenario.Dd;
        control.StepDone(Records);
        if (S.BottomReached) return TSeriesStop::BottomReached;

        const int n = P.StepNo;
        P.StepNo = n + 1;
        if (P.StepNo <= D.Nm) {
            switch (control.Decide(n)) {
            case TNextStep::Continue:
                continue;
            case TNextStep::ChangeInput:
                return TSeriesStop::InputChange;
            case TNextStep::Stop:
                EndSeries(P, S);
                return TSeriesStop::Discontinued;
            }
        }
        if (P.StepNo == D.Nm + 1) {
            control.SeriesEnded();
            EndSeries(P, S);
            return TSeriesStop::Ended;
        }
        return TSeriesStop::PastEnd;
    }
}

void TMemoryControl::InputChecked(const std::vector<std::string>& violations)
{
    if (!violations.empty()) Result.Errors = violations;
}

void TMemoryControl::StepDone(const std::vector<TStepRecord>& records)
{
    ++Result.StepsRun;
    if (Steps) Steps->StepDone(records.data(), records.size());
    if (Observer)
        for (const TStepRecord& r : records) Observer(r);
    if (Keep) Result.Records.insert(Result.Records.end(), records.begin(), records.end());
}

TNewSeries::TNewSeries(TScenario& d, TCalcState& s, const std::string& inputPath, TSeriesResult& result,
                       bool keepRecords)
    : Series(d, Progress, s)
{
    if (keepRecords) result.Records.reserve(static_cast<size_t>(std::max(d.Nm, 0)) + 1);
    Progress.SeriesFileName = inputPath;
    Series.StartNew(inputPath);
}

TSeriesResult RunSeries(TScenario& d, TCalcState& s, const std::string& inputPath, const TRecordObserver& observer,
                        bool keepRecords, TStepObserver* steps)
{
    TSeriesResult result;
    TNewSeries series(d, s, inputPath, result, keepRecords);
    TMemoryControl control(result, observer, keepRecords, steps);
    result.Stop = series.Series.Run(control);
    return result;
}

}  // namespace kestramo
