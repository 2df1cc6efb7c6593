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

TEndState EndStateOf(const TCalcState& s, TStepKind kind, int steps)
{
    const TCarriedState& c = s.Carried;
    TEndState e;
    e.Dw = c.Dw;
    e.CrA = c.CrA;
    e.CrB = c.CrB;
    e.CrU = c.CrU;
    e.Cxf = c.Cxf;
    e.Cxa = c.Cxa;
    e.Cxb = c.Cxb;
    e.Cqf = c.Cqf;
    e.Zs = c.Zs;
    e.A = c.A;
    e.B = c.B;
    e.U = c.U;
    e.Kd = c.Kd;
    e.Dd = c.Dd;
    e.Cpond = s.Cpond;
    e.CpondPrev = s.CpondPrev;
    e.Kind = kind;
    e.Steps = steps;
    return e;
}

// Clears the record count in both the live state and its carried copy, since CalcStep reports
// record 0 only when it finds StepsDone at 0.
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
    P.Continues = false;
    // Nothing of an earlier series reaches the new one: its record 0 is that of a fresh start.
    const TRecordFill fill = S.Fill;
    S = TCalcState{};
    S.ResultBaseName = inputPath;
    S.Fill = fill;
}

void TSeries::StartAfter(const std::string& inputPath, const TEndState& end)
{
    StartNew(inputPath);
    // Not a first step: the carried state is restored, and with no record yet the series
    // reports it as its record 0.
    P.FirstStep = 0;
    P.Continues = true;
    TCarriedState& c = S.Carried;
    c.Dw = end.Dw;
    c.CrA = end.CrA;
    c.CrB = end.CrB;
    c.CrU = end.CrU;
    c.Cxf = end.Cxf;
    c.Cxa = end.Cxa;
    c.Cxb = end.Cxb;
    c.Cqf = end.Cqf;
    c.Zs = end.Zs;
    c.A = end.A;
    c.B = end.B;
    c.U = end.U;
    c.Kd = end.Kd;
    c.Dd = end.Dd;
    c.FirstStep = 0;
    c.StepsDone = 0;
    S.Cpond = end.Cpond;
    S.CpondPrev = end.CpondPrev;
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
        S.InputsLoaded = unchanged;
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
                       bool keepRecords, const TEndState* after)
    : Series(d, Progress, s)
{
    if (keepRecords) result.Records.reserve(static_cast<size_t>(std::max(d.Nm, 0)) + 1);
    Progress.SeriesFileName = inputPath;
    if (after) Series.StartAfter(inputPath, *after);
    else Series.StartNew(inputPath);
}

TSeriesResult RunSeries(TScenario& d, TCalcState& s, const std::string& inputPath, const TRecordObserver& observer,
                        bool keepRecords, const TEndState* after, TStepObserver* steps)
{
    TSeriesResult result;
    TNewSeries series(d, s, inputPath, result, keepRecords, after);
    TMemoryControl control(result, observer, keepRecords, steps);
    result.Stop = series.Series.Run(control);
    return result;
}

}  // namespace kestramo
