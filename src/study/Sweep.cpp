// Sweeps and samples of a scenario; see Sweep.h.
#include "study/Sweep.h"

#include "common/FileMessages.h"
#include "common/NumberChars.h"
#include "common/NumberText.h"
#include "common/TextLines.h"
#include "common/ThreadPool.h"
#include "engine/RunFiles.h"
#include "study/ScenarioRun.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <optional>
#include <random>

namespace kestramo {

namespace {

// A value of a stepped range without the noise of the arithmetic (0.1 + 2 * 0.1 is 0.3).
double Rounded(double v)
{
    double r = v;
    TryParseReal(SignificantText(v, 12), r);
    return r;
}

// The study field of a symbol; StudyInputError naming it when there is none.
const TStudyField& FieldOf(const std::string& symbol, TStudyInput input, size_t index)
{
    std::string why;
    const TStudyField* f = FindStudyField(symbol, &why);
    if (!f) throw StudyInputError(input, index, why.empty() ? "unknown input symbol \"" + ShownText(symbol) + "\"" : why);
    return *f;
}

// A number that a range or a list may hold; StudyInputError when it is not finite.
double Finite(double v, TStudyInput input, size_t index)
{
    if (!std::isfinite(v)) throw StudyInputError(input, index, "\"" + ValueText(v) + "\" is not a number");
    return v;
}

// A range from lo to hi that a computer can measure.
void RequireMeasurable(double lo, double hi, TStudyInput input, size_t index)
{
    if (!std::isfinite(hi - lo)) {
        throw StudyInputError(input, index, "the range is too wide: the distance from " + ValueText(lo) + " to " +
                                                ValueText(hi) + " is beyond the numbers a computer holds");
    }
}

TVary VariedOf(const TVariedField& f, size_t index)
{
    constexpr TStudyInput at = TStudyInput::Varied;
    TVary v;
    v.Field = &FieldOf(f.Symbol, at, index);
    if (f.IsRange()) {
        const double lo = Finite(f.Lo, at, index), hi = Finite(f.Hi, at, index), step = Finite(f.Step, at, index);
        RequireMeasurable(lo, hi, at, index);
        if (step == 0) throw StudyInputError(at, index, "the step of a range cannot be 0");
        if ((hi - lo) * step < 0) {
            throw StudyInputError(at, index, "the step " + ValueText(step) + " goes away from " + ValueText(hi) +
                                                 " (its sign is wrong)");
        }
        std::optional<std::vector<double>> values = SteppedValues(lo, hi, step);
        if (!values)
            throw StudyInputError(at, index, "the range has more than " + std::to_string(MaxSweepVariants) + " values");
        v.Values = std::move(*values);
    } else {
        for (double x : f.Values) v.Values.push_back(Finite(x, at, index));
    }
    if (v.Field->IsList) {
        for (double x : v.Values) {
            if (x != 0 && x != 1)
                throw StudyInputError(at, index, std::string(v.Field->Symbol) + " is 0 (no) or 1 (yes), not " + ValueText(x));
        }
    }
    return v;
}

TVary SampledOf(const TSampledRange& r, size_t index)
{
    constexpr TStudyInput at = TStudyInput::Sampled;
    TVary v;
    v.Field = &FieldOf(r.Symbol, at, index);
    if (v.Field->IsList)
        throw StudyInputError(at, index, std::string(v.Field->Symbol) + " is a list (0 or 1) and cannot be sampled");
    v.IsRange = true;
    v.Lo = Finite(r.Lo, at, index);
    v.Hi = Finite(r.Hi, at, index);
    RequireMeasurable(v.Lo, v.Hi, at, index);
    if (!(v.Lo < v.Hi)) throw StudyInputError(at, index, "the range's low end must be below its high end");
    return v;
}

void RequireDistinct(const std::vector<TVary>& vary, TStudyInput input)
{
    if (vary.empty()) throw StudyError("a sweep needs at least one varied field");
    for (size_t i = 0; i < vary.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (vary[i].Field == vary[j].Field)
                throw StudyInputError(input, i, std::string(vary[i].Field->Symbol) + " is already varied");
}

}  // namespace

std::string ValueText(double v)
{
    if (v == 0) return "0";
    char buf[64];
    const auto [end, ec] = DoubleToChars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

std::optional<std::vector<double>> SteppedValues(double lo, double hi, double step)
{
    const double steps = std::floor((hi - lo) / step + 1e-9);
    if (!(steps < static_cast<double>(MaxSweepVariants))) return std::nullopt;
    const size_t count = static_cast<size_t>(steps) + 1;
    std::vector<double> values;
    values.reserve(count);
    for (size_t i = 0; i < count; ++i) values.push_back(Rounded(lo + static_cast<double>(i) * step));
    return values;
}

TSweepPlan TSweepPlan::Grid(const std::vector<TVariedField>& fields)
{
    std::vector<TVary> vary;
    for (size_t i = 0; i < fields.size(); ++i) vary.push_back(VariedOf(fields[i], i));
    RequireDistinct(vary, TStudyInput::Varied);
    std::uint64_t count = 1;
    for (const TVary& v : vary) {
        count *= v.Values.size();  // each factor is at most MaxSweepVariants: no overflow before the test
        if (count > MaxSweepVariants) {
            throw StudyInputError(TStudyInput::Grid, 0,
                                  "the grid has more than " + std::to_string(MaxSweepVariants) +
                                      " variants; vary fewer values or sample the ranges");
        }
    }
    TSweepPlan plan;
    plan.VariantCount = static_cast<size_t>(count);
    plan.Strides.assign(vary.size(), 1);
    for (size_t k = vary.size(); k-- > 1;) plan.Strides[k - 1] = plan.Strides[k] * vary[k].Values.size();
    plan.Fields = std::move(vary);
    return plan;
}

TSweepPlan TSweepPlan::Samples(const std::vector<TSampledRange>& ranges, long long samples, std::uint64_t seed)
{
    std::vector<TVary> vary;
    for (size_t i = 0; i < ranges.size(); ++i) vary.push_back(SampledOf(ranges[i], i));
    RequireDistinct(vary, TStudyInput::Sampled);
    if (samples < 1)
        throw StudyInputError(TStudyInput::Samples, 0, "the samples must be 1 or more");
    if (static_cast<std::uint64_t>(samples) > MaxSweepVariants) {
        throw StudyInputError(TStudyInput::Samples, 0, "the samples must be at most " + std::to_string(MaxSweepVariants));
    }
    TSweepPlan plan;
    plan.IsSampled = true;
    const size_t n = static_cast<size_t>(samples), fields = vary.size();
    plan.VariantCount = n;
    plan.Drawn = LatinHypercube(n, fields, seed);
    for (size_t i = 0; i < n; ++i) {
        for (size_t k = 0; k < fields; ++k) {
            double& x = plan.Drawn[i * fields + k];
            x = std::min(vary[k].Lo + (vary[k].Hi - vary[k].Lo) * x, vary[k].Hi);
        }
    }
    plan.Fields = std::move(vary);
    return plan;
}

std::vector<double> LatinHypercube(size_t n, size_t k, std::uint64_t seed)
{
    std::vector<double> drawn(n * k);
    // The generator's sequence is fixed by the standard; the draws below use it directly so
    // that a seed gives the same samples with every library.
    std::mt19937_64 random(seed);
    const auto below = [&](std::uint64_t bound) {  // uniform in [0, bound), without bias
        const std::uint64_t limit = -bound % bound;
        for (;;) {
            const std::uint64_t r = random();
            if (r >= limit) return r % bound;
        }
    };
    const auto unit = [&] { return static_cast<double>(random() >> 11) * 0x1.0p-53; };  // [0, 1)
    std::vector<size_t> strata(n);
    for (size_t j = 0; j < k; ++j) {
        for (size_t i = 0; i < n; ++i) strata[i] = i;
        for (size_t i = n; i > 1; --i) std::swap(strata[i - 1], strata[below(i)]);
        for (size_t i = 0; i < n; ++i) drawn[i * k + j] = (static_cast<double>(strata[i]) + unit()) / static_cast<double>(n);
    }
    return drawn;
}

TSweepPlan TSweepPlan::Points(std::vector<TVary> vary, std::vector<double> values)
{
    TSweepPlan plan;
    plan.IsSampled = true;
    plan.VariantCount = vary.empty() ? 0 : values.size() / vary.size();
    plan.Drawn = std::move(values);
    plan.Fields = std::move(vary);
    return plan;
}

// In a grid of 2 by 3 values the strides are 3 and 1, so variant 4 takes value 4 / 3 % 2 = 1 of
// the first field and 4 / 1 % 3 = 1 of the second. i and k are not checked and must be below
// Count() and the number of fields.
double TSweepPlan::Value(size_t i, size_t k) const
{
    if (IsSampled) return Drawn[i * Fields.size() + k];
    const std::vector<double>& values = Fields[k].Values;
    return values[(i / Strides[k]) % values.size()];
}

const std::vector<TOut>& DefaultReport()
{
    static const std::vector<TOut> report = {TOut::Dw, TOut::CrA, TOut::CrB, TOut::CrU, TOut::Cqf, TOut::Gd};
    return report;
}

// i must be below count, or the subtraction of the widths could wrap round. Variant 6 of 120 from
// "case.inp" becomes "case-007.inp", so the names sort in variant order.
std::string VariantInputPath(const std::string& basePath, size_t i, size_t count, const std::string& folder)
{
    std::string name = FileNamePart(basePath);
    const size_t dot = name.rfind('.');
    // Only the last extension goes: "a.b.inp" keeps "a.b".
    if (dot != std::string::npos) name.erase(dot);
    const std::string number = std::to_string(i + 1);
    const size_t width = std::to_string(count).size();
    name += "-" + std::string(width - number.size(), '0') + number + ".inp";
    return folder.empty() ? name : folder + "/" + name;
}

namespace {

// What one thread keeps from variant to variant: the runner (page, scenario, engine state and
// the texts of kept files) and the typed values, so a variant allocates next to nothing.
// Each worker in cache lines of its own, so that the threads never write to the same line.
class alignas(64) TSweepWorker final : private TStepObserver {
public:
    TSweepWorker(const TScenario& base, const std::string& basePath, const TPageModel& basePage,
                 const TSweepPlan& plan, const TSweepOptions& options)
        : Base(base), BasePath(basePath), BasePage(basePage), Plan(plan), Options(options)
    {
        Typed.resize(Plan.Vary().size());
        for (size_t k = 0; k < Typed.size(); ++k) Typed[k].Field = Plan.Vary()[k].Field;
    }

    // Runs variant i, its result into out and its statistics into stats (one per reported
    // symbol), both as new.
    // The statistics are summed up in the worker's own memory, away from those of the variants
    // that other threads run, and copied to stats at the end.
    void Run(size_t i, TVariantResult& out, TSymbolStats* stats)
    {
        OwnStats.assign(Options.Report.size(), TSymbolStats{});
        Stats = OwnStats.data();
        RunVariant(i, out);
        std::copy(OwnStats.begin(), OwnStats.end(), stats);
    }

private:
    void RunVariant(size_t i, TVariantResult& out)
    {
        for (size_t k = 0; k < Typed.size(); ++k) {
            const double v = Plan.Value(i, k);
            if (Typed[k].Field->IsList) Typed[k].Index = static_cast<int>(v);
            else Typed[k].Text = ValueText(v);
        }
        const bool keep = !Options.KeepFolder.empty();
        TRunRequest request(Base, keep ? VariantInputPath(BasePath, i, Plan.Count(), Options.KeepFolder) : BasePath,
                            Options.Schedule ? *Options.Schedule : NoChanges());
        request.Typed.emplace(TTypedInput{BasePage, Typed});
        request.SaveInput = keep;
        request.StepObserver = this;
        request.Fill.Frequencies = false;  // the summary reports values only
        if (keep) request.Files = RunFileNames(request.InputPath);
        const TRunReport& r = Runner.Run(request);
        out.Status = r.Outcome;
        out.StepsRun = r.StepsRun;
        out.Message = r.Message();
        out.Rounded = r.Rounded;
        if (!r.BoundsNotes.empty()) {  // the first step with values beyond their bounds
            out.BeyondBounds = true;
            const std::string& note = r.BoundsNotes.front();
            out.Message = out.Message.empty() ? note : out.Message + "; " + note;
        }
    }

    void StepDone(const TStepRecord* records, size_t count) override
    {
        const TOut* report = Options.Report.data();
        const size_t n = Options.Report.size();
        for (size_t i = 0; i < count; ++i) {
            const TStepRecord& r = records[i];
            if (r.Number == 0) continue;  // the initial state counts nowhere
            for (size_t j = 0; j < n; ++j) Stats[j].AddStep(r, report[j]);
        }
    }

    const TScenario& Base;
    const std::string& BasePath;
    const TPageModel& BasePage;
    const TSweepPlan& Plan;
    const TSweepOptions& Options;

    TScenarioRunner Runner;
    std::vector<TTypedValue> Typed;
    TSymbolStats* Stats = nullptr;
    std::vector<TSymbolStats> OwnStats;
};

}  // namespace

namespace {

// The finished variants of a streamed sweep that wait for a slower one before them, in a ring
// of slots: variant i uses slot i % capacity, and may start only when every variant more than
// capacity places before it has been handed over.
class TRowQueue {
public:
    TRowQueue(size_t capacity, size_t reportCount, const TSweepOptions& options)
        : Capacity(capacity), ReportCount(reportCount), Options(options), Results(capacity),
          Stats(capacity * reportCount), Texts(capacity), Ready(capacity, false)
    {
    }

    // Waits until variant i has a slot; false when the sweep is failing.
    bool WaitForSlot(size_t i)
    {
        std::unique_lock<std::mutex> lock(Mutex);
        Room.wait(lock, [&] { return i < NextOut + Capacity || Failed; });
        return !Failed;
    }
    TVariantResult& Result(size_t i) { return Results[i % Capacity]; }
    TSymbolStats* StatsOf(size_t i) { return &Stats[(i % Capacity) * ReportCount]; }
    // The summary row of variant i, formatted by the thread that ran it.
    std::string& Text(size_t i) { return Texts[i % Capacity]; }

    // Variant i is done: it and the done ones after it go out in order. Their rows are handed
    // over together, outside the queue's lock: the handing over is taken in turn before it is
    // let go, so that the rows keep their order.
    void Done(size_t i)
    {
        std::unique_lock<std::mutex> lock(Mutex);
        Ready[i % Capacity] = true;
        if (!Ready[NextOut % Capacity]) return;
        std::string rows;
        while (Ready[NextOut % Capacity]) {
            const size_t slot = NextOut % Capacity;
            Options.Row(NextOut, Results[slot], &Stats[slot * ReportCount]);
            rows += Texts[slot];
            Ready[slot] = false;
            ++NextOut;
        }
        Room.notify_all();
        if (!Options.Rows) return;
        std::unique_lock<std::mutex> handing(Handing);
        lock.unlock();
        Options.Rows(rows);
    }
    void Fail()
    {
        std::lock_guard<std::mutex> lock(Mutex);
        Failed = true;
        Room.notify_all();
    }

private:
    const size_t Capacity, ReportCount;
    const TSweepOptions& Options;
    std::vector<TVariantResult> Results;
    std::vector<TSymbolStats> Stats;
    std::vector<std::string> Texts;
    std::vector<bool> Ready;
    size_t NextOut = 0;
    bool Failed = false;
    std::mutex Mutex, Handing;
    std::condition_variable Room;
};

// The variants a thread takes at once: a few, so that the threads seldom meet at the counter,
// but no more than keep every thread busy to the end and fit the rows that wait.
size_t SweepChunk(size_t count, size_t threads)
{
    if (threads <= 1) return 1;
    return std::clamp<size_t>(count / (threads * 32), 1, SweepRowsWaiting / 4);
}

}  // namespace

TSweepResult RunSweep(const TScenario& base, const std::string& basePath, const TSweepPlan& plan,
                      const TSweepOptions& options)
{
    TSweepResult result;
    const size_t count = plan.Count();
    result.ReportCount = options.Report.size();
    const size_t threads = ThreadCount(count, options.Jobs);
    const bool streamed = static_cast<bool>(options.Row);
    std::optional<TRowQueue> queue;
    if (streamed) {
        queue.emplace(std::min(count, SweepRowsWaiting * threads), result.ReportCount, options);
    } else {
        result.Variants.resize(count);
        result.Stats.resize(count * result.ReportCount);
    }

    TPageModel basePage;
    basePage.Open(base);

    // Each thread makes its worker when it takes its first variant.
    std::vector<std::optional<TSweepWorker>> workers(threads);
    std::atomic<size_t> done{0};
    ForEachOnThreads(
        count, options.Jobs,
        [&](size_t i, size_t thread) {
            std::optional<TSweepWorker>& worker = workers[thread];
            if (!worker) worker.emplace(base, basePath, basePage, plan, options);
            if (streamed) {
                if (!queue->WaitForSlot(i)) return;
                TVariantResult& out = queue->Result(i);
                TSymbolStats* stats = queue->StatsOf(i);
                out = TVariantResult{};
                worker->Run(i, out, stats);
                std::string& text = queue->Text(i);
                text.clear();
                if (options.RowText) options.RowText(text, i, out, stats);
                queue->Done(i);
            } else {
                worker->Run(i, result.Variants[i], result.Stats.data() + i * result.ReportCount);
            }
            const size_t n = ++done;
            if (options.Progress) options.Progress(n);
        },
        [&] {
            if (queue) queue->Fail();
        },
        SweepChunk(count, threads));
    return result;
}

void TRoundedNotes::Add(const std::vector<TRoundedValue>& values)
{
    for (const TRoundedValue& v : values) {
        auto field = std::find_if(Fields.begin(), Fields.end(), [&](const TField& f) { return f.Symbol == v.Symbol; });
        if (field == Fields.end()) field = Fields.insert(Fields.end(), TField{v.Symbol, {}, 0});
        const std::string note = RoundedValueNote(v);
        if (std::find(field->Shown.begin(), field->Shown.end(), note) != field->Shown.end()) continue;
        if (field->Shown.size() < 3) field->Shown.push_back(note);
        else ++field->More;
    }
}

std::vector<std::string> TRoundedNotes::Lines() const
{
    std::vector<std::string> lines;
    for (const TField& f : Fields) {
        lines.insert(lines.end(), f.Shown.begin(), f.Shown.end());
        if (f.More > 0)
            lines.push_back("and " + std::to_string(f.More) + " more values of " + f.Symbol +
                            ", each as the input file holds it");
    }
    return lines;
}

}  // namespace kestramo
