// Calibration against field observations, in its stages; see Calibration.h.
#include "study/Calibration.h"

#include "common/NumberText.h"
#include "common/Prompts.h"
#include "common/ThreadPool.h"
#include "scenario/InputFile.h"
#include "scenario/SymbolTable.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace kestramo {

namespace {

constexpr double Infinite = std::numeric_limits<double>::infinity();
// The local searches, from the best starts of the global samples and the base.
constexpr size_t SearchCount = 3;
// A fitted value this close to a bound (a share of the range) lies on it.
constexpr double OnBoundShare = 0.01;

// Of every run of the result within the ranges, the one with the least objective; the first of
// equals. RunCount() when every such run failed.
size_t BestOf(const TFitProblem& problem, const TCalibrationResult& r)
{
    size_t best = r.RunCount();
    for (size_t i = 0; i < r.RunCount(); ++i) {
        const TFitRun& run = r.Run(i);
        if (!run.Failed() && WithinRanges(problem, run) && (best == r.RunCount() || run.Objective < r.Run(best).Objective))
            best = i;
    }
    return best;
}

// Why no run of the calibration computed: the first failed run's message within the ranges.
std::string NoRunReason(const TFitProblem& problem, const TCalibrationResult& r)
{
    for (size_t i = 0; i < r.RunCount(); ++i) {
        const TFitRun& run = r.Run(i);
        if (run.Stage == TFitStage::Base && !WithinRanges(problem, run)) continue;
        if (!run.Message.empty()) return run.Message;
        if (run.Failed()) return "the objective is not a finite number";
    }
    return {};
}

}  // namespace

size_t TCalibrationResult::RunCount() const
{
    size_t n = Runs.size() + JacobianRuns.size();
    for (const std::vector<TFitRun>& profile : Profiles) n += profile.size();
    return n;
}

const TFitRun& TCalibrationResult::Run(size_t i) const
{
    if (i < Runs.size()) return Runs[i];
    i -= Runs.size();
    for (const std::vector<TFitRun>& profile : Profiles) {
        if (i < profile.size()) return profile[i];
        i -= profile.size();
    }
    if (i < JacobianRuns.size()) return JacobianRuns[i];
    throw std::out_of_range("no run " + std::to_string(i) + " in the calibration");
}

double FTestFactor(size_t parameters, size_t observations)
{
    if (observations <= parameters) return 0;
    const double p = static_cast<double>(parameters), n = static_cast<double>(observations);
    return 1 + p / (n - p) * FisherFQuantile(0.95, p, n - p);
}

namespace {

// The most runs of a point's search: ten per parameter searched, at least a first simplex and
// a step.
long long FullPointRuns(size_t d) { return d <= 1 ? 1 : 10 * static_cast<long long>(d - 1); }
long long LeastPointRuns(size_t d) { return d <= 1 ? 1 : static_cast<long long>(d) + 1; }

// The runs besides the searches' and the profiles': the base, the samples, the fitted run and
// the Jacobian's.
long long FixedRuns(size_t d) { return 1 + static_cast<long long>(SampleCount(d)) + 1 + static_cast<long long>(d); }

}  // namespace

long long ProfilePointRuns(size_t parameters, long long maxRuns)
{
    const size_t d = parameters;
    // Half of what the searches may have, shared by the points.
    const long long share = (maxRuns - FixedRuns(d)) / 2 / static_cast<long long>(ProfilePoints * std::max<size_t>(d, 1));
    return std::clamp(share, LeastPointRuns(d), FullPointRuns(d));
}

size_t SampleCount(size_t parameters)
{
    return 10 * (parameters + 1);
}

long long MinimumRuns(size_t parameters)
{
    const long long d = static_cast<long long>(parameters);
    // The base, the samples, a first simplex and a step for each search, the profiles' least
    // searches, the fitted run and the Jacobian's.
    return FixedRuns(parameters) + static_cast<long long>(SearchCount) * (d + 2) +
           static_cast<long long>(ProfilePoints) * d * LeastPointRuns(parameters);
}

long long DefaultMaxRuns(size_t parameters)
{
    // 200 per parameter and 200 more, and the profiles' and the Jacobian's runs.
    const long long d = static_cast<long long>(parameters);
    return std::max<long long>(MinimumRuns(parameters),
                               200 * (d + 1) + static_cast<long long>(ProfilePoints) * d * FullPointRuns(parameters) + d);
}

