// Calibration of a scenario against field observations: input fields (the parameters) are
// adjusted within bounds until the computed outputs follow the measured ones. Each run is a
// TFitRunner's (FitRunner.h). The search is a global start of Latin-hypercube samples followed
// by bounded local searches (LocalSearch.h) from the best few. The uncertainty: the linear one
// at the optimum (Uncertainty.h: the Jacobian of the weighted residuals by finite differences,
// at most one run per parameter, the covariance, correlations, 95 % intervals and each
// parameter's identifiability), the ranges of the parameters among the behavioural runs (GLUE:
// an objective within the F-test's bound of the best, or a factor given), and the profile of
// each parameter, the others searched anew at each point, which shows a trade-off as a flat
// profile. The report's tables and lines are CalibrationReport.h's.
#pragma once

#include "study/FitRunner.h"
#include "study/LocalSearch.h"
#include "study/Sweep.h"
#include "study/Uncertainty.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kestramo {

struct TCalibrationOptions {
    int Jobs = 1;
    TLocalMethod Method = TLocalMethod::NelderMead;
    std::uint64_t Seed = 1;
    long long MaxRuns = 0;           // 0: DefaultMaxRuns
    // Behavioural: an objective at most this many times the best; 0: the F-test's bound at 95 %,
    // 1 + p / (n - p) F(p, n - p, 0.95) for p parameters and n observations.
    double BehaviouralFactor = 0;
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
// The points of a parameter's profile, evenly over its range, the bounds included.
inline constexpr size_t ProfilePoints = 5;
// The most runs of the search of the other parameters at a point of a profile, for a
// calibration of this many parameters that may make maxRuns runs.
long long ProfilePointRuns(size_t parameters, long long maxRuns);
// The behavioural factor of the F-test at 95 % for p parameters and n observations; 0 when there
// are not more observations than parameters.
double FTestFactor(size_t parameters, size_t observations);

// A point of a profile: the parameter at a value, the others searched anew.
struct TProfilePoint {
    double Value = 0;      // the parameter, as typed
    double Objective = 0;  // the least of the point's runs; infinite when all failed
    std::vector<double> Others;  // the parameters of that run as typed (Value among them)
};

// Why a parameter deserves a second look.
enum class TFitWarning : std::uint8_t {
    NotIdentifiable,  // its identifiability is below 0.5, or every point of its profile is behavioural
    OnBound,          // the fitted value lies on (within 1 % of the range of) a bound
    Correlated,       // its correlation with another parameter is at least 0.9 in size
    SetBySchedule,    // the schedule sets the field from a step on (Bound: that step)
};
// A correlation at least this large in size is worth a warning.
inline constexpr double StrongCorrelation = 0.9;

struct TParameterWarning {
    size_t Parameter = 0;
    TFitWarning Kind = TFitWarning::OnBound;
    // OnBound: the bound; Correlated: the correlation; SetBySchedule: the first step the schedule sets
    double Bound = 0;
    size_t Other = 0;  // Correlated: the other parameter
    std::string Text;  // for people
};

struct TCalibrationResult {
    std::vector<TFitRun> Runs;  // in a fixed order: the base, the samples, each search
    // The runs of each parameter's profile through the best run, from its low bound to its high
    // one, point by point (each point's search of the others in the order made); none when the
    // calibration was stopped before them.
    std::vector<std::vector<TFitRun>> Profiles;
    // Each parameter's profile: ProfilePoints points, or none.
    std::vector<std::vector<TProfilePoint>> ProfileCurves;
    // The runs of the finite differences at the optimum, one per parameter.
    std::vector<TFitRun> JacobianRuns;
    // Every run: Runs, then the profiles in parameter order, then the Jacobian's, counted from 0.
    size_t RunCount() const;
    const TFitRun& Run(size_t i) const;
    size_t Best = 0;  // of every run, the one with the least objective (the first of equals)
    const TFitRun& BestRun() const { return Run(Best); }
    std::vector<double> BaseValues;  // the parameters as the base's input file holds them
    // The fitted run: the best run's scenario as its input file holds it, read back and run.
    TScenario Fitted;
    std::string FittedText;  // the input file's text, CR LF line ends
    double BaseObjective = 0, FittedObjective = 0;
    // The objective's share of each observed symbol (in the result file's order).
    std::vector<double> BaseObjectives, FittedObjectives;
    std::vector<double> BaseSimulated, FittedSimulated;  // one per observation; NaN where missing
    std::vector<TFitStats> BaseStats, FittedStats;  // empty when the run failed
    std::vector<TStepRecord> BaseRecords, FittedRecords;
    double BehaviouralFactor = 2;
    bool FTest = true;                // the factor is the F-test's
    bool FactorGiven = false;         // the factor was given (else the F-test's, or 2 with too few observations)
    double BehaviouralThreshold = 0;  // the objective at most which a run is behavioural
    size_t BehaviouralCount = 0;
    std::vector<std::pair<double, double>> BehaviouralRange;  // per parameter: the least and the greatest value
    std::vector<TParameterWarning> Warnings;
    TLinearUncertainty Uncertainty;  // at the fitted values
    size_t Observations = 0, ExcludedObservations = 0;
    size_t FailedRuns = 0;
    bool Stopped = false;  // the search was stopped before its end
    std::uint64_t Seed = 1;
};

// A calibration, in its stages, so that the global samples may run elsewhere (on a cluster):
// Sample() gives their typed values, SetSample() takes a run made elsewhere with TFitRunner.
class TCalibration {
public:
    // Checks the problem (CheckCalibration) and the run budget, runs the base and draws the
    // samples. Throws StudyError when the problem cannot be calibrated, InputErrorsFound when
    // the base has input errors.
    TCalibration(TFitProblem problem, TCalibrationOptions options);

    const TFitProblem& Problem() const { return Fit; }
    size_t SampleTotal() const { return Plan.Count(); }
    std::vector<double> Sample(size_t i) const;
    // Runs the samples not set yet, on options.Jobs threads.
    void RunSamples();
    void SetSample(size_t i, TFitRun run);
    // The stages after the samples: the local searches from the best starts, the profiles, the
    // fitted run, the behavioural ranges and the warnings.
    TCalibrationResult Finish();
    // Who hears of the runs from now on (Finish's caller may differ from the constructor's).
    void SetProgress(std::function<void(size_t done, size_t planned)> progress)
    {
        Options.Progress = std::move(progress);
    }

private:
    bool Stopping() const;
    void Count();
    // Runs typed values on up to Jobs threads, each with a runner of its own; a run not made
    // because the search was stopped is empty.
    std::vector<std::optional<TFitRun>> RunAll(const std::vector<std::vector<double>>& typed, TFitStage stage);

    // The stages of Finish, in their order.
    void TakeSamples();
    std::vector<std::vector<double>> ChooseStarts() const;
    void RunSearches(const std::vector<std::vector<double>>& starts);
    void RunProfiles();
    void RunPolish();
    void RunFitted();
    void TakeFitted(const TFitRunner& runner, const TFitRun& fitted);
    void RunJacobian();
    void FindBehaviouralRanges();
    void FindWarnings();

    TFitProblem Fit;
    TCalibrationOptions Options;
    TSweepPlan Plan;
    long long MaxRuns = 0;
    TCalibrationResult Result;
    std::vector<TFitRun> SampleRuns;
    std::vector<bool> SampleDone;
    std::atomic<size_t> Done{0};
};

}  // namespace kestramo
