// The local searches of a calibration; see LocalSearch.h.
#include "study/LocalSearch.h"

#include <nlopt.h>

#include <algorithm>
#include <map>
#include <memory>
#include <new>

namespace kestramo {

namespace {

// What a local search sees of a failed run: worse than any run that computed.
constexpr double FailedObjective = 1e100;
// A search stops when its simplex is this small in every direction (a share of the range);
// below it the rounding of the input file makes the objective flat anyway.
constexpr double SearchTolerance = 1e-4;

// A local search in the unit cube of the parameters' ranges. Points that the input file rounds
// alike are run once.
struct TSearch {
    const TFitProblem& Problem;
    TFitRunner Runner;
    int Number;
    long long RunsLeft;
    const std::function<bool()>& Stopping;
    const std::function<void()>& Counted;
    std::optional<size_t> Fixed;
    std::vector<double> Start;
    TFitStage Stage;
    nlopt_opt Opt = nullptr;
    std::vector<TFitRun> Runs;
    std::map<std::vector<double>, double> Known;  // the file's values and their objective

    TSearch(const TFitProblem& problem, const TLocalSearch& search)
        : Problem(problem), Runner(problem), Number(search.Number), RunsLeft(search.Budget), Stopping(search.Stopping),
          Counted(search.Counted), Fixed(search.Fixed), Start(search.Start), Stage(search.Stage)
    {
    }

    bool Stopped() const { return Stopping && Stopping(); }

    double Evaluate(const double* x)
    {
        if (Stopped() || RunsLeft <= 0) {
            nlopt_force_stop(Opt);
            return FailedObjective;
        }
        // The searched coordinates, with the fixed parameter at its value.
        std::vector<double> typed;
        for (size_t k = 0, j = 0; k < Problem.Parameters.size(); ++k) {
            if (Fixed && k == *Fixed) {
                typed.push_back(Start[k]);
                continue;
            }
            const TFitParameter& p = Problem.Parameters[k];
            typed.push_back(std::clamp(p.Lo + x[j++] * (p.Hi - p.Lo), p.Lo, p.Hi));
        }
        TFitRun run;
        if (Runner.Prepare(typed, Stage, Number, run)) {
            if (const auto at = Known.find(run.Values); at != Known.end()) return at->second;
            Runner.Compute(run);
        }
        --RunsLeft;
        if (Counted) Counted();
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

}  // namespace

std::vector<TFitRun> RunLocalSearch(const TFitProblem& problem, const TLocalSearch& search)
{
    TSearch s(problem, search);
    const unsigned d = static_cast<unsigned>(problem.Parameters.size() - (search.Fixed ? 1 : 0));
    if (d == 0) {  // nothing to search: the one point
        s.Evaluate(nullptr);
        return std::move(s.Runs);
    }
    const std::unique_ptr<nlopt_opt_s, void (*)(nlopt_opt)> opt(
        nlopt_create(search.Method == TLocalMethod::Bobyqa ? NLOPT_LN_BOBYQA : NLOPT_LN_NELDERMEAD, d), nlopt_destroy);
    if (!opt) throw std::bad_alloc();
    s.Opt = opt.get();
    nlopt_set_lower_bounds1(s.Opt, 0);
    nlopt_set_upper_bounds1(s.Opt, 1);
    nlopt_set_min_objective(s.Opt, SearchObjective, &s);
    nlopt_set_xtol_abs1(s.Opt, SearchTolerance);
    nlopt_set_initial_step1(s.Opt, search.InitialStep);
    // Points met before cost no run, so the evaluations may outnumber the runs.
    nlopt_set_maxeval(s.Opt, static_cast<int>(std::min<long long>(search.Budget * 20, 1000000)));
    std::vector<double> x;
    for (size_t k = 0; k < problem.Parameters.size(); ++k) {
        if (search.Fixed && k == *search.Fixed) continue;
        const TFitParameter& p = problem.Parameters[k];
        x.push_back(std::clamp((search.Start[k] - p.Lo) / (p.Hi - p.Lo), 0.0, 1.0));
    }
    // A simplex that shrank on a flat step of the response may stop short of the best: the
    // search starts afresh from where it stopped for as long as that helps and runs are left.
    double best = FailedObjective;
    for (;;) {
        double f = FailedObjective;
        nlopt_optimize(s.Opt, x.data(), &f);  // x becomes the best point found; the runs hold the rest
        if (!(f < best) || s.RunsLeft <= static_cast<long long>(d) + 1 || s.Stopped()) break;
        best = f;
    }
    return std::move(s.Runs);
}

}  // namespace kestramo