TCalibration::TCalibration(TFitProblem problem, TCalibrationOptions options)
    : Fit(std::move(problem)), Options(std::move(options))
{
    CheckCalibration(Fit);
    CheckObservationSteps(Fit.Observed, Fit.Base.Nm, FileNamePart(Fit.BasePath));
    const size_t d = Fit.Parameters.size();
    MaxRuns = Options.MaxRuns > 0 ? Options.MaxRuns : DefaultMaxRuns(d);
    if (MaxRuns < MinimumRuns(d)) {
        throw StudyInputError(TStudyInput::MaxRuns, 0,
                              std::to_string(MaxRuns) + " runs are too few for " + std::to_string(d) +
                                  " parameters: give at least " + std::to_string(MinimumRuns(d)));
    }
    if (Options.BehaviouralFactor != 0 && (!(Options.BehaviouralFactor > 1) || !std::isfinite(Options.BehaviouralFactor))) {
        throw StudyInputError(TStudyInput::BehaviouralFactor, 0,
                              "the behavioural factor must be a number above 1, not " + ValueText(Options.BehaviouralFactor));
    }
    std::vector<TSampledRange> ranges;
    for (const TFitParameter& p : Fit.Parameters) ranges.push_back({p.Field->Symbol, p.Lo, p.Hi});
    Plan = TSweepPlan::Samples(ranges, static_cast<long long>(SampleCount(d)), Options.Seed);
    SampleRuns.resize(Plan.Count());
    SampleDone.assign(Plan.Count(), false);
    Result.Seed = Options.Seed;
    Result.Observations = Fit.Observed.Points.size();
    Result.ExcludedObservations = Fit.Observed.Excluded;
    // The behavioural threshold: the F-test's at 95 % unless a factor is given (or there are too
    // few observations for the test: then twice the best).
    const double fTest = FTestFactor(d, Result.Observations);
    Result.FTest = Options.BehaviouralFactor == 0 && fTest > 0;
    Result.FactorGiven = Options.BehaviouralFactor != 0;
    Result.BehaviouralFactor = Options.BehaviouralFactor != 0 ? Options.BehaviouralFactor : Result.FTest ? fTest : 2;

    // The base, as its file holds it, with its records for the plot.
    TFitRunner runner(Fit, true);
    std::vector<double> typed;
    for (const TFitParameter& p : Fit.Parameters) typed.push_back(ParameterValue(Fit.Base, p));
    Result.Runs.push_back(runner.Run(typed, TFitStage::Base));
    Result.BaseValues = Result.Runs.back().Values;
    Result.BaseObjective = Result.Runs.back().Objective;
    Result.BaseRecords = runner.Records();
    Result.BaseSimulated = runner.Simulated();
    Result.BaseObjectives = TFitObjective(Fit.Observed).PerSymbol(Result.BaseSimulated);
    // An observed value that does not apply in the base's run throws: the observations do not
    // fit this scenario at all.
    if (Result.Runs.back().Status == TVariantStatus::Ok)
        Result.BaseStats = FitStatisticsOfRun(Fit.Observed, Result.BaseRecords, FileNamePart(Fit.BasePath));
    Count();
}

std::vector<double> TCalibration::Sample(size_t i) const
{
    std::vector<double> v;
    for (size_t k = 0; k < Fit.Parameters.size(); ++k) v.push_back(Plan.Value(i, k));
    return v;
}

bool TCalibration::Stopping() const
{
    return Options.Stop && Options.Stop->load();
}

void TCalibration::Count()
{
    const size_t done = ++Done;
    if (Options.Progress) Options.Progress(done, static_cast<size_t>(MaxRuns));
}

void TCalibration::SetSample(size_t i, TFitRun run)
{
    SampleRuns.at(i) = std::move(run);
    SampleDone[i] = true;
    Count();
}

std::vector<std::optional<TFitRun>> TCalibration::RunAll(const std::vector<std::vector<double>>& typed,
                                                         TFitStage stage)
{
    std::vector<std::optional<TFitRun>> runs(typed.size());
    // Each thread makes its runner when it takes its first run.
    std::vector<std::unique_ptr<TFitRunner>> runners(ThreadCount(typed.size(), Options.Jobs));
    ForEachOnThreads(typed.size(), Options.Jobs, [&](size_t i, size_t thread) {
        if (Stopping()) return;
        std::unique_ptr<TFitRunner>& runner = runners[thread];
        if (!runner) runner = std::make_unique<TFitRunner>(Fit);
        runs[i] = runner->Run(typed[i], stage);
        Count();
    });
    return runs;
}

