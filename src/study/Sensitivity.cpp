// Sensitivity analysis; see Sensitivity.h.
#include "study/Sensitivity.h"

#include "common/Errors.h"
#include "common/TextLines.h"
#include "engine/RecordLayout.h"
#include "study/InputPageModel.h"
#include "study/ScenarioRun.h"
#include "study/SvgPicture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>

namespace kestramo {

namespace {

// Marks a value that does not exist: a failed run, a statistic that does not apply, an index that
// cannot be estimated. It travels through the calculations until Percentile drops it, Shown leaves
// its cell empty or the plot skips it.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The generator of a design or a bootstrap, and its draws, fixed by the standard so that a
// seed gives the same numbers with every library.
class TDraws {
public:
    explicit TDraws(std::uint64_t seed) : Random(seed) {}
    std::uint64_t Below(std::uint64_t bound)  // uniform in [0, bound), without bias
    {
        // The unsigned negation wraps, so limit is 2^64 mod bound, and the draws left from limit
        // upwards are a whole multiple of bound. For bound 3 the limit is 1: only a draw of 0 is
        // repeated. For a power of two it is 0 and no draw is repeated. bound must not be 0.
        const std::uint64_t limit = -bound % bound;
        for (;;) {
            const std::uint64_t r = Random();
            if (r >= limit) return r % bound;
        }
    }

private:
    std::mt19937_64 Random;
};

// The bootstrap's own stream, apart from the design's.
std::uint64_t BootstrapSeed(std::uint64_t seed) { return seed ^ 0x9E3779B97F4A7C15ULL; }

// Works in place: the caller's vector loses its NaNs and comes back sorted, so its entries no
// longer match the resamples' numbers. p must lie in 0 to 1.
double Percentile(std::vector<double>& values, double p)
{
    values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return std::isnan(v); }), values.end());
    // Has to come before the position is worked out, as size() - 1 wraps around on an empty
    // vector.
    if (values.empty()) return NaN;
    std::sort(values.begin(), values.end());
    // Linear between the order statistics, as R's and NumPy's default quantiles.
    const double at = p * static_cast<double>(values.size() - 1);
    // With 1000 values and p = 0.025 the position is 24.975, so the result lies 0.975 of the way
    // from values[24] to values[25]. At p = 1 there is no next value, and above stays on the last
    // one.
    const size_t below = static_cast<size_t>(std::floor(at));
    const size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (at - static_cast<double>(below)) * (values[above] - values[below]);
}

// The indices of the groups of points (trajectories, base samples) chosen: every group once,
// or a bootstrap resample of them.
using TPick = std::vector<size_t>;

// mu_star and sigma of every input from the elementary effects of the trajectories picked.
void MorrisIndices(const std::vector<double>& effects, size_t k, const TPick& pick, std::vector<double>& out)
{
    // The two indices of input i lie side by side at 2 i and 2 i + 1, the layout that SobolIndices
    // fills too and SensitivityIndices reads. An empty pick leaves them all NaN.
    out.assign(2 * k, NaN);
    const double r = static_cast<double>(pick.size());
    if (pick.empty()) return;
    for (size_t i = 0; i < k; ++i) {
        double absSum = 0, sum = 0;
        for (size_t t : pick) {
            // Taking the size of each effect keeps opposite signs from cancelling: effects of 3
            // and -3 give a mu_star of 3, although their mean is 0, and a sigma of sqrt(18), about
            // 4.24.
            absSum += std::abs(effects[t * k + i]);
            sum += effects[t * k + i];
        }
        const double mean = sum / r;
        double squares = 0;
        for (size_t t : pick) squares += (effects[t * k + i] - mean) * (effects[t * k + i] - mean);
        out[2 * i] = absSum / r;
        // One trajectory has no spread and would divide 0 by 0, so sigma is NaN there while
        // mu_star still has a value.
        out[2 * i + 1] = pick.size() > 1 ? std::sqrt(squares / (r - 1)) : NaN;
    }
}

