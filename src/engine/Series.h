// A series of time steps: the one loop that drives a series for every caller (the desktop's run
// control with its questions, the command-line tool, studies, library users), the end of a
// series, and the texts the run control shows as a series advances.
#pragma once

#include "common/Messages.h"
#include "engine/EndState.h"
#include "engine/SeriesResult.h"
#include "engine/TimeStep.h"

#include <functional>
#include <string>
#include <vector>

namespace kestramo {

inline constexpr const char* InputChangesQuestion =
    "Do you wish to make input changes? If not, the program does the calculations for the next "
    "time step straightaway.";
// The messages of a series' course (common/Messages.h): its end, its discontinuation with the
// results so far in resultPath, and the end of step n of a series of Nm steps started with
// inputPath (".INP").
TMessage SeriesEndMessage(const std::string& resultPath);
TMessage SeriesDiscontinuedMessage(const std::string& resultPath);
TMessage StepEndMessage(const std::string& inputPath, int Nm, int n, const std::string& resultPath);
// "Do you wish to continue with the next time step " + next.
std::string ContinueQuestion(int next);

// The end state of the engine state s after its last reported step, the chain's steps up to here.
TEndState EndStateOf(const TCalcState& s, TStepKind kind, int steps);

// Ends a series: the next step starts numbering the records at 0 again.
void EndSeries(TSeriesProgress& p, TCalcState& s);

// What the caller decides after a step that is not the last of the series.
enum class TNextStep {
    Continue,     // compute the next step at once
    ChangeInput,  // stop here; the caller changes the scenario and runs the series on later
    Stop,         // discontinue the series
};

// The caller's part in a series. Every hook has a default, so a caller overrides what it needs.
// Within a run the hooks leave the scenario as it is, but for ComputeStep, which puts the
// series' Kd and Dd into it as the engine does (TakeSeriesDrainage); input changes are made
// between runs, after ChangeInput.
class TSeriesControl {
public:
    virtual ~TSeriesControl() = default;
    // Before the full check of a step.
    virtual void BeforeStep() {}
    // The result of the full check of a step (no step is computed when there are violations).
    virtual void InputChecked(const std::vector<std::string>& violations) { (void)violations; }
    // Computes the next step into records and puts the series' Kd and Dd into the scenario.
    // The default computes in memory (CalcStep); the desktop program also writes the step's
    // files (CalcTimeStep).
    virtual void ComputeStep(TScenario& d, TSeriesProgress& p, TCalcState& s, std::vector<TStepRecord>& records);
    // A step was computed: its records, record 0 first when it started the series.
    virtual void StepDone(const std::vector<TStepRecord>& records) { (void)records; }
    // Step n of a series of more steps was computed: what next.
    virtual TNextStep Decide(int n) { (void)n; return TNextStep::Continue; }
    // The last step of the series was computed; the series is ended right after.
    virtual void SeriesEnded() {}
};

// Drives a series on a scenario, its progress and the engine state, which the caller owns and
// keeps between runs (the desktop program runs the same series on after input changes).
class TSeries {
public:
    TSeries(TScenario& d, TSeriesProgress& p, TCalcState& s) : D(d), P(p), S(s) {}
    TSeries(TScenarioSeries& d, TCalcState& s) : TSeries(d, d, s) {}

    // Makes the next step start a new series from the scenario's initial values and a fresh
    // engine state, reported to the files named after inputPath.
    void StartNew(const std::string& inputPath);
    // The same for a series that goes on from where another ended: the end state's carried
    // values and ponding water replace the scenario's initial values, and record 0 reports them.
    void StartAfter(const std::string& inputPath, const TEndState& end);

    // Runs steps from the progress's StepNo: the full check, the step, then the decision on
    // the next step, until the series ends or stops. Throws what computing a step throws; the
    // series then stands where the failed step began.
    TSeriesStop Run(TSeriesControl& control);

private:
    // The full check of the scenario before a step; a scenario that did not change since the
    // last check keeps its verdict (unchanged: known to be the scenario last checked).
    const std::vector<std::string>& Check(bool unchanged);

    TScenario& D;
    TSeriesProgress& P;
    TCalcState& S;
    std::vector<TStepRecord> Records;  // the records of the step being run
    bool Checked = false;
    TScenario CheckedScenario;
    std::vector<std::string> Violations;
};

// A new series of a scenario in memory, as after opening its input file and saving it: the
// progress and the driver, the series named after inputPath; result has room for the records
// when they are kept. With after, the series goes on from where another ended.
struct TNewSeries {
    TNewSeries(TScenario& d, TCalcState& s, const std::string& inputPath, TSeriesResult& result, bool keepRecords,
               const TEndState* after = nullptr);
    TSeriesProgress Progress;
    TSeries Series;
};

// Sees the records of each computed step at once, record 0 first when the step started the
// series: one call per step.
class TStepObserver {
public:
    virtual void StepDone(const TStepRecord* records, size_t count) = 0;

protected:
    ~TStepObserver() = default;
};

// A series in memory: keeps the violations, counts the steps, shows every step's records to the
// step observer and every record to the observer, and keeps them when asked; continues after
// every step unless a derived control decides otherwise.
class TMemoryControl : public TSeriesControl {
public:
    TMemoryControl(TSeriesResult& result, const TRecordObserver& observer, bool keep, TStepObserver* steps = nullptr)
        : Result(result), Observer(observer), Keep(keep), Steps(steps)
    {
    }
    void InputChecked(const std::vector<std::string>& violations) override;
    void StepDone(const std::vector<TStepRecord>& records) override;

private:
    TSeriesResult& Result;
    const TRecordObserver& Observer;
    bool Keep;
    TStepObserver* Steps;
};

// Runs a new series of d.Nm steps for the scenario d (which the series changes as the engine
// does: Kd and Dd), named after inputPath, in memory: record 0 and step 1, then one step after
// the other, with the full check before each, until step Nm or until the water table reaches
// the bottom of the aquifer. observer sees every record as it is computed; keepRecords keeps
// them in the result; with after, the series goes on from where another ended; steps sees each
// step's records. Throws what CalcStep throws.
TSeriesResult RunSeries(TScenario& d, TCalcState& s, const std::string& inputPath,
                        const TRecordObserver& observer = {}, bool keepRecords = true,
                        const TEndState* after = nullptr, TStepObserver* steps = nullptr);

}  // namespace kestramo