void TCalibration::RunSamples()
{
    std::vector<size_t> todo;
    std::vector<std::vector<double>> typed;
    for (size_t i = 0; i < Plan.Count(); ++i) {
        if (SampleDone[i]) continue;
        todo.push_back(i);
        typed.push_back(Sample(i));
    }
    std::vector<std::optional<TFitRun>> runs = RunAll(typed, TFitStage::Sample);
    for (size_t j = 0; j < runs.size(); ++j) {
        if (!runs[j]) continue;
        SampleRuns[todo[j]] = std::move(*runs[j]);
        SampleDone[todo[j]] = true;
    }
}

void TCalibration::TakeSamples()
{
    for (size_t i = 0; i < SampleRuns.size(); ++i)
        if (SampleDone[i]) Result.Runs.push_back(SampleRuns[i]);
}

// The starts of the local searches: the best runs so far whose files differ, the base among them.
std::vector<std::vector<double>> TCalibration::ChooseStarts() const
{
    const std::vector<TFitRun>& runs = Result.Runs;
    std::vector<size_t> order;
    for (size_t i = 0; i < runs.size(); ++i)
        if (!runs[i].Failed()) order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return runs[a].Objective < runs[b].Objective; });
    std::vector<std::vector<double>> starts, startFiles;
    for (size_t i : order) {
        if (starts.size() == SearchCount) break;
        const TFitRun& run = runs[i];
        if (!WithinRanges(Fit, run)) continue;  // a base outside the ranges is no start
        if (std::find(startFiles.begin(), startFiles.end(), run.Values) != startFiles.end()) continue;
        starts.push_back(run.Typed);
        startFiles.push_back(run.Values);
    }
    return starts;
}

// The local searches, one per start, sharing what is left of the runs once the profiles and
// the fitted run are set aside; their runs go after the samples, search by search.
void TCalibration::RunSearches(const std::vector<std::vector<double>>& starts)
{
    if (starts.empty() || Stopping()) return;
    const size_t d = Fit.Parameters.size();
    const long long spent = 1 + static_cast<long long>(Plan.Count());
    const long long reserved = static_cast<long long>(ProfilePoints * d) * ProfilePointRuns(d, MaxRuns) + 1 + static_cast<long long>(d);
    const long long each = (MaxRuns - spent - reserved) / static_cast<long long>(starts.size());
    std::vector<std::vector<TFitRun>> searches(starts.size());
    ForEachOnThreads(starts.size(), Options.Jobs, [&](size_t k, size_t) {
        TLocalSearch search;
        search.Number = static_cast<int>(k) + 1;
        search.Start = starts[k];
        search.Budget = each;
        search.Method = Options.Method;
        search.Stopping = [this] { return Stopping(); };
        search.Counted = [this] { Count(); };
        searches[k] = RunLocalSearch(Fit, search);
    });
    for (std::vector<TFitRun>& runs : searches)
        for (TFitRun& run : runs) Result.Runs.push_back(std::move(run));
}

// The profiles through the best run along each parameter, the bounds included: at each point
// the parameter is held at its value and the others are searched anew from the best run (the
// profile likelihood), so that a parameter another can make up for has a flat profile.
void TCalibration::RunProfiles()
{
    if (Stopping()) return;
    const size_t d = Fit.Parameters.size();
    const long long budget = ProfilePointRuns(d, MaxRuns);
    std::vector<std::vector<TFitRun>> points(d * ProfilePoints);
    const std::vector<double> best = Result.BestRun().Typed;
    ForEachOnThreads(points.size(), Options.Jobs, [&](size_t i, size_t) {
        if (Stopping()) return;
        const size_t k = i / ProfilePoints, j = i % ProfilePoints;
        const TFitParameter& p = Fit.Parameters[k];
        TLocalSearch search;
        search.Number = static_cast<int>(j) + 1;
        search.Start = best;
        search.Start[k] = j + 1 == ProfilePoints ? p.Hi : p.Lo + (p.Hi - p.Lo) * static_cast<double>(j) / (ProfilePoints - 1);
        search.Budget = budget;
        search.Method = Options.Method;
        search.Fixed = k;
        search.Stage = TFitStage::Profile;
        search.Stopping = [this] { return Stopping(); };
        search.Counted = [this] { Count(); };
        points[i] = RunLocalSearch(Fit, search);
    });
    Result.Profiles.assign(d, {});
    Result.ProfileCurves.assign(d, {});
    for (size_t i = 0; i < points.size(); ++i) {
        const size_t k = i / ProfilePoints, j = i % ProfilePoints;
        const TFitParameter& p = Fit.Parameters[k];
        TProfilePoint point;
        point.Value = j + 1 == ProfilePoints ? p.Hi : p.Lo + (p.Hi - p.Lo) * static_cast<double>(j) / (ProfilePoints - 1);
        point.Objective = Infinite;
        for (const TFitRun& run : points[i]) {
            if (!run.Failed() && run.Objective < point.Objective) {
                point.Objective = run.Objective;
                point.Others = run.Typed;
            }
        }
        if (!points[i].empty()) Result.ProfileCurves[k].push_back(std::move(point));
        for (TFitRun& run : points[i]) Result.Profiles[k].push_back(std::move(run));
    }
    Result.Best = BestOf(Fit, Result);
}