// S1 and ST of every input (Jansen's estimators) from the base samples picked; y holds the
// outputs of A, B and the cross matrices, n rows each.
void SobolIndices(const std::vector<double>& y, size_t k, size_t n, const TPick& pick, std::vector<double>& out)
{
    out.assign(2 * k, NaN);
    // The caller's pick holds only samples whose k + 2 outputs are all finite, since the sums
    // below do not look for NaN.
    if (pick.size() < 2) return;
    const double m = static_cast<double>(pick.size());
    // The variance of the output over A and B together.
    double sum = 0;
    for (size_t j : pick) sum += y[j] + y[n + j];
    const double mean = sum / (2 * m);
    double squares = 0;
    for (size_t j : pick) squares += (y[j] - mean) * (y[j] - mean) + (y[n + j] - mean) * (y[n + j] - mean);
    const double variance = squares / (2 * m - 1);
    // Both indices are shares of this variance, so a constant output has none and stays NaN.
    // Written as a negation, the test also stops a NaN variance. A resample that ends here is
    // dropped later by Percentile.
    if (!(variance > 0)) return;
    for (size_t i = 0; i < k; ++i) {
        // Blocks 0 and 1 of y are A and B, so the cross matrix of input i is block 2 + i, and
        // ab[j] is its output for base sample j.
        const double* ab = &y[(2 + i) * n];
        double first = 0, total = 0;
        for (size_t j : pick) {
            // Row j of the cross matrix shares only column i with B, so this difference comes from
            // all the other inputs. If the output depends on input i alone, it is 0 and S1 becomes
            // 1.
            first += (y[n + j] - ab[j]) * (y[n + j] - ab[j]);
            // Against A the row differs in column i only, so this difference is the effect of
            // input i together with its interactions.
            total += (y[j] - ab[j]) * (y[j] - ab[j]);
        }
        // The estimate is not clamped: when first / (2 m) exceeds the variance, as can happen for
        // a weak input in a small sample, S1 comes out below 0. The plot widens its axis for that.
        out[2 * i] = (variance - first / (2 * m)) / variance;
        out[2 * i + 1] = total / (2 * m) / variance;
    }
}

std::string Shown(double v) { return std::isfinite(v) ? ValueText(v) : std::string(); }

}  // namespace

const char* MethodText(TSensitivityMethod method) { return method == TSensitivityMethod::Morris ? "morris" : "sobol"; }

const char* StatisticText(TSummaryStatistic statistic)
{
    switch (statistic) {
    case TSummaryStatistic::Last: return "last";
    case TSummaryStatistic::Mean: return "mean";
    case TSummaryStatistic::Max: return "max";
    }
    return "";
}

std::string TSensitivityOutput::Name() const { return std::string(SymbolName(Symbol)) + "_" + StatisticText(Statistic); }

