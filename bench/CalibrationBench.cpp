// Speed of calibrations: the worked example of the user guide (ten years of months, a schedule of
// wet and dry seasons, 40 observations of CrA and Dw) with two and with five parameters on two
// threads, by Nelder-Mead and by BOBYQA; the counters give the fitted objective and the runs.
#include "common/Prompts.h"
#include "scenario/InputFile.h"
#include "study/Calibration.h"

#include <benchmark/benchmark.h>

#include <string>

namespace kestramo {
namespace {

const std::string Examples = KESTRAMO_EXAMPLES;

TFitProblem WorkedExample(const std::vector<TFittedRange>& fit)
{
    TFitProblem p;
    SilentPrompts prompts;
    ReadInputFile(p.Base, Examples + "/ten-year-field.inp", prompts);
    p.BasePath = Examples + "/ten-year-field.inp";
    p.Observed = ReadObservations(Examples + "/field-observations.csv");
    p.Schedule = ReadSchedule(Examples + "/wet-and-dry-seasons.csv");
    p.Parameters = FitParametersOf(fit);
    return p;
}

void Calibrate(benchmark::State& state, const std::vector<TFittedRange>& fit)
{
    const TFitProblem problem = WorkedExample(fit);
    TCalibrationOptions options;
    options.Jobs = 2;
    options.Method = state.range(0) == 0 ? TLocalMethod::NelderMead : TLocalMethod::Bobyqa;
    TCalibrationResult r;
    for (auto _ : state) {
        TCalibration calibration(problem, options);
        r = calibration.Finish();
        benchmark::DoNotOptimize(r.Runs.data());
    }
    state.SetLabel(state.range(0) == 0 ? "Nelder-Mead" : "BOBYQA");
    state.counters["fitted_objective"] = r.FittedObjective;
    state.counters["base_objective"] = r.BaseObjective;
    state.counters["runs"] = static_cast<double>(r.RunCount());
}

void CalibrateTwo(benchmark::State& state)
{
    Calibrate(state, {{"Flr", 0.2, 1}, {"Flx", 0.2, 1}});
}
BENCHMARK(CalibrateTwo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void CalibrateFive(benchmark::State& state)
{
    Calibrate(state, {{"Flr", 0.2, 1}, {"Flx", 0.2, 1}, {"QH1", 0.0005, 0.005}, {"QH2", 0.0002, 0.003}, {"Go", 0, 0.3}});
}
BENCHMARK(CalibrateFive)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kestramo

BENCHMARK_MAIN();