// A last local search from the best run so far (a profile's point may have found it), with a
// small first simplex and the runs the searches left, to follow a narrow valley of parameters
// that trade off to its floor; its runs are the search's after the others.
void TCalibration::RunPolish()
{
    const size_t d = Fit.Parameters.size();
    const long long left = MaxRuns - static_cast<long long>(Done.load()) - 1 - static_cast<long long>(d) - 1;
    if (Stopping() || left < static_cast<long long>(d) + 2) return;
    TLocalSearch search;
    search.Number = static_cast<int>(SearchCount) + 1;
    search.Start = Result.BestRun().Typed;
    search.Budget = left;
    search.Method = Options.Method;
    search.InitialStep = 0.02;
    search.Stopping = [this] { return Stopping(); };
    search.Counted = [this] { Count(); };
    std::vector<TFitRun> runs = RunLocalSearch(Fit, search);
    for (TFitRun& run : runs) Result.Runs.push_back(std::move(run));
    Result.Best = BestOf(Fit, Result);
}

// The fitted run: the best run's scenario, as its file holds it, read back and run.
void TCalibration::RunFitted()
{
    TFitRunner runner(Fit, true);
    TakeFitted(runner, runner.Run(Result.BestRun().Typed, TFitStage::Search));
    Count();
}

// The fitted run's file, records and statistics, from the runner that made it.
void TCalibration::TakeFitted(const TFitRunner& runner, const TFitRun& fitted)
{
    Result.FittedText = runner.InputText();
    SilentPrompts silent;
    ReadInputText(Result.Fitted, Result.FittedText, Fit.BasePath, silent);
    Result.FittedObjective = fitted.Objective;
    Result.FittedRecords = runner.Records();
    Result.FittedSimulated = runner.Simulated();
    Result.FittedObjectives = TFitObjective(Fit.Observed).PerSymbol(Result.FittedSimulated);
    Result.FittedStats.clear();
    if (!fitted.Failed())
        Result.FittedStats = FitStatisticsOfRun(Fit.Observed, Result.FittedRecords, FileNamePart(Fit.BasePath));
}