TSensitivityDesign MorrisDesign(size_t k, size_t trajectories, std::uint64_t seed)
{
    TSensitivityDesign d;
    d.Method = TSensitivityMethod::Morris;
    d.Inputs = k;
    d.Samples = trajectories;
    d.Unit.reserve(trajectories * (k + 1) * k);
    d.Moved.reserve(trajectories * k);
    d.Step.reserve(trajectories * k);
    TDraws draws(seed);
    // With 4 levels the grid is 0, 1/3, 2/3, 1 and delta is 2/3, two grid steps. delta is
    // MorrisLevels / 2 steps, so the number of levels must be even for a move to end on the grid.
    const double level = 1.0 / (MorrisLevels - 1);
    const double delta = MorrisLevels / (2.0 * (MorrisLevels - 1));
    std::vector<double> point(k);
    std::vector<size_t> order(k);
    std::vector<double> step(k);
    for (size_t t = 0; t < trajectories; ++t) {
        // A start on the grid's lower half and a direction per input; a move down starts a
        // move higher, so that every point lies on the grid.
        for (size_t i = 0; i < k; ++i) {
            // Below(2) gives a low of 0 or 1/3. A move up then ends at 2/3 or 1, and a move down
            // starts there and ends at low. The order of the draws is part of the design: drawing
            // in another order changes the points that a seed gives.
            const double low = static_cast<double>(draws.Below(MorrisLevels / 2)) * level;
            const bool up = draws.Below(2) == 0;
            point[i] = up ? low : low + delta;
            step[i] = up ? delta : -delta;
        }
        std::iota(order.begin(), order.end(), size_t{0});
        // A Fisher-Yates shuffle: position i - 1 swaps with one of the first i positions, itself
        // included, which makes every order equally likely. A single input needs no draw.
        for (size_t i = k; i > 1; --i) std::swap(order[i - 1], order[draws.Below(i)]);
        d.Unit.insert(d.Unit.end(), point.begin(), point.end());
        for (size_t j = 0; j < k; ++j) {
            const size_t i = order[j];
            // The moved coordinate keeps its new value for the rest of the trajectory, so
            // neighbouring rows differ in this one input only. For example 1/3 + 2/3 is rounded to
            // level 3 and stored as 1.
            point[i] += step[i];
            // The grid's values as they are, without the noise of the sums.
            point[i] = std::round(point[i] * (MorrisLevels - 1)) * level;
            d.Unit.insert(d.Unit.end(), point.begin(), point.end());
            // Moved and Step are filled in the order of the moves, not of the inputs: entry t k +
            // j describes the step from row j to row j + 1 of trajectory t, and SensitivityIndices
            // counts on that.
            d.Moved.push_back(i);
            d.Step.push_back(step[i]);
        }
    }
    return d;
}

TSensitivityDesign SobolDesign(size_t k, size_t n, std::uint64_t seed)
{
    TSensitivityDesign d;
    d.Method = TSensitivityMethod::Sobol;
    d.Inputs = k;
    d.Samples = n;
    // Drawing A and B as one hypercube of 2 k columns gives each base sample its own row, with A's
    // coordinates followed by B's.
    const std::vector<double> both = LatinHypercube(n, 2 * k, seed);  // A in the first k columns, B in the others
    d.Unit.resize((k + 2) * n * k);
    // Finds the first coordinate of sample j in a block. With k = 3 and n = 100, sample 5 of block
    // 2 is row 205 and starts at Unit[615]. The pointers go into Unit, which must have its full
    // size before they are taken.
    const auto row = [&](size_t block, size_t j) { return &d.Unit[(block * n + j) * k]; };
    for (size_t j = 0; j < n; ++j) {
        const double* a = &both[j * 2 * k];
        const double* b = a + k;
        std::copy(a, a + k, row(0, j));
        std::copy(b, b + k, row(1, j));
        for (size_t i = 0; i < k; ++i) {
            double* ab = row(2 + i, j);
            std::copy(a, a + k, ab);
            // All other columns stay A's. Row j of every block thus belongs to the same base
            // sample, which is why samples are dropped and resampled as a whole.
            ab[i] = b[i];
        }
    }
    return d;
}

