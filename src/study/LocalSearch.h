// The local searches of a calibration: bounded searches (NLopt) in the unit cube of the
// parameters' ranges from a start, run by a TFitRunner. The response is piecewise constant (the
// water table moves in 1 mm steps, the input file rounds), so nothing relies on derivatives:
// Nelder-Mead's simplex, restarted where it shrank on a flat step.
#pragma once

#include "study/FitRunner.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kestramo {

// The local search's method: Nelder-Mead's simplex, or BOBYQA's quadratic models (for
// comparisons; a calibration uses Nelder-Mead, which copes with the flat steps of the response).
enum class TLocalMethod : std::uint8_t { NelderMead, Bobyqa };

// What a local search is asked to do.
struct TLocalSearch {
    int Number = 1;              // its number among the searches (1, 2, ...), as its runs give it
    std::vector<double> Start;   // the parameters as typed
    long long Budget = 0;        // the most runs it may make
    TLocalMethod Method = TLocalMethod::NelderMead;
    std::function<bool()> Stopping;  // true: stop at the next run
    std::function<void()> Counted;   // after each run made
    // A parameter held at its value in Start while the others are searched (a point of a
    // profile): its index, or none.
    std::optional<size_t> Fixed;
    TFitStage Stage = TFitStage::Search;  // the stage its runs are of
    double InitialStep = 0.1;  // the first simplex: this share of each range around the start
};

// Runs the search on the problem; its runs in the order made. Points that the input file rounds
// alike are run once.
std::vector<TFitRun> RunLocalSearch(const TFitProblem& problem, const TLocalSearch& search);

}  // namespace kestramo