// The Jacobian of the weighted residuals at the fitted values, by forward differences (backward
// at a high bound), one run per parameter: each step is a twentieth of the range, and at least
// what the input file's column holds (a step the file rounds away is made larger), so that the
// difference is the one the file's values make and spans the steps of the response. Then one
// Gauss-Newton step from the fit, which the searches, stepping through a narrow valley of
// parameters that trade off, may have stopped short of: taken when it fits better (the fitted
// run then is its run). Then the linear uncertainty at the fit.
void TCalibration::RunJacobian()
{
    const size_t d = Fit.Parameters.size();
    TLinearUncertainty& u = Result.Uncertainty;
    if (Result.Stopped || Stopping()) {
        u.Why = "the calibration was stopped";
        return;
    }
    if (!std::isfinite(Result.FittedObjective)) {
        u.Why = "the fitted run failed";
        return;
    }
    const TFitObjective objective(Fit.Observed);
    const std::vector<double> r0 = objective.WeightedResiduals(Result.FittedSimulated);
    const std::vector<double>& x = Result.BestRun().Values;
    const size_t n = r0.size();
    std::vector<double> jacobian(n * d, 0), steps(d, 0), ranges(d);
    std::vector<std::string> failed(d);
    std::vector<TFitRun> runs(d);
    ForEachOnThreads(d, Options.Jobs, [&](size_t k, size_t) {
        const TFitParameter& p = Fit.Parameters[k];
        TFitRunner runner(Fit);
        TFitRun& run = runs[k];
        std::vector<double> typed = x;
        const double range = p.Hi - p.Lo;
        double step = range / 20;
        const double direction = x[k] + step <= p.Hi ? 1 : -1;
        bool prepared = false;
        for (int tries = 0; tries < 12; ++tries, step *= 2) {
            typed[k] = std::clamp(x[k] + direction * step, p.Lo, p.Hi);
            run = TFitRun{};
            prepared = runner.Prepare(typed, TFitStage::Jacobian, 0, run);
            if (!prepared || run.Values[k] != x[k]) break;
        }
        if (prepared && run.Values[k] != x[k]) runner.Compute(run);
        Count();
        if (run.Failed() || run.Values.empty() || run.Values[k] == x[k]) {
            failed[k] = run.Message.empty() ? "no step of " + std::string(p.Symbol()) + " that the input file holds moves it" : run.Message;
            return;
        }
        steps[k] = run.Values[k] - x[k];
        const std::vector<double> r = objective.WeightedResiduals(runner.Simulated());
        for (size_t i = 0; i < n; ++i) jacobian[i * d + k] = (r[i] - r0[i]) / steps[k];
    });
    Result.JacobianRuns = std::move(runs);
    for (size_t k = 0; k < d; ++k) {
        ranges[k] = Fit.Parameters[k].Hi - Fit.Parameters[k].Lo;
        if (!failed[k].empty()) {
            u.Why = "the run of the differences of " + std::string(Fit.Parameters[k].Symbol()) + " failed: " + failed[k];
            return;
        }
    }
    std::vector<double> at = x, residuals = r0;
    if (const std::optional<std::vector<double>> step = GaussNewtonStep(r0, jacobian, ranges)) {
        std::vector<double> typed = x;
        for (size_t k = 0; k < d; ++k) typed[k] = std::clamp(x[k] + (*step)[k], Fit.Parameters[k].Lo, Fit.Parameters[k].Hi);
        TFitRunner runner(Fit, true);
        TFitRun run;
        if (runner.Prepare(typed, TFitStage::Jacobian, 0, run) && run.Values != x) {
            runner.Compute(run);
            Count();
            if (!run.Failed() && run.Objective < Result.FittedObjective) {
                TakeFitted(runner, run);
                at = run.Values;
                residuals = objective.WeightedResiduals(Result.FittedSimulated);
                Result.JacobianRuns.push_back(std::move(run));
                Result.Best = Result.RunCount() - 1;
            } else {
                Result.JacobianRuns.push_back(std::move(run));
            }
        }
    }
    std::vector<double> resolutions;
    for (const TFitParameter& p : Fit.Parameters) {
        const TSymbol* row = FindInputSymbol(p.Field->Symbol);
        resolutions.push_back(row && row->Inp.Column.Width > 0 ? std::pow(10.0, -row->Inp.Column.Decimals) : 0);
    }
    u = LinearUncertainty(residuals, jacobian, at, steps, ranges, resolutions);
}

// The behavioural sets (an objective within the factor of the best) and the ranges of the
// parameters' values among them; the failed runs are counted on the way.
void TCalibration::FindBehaviouralRanges()
{
    const size_t d = Fit.Parameters.size();
    const double limit = Result.BestRun().Objective * Result.BehaviouralFactor;
    Result.BehaviouralThreshold = limit;
    Result.BehaviouralRange.assign(d, {Infinite, -Infinite});
    for (size_t i = 0; i < Result.RunCount(); ++i) {
        const TFitRun& run = Result.Run(i);
        if (run.Failed()) {
            ++Result.FailedRuns;
            continue;
        }
        if (run.Objective > limit || !WithinRanges(Fit, run)) continue;
        ++Result.BehaviouralCount;
        for (size_t k = 0; k < d; ++k) {
            Result.BehaviouralRange[k].first = std::min(Result.BehaviouralRange[k].first, run.Values[k]);
            Result.BehaviouralRange[k].second = std::max(Result.BehaviouralRange[k].second, run.Values[k]);
        }
    }
}