// Finds the complete groups, estimates the indices from all of them, then repeats the same
// estimate on resamples for the interval. y must hold design.Count() values in the order of the
// design's rows, since it is indexed by position without a check.
std::vector<TSensitivityIndex> SensitivityIndices(const TSensitivityDesign& design, const std::vector<double>& y,
                                                  std::uint64_t seed, size_t* used)
{
    const size_t k = design.Inputs, n = design.Samples;
    const bool morris = design.Method == TSensitivityMethod::Morris;
    // The groups whose points all have a value, and for Morris their elementary effects.
    TPick whole;
    std::vector<double> effects;
    if (morris) {
        // Effects are stored by input, not by move, so that MorrisIndices can read column i
        // directly. Trajectories left out keep NaN here and never enter whole.
        effects.assign(n * k, NaN);
        for (size_t t = 0; t < n; ++t) {
            const double* v = &y[t * (k + 1)];
            // One missing value drops the whole trajectory, so every input is judged from the same
            // number of effects.
            if (std::any_of(v, v + k + 1, [](double x) { return !std::isfinite(x); })) continue;
            // The step is signed and measured in the unit cube, so an effect is the change of the
            // output per full range of the input. If y goes from 5 to 3 on a step of -2/3, the
            // effect is 3. Inputs with different units can therefore be compared.
            for (size_t j = 0; j < k; ++j) effects[t * k + design.Moved[t * k + j]] = (v[j + 1] - v[j]) / design.Step[t * k + j];
            whole.push_back(t);
        }
    } else {
        for (size_t j = 0; j < n; ++j) {
            bool all = true;
            // Stops at the first block without a finite value. A base sample costs k + 2 runs, and
            // a single failed one takes the others out of the estimate.
            for (size_t block = 0; block < k + 2 && all; ++block) all = std::isfinite(y[block * n + j]);
            if (all) whole.push_back(j);
        }
    }
    if (used) *used = whole.size();
    const auto indices = [&](const TPick& pick, std::vector<double>& out) {
        if (morris) MorrisIndices(effects, k, pick, out);
        else SobolIndices(y, k, n, pick, out);
    };
    std::vector<double> estimate;
    indices(whole, estimate);

    // The bootstrap: the groups resampled with replacement, the indices of each resample.
    std::vector<std::vector<double>> resampled(2 * k, std::vector<double>(BootstrapSamples, NaN));
    // With no group left, Below(0) would divide by zero. The resamples then stay NaN, as the
    // estimate does.
    if (!whole.empty()) {
        // The generator starts afresh on each call, so outputs analysed with the same seed and the
        // same complete groups are resampled alike.
        TDraws draws(BootstrapSeed(seed));
        TPick pick(whole.size());
        std::vector<double> out;
        for (size_t b = 0; b < BootstrapSamples; ++b) {
            // Draws as many groups as there are, with repeats: from groups 0, 2 and 5 a resample
            // may be 2, 2, 0. A single group always gives itself, and a mu_star interval then
            // shrinks to its value.
            for (size_t& p : pick) p = whole[draws.Below(whole.size())];
            indices(pick, out);
            // Turned round from one row per resample to one vector per index, the form Percentile
            // needs.
            for (size_t q = 0; q < 2 * k; ++q) resampled[q][b] = out[q];
        }
    }
    std::vector<TSensitivityIndex> rows;
    static const char* const morrisNames[] = {"mu_star", "sigma"};
    static const char* const sobolNames[] = {"S1", "ST"};
    for (size_t i = 0; i < k; ++i) {
        for (size_t q = 0; q < 2; ++q) {
            TSensitivityIndex x;
            x.Input = i;
            x.Name = morris ? morrisNames[q] : sobolNames[q];
            x.Value = estimate[2 * i + q];
            std::vector<double>& spread = resampled[2 * i + q];
            // An index without a value gets no interval either. Percentile reorders spread, which
            // does no harm to the second call, as the percentiles do not depend on the order.
            x.Low = std::isnan(x.Value) ? NaN : Percentile(spread, 0.025);
            x.High = std::isnan(x.Value) ? NaN : Percentile(spread, 0.975);
            rows.push_back(x);
        }
    }
    return rows;
}

std::vector<double> TypedPoints(const TSensitivityDesign& design, const std::vector<TSensitivityInput>& inputs)
{
    std::vector<double> typed(design.Unit.size());
    const size_t k = design.Inputs;
    for (size_t p = 0; p < typed.size(); ++p) {
        const TSensitivityInput& in = inputs[p % k];
        // A unit value of 1/3 on the range 2 to 8 gives 4. Rounding can carry the sum just past Hi
        // at the top end, and min keeps the value within the bound that CheckSensitivity tried.
        // inputs must be in the design's column order.
        typed[p] = std::min(in.Lo + (in.Hi - in.Lo) * design.Unit[p], in.Hi);
    }
    return typed;
}

