// Speed of DrawGraph's own work on long groups (a year of days and a group file of 10,000
// rows), on a surface that only measures texts: scaling, pixels, the thinning of the time
// axis and the calls a real surface would get.
#include "graph/GraphRender.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace kestramo {
namespace {

class TNullSurface : public TDrawingSurface {
public:
    long long Calls = 0;
    int Width() const override { return GraphWidth; }
    int Height() const override { return GraphHeight; }
    void SetPenColor(TRgb) override {}
    void SetPenWidth(int) override {}
    void SetBrushColor(TRgb) override {}
    void SetFontBold(bool) override {}
    void SetFontColor(TRgb) override {}
    void Line(int, int, int, int) override { ++Calls; }
    void FillRect(int, int, int, int) override { ++Calls; }
    void Text(int, int, const std::string&) override { ++Calls; }
    int TextWidth(const std::string& text) override { return 7 * static_cast<int>(text.size()); }
    int TextHeight(const std::string&) override { return 15; }
};

// The water level ("Dw") or four discharges ("Gd") over rows time steps.
TOutputGroup LongGroup(const std::string& key, int rows)
{
    TOutputGroup d;
    d.GroupKey = key;
    d.GroupColumnCount = key == "Dw" ? 1 : 4;
    d.Tst = "Day";
    d.GroupRowCount = rows;
    d.Nm = rows;
    for (int c : key == "Dw" ? std::vector<int>{5} : std::vector<int>{1, 2, 3, 4}) {
        for (int k = 0; k < rows; ++k)
            d.GroupData[c].push_back(key == "Dw" ? -1.2 + 0.5 * std::sin(k / 30.0) : 0.002 + 0.001 * std::sin(k * c / 500.0));
        d.ColumnApplicable[c] = true;
    }
    return d;
}

void DrawLongGroup(benchmark::State& state, const std::string& key)
{
    const TOutputGroup d = LongGroup(key, static_cast<int>(state.range(0)));
    TGraphScaling s;
    TNullSurface surface;
    SilentPrompts prompts;
    for (auto _ : state) {
        const TGraphResult result = DrawGraph(d, s, surface, prompts, '.');
        benchmark::DoNotOptimize(result);
    }
    state.counters["calls"] = static_cast<double>(surface.Calls) / static_cast<double>(state.iterations());
}

void WaterLevel(benchmark::State& state) { DrawLongGroup(state, "Dw"); }
void Discharges(benchmark::State& state) { DrawLongGroup(state, "Gd"); }

BENCHMARK(WaterLevel)->Arg(366)->Arg(10001)->Unit(benchmark::kMicrosecond);
BENCHMARK(Discharges)->Arg(366)->Arg(10001)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kestramo

BENCHMARK_MAIN();
