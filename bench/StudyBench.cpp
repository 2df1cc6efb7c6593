// Speed of studies: a sweep of 10,000 variants of a ten-year monthly scenario on two threads,
// summed up in memory (1.2 million steps), a series with a schedule against the same series
// without one, and the summary table of the sweep.
#include "engine/Series.h"
#include "study/Schedule.h"
#include "study/Sweep.h"

#include <benchmark/benchmark.h>

#include <string>

namespace kestramo {
namespace {

const std::string Input = "/bench/ten-years.inp";

// The input page's defaults over ten years of months.
TScenario TenYears()
{
    TScenario d;
    ApplyPageDefaults(d);
    d.Nm = 120;
    return d;
}

// 100 x 100 variants of the irrigation of A land and the rainfall.
TSweepPlan TenThousand()
{
    return TSweepPlan::Grid({{"IaA", {}, 0.6, 1.59, 0.01}, {"Pp", {}, 0.1, 1.09, 0.01}});
}

void SweepTenThousandMonthly(benchmark::State& state)
{
    const TScenario base = TenYears();
    const TSweepPlan plan = TenThousand();
    TSweepOptions options;
    options.Report = DefaultReport();
    options.Jobs = static_cast<int>(state.range(0));
    std::int64_t steps = 0;
    for (auto _ : state) {
        const TSweepResult r = RunSweep(base, Input, plan, options);
        for (const TVariantResult& v : r.Variants) steps += v.StepsRun;
        benchmark::DoNotOptimize(r.Stats.data());
    }
    state.counters["per_step"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(SweepTenThousandMonthly)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The summary table of those variants.
void SweepSummaryTenThousand(benchmark::State& state)
{
    const TScenario base = TenYears();
    const TSweepPlan plan = TenThousand();
    TSweepOptions options;
    options.Report = DefaultReport();
    options.Jobs = 2;
    const TSweepResult r = RunSweep(base, Input, plan, options);
    for (auto _ : state) {
        const std::string csv = SweepSummaryCsv(plan, r, options.Report);
        benchmark::DoNotOptimize(csv.data());
    }
}
BENCHMARK(SweepSummaryTenThousand)->Unit(benchmark::kMillisecond);

// A ten-year series summed up as it runs, as a sweep does: without a schedule, and with the
// rainfall typed again (at its own value, so that the steps compute the same) before the last
// step only and before every step: the cost of a schedule per step, and of a change.
void ScheduledSeries(benchmark::State& state, const std::string& schedule)
{
    const TScenario start = TenYears();
    const TSchedule changes = schedule.empty() ? TSchedule{} : ParseSchedule(schedule, "bench.csv");
    double sum = 0;
    const TRecordObserver observer = [&](const TStepRecord& r) { sum += r[TOut::CrA]; };
    std::int64_t steps = 0;
    TCalcState s;
    TScheduledRun run;
    run.Observer = observer;
    run.KeepRecords = false;
    for (auto _ : state) {
        TScenario d = start;
        const TSeriesResult r = schedule.empty() ? RunSeries(d, s, Input, observer, false)
                                                 : RunScheduledSeries(d, s, Input, changes, run);
        steps += r.StepsRun;
    }
    benchmark::DoNotOptimize(sum);
    state.counters["per_step"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

std::string Changes(int every)
{
    std::string text = "step,Pp\n";
    for (int k = 1 + every; k <= 120; k += every) text += std::to_string(k) + ",0.6\n";
    return text;
}

void SeriesWithoutSchedule(benchmark::State& state) { ScheduledSeries(state, ""); }
void SeriesChangedAtTheEnd(benchmark::State& state) { ScheduledSeries(state, "step,Pp\n120,0.6\n"); }
void SeriesChangedEveryStep(benchmark::State& state) { ScheduledSeries(state, Changes(1)); }
BENCHMARK(SeriesWithoutSchedule)->Unit(benchmark::kMicrosecond);
BENCHMARK(SeriesChangedAtTheEnd)->Unit(benchmark::kMicrosecond);
BENCHMARK(SeriesChangedEveryStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kestramo

BENCHMARK_MAIN();