void CheckSensitivity(const TScenario& base, const std::vector<TSensitivityInput>& inputs,
                      const std::vector<TSensitivityOutput>& outputs)
{
    if (inputs.empty()) throw StudyError("a sensitivity analysis needs at least one input and its range");
    TPageModel basePage;
    basePage.Open(base);
    TScenarioRunner runner;
    for (size_t k = 0; k < inputs.size(); ++k) {
        const TSensitivityInput& in = inputs[k];
        const std::string symbol = in.Field->Symbol;
        // Fields are compared by address, so an input counts as a repeat when it points to the
        // same TStudyField as an earlier one.
        for (size_t j = 0; j < k; ++j)
            if (inputs[j].Field == in.Field) throw StudyError(symbol + " is varied twice");
        if (in.Field->IsList) throw StudyError(symbol + " is a list (0 or 1) and has no range");
        // The negated comparison also refuses a NaN bound. The second test refuses an infinite
        // bound and a width that overflows, such as -1e308 to 1e308, which TypedPoints could not
        // spread points over.
        if (!(in.Lo < in.Hi) || !std::isfinite(in.Hi - in.Lo))
            throw StudyError(symbol + ": the range " + ValueText(in.Lo) + " to " + ValueText(in.Hi) + " is empty or too wide");
        if (!basePage.IsEnabled(in.Field->Control)) throw StudyError(symbol + " does not apply in the base: the input page greys it");
        // Only the two ends of each range are tried, one input at a time. A point that combines
        // several inputs can still be refused during the runs; it then counts as failed and has no
        // values.
        for (double bound : {in.Lo, in.Hi}) {
            const TTypedValue typed{in.Field, ValueText(bound), 0};
            TRunRequest request(base, {});
            request.Typed.emplace(TTypedInput{basePage, {&typed, 1}});
            const TRunReport& r = runner.Check(request);
            // Only refused input stops the analysis here; any other outcome of the check lets the
            // bound pass.
            if (r.Outcome == TRunOutcome::InputErrors) {
                throw StudyError("the checks refuse " + symbol + " = " + ValueText(bound) + ": " +
                                 (r.Errors.empty() ? std::string() : r.Errors.front()));
            }
        }
    }
    if (outputs.empty()) throw StudyError("a sensitivity analysis needs at least one reported output");
    for (size_t k = 0; k < outputs.size(); ++k) {
        if (outputs[k].Symbol == TOut::Cr4) throw StudyError("Cr4 is never computed (the result file shows it as not applicable)");
        for (size_t j = 0; j < k; ++j)
            if (outputs[j].Symbol == outputs[k].Symbol && outputs[j].Statistic == outputs[k].Statistic)
                throw StudyError(outputs[k].Name() + " is reported twice");
    }
}