// The parameters that deserve a second look, parameter by parameter: one that is not
// identifiable from these observations, because the singular values of the Jacobian hardly see
// it or because its whole profile (the others searched anew) is behavioural (judged only when
// every profile is complete); one whose fitted value lies on a bound may fit better beyond it;
// two that are strongly correlated trade off against each other.
void TCalibration::FindWarnings()
{
    const size_t d = Fit.Parameters.size();
    const double limit = Result.BehaviouralThreshold;
    const bool profiled = Result.ProfileCurves.size() == d &&
                          std::all_of(Result.ProfileCurves.begin(), Result.ProfileCurves.end(),
                                      [](const std::vector<TProfilePoint>& points) { return points.size() == ProfilePoints; });
    const TLinearUncertainty& u = Result.Uncertainty;
    for (size_t k = 0; k < d; ++k) {
        const TFitParameter& p = Fit.Parameters[k];
        const bool flat = profiled && std::all_of(Result.ProfileCurves[k].begin(), Result.ProfileCurves[k].end(),
                                                  [&](const TProfilePoint& point) { return point.Objective <= limit; });
        const bool unseen = u.Computed && u.Identifiability[k] < IdentifiableShare;
        if (!flat && !unseen) continue;
        std::string why;
        if (unseen) why = "its identifiability is " + SignificantText(u.Identifiability[k], 3) + ", below " + ValueText(IdentifiableShare);
        if (flat) {
            why += std::string(why.empty() ? "" : ", and ") + "its profile stays behavioural from " + ValueText(p.Lo) + " to " +
                   ValueText(p.Hi) + " with the other parameters searched anew";
        }
        Result.Warnings.push_back({k, TFitWarning::NotIdentifiable, 0, 0, std::string(p.Symbol()) + " is not identifiable: " + why});
    }
    for (size_t k = 0; u.Computed && k < d; ++k) {
        for (size_t l = k + 1; l < d; ++l) {
            const double r = u.Correlation[k * d + l];
            if (!(std::abs(r) >= StrongCorrelation)) continue;
            Result.Warnings.push_back({k, TFitWarning::Correlated, r, l,
                                       std::string(Fit.Parameters[k].Symbol()) + " and " + std::string(Fit.Parameters[l].Symbol()) +
                                           " trade off: their correlation is " + SignificantText(r, 2) +
                                           ", so the observations fix a combination of them better than either"});
        }
    }
    for (size_t k = 0; k < d; ++k) {
        const TFitParameter& p = Fit.Parameters[k];
        const double v = Result.BestRun().Values[k], share = OnBoundShare * (p.Hi - p.Lo);
        for (double bound : {p.Lo, p.Hi}) {
            if (std::abs(v - bound) > share) continue;
            Result.Warnings.push_back({k, TFitWarning::OnBound, bound, 0,
                                       std::string(p.Symbol()) + " sits on its bound " + ValueText(bound) +
                                           ": the best fit may lie beyond it"});
        }
    }
    // A fitted field that the schedule sets from some step on is fitted for the steps before it.
    for (size_t k = 0; k < d; ++k) {
        const TFitParameter& p = Fit.Parameters[k];
        for (const TScheduleChange& change : Fit.Schedule.Changes) {
            if (std::none_of(change.Values.begin(), change.Values.end(),
                             [&](const TTypedValue& v) { return v.Field == p.Field; }))
                continue;
            Result.Warnings.push_back({k, TFitWarning::SetBySchedule, static_cast<double>(change.Step), 0,
                                       std::string(p.Symbol()) + " is fitted for steps 1 to " +
                                           std::to_string(change.Step - 1) + " only: the schedule " +
                                           FileNamePart(Fit.Schedule.Name) + " sets it from step " +
                                           std::to_string(change.Step) + " on"});
            break;
        }
    }
    std::stable_sort(Result.Warnings.begin(), Result.Warnings.end(),
                     [](const TParameterWarning& a, const TParameterWarning& b) { return a.Parameter < b.Parameter; });
}

TCalibrationResult TCalibration::Finish()
{
    if (!Stopping()) RunSamples();
    TakeSamples();
    RunSearches(ChooseStarts());
    Result.Best = BestOf(Fit, Result);
    if (Result.Best == Result.RunCount()) {
        const std::string why = NoRunReason(Fit, Result);
        throw StudyError("no run of the calibration computed" + (why.empty() ? std::string() : ": " + why));
    }
    RunProfiles();
    RunPolish();
    Result.Stopped = Stopping();
    RunFitted();
    RunJacobian();
    FindBehaviouralRanges();
    FindWarnings();
    return Result;
}

}  // namespace kestramo
