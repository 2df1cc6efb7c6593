// Speed of sensitivity analyses of the worked example (ten years of months with its schedule of
// wet and dry seasons): Sobol's indices of 5 inputs from 1000 base samples (7000 runs) and
// Morris' screening of the same inputs from 100 trajectories, on every core; the counters give
// the runs and the seconds per run.
#include "common/Prompts.h"
#include "scenario/InputFile.h"
#include "study/Sensitivity.h"

#include <benchmark/benchmark.h>

#include <string>
#include <thread>

namespace kestramo {
namespace {

const std::string Examples = KESTRAMO_EXAMPLES;

void Analyse(benchmark::State& state, TSensitivityMethod method, size_t samples)
{
    TScenario base;
    SilentPrompts prompts;
    ReadInputFile(base, Examples + "/ten-year-field.inp", prompts);
    const TSchedule schedule = ReadSchedule(Examples + "/wet-and-dry-seasons.csv");
    const std::vector<TSensitivityInput> inputs = {{FindStudyField("Flr"), 0.2, 1},     {FindStudyField("Flx"), 0.2, 1},
                                                   {FindStudyField("QH1"), 0.0005, 0.005}, {FindStudyField("Go"), 0, 0.3},
                                                   {FindStudyField("Cic"), 0.5, 2}};
    const std::vector<TSensitivityOutput> outputs = {{TOut::CrA, TSummaryStatistic::Mean}, {TOut::Dw, TSummaryStatistic::Mean}};
    const int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    size_t runs = 0;
    for (auto _ : state) {
        // The whole analysis as kestramo-cli sensitivity makes it: the design, the runs, the indices.
        const TSensitivityDesign design =
            method == TSensitivityMethod::Sobol ? SobolDesign(inputs.size(), samples, 1) : MorrisDesign(inputs.size(), samples, 1);
        const TSensitivityRuns made =
            RunSensitivityPoints(base, Examples + "/ten-year-field.inp", inputs, outputs, TypedPoints(design, inputs), &schedule, jobs);
        const TSensitivityResult r = SensitivityOf(design, made, outputs.size(), 1);
        benchmark::DoNotOptimize(r.Indices.data());
        runs = r.Runs;
    }
    state.counters["runs"] = static_cast<double>(runs);
    state.counters["jobs"] = jobs;
}

void SobolFiveInputs(benchmark::State& state) { Analyse(state, TSensitivityMethod::Sobol, 1000); }
BENCHMARK(SobolFiveInputs)->Unit(benchmark::kMillisecond)->UseRealTime();

void MorrisFiveInputs(benchmark::State& state) { Analyse(state, TSensitivityMethod::Morris, 100); }
BENCHMARK(MorrisFiveInputs)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kestramo

BENCHMARK_MAIN();