TSensitivityRuns RunSensitivityPoints(const TScenario& base, const std::string& basePath,
                                      const std::vector<TSensitivityInput>& inputs,
                                      const std::vector<TSensitivityOutput>& outputs, const std::vector<double>& typed,
                                      const TSchedule* schedule, int jobs, const std::function<void(size_t done)>& progress)
{
    // One range per input, in the inputs' order, because the rows of typed hold their coordinates
    // in that order.
    std::vector<TVary> vary;
    for (const TSensitivityInput& in : inputs) {
        TVary v;
        v.Field = in.Field;
        v.IsRange = true;
        v.Lo = in.Lo;
        v.Hi = in.Hi;
        vary.push_back(std::move(v));
    }
    const TSweepPlan plan = TSweepPlan::Points(std::move(vary), typed);
    // The symbols the runs sum up, each once.
    std::vector<TOut> report;
    // For each output, the place of its symbol in report. The outputs CrA_last, CrA_max and
    // It_mean give the symbols CrA and It and the places 0, 0 and 1, so two statistics of a symbol
    // share one set of sums.
    std::vector<size_t> at;
    for (const TSensitivityOutput& o : outputs) {
        auto found = std::find(report.begin(), report.end(), o.Symbol);
        // insert may move the vector's storage, so found is taken from its result and is valid for
        // the subtraction below.
        if (found == report.end()) found = report.insert(report.end(), o.Symbol);
        at.push_back(static_cast<size_t>(found - report.begin()));
    }
    TSensitivityRuns runs;
    // Sized in full before the sweep starts. Row i then writes only its own entries, whatever
    // order the rows arrive in, and a point that writes no values keeps its NaNs.
    runs.Values.assign(plan.Count() * outputs.size(), NaN);
    runs.Outcomes.assign(plan.Count(), TRunOutcome::Ok);
    TSweepOptions options;
    options.Report = report;
    options.Jobs = jobs;
    options.Schedule = schedule;
    options.Progress = progress;
    // Holds references to runs, at and outputs of this function, so the options must not be used
    // after it returns.
    options.Row = [&](size_t i, const TVariantResult& v, const TSymbolStats* stats) {
        runs.Outcomes[i] = v.Status;
        // Returns before stats is read. SensitivityOf counts the same two outcomes as failed, so
        // the two tests must stay in step.
        if (v.Status == TRunOutcome::InputErrors || v.Status == TRunOutcome::StepFailed) return;
        for (size_t o = 0; o < outputs.size(); ++o) {
            const TSymbolStats& s = stats[at[o]];
            double value = NaN;
            switch (outputs[o].Statistic) {
            case TSummaryStatistic::Last: value = s.LastApplies ? s.Last : NaN; break;
            // Without a step that counted, mean and maximum do not exist, and NaN takes the group
            // of this point out of the estimate for this output only.
            case TSummaryStatistic::Mean: value = s.Count > 0 ? s.Mean() : NaN; break;
            case TSummaryStatistic::Max: value = s.Count > 0 ? s.Max : NaN; break;
            }
            runs.Values[i * outputs.size() + o] = value;
        }
    };
    RunSweep(base, basePath, plan, options);
    return runs;
}

// runs must come from this design's points, and outputs must be the number of outputs they were
// run with, because it is the row width of Values.
TSensitivityResult SensitivityOf(const TSensitivityDesign& design, const TSensitivityRuns& runs, size_t outputs,
                                 std::uint64_t seed)
{
    TSensitivityResult result;
    result.Runs = runs.Outcomes.size();
    for (TRunOutcome o : runs.Outcomes)
        if (o == TRunOutcome::InputErrors || o == TRunOutcome::StepFailed) ++result.FailedRuns;
    std::vector<double> y(result.Runs);
    for (size_t o = 0; o < outputs; ++o) {
        // Picks column o out of the rows. y is overwritten in full for each output, so nothing is
        // carried over from the one before.
        for (size_t i = 0; i < result.Runs; ++i) y[i] = runs.Values[i * outputs + o];
        size_t used = 0;
        const std::vector<TSensitivityIndex> rows = SensitivityIndices(design, y, seed, &used);
        result.Indices.insert(result.Indices.end(), rows.begin(), rows.end());
        result.Used.push_back(used);
    }
    return result;
}

std::string SensitivityCsv(TSensitivityMethod method, const std::vector<TSensitivityInput>& inputs,
                           const std::vector<TSensitivityOutput>& outputs, const TSensitivityResult& result)
{
    std::string text = "method,input,output,index,value,low,high";
    text += CrLf;
    const size_t perOutput = 2 * inputs.size();
    for (size_t o = 0; o < outputs.size(); ++o) {
        for (size_t q = 0; q < perOutput; ++q) {
            // Each output owns a block of 2 k indices in the order SensitivityOf appended them.
            // With 3 inputs the second output starts at index 6. inputs and outputs must therefore
            // be the lists the result was made from.
            const TSensitivityIndex& x = result.Indices[o * perOutput + q];
            text += std::string(MethodText(method)) + "," + inputs[x.Input].Field->Symbol + "," + outputs[o].Name() + "," +
                    x.Name + "," + Shown(x.Value) + "," + Shown(x.Low) + "," + Shown(x.High);
            text += CrLf;
        }
    }
    return text;
}

