// The library's field observations, goodness of fit and calibration; see Kestramo.h.
#include "kestramo/Kestramo.h"

#include "common/FileMessages.h"
#include "common/FileRead.h"
#include "common/Messages.h"
#include "engine/RecordLayout.h"
#include "study/CalibrationReport.h"
#include "study/FitStatistics.h"
#include "study/Observations.h"

namespace kestramo {

// Keeps the parsed observations and the text they came from side by side. Both are shared and
// const, so copies of the object are cheap and cannot change each other.
TFieldObservations TFieldObservations::Parse(std::string_view text, const std::string& name)
{
    TFieldObservations o;
    o.Observed = std::make_shared<const TObservations>(ParseObservations(text, name));
    o.Csv = std::make_shared<const std::string>(text);
    return o;
}

TFieldObservations TFieldObservations::Read(const std::string& path)
{
    // Parse gets only a view of this text and makes its own copy for Csv, so the local may end
    // with the method. The path doubles as the name of the observations.
    const std::string text = ReadWholeFile(path);
    return Parse(text, path);
}

// These read through the shared pointers, which Parse sets, so they need an object that came from
// Parse, Read or Dated. The references returned by Name, Text and Notes last as long as some copy
// still holds the shared data.
const std::string& TFieldObservations::Name() const { return Observed->Name; }
const std::string& TFieldObservations::Text() const { return *Csv; }
size_t TFieldObservations::Count() const { return Observed->Points.size(); }
std::vector<TOut> TFieldObservations::Symbols() const { return Observed->Symbols(); }
size_t TFieldObservations::Excluded() const { return Observed->Excluded; }

std::vector<TMeasurement> TFieldObservations::Measurements() const
{
    std::vector<TMeasurement> out;
    // The values are matched by position, so their order here has to follow the order of the
    // fields in TMeasurement.
    for (const TObservation& p : Observed->Points) out.push_back({p.Step, p.Symbol, p.Value, p.Weight, p.Date, p.Line});
    return out;
}
const std::vector<std::string>& TFieldObservations::Notes() const { return Observed->Notes; }
bool TFieldObservations::ByDate() const { return Observed->ByDate; }
std::optional<TSeriesCalendar> TFieldObservations::Calendar() const { return Observed->Calendar; }

// Gives observations whose dates are placed on the calendar. Those not given by date come back as
// they are, sharing the same data.
TFieldObservations TFieldObservations::Dated(const TSeriesCalendar& calendar) const
{
    if (!Observed->ByDate) return *this;
    // The shared observations are const and may belong to other copies too, so the dates are
    // placed in a copy of them. Csv is not touched: Text() still returns the text as it was read.
    TObservations placed = *Observed;
    PlaceDates(placed, calendar);
    TFieldObservations o = *this;
    o.Observed = std::make_shared<const TObservations>(std::move(placed));
    return o;
}

// The way back from Plain: the public figures are put into the core's type so that the core can
// write its notes on them. Both directions list the fields by position, so a field added to one
// type has to be added in the same place in the other and in both functions.
std::vector<std::string> GoodnessOfFitNotes(const std::vector<TGoodnessOfFit>& stats)
{
    std::vector<TFitStats> core;
    for (const TGoodnessOfFit& s : stats)
        core.push_back({s.Symbol, s.N, s.Rmse, s.Bias, s.Mae, s.Nse, s.R2, s.Kge, s.LogNse, s.NotPositive});
    return FitStatisticsNotes(core);
}

std::vector<std::string> MeasurementNotes(const std::vector<TStepRecord>& records, const TFieldObservations& observed,
                                          const std::string& seriesName)
{
    // The observations come first here and the records second, so this picks the core's overload
    // and does not call itself.
    return MeasurementNotes(observed.Points(), records, seriesName);
}

namespace {

std::vector<TGoodnessOfFit> Plain(const std::vector<TFitStats>& stats)
{
    std::vector<TGoodnessOfFit> out;
    for (const TFitStats& s : stats)
        out.push_back({s.Symbol, s.N, s.Rmse, s.Bias, s.Mae, s.Nse, s.R2, s.Kge, s.LogNse, s.NotPositive});
    return out;
}

// Gathers the arguments into the core's problem, as copies that do not depend on the caller's
// objects. TCalibrationJob and CalibrationRuns both build it here, so the same arguments give the
// same parameters in the same order, and a sample from the job can be run by the other.
TFitProblem ProblemOf(const TScenario& base, const std::string& basePath, const TFieldObservations& observed,
                      const std::vector<TFittedRange>& fitted, const TChangeSchedule* changes)
{
    TFitProblem p;
    p.Base = base;
    p.BasePath = basePath;
    p.Observed = observed.Points();
    p.Parameters = FitParametersOf(fitted);
    // Without changes the schedule stays as TFitProblem makes it.
    if (changes) p.Schedule = changes->Changes();
    return p;
}

// Turns the stage into its text, so that a run can be handed to a caller that does not know the
// core's types; Core reads it back.
TCalibrationRun Plain(const TFitRun& r)
{
    return {StageText(r.Stage), r.Search, r.Typed, r.Values, r.Status, r.Message, r.Objective};
}

TFitRun Core(const TCalibrationRun& r)
{
    TFitRun out;
    // The texts are compared one by one, and whatever is not "base", "search" or "profile" counts
    // as a sample. A text of "profile" fails the first two tests and gives Profile; an empty one
    // gives Sample without an error.
    out.Stage = r.Stage == "base" ? TFitStage::Base : r.Stage == "search" ? TFitStage::Search
              : r.Stage == "profile" ? TFitStage::Profile : TFitStage::Sample;
    out.Search = r.Search;
    out.Typed = r.Typed;
    out.Values = r.Values;
    out.Status = r.Outcome;
    out.Message = r.Message;
    out.Objective = r.Objective;
    return out;
}

}  // namespace

std::vector<TGoodnessOfFit> CompareRecords(const std::vector<TStepRecord>& records, const TFieldObservations& observed,
                                           const std::string& seriesName)
{
    return Plain(FitStatisticsOfRun(observed.Points(), records, seriesName));
}

TCalibrationJob::TCalibrationJob(const TScenario& base, const std::string& basePath, const TFieldObservations& observed,
                                 const TCalibrationRequest& request)
    : BasePath(basePath)
{
    TFitProblem problem = ProblemOf(base, basePath, observed, request.Fitted, request.Changes);
    // The steps are checked before the problem is moved into the calibration below; after the move
    // this schedule can no longer be relied on.
    if (request.Changes) CheckScheduleSteps(problem.Schedule, base.Nm, basePath);
    TCalibrationOptions options;
    // At least one job is needed to do the work: a request for 0 or -3 becomes 1, and a request
    // for 4 stays 4.
    options.Jobs = std::max(request.Jobs, 1);
    options.Seed = request.Seed;
    options.MaxRuns = request.MaxRuns;
    options.BehaviouralFactor = request.BehaviouralFactor;
    options.Progress = request.Progress;
    options.Stop = request.Stop;
    // From here on the calibration owns the problem, and Finish reads it back through Problem().
    Calibration = std::make_unique<TCalibration>(std::move(problem), std::move(options));
}

// Defined here, where TCalibration is a complete type, because std::unique_ptr needs that to
// delete it.
TCalibrationJob::~TCalibrationJob() = default;

// These let the caller run the samples itself: it takes the values of sample i, runs them, for
// instance with CalibrationRuns, and hands the run back under the same i before it calls Finish.
size_t TCalibrationJob::SampleCount() const { return Calibration->SampleTotal(); }
std::vector<double> TCalibrationJob::Sample(size_t i) const { return Calibration->Sample(i); }
void TCalibrationJob::SetSample(size_t i, const TCalibrationRun& run) { Calibration->SetSample(i, Core(run)); }

// Finishes the calibration and copies its result into the public report, which uses none of the
// core's own run and parameter types. The lists of the report are parallel, so entries have to be
// added to all lists of a group together.
TCalibrationReport TCalibrationJob::Finish(const std::function<void(size_t done, size_t planned)>& progress)
{
    // An empty function leaves the progress callback of the request in place.
    if (progress) Calibration->SetProgress(progress);
    const TCalibrationResult r = Calibration->Finish();
    const TFitProblem& p = Calibration->Problem();
    TCalibrationReport out;
    const TFitRun& best = r.BestRun();
    // Entry k of the symbols, the limits and the behavioural range belongs to the same parameter.
    // The result must hold a behavioural range for each parameter, as the index is not checked.
    for (size_t k = 0; k < p.Parameters.size(); ++k) {
        const TFitParameter& f = p.Parameters[k];
        out.Symbols.emplace_back(f.Symbol());
        out.Lo.push_back(f.Lo);
        out.Hi.push_back(f.Hi);
        out.BehaviouralMin.push_back(r.BehaviouralRange[k].first);
        out.BehaviouralMax.push_back(r.BehaviouralRange[k].second);
    }
    out.BaseValues = r.BaseValues;
    out.SearchValues = best.Typed;
    out.FittedValues = best.Values;
    out.BaseStats = Plain(r.BaseStats);
    out.FittedStats = Plain(r.FittedStats);
    out.BaseObjective = r.BaseObjective;
    out.FittedObjective = r.FittedObjective;
    out.BehaviouralFactor = r.BehaviouralFactor;
    out.FTest = r.FTest;
    out.BehaviouralThreshold = r.BehaviouralThreshold;
    out.ObservedSymbols = p.Observed.Symbols();
    out.BaseObjectives = r.BaseObjectives;
    out.FittedObjectives = r.FittedObjectives;
    out.Observations = r.Observations;
    out.ExcludedObservations = r.ExcludedObservations;
    const TLinearUncertainty& u = r.Uncertainty;
    // When the uncertainty was not computed, its lists are left unfilled and UncertaintyWhy
    // carries the reason, so a reader has to allow for empty lists before taking entry k.
    if (u.Computed) {
        out.StandardErrors = u.StandardError;
        out.Low95 = u.Low;
        out.High95 = u.High;
        out.Identifiability = u.Identifiability;
        out.Steps = u.Step;
        out.Covariance = u.Covariance;
        out.Correlation = u.Correlation;
        out.SingularValues = u.SingularValues;
        out.ResidualVariance = u.ResidualVariance;
    } else {
        out.UncertaintyWhy = u.Why;
    }
    // Each curve gets one inner list of values and one of objectives. A curve without points still
    // gets its two empty lists, so that curve 2 stays at index 2.
    for (const std::vector<TProfilePoint>& curve : r.ProfileCurves) {
        out.ProfileValues.emplace_back();
        out.ProfileObjectives.emplace_back();
        for (const TProfilePoint& point : curve) {
            out.ProfileValues.back().push_back(point.Value);
            out.ProfileObjectives.back().push_back(point.Objective);
        }
    }
    out.FittedSimulated = r.FittedSimulated;
    out.ResidualsCsv = ResidualsCsv(p.Observed, r.FittedSimulated);
    const double limit = r.BehaviouralThreshold;
    // Runs and Behavioural grow together, so entry i of both is the same run. Best is copied from
    // the result as it is, which relies on the runs keeping the result's order.
    for (size_t i = 0; i < r.RunCount(); ++i) {
        const TFitRun& run = r.Run(i);
        out.Runs.push_back(Plain(run));
        // A failed run does not count, whatever objective it carries. The limit itself is
        // included: with a threshold of 1.5, a run at 1.5 is behavioural and one at 1.6 is not.
        out.Behavioural.push_back(!run.Failed() && run.Objective <= limit);
    }
    out.Best = r.Best;
    out.FailedRuns = r.FailedRuns;
    for (const TParameterWarning& w : r.Warnings) out.Warnings.push_back(w.Text);
    out.Stopped = r.Stopped;
    out.Seed = r.Seed;
    out.Fitted = r.Fitted;
    out.FittedText = r.FittedText;
    out.BaseRecords = r.BaseRecords;
    out.FittedRecords = r.FittedRecords;
    // The three texts are made from the same problem and result as the fields above, so the tables
    // and the figures agree.
    out.ReportCsv = CalibrationReportCsv(p, r);
    out.RunsCsv = CalibrationRunsCsv(p, r);
    out.Summary = CalibrationSummary(p, r);
    return out;
}

long long DefaultCalibrationRuns(size_t parameters) { return DefaultMaxRuns(parameters); }

// Runs the given value lists one after the other, without a calibration job. Entry i of the answer
// belongs to entry i of typed, and an empty list gives an empty answer.
std::vector<TCalibrationRun> CalibrationRuns(const TScenario& base, const std::string& basePath,
                                             const TFieldObservations& observed, const std::vector<TFittedRange>& fitted,
                                             const TChangeSchedule* changes,
                                             const std::vector<std::vector<double>>& typed)
{
    const TFitProblem problem = ProblemOf(base, basePath, observed, fitted, changes);
    // One runner serves all the lists. The problem is declared before it and so outlives it.
    TFitRunner runner(problem);
    std::vector<TCalibrationRun> out;
    for (const std::vector<double>& t : typed) {
        // A list must have one value for each fitted parameter: two values for three parameters
        // end the call with an error. As nothing is returned then, the runs made before that list
        // are lost too.
        if (t.size() != problem.Parameters.size())
            throw StudyError("a sample has " + std::to_string(t.size()) + " values for " +
                             std::to_string(problem.Parameters.size()) + " parameters");
        out.push_back(Plain(runner.Run(t, TFitStage::Sample)));
    }
    return out;
}

}  // namespace kestramo
