// Calibration against field observations, in its stages; see Calibration.h.
#include "study/Calibration.h"

#include "common/NumberText.h"
#include "common/Prompts.h"
#include "common/ThreadPool.h"
#include "scenario/InputFile.h"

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
    size_t n = Runs.size();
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
    throw std::out_of_range("no run " + std::to_string(i) + " in the calibration");
}

size_t SampleCount(size_t parameters)
{
    return 10 * (parameters + 1);
}

long long MinimumRuns(size_t parameters)
{
    const long long d = static_cast<long long>(parameters);
    // The base, the samples, a first simplex and a step for each search, the profiles, the fitted run.
    return 1 + static_cast<long long>(SampleCount(parameters)) + static_cast<long long>(SearchCount) * (d + 2) +
           static_cast<long long>(ProfilePoints) * d + 1;
}

long long DefaultMaxRuns(size_t parameters)
{
    return std::max<long long>(MinimumRuns(parameters), 200 * static_cast<long long>(parameters + 1));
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
    if (!(Options.BehaviouralFactor > 1) || !std::isfinite(Options.BehaviouralFactor)) {
        throw StudyInputError(TStudyInput::BehaviouralFactor, 0,
                              "the behavioural factor must be a number above 1, not " + ValueText(Options.BehaviouralFactor));
    }
    std::vector<TSampledRange> ranges;
    for (const TFitParameter& p : Fit.Parameters) ranges.push_back({p.Field->Symbol, p.Lo, p.Hi});
    Plan = TSweepPlan::Samples(ranges, static_cast<long long>(SampleCount(d)), Options.Seed);
    SampleRuns.resize(Plan.Count());
    SampleDone.assign(Plan.Count(), false);
    Result.Seed = Options.Seed;
    Result.BehaviouralFactor = Options.BehaviouralFactor;

    // The base, as its file holds it, with its records for the plot.
    TFitRunner runner(Fit, true);
    std::vector<double> typed;
    for (const TFitParameter& p : Fit.Parameters) typed.push_back(ParameterValue(Fit.Base, p));
    Result.Runs.push_back(runner.Run(typed, TFitStage::Base));
    Result.BaseValues = Result.Runs.back().Values;
    Result.BaseObjective = Result.Runs.back().Objective;
    Result.BaseRecords = runner.Records();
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
    const long long spent = 1 + static_cast<long long>(Plan.Count());
    const long long reserved = static_cast<long long>(ProfilePoints * Fit.Parameters.size()) + 1;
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

// The profiles through the best run along each parameter, the bounds included.
void TCalibration::RunProfiles()
{
    if (Stopping()) return;
    const size_t d = Fit.Parameters.size();
    std::vector<std::vector<double>> typed;
    for (size_t k = 0; k < d; ++k) {
        const TFitParameter& p = Fit.Parameters[k];
        for (size_t j = 0; j < ProfilePoints; ++j) {
            std::vector<double> t = Result.BestRun().Typed;
            t[k] = j + 1 == ProfilePoints ? p.Hi : p.Lo + (p.Hi - p.Lo) * static_cast<double>(j) / (ProfilePoints - 1);
            typed.push_back(std::move(t));
        }
    }
    std::vector<std::optional<TFitRun>> runs = RunAll(typed, TFitStage::Profile);
    Result.Profiles.assign(d, {});
    for (size_t i = 0; i < runs.size(); ++i)
        if (runs[i]) Result.Profiles[i / ProfilePoints].push_back(std::move(*runs[i]));
    Result.Best = BestOf(Fit, Result);
}

// The fitted run: the best run's scenario, as its file holds it, read back and run.
void TCalibration::RunFitted()
{
    TFitRunner runner(Fit, true);
    const TFitRun fitted = runner.Run(Result.BestRun().Typed, TFitStage::Search);
    Result.FittedText = runner.InputText();
    SilentPrompts silent;
    ReadInputText(Result.Fitted, Result.FittedText, Fit.BasePath, silent);
    Result.FittedObjective = fitted.Objective;
    Result.FittedRecords = runner.Records();
    if (!fitted.Failed())
        Result.FittedStats = FitStatisticsOfRun(Fit.Observed, Result.FittedRecords, FileNamePart(Fit.BasePath));
    Count();
}

// The behavioural sets (an objective within the factor of the best) and the ranges of the
// parameters' values among them; the failed runs are counted on the way.
void TCalibration::FindBehaviouralRanges()
{
    const size_t d = Fit.Parameters.size();
    const double limit = Result.BestRun().Objective * Result.BehaviouralFactor;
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

// The parameters that deserve a second look, parameter by parameter: one whose whole profile
// is behavioural is not identifiable from these observations (judged only when every profile
// is complete); one whose fitted value lies on a bound may fit better beyond it.
void TCalibration::FindWarnings()
{
    const size_t d = Fit.Parameters.size();
    const double limit = Result.BestRun().Objective * Result.BehaviouralFactor;
    const bool profiled = Result.Profiles.size() == d &&
                          std::all_of(Result.Profiles.begin(), Result.Profiles.end(),
                                      [](const std::vector<TFitRun>& runs) { return runs.size() == ProfilePoints; });
    for (size_t k = 0; profiled && k < d; ++k) {
        const bool flat = std::none_of(Result.Profiles[k].begin(), Result.Profiles[k].end(),
                                       [&](const TFitRun& run) { return run.Failed() || run.Objective > limit; });
        if (!flat) continue;
        const TFitParameter& p = Fit.Parameters[k];
        Result.Warnings.push_back({k, TFitWarning::NotIdentifiable, 0,
                                   std::string(p.Symbol()) + " is not identifiable: the objective stays within " +
                                       ValueText(Result.BehaviouralFactor) + " times the best from " + ValueText(p.Lo) +
                                       " to " + ValueText(p.Hi)});
    }
    for (size_t k = 0; k < d; ++k) {
        const TFitParameter& p = Fit.Parameters[k];
        const double v = Result.BestRun().Values[k], share = OnBoundShare * (p.Hi - p.Lo);
        for (double bound : {p.Lo, p.Hi}) {
            if (std::abs(v - bound) > share) continue;
            Result.Warnings.push_back({k, TFitWarning::OnBound, bound,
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
            Result.Warnings.push_back({k, TFitWarning::SetBySchedule, static_cast<double>(change.Step),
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
    Result.Stopped = Stopping();
    RunFitted();
    FindBehaviouralRanges();
    FindWarnings();
    return Result;
}

}  // namespace kestramo
