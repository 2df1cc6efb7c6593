// The library's sensitivity analysis, over the study module's.
#include "kestramo/Kestramo.h"

#include "study/Sensitivity.h"

#include <cmath>
#include <limits>

namespace kestramo {

namespace {

// Turns a request for a Sobol or Morris sensitivity analysis into a fixed design of runs, gathers
// an outcome for each run, and derives indices, a CSV and a plot. The constructor resolves the
// symbols, checks the request and lays out the points; a caller may then make runs itself, reading
// a point with Point and handing its values back with SetRun. Finish makes the runs still unset
// and computes the result, so PlotSvg has indices to draw only after it. SensitivityRuns needs no
// job: it makes runs at points the caller supplies, through the same translation of inputs and
// outputs.
std::vector<TSensitivityInput> InputsOf(const std::vector<TAnalysisInput>& given)
{
    std::vector<TSensitivityInput> inputs;
    for (const TAnalysisInput& in : given) {
        std::string why;
        const TStudyField* f = FindStudyField(in.Symbol, &why);
        // The reason left in why is preferred, and the symbol is named only when there is none.
        // Either way the whole request is refused, so no input returned has a null Field; Finish
        // relies on that when it reads Field->Symbol.
        if (!f) throw StudyError(why.empty() ? "unknown input symbol \"" + in.Symbol + "\"" : why);
        inputs.push_back({f, in.Lo, in.Hi});
    }
    return inputs;
}

std::vector<TSensitivityOutput> OutputsOf(const std::vector<TAnalysisOutput>& given)
{
    std::vector<TSensitivityOutput> outputs;
    for (const TAnalysisOutput& o : given) {
        // A statistic other than Mean or Max becomes Last, so a new value of TRunSummary needs its
        // own branch here to be told apart.
        const TSummaryStatistic s = o.Statistic == TRunSummary::Mean  ? TSummaryStatistic::Mean
                                    : o.Statistic == TRunSummary::Max ? TSummaryStatistic::Max
                                                                      : TSummaryStatistic::Last;
        outputs.push_back({o.Symbol, s});
    }
    return outputs;
}

}  // namespace

// The flat arrays are laid out run by run: Typed has one value per input, Runs.Values one per
// output. With 3 inputs, run 2 has its inputs at Typed[6] to Typed[8].
struct TSensitivityJob::TJob {
    TScenario Base;
    std::string BasePath;
    TSensitivityRequest Request;
    std::vector<TSensitivityInput> Inputs;
    std::vector<TSensitivityOutput> Outputs;
    TSensitivityMethod Method = TSensitivityMethod::Sobol;
    TSensitivityDesign Design;
    std::vector<double> Typed;
    TSensitivityRuns Runs;
    // True for a run whose outcome and values are stored in Runs; Finish makes the runs where it
    // is still false.
    std::vector<bool> Set;
    TSensitivityResult Result;
};

TSensitivityJob::TSensitivityJob(const TScenario& base, const std::string& basePath, const TSensitivityRequest& request)
    : J(std::make_unique<TJob>())
{
    J->Base = base;
    J->BasePath = basePath;
    J->Request = request;
    J->Inputs = InputsOf(request.Inputs);
    J->Outputs = OutputsOf(request.Outputs);
    CheckSensitivity(base, J->Inputs, J->Outputs);
    if (request.Changes) CheckScheduleSteps(request.Changes->Changes(), base.Nm, basePath);
    J->Method = request.Method == TAnalysisMethod::Morris ? TSensitivityMethod::Morris : TSensitivityMethod::Sobol;
    const bool sobol = J->Method == TSensitivityMethod::Sobol;
    // A sample count of zero takes the method's default, 1000 for Sobol and 20 for Morris. A count
    // of 1 is kept as given and refused below.
    const size_t samples = request.Samples > 0 ? request.Samples : (sobol ? 1000 : 20);
    const size_t k = J->Inputs.size();
    if (samples < 2) throw StudyError("a sensitivity analysis needs 2 samples or more");
    // Sobol is counted as k + 2 runs per sample and Morris as k + 1: with 3 inputs and the
    // defaults, 1000 * 5 = 5000 and 20 * 4 = 80. The product is taken in double because a huge
    // sample count could wrap around in size_t and pass the limit. The test precedes the design,
    // so an oversized one is not built.
    if (static_cast<double>(samples) * static_cast<double>(k + (sobol ? 2 : 1)) > static_cast<double>(MaxSweepVariants))
        throw StudyError("the analysis would make more than " + std::to_string(MaxSweepVariants) + " runs");
    J->Design = sobol ? SobolDesign(k, samples, request.Seed) : MorrisDesign(k, samples, request.Seed);
    J->Typed = TypedPoints(J->Design, J->Inputs);
    // NaN stands for a value not supplied yet. The outcomes start as Ok, so an outcome alone does
    // not tell whether its run was made; Set does.
    J->Runs.Values.assign(J->Design.Count() * J->Outputs.size(), std::numeric_limits<double>::quiet_NaN());
    J->Runs.Outcomes.assign(J->Design.Count(), TRunOutcome::Ok);
    J->Set.assign(J->Design.Count(), false);
}

TSensitivityJob::~TSensitivityJob() = default;

size_t TSensitivityJob::RunCount() const { return J->Design.Count(); }

// Copies the k input values of run i; i must be below RunCount(), which is not checked here.
std::vector<double> TSensitivityJob::Point(size_t i) const
{
    const size_t k = J->Inputs.size();
    return {J->Typed.begin() + static_cast<long>(i * k), J->Typed.begin() + static_cast<long>((i + 1) * k)};
}

// Stores a run made by the caller, its values in the order of the outputs. Both arguments are
// checked before anything is written, so a refused call leaves the job as it was; setting a run
// again replaces what was stored.
void TSensitivityJob::SetRun(size_t i, TRunOutcome outcome, const std::vector<double>& values)
{
    if (i >= RunCount() || values.size() != J->Outputs.size()) throw std::invalid_argument("no such run, or not a value per output");
    J->Runs.Outcomes[i] = outcome;
    std::copy(values.begin(), values.end(), J->Runs.Values.begin() + static_cast<long>(i * J->Outputs.size()));
    J->Set[i] = true;
}

// Runs made here are marked as set too, so a second call makes none and computes the result again
// from the stored ones.
TSensitivityTable TSensitivityJob::Finish(const std::function<void(size_t done)>& progress)
{
    // The runs not made elsewhere, here.
    std::vector<size_t> missing;
    for (size_t i = 0; i < RunCount(); ++i)
        if (!J->Set[i]) missing.push_back(i);
    if (!missing.empty()) {
        const size_t k = J->Inputs.size(), m = J->Outputs.size();
        std::vector<double> typed;
        typed.reserve(missing.size() * k);
        // The missing points are packed together, so result n belongs to run missing[n]. If runs 1
        // and 4 are missing, they come back as results 0 and 1 and are copied to places 1 and 4
        // below.
        for (size_t i : missing) typed.insert(typed.end(), J->Typed.begin() + static_cast<long>(i * k), J->Typed.begin() + static_cast<long>((i + 1) * k));
        const TSensitivityRuns made = RunSensitivityPoints(J->Base, J->BasePath, J->Inputs, J->Outputs, typed,
                                                           J->Request.Changes ? &J->Request.Changes->Changes() : nullptr,
                                                           std::max(J->Request.Jobs, 1), progress ? progress : J->Request.Progress);
        for (size_t n = 0; n < missing.size(); ++n) {
            J->Runs.Outcomes[missing[n]] = made.Outcomes[n];
            std::copy(made.Values.begin() + static_cast<long>(n * m), made.Values.begin() + static_cast<long>((n + 1) * m),
                      J->Runs.Values.begin() + static_cast<long>(missing[n] * m));
            J->Set[missing[n]] = true;
        }
    }
    J->Result = SensitivityOf(J->Design, J->Runs, J->Outputs.size(), J->Request.Seed);
    TSensitivityTable t;
    t.Samples = J->Design.Samples;
    t.Runs = J->Result.Runs;
    t.FailedRuns = J->Result.FailedRuns;
    t.Used = J->Result.Used;
    t.Csv = SensitivityCsv(J->Method, J->Inputs, J->Outputs, J->Result);
    // The indices are grouped by output, two for each input, so dividing by this number gives the
    // output. With 3 inputs it is 6, and index 7 belongs to output 1.
    const size_t perOutput = 2 * J->Inputs.size();
    for (size_t q = 0; q < J->Result.Indices.size(); ++q) {
        const TSensitivityIndex& x = J->Result.Indices[q];
        t.Rows.push_back({MethodText(J->Method), J->Inputs[x.Input].Field->Symbol, J->Outputs[q / perOutput].Name(), x.Name, x.Value,
                          x.Low, x.High});
    }
    return t;
}

std::string TSensitivityJob::PlotSvg(const std::string& title) const
{
    return SensitivityPlotSvg(J->Method, J->Inputs, J->Outputs, J->Result, title);
}

std::vector<std::pair<TRunOutcome, std::vector<double>>> SensitivityRuns(
    const TScenario& base, const std::string& basePath, const std::vector<TAnalysisInput>& inputs,
    const std::vector<TAnalysisOutput>& outputs, const TChangeSchedule* changes, const std::vector<std::vector<double>>& points)
{
    const std::vector<TSensitivityInput> in = InputsOf(inputs);
    const std::vector<TSensitivityOutput> out = OutputsOf(outputs);
    std::vector<double> typed;
    for (const std::vector<double>& p : points) {
        // In the joined array only position tells which input a value belongs to, so one point of
        // the wrong length would shift all those after it.
        if (p.size() != in.size()) throw std::invalid_argument("a point has one value per input");
        typed.insert(typed.end(), p.begin(), p.end());
    }
    const TSensitivityRuns made =
        RunSensitivityPoints(base, basePath, in, out, typed, changes ? &changes->Changes() : nullptr, 1);
    std::vector<std::pair<TRunOutcome, std::vector<double>>> runs;
    for (size_t i = 0; i < points.size(); ++i)
        runs.emplace_back(made.Outcomes[i], std::vector<double>(made.Values.begin() + static_cast<long>(i * out.size()),
                                                                made.Values.begin() + static_cast<long>((i + 1) * out.size())));
    return runs;
}

}  // namespace kestramo
