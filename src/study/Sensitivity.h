// Sensitivity analysis of a scenario: which inputs move an output, and how much. Morris'
// screening (elementary effects along random trajectories: mu_star, their mean size, and sigma,
// their spread, which tells of interactions and curvature) and Sobol's variance-based indices
// (S1, the share of the output's variance that an input causes alone, and ST, its share with
// all its interactions), estimated from Saltelli's design of two Latin-hypercube matrices and
// their cross matrices with Jansen's estimators. Every index comes with a bootstrap interval.
// The runs are a sweep's: each point typed on the base's input page (whose rules apply) and run
// as a whole series in memory, summed up by the reported statistic.
#pragma once

#include "engine/StepRecord.h"
#include "scenario/Scenario.h"
#include "study/Schedule.h"
#include "study/Sweep.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kestramo {

enum class TSensitivityMethod : std::uint8_t { Morris, Sobol };
// "morris", "sobol".
const char* MethodText(TSensitivityMethod method);

// An input of the analysis: a number field of the input page and its range.
struct TSensitivityInput {
    const TStudyField* Field = nullptr;
    double Lo = 0, Hi = 0;
};

// What a run is summed up by: an output symbol's value at the last step, its mean or its
// maximum over the steps (as a sweep's summary has them).
enum class TSummaryStatistic : std::uint8_t { Last, Mean, Max };
// "last", "mean", "max".
const char* StatisticText(TSummaryStatistic statistic);
struct TSensitivityOutput {
    TOut Symbol = TOut::It;
    TSummaryStatistic Statistic = TSummaryStatistic::Last;
    // "CrA_last", as the sweep's summary names its column.
    std::string Name() const;
};

// The points an analysis runs, in the unit cube of its inputs (0 the low end of a range, 1 its
// high end), and how they hang together.
struct TSensitivityDesign {
    TSensitivityMethod Method = TSensitivityMethod::Sobol;
    size_t Inputs = 0;   // k
    size_t Samples = 0;  // Morris: trajectories of k + 1 points; Sobol: the base samples N
    // Count() rows of k coordinates. Morris: trajectory t is rows t (k + 1) to t (k + 1) + k,
    // each row after the first moving one input. Sobol: the N rows of A, the N rows of B, then
    // for each input i the N rows of A with column i taken from B.
    std::vector<double> Unit;
    // Morris: for each trajectory the input each of its k moves changes, and the move's
    // signed size in the unit cube.
    std::vector<size_t> Moved;
    std::vector<double> Step;
    size_t Count() const { return Inputs == 0 ? 0 : Unit.size() / Inputs; }
};

// The levels of Morris' grid: 4, so that each move is 2/3 of a range.
inline constexpr int MorrisLevels = 4;
// The bootstrap resamples of an interval.
inline constexpr size_t BootstrapSamples = 1000;

// Morris' design of trajectories random trajectories of k inputs: each starts at a random
// point of the grid and moves every input once, in a random order, by 2/3 of its range up or
// down. The same seed gives the same design everywhere.
TSensitivityDesign MorrisDesign(size_t k, size_t trajectories, std::uint64_t seed);
// Saltelli's design: two independent Latin hypercubes A and B of n samples of k inputs (one
// hypercube of 2k columns, drawn as a sweep's samples are), and the k cross matrices.
TSensitivityDesign SobolDesign(size_t k, size_t n, std::uint64_t seed);

// An index of one input for one output, with its 95 % bootstrap interval.
struct TSensitivityIndex {
    size_t Input = 0;
    const char* Name = "";  // "mu_star", "sigma", "S1", "ST"
    double Value = 0, Low = 0, High = 0;
};

// The indices of an output from its values y at the design's points (one per point; NaN where
// a run failed or the value does not apply: the trajectories, or the base samples, that hold
// one are left out, and used says how many stayed). Per input in the inputs' order: mu_star
// and sigma, or S1 and ST; NaN where nothing is left or the output does not vary. The
// bootstrap resamples the trajectories or base samples, from its own seed.
std::vector<TSensitivityIndex> SensitivityIndices(const TSensitivityDesign& design, const std::vector<double>& y,
                                                  std::uint64_t seed, size_t* used = nullptr);

// The runs and the table of an analysis.
struct TSensitivityResult {
    std::vector<TSensitivityIndex> Indices;  // per output, the indices of SensitivityIndices
    std::vector<size_t> Used;                // per output: the trajectories or base samples used
    size_t Runs = 0, FailedRuns = 0;
};

// Runs the design's points on the base (read from basePath) as a sweep runs its variants, on
// jobs threads, and gives each point's value of each output (NaN where the run failed or the
// value does not apply), row by row, and its outcome.
struct TSensitivityRuns {
    std::vector<double> Values;  // Count() rows of one value per output
    std::vector<TRunOutcome> Outcomes;
};
TSensitivityRuns RunSensitivityPoints(const TScenario& base, const std::string& basePath,
                                      const std::vector<TSensitivityInput>& inputs,
                                      const std::vector<TSensitivityOutput>& outputs, const std::vector<double>& typed,
                                      const TSchedule* schedule, int jobs,
                                      const std::function<void(size_t done)>& progress = {});

// The typed values of the design's points: each coordinate across its input's range.
std::vector<double> TypedPoints(const TSensitivityDesign& design, const std::vector<TSensitivityInput>& inputs);

// Throws StudyError when the inputs cannot be analysed on the base: none, a field given twice,
// a list (Kd, RcA, RcB), a range whose low end is not below its high end, a field that does not
// apply in the base (the input page greys it), or a bound that the page or the checks refuse
// when it is typed alone on the base; and when there is no output or an output twice.
void CheckSensitivity(const TScenario& base, const std::vector<TSensitivityInput>& inputs,
                      const std::vector<TSensitivityOutput>& outputs);

// The indices from the runs' values.
TSensitivityResult SensitivityOf(const TSensitivityDesign& design, const TSensitivityRuns& runs, size_t outputs,
                                 std::uint64_t seed);

// The table: "method,input,output,index,value,low,high", one row per index, the outputs in
// their order and the inputs in theirs, numbers in full precision with a point (empty where
// not defined); CR LF line ends.
std::string SensitivityCsv(TSensitivityMethod method, const std::vector<TSensitivityInput>& inputs,
                           const std::vector<TSensitivityOutput>& outputs, const TSensitivityResult& result);

// A picture of the indices, a panel per output: for Sobol the bars of S1 and ST per input with
// their intervals, for Morris each input's mu_star against its sigma.
std::string SensitivityPlotSvg(TSensitivityMethod method, const std::vector<TSensitivityInput>& inputs,
                               const std::vector<TSensitivityOutput>& outputs, const TSensitivityResult& result,
                               const std::string& title);

}  // namespace kestramo