namespace {

using namespace svg;

constexpr double PlotWidthAll = 760, PanelHeight = 250;
constexpr double PanelLeft = 80, PanelRight = 120, PanelTop = 60, PanelGap = 70;

// An index's bar or point with the whisker of its interval.
std::string Whisker(double x, double lo, double hi, const TFrame& f, bool vertical)
{
    // An index without a complete interval is drawn without a whisker.
    if (!std::isfinite(lo) || !std::isfinite(hi)) return {};
    const auto line = [](double x1, double y1, double x2, double y2) {
        return "<line x1=\"" + Num(x1) + "\" y1=\"" + Num(y1) + "\" x2=\"" + Num(x2) + "\" y2=\"" + Num(y2) + "\"/>\n";
    };
    // A vertical whisker has x as a place on the page and lo and hi as values of the y axis. A
    // horizontal one takes x as the height on the page and lo and hi as values of the x axis.
    if (vertical) {
        const double top = f.PageY(hi), bottom = f.PageY(lo);
        return line(x, top, x, bottom) + line(x - 4, top, x + 4, top) + line(x - 4, bottom, x + 4, bottom);
    }
    const double left = f.PageX(lo), right = f.PageX(hi);
    return line(left, x, right, x) + line(left, x - 4, left, x + 4) + line(right, x - 4, right, x + 4);
}

// These two skip a b that is not finite, so one missing index cannot spoil the axis of its panel.
// a must be finite at the start.
double Least(double a, double b) { return std::isfinite(b) ? std::min(a, b) : a; }
double Greatest(double a, double b) { return std::isfinite(b) ? std::max(a, b) : a; }

}  // namespace

