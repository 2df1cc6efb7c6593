// Calibration of a scenario against field observations: input fields (the parameters) are
// adjusted within bounds until the computed outputs follow the measured ones. A run types the
// parameters' values on the base's input page (whose rules and checks apply), keeps the
// scenario as its input file would hold it (the values rounded to the file's columns) and runs
// the whole series; its objective is TFitObjective's. The search is a global start of
// Latin-hypercube samples followed by bounded Nelder-Mead searches (NLopt) from the best few;
// the response is piecewise constant (the water table moves in 1 mm steps, the file rounds),
// so nothing relies on derivatives. The uncertainty comes from the runs made: the ranges of the
// parameters among the behavioural sets (an objective within a factor of the best), and a
// profile through the best along each parameter that tells whether it is identifiable.
#pragma once

#include "study/FitStatistics.h"
#include "study/ScenarioRun.h"
#include "study/Schedule.h"
#include "study/Sweep.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestramo {

// A parameter of a calibration, from an argument "SYMBOL=LO:HI".
struct TFitParameter {
    std::string Argument;  // as given
    const TStudyField* Field = nullptr;
    double Lo = 0, Hi = 0;
    std::string_view Symbol() const { return Field->Symbol; }
};

// Reads a "SYMBOL=LO:HI" argument: a number field of the input page, LO below HI. Throws
// StudyError naming the argument.
TFitParameter ParseFit(std::string_view argument);

// What a calibration works on; the parts are checked together by CheckCalibration.
struct TFitProblem {
    TScenario Base;
    std::string BasePath;  // the input file the runs are named after
    TObservations Observed;
    std::vector<TFitParameter> Parameters;
    TSchedule Schedule;  // empty: no changes
};

// Throws InputErrorsFound when the base has input errors, and StudyError when the parameters
// cannot be calibrated on it: a field given twice, a field that does not apply in the base (the
// input page greys it), or a bound that the page or the checks refuse when it is typed
// alone on the base.
void CheckCalibration(const TFitProblem& problem);

enum class TFitStage : std::uint8_t { Base, Sample, Search, Profile };
// "base", "sample", "search", "profile".
const char* StageText(TFitStage stage);

// One run of a calibration.
struct TFitRun {
    TFitStage Stage = TFitStage::Sample;
    int Search = 0;             // the local search (1, 2, ...) of a search run
    std::vector<double> Typed;  // the parameters as typed
    std::vector<double> Values; // as the input file holds them (empty when the page refused one)
    TVariantStatus Status = TVariantStatus::Ok;
    std::string Message;        // why the run failed
    double Objective = 0;       // infinite when the run failed
    bool Failed() const;
};

// Runs the problem's base with parameter values typed on its page, one run after the other:
// the page, the scenario and the engine state are kept between runs. The records of the last
// run are kept when asked.
class TFitRunner {
public:
    explicit TFitRunner(const TFitProblem& problem, bool keepRecords = false);
    TFitRun Run(const std::vector<double>& typed, TFitStage stage, int search = 0);
    // The two halves of Run: Prepare types the values and keeps the scenario as its file
    // holds it (run.Values); false, with the page's refusal in run, when it refuses one.
    // Compute runs the prepared scenario.
    bool Prepare(const std::vector<double>& typed, TFitStage stage, int search, TFitRun& run);
    void Compute(TFitRun& run);
    // The scenario of the last run, as its input file reads back, and that file's text.
    const TScenario& Scenario() const { return D; }
    const std::string& InputText() const { return Text; }
    const std::vector<TStepRecord>& Records() const { return Series.Records; }
    // The simulated values of the observations in the last run.
    const std::vector<double>& Simulated() const { return Index.Simulated(); }

private:
    const TFitProblem& Problem;
    const TFitObjective Objective;
    bool Keep;
    TPageModel BasePage, Page;
    TScenario D;
    std::string Text;
    TObservationIndex Index;
    TScenarioRunner Runner;
    TSeriesResult Series;
    const TRecordObserver Observer = [this](const TStepRecord& r) { Index.Take(r); };
};

// The local search's method: Nelder-Mead's simplex, or BOBYQA's quadratic models (for
// comparisons; a calibration uses Nelder-Mead, which copes with the flat steps of the response).
enum class TLocalMethod : std::uint8_t { NelderMead, Bobyqa };

