// Speed of the engine: whole series with their files (a 120-step monthly and a 365-step
// daily series), and the 1 mm water-table iteration alone.
#include "engine/Series.h"
#include "engine/StepInputs.h"
#include "engine/WaterBalance.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace kestramo {
namespace {

class TBenchFolder {
public:
    TBenchFolder()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "kestramo-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        Path = tmpl;
    }
    ~TBenchFolder() { std::filesystem::remove_all(Path); }
    std::string Path;
};

TDataMod MonthlyScenario()
{
    TDataMod d;
    ApplyPageDefaults(d);
    d.Nm = 120;
    return d;
}

// A year of days in which the water table falls several metres: little water, wells and
// outgoing ground water, a deep aquifer.
TDataMod DailyScenario()
{
    TDataMod d;
    ApplyPageDefaults(d);
    d.Tst = "Day";
    d.Nm = 365;
    d.Lc[1] = 0.001, d.IaA[1] = 0.004, d.IaB[1] = 0.003, d.Pp[1] = 0.001;
    d.EpA[1] = 0.006, d.EpB[1] = 0.005, d.EpU[1] = 0.004;
    d.Gw[1] = 0.002, d.Fw[1] = 0.5, d.Go[1] = 0.0025;
    d.Dw0 = 0.5;
    d.Dq = 30;
    return d;
}

void RunWholeSeries(benchmark::State& state, TDataMod (*scenario)())
{
    TBenchFolder folder;
    const TDataMod start = scenario();
    std::int64_t passes = 0, steps = 0;
    for (auto _ : state) {
        TDataMod d = start;
        TCalcState s;  // warnings in memory, as the command-line tool runs a series
        const TSeriesResult r = RunSeries(d, s, folder.Path + "/series.inp");
        passes += s.IterationPasses;
        steps += r.StepsRun;
        benchmark::DoNotOptimize(s.Dw);
    }
    state.counters["steps"] = benchmark::Counter(static_cast<double>(steps) / state.iterations());
    state.counters["passes"] = benchmark::Counter(static_cast<double>(passes) / state.iterations());
    state.counters["per_step"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void MonthlySeries120(benchmark::State& state) { RunWholeSeries(state, MonthlyScenario); }
void DailySeries365(benchmark::State& state) { RunWholeSeries(state, DailyScenario); }
BENCHMARK(MonthlySeries120)->Unit(benchmark::kMillisecond);
BENCHMARK(DailySeries365)->Unit(benchmark::kMillisecond);

// The engine's own share of the daily series: its 365 calls with their files, without the
// batch runner's input check and reading of Warning.lst between the steps.
void DailySeries365EngineOnly(benchmark::State& state)
{
    TBenchFolder folder;
    const TDataMod start = DailyScenario();
    std::int64_t passes = 0;
    for (auto _ : state) {
        TDataMod d = start;
        d.FirstStep = 1;
        TCalcState s;
        s.WarningListPath = folder.Path + "/Warning.lst";
        s.ResultBaseName = folder.Path + "/series.inp";
        for (d.StepNo = 1; d.StepNo <= d.Nm; ++d.StepNo) CalcTimeStep(d, s);
        passes += s.IterationPasses;
        benchmark::DoNotOptimize(s.Dw);
    }
    state.counters["passes"] = benchmark::Counter(static_cast<double>(passes) / state.iterations());
    state.counters["per_step"] = benchmark::Counter(static_cast<double>(state.iterations()) * 365,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(DailySeries365EngineOnly)->Unit(benchmark::kMillisecond);

// The water balance of one step whose water table rises a few metres: nearly all of it is
// the iteration, so the time per pass is the time of one pass.
void RunIteration(benchmark::State& state, void (*scenario)(TDataMod&))
{
    TDataMod d;
    ApplyPageDefaults(d);
    scenario(d);
    d.StepNo = 2;
    std::string warnings;
    std::int64_t passes = 0;
    for (auto _ : state) {
        TCalcState s;
        LoadInputs(d, s);
        s.Season = 1;
        PrepareIrrigation(d, s);
        WaterBalance(d, s, warnings);
        passes += s.IterationPasses;
        benchmark::DoNotOptimize(s.Dw);
    }
    state.counters["passes"] = benchmark::Counter(static_cast<double>(passes) / state.iterations());
    state.counters["per_pass"] =
        benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A rise of 3 m: from 3.5 m to the critical depth every pass is the same but for Dw and
// the storage (steady passes), above it capillary rise and drains change from pass to pass.
void IterationPass(benchmark::State& state)
{
    RunIteration(state, [](TDataMod& d) {
        d.Dw0 = 3.5;
        d.Gi[1] = 0.3;
    });
}
BENCHMARK(IterationPass)->Unit(benchmark::kMicrosecond);

// Drains deep in a thick transition zone discharge at every depth passed. In a rise of
// 2.3 m from 3.5 m, the passes until the water table reaches the critical depth of 1.5 m
// change only in the drainage (drain passes); with a critical depth of 5 m the capillary
// rise changes too, and every pass is a full one.
void IterationDrainPass(benchmark::State& state)
{
    RunIteration(state, [](TDataMod& d) {
        d.Dw0 = 3.5;
        d.Gi[1] = 0.3;
        d.Dx = 4;
        d.Dd = 4;
    });
}
BENCHMARK(IterationDrainPass)->Unit(benchmark::kMicrosecond);

void IterationFullPass(benchmark::State& state)
{
    RunIteration(state, [](TDataMod& d) {
        d.Dw0 = 3.5;
        d.Gi[1] = 0.3;
        d.Dx = 4;
        d.Dd = 4;
        d.Dc = 5;
    });
}
BENCHMARK(IterationFullPass)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kestramo

BENCHMARK_MAIN();