std::string SensitivityPlotSvg(TSensitivityMethod method, const std::vector<TSensitivityInput>& inputs,
                               const std::vector<TSensitivityOutput>& outputs, const TSensitivityResult& result,
                               const std::string& title)
{
    const size_t k = inputs.size();
    const double plotWidth = PlotWidthAll - PanelLeft - PanelRight;
    // Each panel takes 250 and a gap of 70, so two outputs give a height of 700. The gap also
    // holds the labels below a panel and the name above the next.
    const double height = PanelTop + static_cast<double>(outputs.size()) * (PanelHeight + PanelGap);
    std::string s = Begin(PlotWidthAll, height);
    s += TextSvg(PanelLeft + plotWidth / 2, 24, title, "middle", "font-size=\"15\"");
    const bool sobol = method == TSensitivityMethod::Sobol;
    s += TextSvg(PanelLeft + plotWidth / 2, 42,
                 sobol ? "Sobol indices with 95 % bootstrap intervals" : "Morris elementary effects with 95 % bootstrap intervals",
                 "middle");
    for (size_t o = 0; o < outputs.size(); ++o) {
        const TSensitivityIndex* x = &result.Indices[o * 2 * k];
        const double top = PanelTop + static_cast<double>(o) * (PanelHeight + PanelGap) + 20;
        s += TextSvg(PanelLeft, top - 8, outputs[o].Name(), "start", "font-weight=\"bold\"");
        if (sobol) {
            // The axis covers at least 0 to 1 and grows for estimates and intervals outside it.
            // Zero is always within the limits, as the bars need it for their base.
            double lo = 0, hi = 1;
            for (size_t q = 0; q < 2 * k; ++q) {
                lo = Least(Least(lo, x[q].Value), x[q].Low);
                hi = Greatest(Greatest(hi, x[q].Value), x[q].High);
            }
            TFrame f{PanelLeft, top, plotWidth, PanelHeight, TAxis{0, static_cast<double>(k), static_cast<double>(k)},
                     NiceAxis(lo, hi)};
            s += FrameSvg(f, false);
            // Two bars of at most a third of a slot leave the last third free between inputs. The
            // plot is 560 wide: 4 inputs get the full 28 per bar, 10 inputs about 18.7.
            const double slot = plotWidth / static_cast<double>(k), bar = std::min(28.0, slot / 3);
            for (size_t i = 0; i < k; ++i) {
                const double centre = PanelLeft + slot * (static_cast<double>(i) + 0.5);
                for (size_t q = 0; q < 2; ++q) {
                    const TSensitivityIndex& v = x[2 * i + q];
                    // A missing index leaves its place empty, while the input's label below is
                    // still written.
                    if (!std::isfinite(v.Value)) continue;
                    const double left = centre + (q == 0 ? -bar : 0), zero = f.PageY(0), y = f.PageY(v.Value);
                    // SVG counts y downwards and allows no negative height, so the rectangle
                    // starts at the higher of the two edges. A negative index then hangs below the
                    // zero line.
                    s += "<rect x=\"" + Num(left) + "\" y=\"" + Num(std::min(y, zero)) + "\" width=\"" + Num(bar) +
                         "\" height=\"" + Num(std::abs(zero - y)) + "\" fill=\"" + Colour(q) + "\"/>\n";
                    s += "<g stroke=\"black\" stroke-width=\"1\">\n" + Whisker(left + bar / 2, v.Low, v.High, f, true) + "</g>\n";
                }
                s += TextSvg(centre, top + PanelHeight + 18, inputs[i].Field->Symbol, "middle");
            }
            const double lx = PanelLeft + plotWidth + 16;
            for (size_t q = 0; q < 2; ++q) {
                const double ly = top + 8 + 20 * static_cast<double>(q);
                s += "<rect x=\"" + Num(lx) + "\" y=\"" + Num(ly - 6) + "\" width=\"16\" height=\"12\" fill=\"" + Colour(q) + "\"/>\n";
                s += TextSvg(lx + 22, ly + 4, q == 0 ? "S1 (alone)" : "ST (total)");
            }
        } else {
            // Both measures are sizes and cannot be negative, so the axes start at 0 and only
            // their upper ends are searched for.
            double xhi = 0, yhi = 0;
            for (size_t i = 0; i < k; ++i) {
                xhi = Greatest(Greatest(xhi, x[2 * i].Value), x[2 * i].High);
                yhi = Greatest(Greatest(yhi, x[2 * i + 1].Value), x[2 * i + 1].High);
            }
            TFrame f{PanelLeft, top, plotWidth, PanelHeight, NiceAxis(0, xhi), NiceAxis(0, yhi)};
            s += FrameSvg(f);
            s += TextSvg(PanelLeft + plotWidth / 2, top + PanelHeight + 36, "mu_star: the mean size of the effects", "middle");
            s += "<text transform=\"translate(24 " + Num(top + PanelHeight / 2) +
                 ") rotate(-90)\" text-anchor=\"middle\">sigma: their spread</text>\n";
            for (size_t i = 0; i < k; ++i) {
                const TSensitivityIndex &mu = x[2 * i], &sigma = x[2 * i + 1];
                // A point needs both coordinates. With one usable trajectory sigma is NaN, so no
                // input is drawn, although the table still shows mu_star.
                if (!std::isfinite(mu.Value) || !std::isfinite(sigma.Value)) continue;
                const double px = f.PageX(mu.Value), py = f.PageY(sigma.Value);
                const char* colour = Colour(i);
                // Only the interval of mu_star is drawn, as a horizontal line at the height of
                // sigma; the circle comes after it and lies on top.
                s += "<g stroke=\"" + std::string(colour) + "\" stroke-width=\"1\">\n" + Whisker(py, mu.Low, mu.High, f, false) +
                     "</g>\n";
                s += "<circle cx=\"" + Num(px) + "\" cy=\"" + Num(py) + "\" r=\"4\" fill=\"" + colour + "\"/>\n";
                s += TextSvg(px + 7, py - 7, inputs[i].Field->Symbol, "start", std::string("fill=\"") + colour + "\"");
            }
        }
    }
    s += End;
    return s;
}

}  // namespace kestramo