struct TCalibrationOptions {
    int Jobs = 1;
    TLocalMethod Method = TLocalMethod::NelderMead;
    std::uint64_t Seed = 1;
    long long MaxRuns = 0;           // 0: DefaultMaxRuns
    double BehaviouralFactor = 2;    // behavioural: an objective at most this many times the best
    // Called after each run with the runs done and the runs planned, from the thread that ran it.
    std::function<void(size_t done, size_t planned)> Progress;
    // When it turns true the search stops at the next run and the best so far is reported.
    const std::atomic<bool>* Stop = nullptr;
};

// The runs a calibration of this many parameters may make unless told otherwise.
long long DefaultMaxRuns(size_t parameters);
// The global start's samples for a calibration of this many parameters.
size_t SampleCount(size_t parameters);
// The fewest runs that a calibration of this many parameters can work with.
long long MinimumRuns(size_t parameters);

// Why a parameter deserves a second look.
enum class TFitWarning : std::uint8_t {
    NotIdentifiable,  // every value of its profile across its range is behavioural
    OnBound,          // the fitted value lies on (within 1 % of the range of) a bound
};

struct TParameterWarning {
    size_t Parameter = 0;
    TFitWarning Kind = TFitWarning::OnBound;
    double Bound = 0;  // OnBound: the bound
    std::string Text;  // for people
};

struct TCalibrationResult {
    std::vector<TFitRun> Runs;  // in a fixed order: the base, the samples, each search, the profiles
    size_t Best = 0;            // the run with the least objective (the first of equals)
    std::vector<double> BaseValues;  // the parameters as the base's input file holds them
    // The fitted run: the best run's scenario as its input file holds it, read back and run.
    TScenario Fitted;
    std::string FittedText;  // the input file's text, CR LF line ends
    double BaseObjective = 0, FittedObjective = 0;
    std::vector<TFitStats> BaseStats, FittedStats;  // empty when the run failed
    std::vector<TStepRecord> BaseRecords, FittedRecords;
    double BehaviouralFactor = 2;
    size_t BehaviouralCount = 0;
    std::vector<std::pair<double, double>> BehaviouralRange;  // per parameter: the least and the greatest value
    std::vector<TParameterWarning> Warnings;
    size_t FailedRuns = 0;
    bool Stopped = false;  // the search was stopped before its end
    std::uint64_t Seed = 1;
};

// A calibration, in its stages, so that the global samples may run elsewhere (on a cluster):
// Samples() gives their typed values, SetSample() takes a run made elsewhere with TFitRunner.
class TCalibration {
public:
    // Checks the problem (CheckCalibration) and the run budget, runs the base and draws the
    // samples. Throws StudyError when the problem cannot be calibrated, InputErrorsFound when
    // the base has input errors.
    TCalibration(TFitProblem problem, TCalibrationOptions options);

    const TFitProblem& Problem() const { return P; }
    size_t SampleTotal() const { return Plan.Count(); }
    std::vector<double> Sample(size_t i) const;
    // Runs the samples not set yet, on options.Jobs threads.
    void RunSamples();
    void SetSample(size_t i, TFitRun run);
    // The local searches from the best samples, the profiles and the fitted run.
    TCalibrationResult Finish();
    // Who hears of the runs from now on (Finish's caller may differ from the constructor's).
    void SetProgress(std::function<void(size_t done, size_t planned)> progress) { O.Progress = std::move(progress); }

private:
    bool Stopping() const;
    void Count();
    // Runs typed values on up to Jobs threads, each with a runner of its own; a run not made
    // because the search was stopped is empty.
    std::vector<std::optional<TFitRun>> RunAll(const std::vector<std::vector<double>>& typed, TFitStage stage);
    std::vector<TFitRun> RunSearch(int search, const std::vector<double>& start, long long budget);
    void Judge();

    TFitProblem P;
    TCalibrationOptions O;
    TSweepPlan Plan;
    long long MaxRuns = 0;
    TCalibrationResult R;
    std::vector<TFitRun> SampleRuns;
    std::vector<bool> SampleDone;
    std::atomic<size_t> Done{0};
};


// The report: one tidy CSV table of section,symbol,run,quantity,value (see the user guide),
// lines ended by CR LF.
std::string CalibrationReportCsv(const TFitProblem& problem, const TCalibrationResult& result);
// Every run: its number, stage, search, the typed and the file's value of each parameter, its
// status, objective and message; CR LF line ends.
std::string CalibrationRunsCsv(const TFitProblem& problem, const TCalibrationResult& result);
// A few lines for people: the fitted values, the objective before and after, the runs, the
// behavioural ranges and the warnings.
std::vector<std::string> CalibrationSummary(const TFitProblem& problem, const TCalibrationResult& result);

}  // namespace kestramo
