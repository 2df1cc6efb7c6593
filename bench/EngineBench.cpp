// Speed of the engine: whole series in memory and with their files (a 120-step monthly and a
// 365-step daily series), the desktop's steps that write their files one by one, and the 1 mm
// water-table iteration alone.
#include "engine/RunFiles.h"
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

TScenario MonthlyScenario()
{
    TScenario d;
    ApplyPageDefaults(d);
    d.Nm = 120;
    return d;
}

// A year of days in which the water table falls several metres: little water, wells and
// outgoing ground water, a deep aquifer.
TScenario DailyScenario()
{
    TScenario d;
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

void SetCounters(benchmark::State& state, std::int64_t steps, std::int64_t passes)
{
    const double n = static_cast<double>(state.iterations());
    state.counters["steps"] = benchmark::Counter(static_cast<double>(steps) / n);
    state.counters["passes"] = benchmark::Counter(static_cast<double>(passes) / n);
    state.counters["per_step"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A whole series computed in memory; with files, formatted and written as kestramo-cli does.
void RunWholeSeries(benchmark::State& state, TScenario (*scenario)(), bool files)
{
    TBenchFolder folder;
    const TScenario start = scenario();
    const std::string input = folder.Path + "/series.inp";
    std::int64_t passes = 0, steps = 0;
    for (auto _ : state) {
        TScenario d = start;
        TCalcState s;
        if (files) {
            TRunTexts texts;
            texts.Reserve(static_cast<size_t>(d.Nm) + 1, input);
            const TSeriesResult r =
                RunSeries(d, s, input, [&](const TStepRecord& record) { AppendRecords(texts, &record, 1, input); }, false);
            WriteRunTexts(texts, RunFilePath(input, ".res"), RunFilePath(input, ".frq"));
            steps += r.StepsRun;
        } else {
            const TSeriesResult r = RunSeries(d, s, input);
            steps += r.StepsRun;
            benchmark::DoNotOptimize(r.Records.data());
        }
        passes += s.IterationPasses;
        benchmark::DoNotOptimize(s.Dw);
    }
    SetCounters(state, steps, passes);
}

void MonthlySeries120(benchmark::State& state) { RunWholeSeries(state, MonthlyScenario, true); }
void DailySeries365(benchmark::State& state) { RunWholeSeries(state, DailyScenario, true); }
void DailySeries365InMemory(benchmark::State& state) { RunWholeSeries(state, DailyScenario, false); }
BENCHMARK(MonthlySeries120)->Unit(benchmark::kMillisecond);
BENCHMARK(DailySeries365)->Unit(benchmark::kMillisecond);
BENCHMARK(DailySeries365InMemory)->Unit(benchmark::kMillisecond);

// The parts of the series with files: formatting the records, and writing the texts.
void DailySeries365Format(benchmark::State& state)
{
    TScenario d = DailyScenario();
    TCalcState s;
    const TSeriesResult r = RunSeries(d, s, "/bench/series.inp");
    for (auto _ : state) {
        TRunTexts texts;
        AppendRecords(texts, r.Records.data(), r.Records.size(), "/bench/series.inp");
        benchmark::DoNotOptimize(texts.Result.data());
    }
}
BENCHMARK(DailySeries365Format)->Unit(benchmark::kMillisecond);

void DailySeries365Write(benchmark::State& state)
{
    TBenchFolder folder;
    TScenario d = DailyScenario();
    TCalcState s;
    const std::string input = folder.Path + "/series.inp";
    const TSeriesResult r = RunSeries(d, s, input);
    TRunTexts texts;
    AppendRecords(texts, r.Records.data(), r.Records.size(), input);
    for (auto _ : state) WriteRunTexts(texts, RunFilePath(input, ".res"), RunFilePath(input, ".frq"));
}
BENCHMARK(DailySeries365Write)->Unit(benchmark::kMillisecond);

// The desktop's steps: each opens, appends to and closes the result and frequency files and
// rewrites Warning.lst.
void DailySeries365StepByStep(benchmark::State& state)
{
    TBenchFolder folder;
    const TScenario start = DailyScenario();
    std::int64_t passes = 0;
    for (auto _ : state) {
        TScenarioSeries series;
        TScenario& d = series;
        d = start;
        TSeriesProgress& p = series;
        p.FirstStep = 1;
        std::string fileName;
        TCalcState s;
        s.ResultBaseName = folder.Path + "/series.inp";
        std::vector<TStepRecord> records;
        for (p.StepNo = 1; p.StepNo <= d.Nm; ++p.StepNo) {
            records.clear();
            CalcTimeStep(series, fileName, s, folder.Path + "/Warning.lst", records);
        }
        passes += s.IterationPasses;
        benchmark::DoNotOptimize(s.Dw);
    }
    SetCounters(state, static_cast<std::int64_t>(state.iterations()) * 365, passes);
}
BENCHMARK(DailySeries365StepByStep)->Unit(benchmark::kMillisecond);

// The water balance of one step whose water table rises a few metres: nearly all of it is
// the iteration, so the time per pass is the time of one pass.
void RunIteration(benchmark::State& state, void (*scenario)(TScenario&))
{
    TScenario d;
    ApplyPageDefaults(d);
    scenario(d);
    std::string warnings;
    std::int64_t passes = 0;
    for (auto _ : state) {
        TCalcState s;
        LoadInputs(d, s);
        s.Season = 1;
        PrepareIrrigation(d, s);
        WaterBalance(d, 2, s, warnings);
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
    RunIteration(state, [](TScenario& d) {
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
    RunIteration(state, [](TScenario& d) {
        d.Dw0 = 3.5;
        d.Gi[1] = 0.3;
        d.Dx = 4;
        d.Dd = 4;
    });
}
BENCHMARK(IterationDrainPass)->Unit(benchmark::kMicrosecond);

void IterationFullPass(benchmark::State& state)
{
    RunIteration(state, [](TScenario& d) {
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
