// Calibration against field observations; see Calibration.h.
#include "study/Calibration.h"

#include "common/CsvText.h"
#include "common/NumberText.h"
#include "common/Prompts.h"
#include "common/Messages.h"
#include "common/TextLines.h"
#include "common/ThreadPool.h"
#include "engine/RecordLayout.h"
#include "scenario/InputFile.h"
#include "scenario/ScenarioFields.h"

#include <nlopt.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <optional>

namespace kestramo {

namespace {

constexpr double Infinite = std::numeric_limits<double>::infinity();
// What a local search sees of a failed run: worse than any run that computed.
constexpr double FailedObjective = 1e100;
// The local searches, from the best starts of the global samples and the base.
constexpr size_t SearchCount = 3;
// The points of a parameter's profile, evenly over its range, the bounds included.
constexpr size_t ProfilePoints = 5;
// A search stops when its simplex is this small in every direction (a share of the range);
// below it the rounding of the input file makes the objective flat anyway.
constexpr double SearchTolerance = 1e-4;
// A fitted value this close to a bound (a share of the range) lies on it.
constexpr double OnBoundShare = 0.01;
// The first simplex of a search: this share of each range around its start.
constexpr double SearchStep = 0.1;

const TScenarioField& ScenarioFieldOf(const TFitParameter& p)
{
    return *FindScenarioField(p.Field->Symbol);
}

double FieldValue(const TScenario& d, const TFitParameter& p)
{
    return ScenarioFieldOf(p).RealIn(d);
}

}  // namespace

TFitParameter ParseFit(std::string_view argument)
{
    const std::string arg(argument);
    const std::string at = "--fit " + arg + ": ";
    const size_t eq = argument.find('=');
    if (eq == std::string_view::npos) throw StudyError(at + "give SYMBOL=LO:HI, as Flr=0.2:1");
    TFitParameter p;
    p.Argument = arg;
    const std::string symbol(Trim(argument.substr(0, eq)));
    std::string why;
    p.Field = FindStudyField(symbol, &why);
    if (!p.Field) {
        if (why.empty()) {
            why = FindSymbol(symbol) ? symbol + " is an output symbol; --fit takes an input symbol"
                                     : "unknown input symbol \"" + symbol + "\"";
        }
        throw StudyError(at + why);
    }
    if (p.Field->IsList) throw StudyError(at + p.Field->Symbol + " is a list (0 or 1) and cannot be fitted");
    const std::string_view range = Trim(argument.substr(eq + 1));
    const size_t colon = range.find(':');
    if (colon == std::string_view::npos || range.find(':', colon + 1) != std::string_view::npos)
        throw StudyError(at + "give the range as LO:HI");
    const auto number = [&](std::string_view text) {
        text = Trim(text);
        double v = 0;
        if (text.empty()) throw StudyError(at + "a bound is missing");
        if (!TryParseReal(text, v) || !std::isfinite(v)) throw StudyError(at + "\"" + std::string(text) + "\" is not a number");
        return v;
    };
    p.Lo = number(range.substr(0, colon));
    p.Hi = number(range.substr(colon + 1));
    if (!(p.Lo < p.Hi)) throw StudyError(at + "LO must be below HI");
    return p;
}

namespace {

// The scenario a page gives once saved and written to its input file and read back.
void SaveAsFileHolds(TPageModel& page, const TScenario& base, const std::string& name, TScenario& d, std::string& text)
{
    TScenario saved = base;
    page.Save(saved);
    text = InputFileText(saved);
    d = TScenario{};
    SilentPrompts silent;
    ReadInputText(d, text, name, silent);
}

// The first problem of the two checks, as a run meets them; empty when the scenario may run.
// all, when given, gets the full check's lines, or the quick check's first message.
std::string FirstProblem(const TScenario& d, std::vector<std::string>* all = nullptr)
{
    TScenarioRunner runner;
    TRunRequest request;
    request.Scenario = &d;
    const TRunReport& r = runner.Check(request);
    if (r.Errors.empty()) return {};
    std::string first(Trim(r.Errors.front()));
    if (all) *all = r.RefusedBy == TRefusingCheck::Quick ? std::vector<std::string>{first} : r.Errors;
    return first;
}

}  // namespace

void CheckCalibration(const TFitProblem& problem)
{
    std::vector<std::string> errors;
    if (const std::string first = FirstProblem(problem.Base, &errors); !first.empty())
        throw InputErrorsFound(problem.BasePath + ": the base scenario has input errors", errors);
    if (problem.Parameters.empty()) throw StudyError("a calibration needs at least one --fit SYMBOL=LO:HI");
    TPageModel basePage;
    basePage.Open(problem.Base);
    for (size_t k = 0; k < problem.Parameters.size(); ++k) {
        const TFitParameter& p = problem.Parameters[k];
        const std::string at = "--fit " + p.Argument + ": ";
        for (size_t j = 0; j < k; ++j)
            if (problem.Parameters[j].Field == p.Field) throw StudyError(at + std::string(p.Symbol()) + " is already fitted");
        if (!basePage.IsEnabled(p.Field->Control)) {
            throw StudyError(at + std::string(p.Symbol()) + " does not apply in " + FileNamePart(problem.BasePath) +
                             ": the input page greys it");
        }
        for (double bound : {p.Lo, p.Hi}) {
            TPageModel page = basePage;
            const std::string text = ValueText(bound);
            std::string refused = page.Type(p.Field->Control, text).Message;
            if (refused.empty()) {
                TScenario d;
                std::string file;
                SaveAsFileHolds(page, problem.Base, problem.BasePath, d, file);
                refused = FirstProblem(d);
            }
            if (!refused.empty())
                throw StudyError(at + "the checks refuse " + std::string(p.Symbol()) + " = " + text + ": " + refused);
        }
    }
}

const char* StageText(TFitStage stage)
{
    switch (stage) {
    case TFitStage::Base: return "base";
    case TFitStage::Sample: return "sample";
    case TFitStage::Search: return "search";
    case TFitStage::Profile: return "profile";
    }
    return "";
}

bool TFitRun::Failed() const
{
    return !std::isfinite(Objective);
}

TFitRunner::TFitRunner(const TFitProblem& problem, bool keepRecords)
    : Problem(problem), Objective(problem.Observed), Keep(keepRecords), Index(problem.Observed)
{
    BasePage.Open(problem.Base);
}

TFitRun TFitRunner::Run(const std::vector<double>& typed, TFitStage stage, int search)
{
    TFitRun run;
    if (Prepare(typed, stage, search, run)) Compute(run);
    return run;
}

bool TFitRunner::Prepare(const std::vector<double>& typed, TFitStage stage, int search, TFitRun& run)
{
    run = TFitRun{};
    run.Stage = stage;
    run.Search = search;
    run.Typed = typed;
    run.Objective = Infinite;
    Page = BasePage;
    for (size_t k = 0; k < typed.size(); ++k) {
        const TFitParameter& p = Problem.Parameters[k];
        // A field that an earlier one greyed (Ch once Gi is 0) takes no value.
        if (!Page.IsEnabled(p.Field->Control)) {
            run.Status = TVariantStatus::InputErrors;
            run.Message = std::string(p.Symbol()) + " does not apply: the input page greys it";
            return false;
        }
        if (std::string refused = Page.Type(p.Field->Control, ValueText(typed[k])).Message; !refused.empty()) {
            run.Status = TVariantStatus::InputErrors;
            run.Message = std::move(refused);
            return false;
        }
    }
    SaveAsFileHolds(Page, Problem.Base, Problem.BasePath, D, Text);
    for (const TFitParameter& p : Problem.Parameters) run.Values.push_back(FieldValue(D, p));
    return true;
}

// The one place where a calibration runs a scenario: the prepared scenario (the values typed on
// the base's page, the page saved, the scenario as its input file holds it) run by the run
// service, with the schedule's changes.
void TFitRunner::Compute(TFitRun& run)
{
    Index.Reset();
    TRunRequest request;
    request.Scenario = &D;
    request.InputPath = Problem.BasePath;
    request.Schedule = &Problem.Schedule;
    request.Observer = &Observer;
    request.KeepRecords = Keep;
    const TRunReport& r = Runner.Run(request);
    Series.Records = r.Records;
    if (r.Outcome != TRunOutcome::Ok) {
        run.Status = r.Outcome;
        run.Message = r.Message();
        return;
    }
    run.Objective = Objective(Index.Simulated());
    if (std::isfinite(run.Objective)) return;
    for (size_t i = 0; i < Index.Simulated().size(); ++i) {
        if (!std::isnan(Index.Simulated()[i])) continue;
        const TObservation& o = Problem.Observed.Points[i];
        run.Message = std::string(SymbolName(o.Symbol)) + " does not apply at step " + std::to_string(o.Step);
        break;
    }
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

TCalibration::TCalibration(TFitProblem problem, TCalibrationOptions options) : P(std::move(problem)), O(std::move(options))
{
    CheckCalibration(P);
    CheckObservationSteps(P.Observed, P.Base.Nm, FileNamePart(P.BasePath));
    const size_t d = P.Parameters.size();
    MaxRuns = O.MaxRuns > 0 ? O.MaxRuns : DefaultMaxRuns(d);
    if (MaxRuns < MinimumRuns(d)) {
        throw StudyError("--max-runs " + std::to_string(MaxRuns) + " is too few for " + std::to_string(d) +
                         " parameters: give at least " + std::to_string(MinimumRuns(d)));
    }
    if (!(O.BehaviouralFactor > 1) || !std::isfinite(O.BehaviouralFactor))
        throw StudyError("--behavioural must be a number above 1");
    std::vector<TVary> vary;
    for (const TFitParameter& p : P.Parameters) {
        TVary v;
        v.Argument = p.Argument;
        v.Field = p.Field;
        v.IsRange = true;
        v.Lo = p.Lo;
        v.Hi = p.Hi;
        vary.push_back(v);
    }
    Plan = TSweepPlan::Samples(std::move(vary), static_cast<long long>(SampleCount(d)), O.Seed);
    SampleRuns.resize(Plan.Count());
    SampleDone.assign(Plan.Count(), false);
    R.Seed = O.Seed;
    R.BehaviouralFactor = O.BehaviouralFactor;

    // The base, as its file holds it, with its records for the plot.
    TFitRunner runner(P, true);
    std::vector<double> typed;
    for (const TFitParameter& p : P.Parameters) typed.push_back(FieldValue(P.Base, p));
    R.Runs.push_back(runner.Run(typed, TFitStage::Base));
    R.BaseValues = R.Runs.back().Values;
    R.BaseObjective = R.Runs.back().Objective;
    R.BaseRecords = runner.Records();
    // An observed value that does not apply in the base's run throws: the observations do not
    // fit this scenario at all.
    if (R.Runs.back().Status == TVariantStatus::Ok)
        R.BaseStats = FitStatisticsOfRun(P.Observed, R.BaseRecords, FileNamePart(P.BasePath));
    Count();
}

std::vector<double> TCalibration::Sample(size_t i) const
{
    std::vector<double> v;
    for (size_t k = 0; k < P.Parameters.size(); ++k) v.push_back(Plan.Value(i, k));
    return v;
}

bool TCalibration::Stopping() const
{
    return O.Stop && O.Stop->load();
}

void TCalibration::Count()
{
    const size_t done = ++Done;
    if (O.Progress) O.Progress(done, static_cast<size_t>(MaxRuns));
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
    std::vector<std::unique_ptr<TFitRunner>> runners(ThreadCount(typed.size(), O.Jobs));
    ForEachOnThreads(typed.size(), O.Jobs, [&](size_t i, size_t thread) {
        if (Stopping()) return;
        std::unique_ptr<TFitRunner>& runner = runners[thread];
        if (!runner) runner = std::make_unique<TFitRunner>(P);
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

namespace {

// A local search in the unit cube of the parameters' ranges. Points that the input file rounds
// alike are run once.
struct TSearch {
    const TFitProblem& Problem;
    TFitRunner Runner;
    int Number;
    long long RunsLeft;
    std::function<bool()> Stopping;
    std::function<void()> Counted;
    nlopt_opt Opt = nullptr;
    std::vector<TFitRun> Runs;
    std::map<std::vector<double>, double> Known;  // the file's values and their objective

    TSearch(const TFitProblem& problem, int number, long long budget)
        : Problem(problem), Runner(problem), Number(number), RunsLeft(budget)
    {
    }

    double Evaluate(const double* x)
    {
        if (Stopping() || RunsLeft <= 0) {
            nlopt_force_stop(Opt);
            return FailedObjective;
        }
        std::vector<double> typed;
        for (size_t k = 0; k < Problem.Parameters.size(); ++k) {
            const TFitParameter& p = Problem.Parameters[k];
            typed.push_back(std::clamp(p.Lo + x[k] * (p.Hi - p.Lo), p.Lo, p.Hi));
        }
        TFitRun run;
        if (Runner.Prepare(typed, TFitStage::Search, Number, run)) {
            if (const auto at = Known.find(run.Values); at != Known.end()) return at->second;
            Runner.Compute(run);
        }
        --RunsLeft;
        Counted();
        const double f = run.Failed() ? FailedObjective : run.Objective;
        if (!run.Values.empty()) Known.emplace(run.Values, f);
        Runs.push_back(std::move(run));
        return f;
    }
};

double SearchObjective(unsigned, const double* x, double*, void* data)
{
    return static_cast<TSearch*>(data)->Evaluate(x);
}

// The run with the least objective; the first of equals. runs.size() when every run failed.
size_t BestOf(const std::vector<TFitRun>& runs)
{
    size_t best = runs.size();
    for (size_t i = 0; i < runs.size(); ++i)
        if (!runs[i].Failed() && (best == runs.size() || runs[i].Objective < runs[best].Objective)) best = i;
    return best;
}

}  // namespace

std::vector<TFitRun> TCalibration::RunSearch(int search, const std::vector<double>& start, long long budget)
{
    TSearch s(P, search, budget);
    s.Stopping = [this] { return Stopping(); };
    s.Counted = [this] { Count(); };
    const unsigned d = static_cast<unsigned>(P.Parameters.size());
    const std::unique_ptr<nlopt_opt_s, void (*)(nlopt_opt)> opt(
        nlopt_create(O.Method == TLocalMethod::Bobyqa ? NLOPT_LN_BOBYQA : NLOPT_LN_NELDERMEAD, d), nlopt_destroy);
    if (!opt) throw std::bad_alloc();
    s.Opt = opt.get();
    nlopt_set_lower_bounds1(s.Opt, 0);
    nlopt_set_upper_bounds1(s.Opt, 1);
    nlopt_set_min_objective(s.Opt, SearchObjective, &s);
    nlopt_set_xtol_abs1(s.Opt, SearchTolerance);
    nlopt_set_initial_step1(s.Opt, SearchStep);
    // Points met before cost no run, so the evaluations may outnumber the runs.
    nlopt_set_maxeval(s.Opt, static_cast<int>(std::min<long long>(budget * 20, 1000000)));
    std::vector<double> x;
    for (size_t k = 0; k < d; ++k) {
        const TFitParameter& p = P.Parameters[k];
        x.push_back(std::clamp((start[k] - p.Lo) / (p.Hi - p.Lo), 0.0, 1.0));
    }
    // A simplex that shrank on a flat step of the response may stop short of the best: the
    // search starts afresh from where it stopped for as long as that helps and runs are left.
    double best = FailedObjective;
    for (;;) {
        double f = FailedObjective;
        nlopt_optimize(s.Opt, x.data(), &f);  // x becomes the best point found; the runs hold the rest
        if (!(f < best) || s.RunsLeft <= static_cast<long long>(d) + 1 || Stopping()) break;
        best = f;
    }
    return std::move(s.Runs);
}

TCalibrationResult TCalibration::Finish()
{
    const size_t d = P.Parameters.size();
    if (!Stopping()) RunSamples();
    for (size_t i = 0; i < SampleRuns.size(); ++i)
        if (SampleDone[i]) R.Runs.push_back(SampleRuns[i]);

    // The starts: the best runs so far whose files differ, the base among them.
    std::vector<size_t> order;
    for (size_t i = 0; i < R.Runs.size(); ++i)
        if (!R.Runs[i].Failed()) order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return R.Runs[a].Objective < R.Runs[b].Objective; });
    std::vector<std::vector<double>> starts, startFiles;
    for (size_t i : order) {
        if (starts.size() == SearchCount) break;
        const TFitRun& run = R.Runs[i];
        if (std::find(startFiles.begin(), startFiles.end(), run.Values) != startFiles.end()) continue;
        starts.push_back(run.Typed);
        startFiles.push_back(run.Values);
    }
    if (!starts.empty() && !Stopping()) {
        const long long spent = 1 + static_cast<long long>(Plan.Count());
        const long long reserved = static_cast<long long>(ProfilePoints * d) + 1;
        const long long each = (MaxRuns - spent - reserved) / static_cast<long long>(starts.size());
        std::vector<std::vector<TFitRun>> searches(starts.size());
        ForEachOnThreads(starts.size(), O.Jobs, [&](size_t k, size_t) {
            searches[k] = RunSearch(static_cast<int>(k) + 1, starts[k], each);
        });
        for (std::vector<TFitRun>& runs : searches)
            for (TFitRun& run : runs) R.Runs.push_back(std::move(run));
    }

    size_t best = BestOf(R.Runs);
    if (best == R.Runs.size()) {
        throw StudyError("no run of the calibration computed" +
                         (R.Runs.empty() ? std::string() : ": " + R.Runs.front().Message));
    }
    // The profiles through the best along each parameter, the bounds included.
    if (!Stopping()) {
        std::vector<std::vector<double>> typed;
        for (size_t k = 0; k < d; ++k) {
            const TFitParameter& p = P.Parameters[k];
            for (size_t j = 0; j < ProfilePoints; ++j) {
                std::vector<double> t = R.Runs[best].Typed;
                t[k] = j + 1 == ProfilePoints ? p.Hi
                                              : p.Lo + (p.Hi - p.Lo) * static_cast<double>(j) / (ProfilePoints - 1);
                typed.push_back(std::move(t));
            }
        }
        bool complete = true;
        for (std::optional<TFitRun>& run : RunAll(typed, TFitStage::Profile)) {
            if (run) R.Runs.push_back(std::move(*run));
            else complete = false;
        }
        best = BestOf(R.Runs);
        if (complete) Judge();
    }
    R.Best = best;
    R.Stopped = Stopping();

    // The fitted run: the best run's scenario, as its file holds it, read back and run.
    TFitRunner runner(P, true);
    TFitRun fitted = runner.Run(R.Runs[best].Typed, TFitStage::Search);
    R.FittedText = runner.InputText();
    SilentPrompts silent;
    ReadInputText(R.Fitted, R.FittedText, P.BasePath, silent);
    R.FittedObjective = fitted.Objective;
    R.FittedRecords = runner.Records();
    if (!fitted.Failed()) R.FittedStats = FitStatisticsOfRun(P.Observed, R.FittedRecords, FileNamePart(P.BasePath));
    Count();

    // The behavioural sets and their ranges.
    const double limit = R.Runs[best].Objective * R.BehaviouralFactor;
    R.BehaviouralRange.assign(d, {Infinite, -Infinite});
    for (const TFitRun& run : R.Runs) {
        if (run.Failed()) {
            ++R.FailedRuns;
            continue;
        }
        if (run.Objective > limit) continue;
        ++R.BehaviouralCount;
        for (size_t k = 0; k < d; ++k) {
            R.BehaviouralRange[k].first = std::min(R.BehaviouralRange[k].first, run.Values[k]);
            R.BehaviouralRange[k].second = std::max(R.BehaviouralRange[k].second, run.Values[k]);
        }
    }
    for (size_t k = 0; k < d; ++k) {
        const TFitParameter& p = P.Parameters[k];
        const double v = R.Runs[best].Values[k], share = OnBoundShare * (p.Hi - p.Lo);
        for (double bound : {p.Lo, p.Hi}) {
            if (std::abs(v - bound) > share) continue;
            R.Warnings.push_back({k, TFitWarning::OnBound, bound,
                                  std::string(p.Symbol()) + " sits on its bound " + ValueText(bound) +
                                      ": the best fit may lie beyond it"});
        }
    }
    std::stable_sort(R.Warnings.begin(), R.Warnings.end(),
                     [](const TParameterWarning& a, const TParameterWarning& b) { return a.Parameter < b.Parameter; });
    return R;
}

// A parameter whose whole profile is behavioural is not identifiable from these observations.
void TCalibration::Judge()
{
    const size_t d = P.Parameters.size();
    const size_t best = BestOf(R.Runs);
    const double limit = R.Runs[best].Objective * R.BehaviouralFactor;
    std::vector<bool> flat(d, true);
    // Profiles are made in parameter order, ProfilePoints each.
    size_t first = 0;
    while (first < R.Runs.size() && R.Runs[first].Stage != TFitStage::Profile) ++first;
    for (size_t k = 0; k < d; ++k) {
        for (size_t j = 0; j < ProfilePoints; ++j) {
            const TFitRun& run = R.Runs[first + k * ProfilePoints + j];
            if (run.Failed() || run.Objective > limit) flat[k] = false;
        }
        if (!flat[k]) continue;
        const TFitParameter& p = P.Parameters[k];
        R.Warnings.push_back({k, TFitWarning::NotIdentifiable, 0,
                              std::string(p.Symbol()) + " is not identifiable: the objective stays within " +
                                  ValueText(R.BehaviouralFactor) + " times the best from " + ValueText(p.Lo) +
                                  " to " + ValueText(p.Hi)});
    }
}

namespace {

// A number cell: empty for NaN and infinities.
std::string Cell(double v)
{
    return std::isfinite(v) ? ValueText(v) : std::string();
}

// One line of the report: section,symbol,run,quantity,value.
void ReportLine(std::string& text, std::string_view section, std::string_view symbol, std::string_view run,
                std::string_view quantity, const std::string& value)
{
    text.append(section).append(",").append(symbol).append(",").append(run).append(",").append(quantity);
    text.append(",").append(value).append(CrLf);
}

void StatisticLines(std::string& text, const std::vector<TFitStats>& stats, const char* run)
{
    for (const TFitStats& st : stats) {
        const std::string_view symbol = SymbolName(st.Symbol);
        ReportLine(text, "statistic", symbol, run, "n", std::to_string(st.N));
        ReportLine(text, "statistic", symbol, run, "rmse", Cell(st.Rmse));
        ReportLine(text, "statistic", symbol, run, "bias", Cell(st.Bias));
        ReportLine(text, "statistic", symbol, run, "mae", Cell(st.Mae));
        ReportLine(text, "statistic", symbol, run, "nse", Cell(st.Nse));
        ReportLine(text, "statistic", symbol, run, "r2", Cell(st.R2));
    }
}

}  // namespace

std::string CalibrationReportCsv(const TFitProblem& problem, const TCalibrationResult& result)
{
    std::string text = std::string("section,symbol,run,quantity,value") + CrLf;
    const TFitRun& best = result.Runs[result.Best];
    for (size_t k = 0; k < problem.Parameters.size(); ++k) {
        const TFitParameter& p = problem.Parameters[k];
        const std::string_view symbol = p.Symbol();
        ReportLine(text, "parameter", symbol, "", "lo", ValueText(p.Lo));
        ReportLine(text, "parameter", symbol, "", "hi", ValueText(p.Hi));
        ReportLine(text, "parameter", symbol, "base", "value", Cell(result.BaseValues[k]));
        ReportLine(text, "parameter", symbol, "search", "value", ValueText(best.Typed[k]));
        ReportLine(text, "parameter", symbol, "fitted", "value", ValueText(best.Values[k]));
        ReportLine(text, "parameter", symbol, "behavioural", "min", Cell(result.BehaviouralRange[k].first));
        ReportLine(text, "parameter", symbol, "behavioural", "max", Cell(result.BehaviouralRange[k].second));
    }
    StatisticLines(text, result.BaseStats, "base");
    StatisticLines(text, result.FittedStats, "fitted");
    ReportLine(text, "objective", "", "base", "value", Cell(result.BaseObjective));
    ReportLine(text, "objective", "", "fitted", "value", Cell(result.FittedObjective));
    ReportLine(text, "calibration", "", "", "runs", std::to_string(result.Runs.size()));
    ReportLine(text, "calibration", "", "", "failed_runs", std::to_string(result.FailedRuns));
    ReportLine(text, "calibration", "", "", "behavioural_runs", std::to_string(result.BehaviouralCount));
    ReportLine(text, "calibration", "", "", "behavioural_factor", ValueText(result.BehaviouralFactor));
    ReportLine(text, "calibration", "", "", "seed", std::to_string(result.Seed));
    ReportLine(text, "calibration", "", "", "stopped", result.Stopped ? "1" : "0");
    for (const TParameterWarning& w : result.Warnings) {
        const std::string_view symbol = problem.Parameters[w.Parameter].Symbol();
        if (w.Kind == TFitWarning::OnBound) ReportLine(text, "warning", symbol, "", "on_bound", ValueText(w.Bound));
        else ReportLine(text, "warning", symbol, "", "not_identifiable", "");
    }
    return text;
}

std::string CalibrationRunsCsv(const TFitProblem& problem, const TCalibrationResult& result)
{
    std::string text = "run,stage,search";
    for (const TFitParameter& p : problem.Parameters) text.append(",").append(p.Symbol());
    for (const TFitParameter& p : problem.Parameters) text.append(",").append(p.Symbol()).append("_typed");
    text += ",status,objective,message";
    text += CrLf;
    for (size_t i = 0; i < result.Runs.size(); ++i) {
        const TFitRun& run = result.Runs[i];
        text += std::to_string(i + 1) + "," + StageText(run.Stage) + ",";
        if (run.Stage == TFitStage::Search) text += std::to_string(run.Search);
        for (size_t k = 0; k < problem.Parameters.size(); ++k)
            text += "," + (run.Values.empty() ? std::string() : ValueText(run.Values[k]));
        for (double v : run.Typed) text += "," + ValueText(v);
        text += std::string(",") + StatusText(run.Status) + "," + Cell(run.Objective) + ",";
        AppendCsvCell(text, run.Message);
        text += CrLf;
    }
    return text;
}

namespace {

// A number for people, to a few significant digits.
std::string Short(double v, int digits = 4)
{
    if (!std::isfinite(v)) return "-";
    return SignificantText(v, digits);
}

}  // namespace

std::vector<std::string> CalibrationSummary(const TFitProblem& problem, const TCalibrationResult& result)
{
    std::vector<std::string> lines;
    const TFitRun& best = result.Runs[result.Best];
    std::string head = std::to_string(result.Runs.size()) + " runs";
    if (result.FailedRuns > 0) head += " (" + std::to_string(result.FailedRuns) + " failed)";
    head += ", objective " + Short(result.BaseObjective) + " -> " + Short(result.FittedObjective);
    if (result.Stopped) head += "; stopped: the best so far";
    lines.push_back(head);
    for (size_t k = 0; k < problem.Parameters.size(); ++k) {
        const std::string symbol(problem.Parameters[k].Symbol());
        std::string line = symbol + " = " + ValueText(best.Values[k]);
        std::string notes;
        if (best.Values[k] != best.Typed[k]) notes += "the search's " + Short(best.Typed[k], 6) + " rounded to the input file's columns; ";
        notes += "base " + Cell(result.BaseValues[k]);
        notes += "; behavioural " + ValueText(result.BehaviouralRange[k].first) + " to " +
                 ValueText(result.BehaviouralRange[k].second);
        lines.push_back(line + " (" + notes + ")");
    }
    lines.push_back(std::to_string(result.BehaviouralCount) + " behavioural runs (objective at most " +
                    ValueText(result.BehaviouralFactor) + " times the best)");
    for (const TParameterWarning& w : result.Warnings) lines.push_back("warning: " + w.Text);
    return lines;
}

}  // namespace kestramo
