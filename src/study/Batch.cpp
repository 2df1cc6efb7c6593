// Batches of scenario tables; see Batch.h.
#include "study/Batch.h"

#include "common/CsvText.h"
#include "common/Errors.h"
#include "common/FileMessages.h"
#include "common/ThreadPool.h"
#include "common/TextLines.h"
#include "engine/RecordLayout.h"
#include "scenario/InputFile.h"
#include "study/OrderedSlots.h"
#include "study/ScenarioRun.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <mutex>

namespace kestramo {

namespace {

// Runs the rows of a scenario table as chains of series and turns the results into summary numbers
// and CSV text. BatchLayout fixes the shape of the results; the runs, the column names and the CSV
// writers must all be given that same layout. In RunBatch each thread's worker fills a slot of an
// ordered ring: it types the row's values and any samples, RunChain gathers statistics through an
// observer, and Summarize reduces them to Numbers. The workers share the bases, which are loaded
// under a lock. NaN marks a value that does not exist and ends as an empty cell.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// Parallel to Percentiles below: SummaryColumns names the columns in this order and Summarize
// writes the values in that one, so the two arrays must change together.
constexpr std::array<const char*, 3> PercentileNames = {"_p10", "_p50", "_p90"};
constexpr std::array<double, 3> Percentiles = {0.1, 0.5, 0.9};

// Any kind other than week or day counts as months.
int StepsPerYear(TStepKind kind) { return kind == TStepKind::Week ? 52 : kind == TStepKind::Day ? 365 : 12; }

// SplitMix64's finaliser: a 64-bit number mixed so that nearby ones give unrelated results.
std::uint64_t Mix(std::uint64_t x)
{
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

}  // namespace

// Depends on nothing but the seed and the key, not on the row's index or thread; rows with equal
// keys therefore draw equal samples. The seed is mixed before the key's hash is folded in, so that
// neighbouring seeds such as 1 and 2 do not differ in just a few low bits.
std::uint64_t RowSeed(std::uint64_t seed, std::string_view key)
{
    std::uint64_t h = 0xcbf29ce484222325ULL;  // FNV-1a of the key's bytes
    for (const char c : key) {
        // Without the cast, a byte above 127 would be sign-extended where char is signed, and the
        // same key would give another seed on another platform.
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ULL;
    }
    return Mix(Mix(seed) ^ h);
}

// Must agree with the columns SummaryColumns names and the values Summarize writes. With 2
// symbols, 3 years and 1 threshold it is 2 * 6 + 1 = 13 numbers, or 2 * 6 * 3 + 1 = 37 with
// samples.
size_t TBatchLayout::SummaryNumbers() const
{
    return Report.size() * StatisticsPerSymbol() * (Sampled ? Percentiles.size() : 1) + Exceed.size();
}

std::vector<std::string> TBatchLayout::SummaryColumns() const
{
    // The nesting is symbol, then statistic, then percentile, with the exceedances last; Summarize
    // fills Numbers in the same order.
    std::vector<std::string> out;
    for (TOut o : Report) {
        const std::string symbol(SymbolName(o));
        std::vector<std::string> stats = {symbol + "_last", symbol + "_mean", symbol + "_max"};
        for (int y = 1; y <= Years; ++y) stats.push_back(symbol + "_y" + std::to_string(y));
        for (const std::string& s : stats) {
            if (!Sampled) out.push_back(s);
            else
                for (const char* p : PercentileNames) out.push_back(s + p);
        }
    }
    for (const TExceedance& e : Exceed) out.push_back("p_" + std::string(SymbolName(e.Symbol)) + "_above_" + ValueText(e.Value));
    return out;
}

// Needs Table and Base to be set. Everything that can be refused for the whole batch is refused
// here, before a row runs.
TBatchLayout BatchLayout(const TBatchRequest& q)
{
    if (q.Chain < 1) throw StudyError("a chain has 1 series or more, not " + std::to_string(q.Chain));
    TBatchLayout l;
    l.KeyColumn = q.Table->KeyColumn();
    l.Report = q.Report.empty() ? DefaultReport() : q.Report;
    l.Kind = StepKindOf(q.Base->Tst);
    l.SeriesSteps = std::max(q.Base->Nm, 0);
    l.ChainSteps = l.SeriesSteps * q.Chain;
    l.StepsPerYear = StepsPerYear(l.Kind);
    // Whole years only: a chain of 100 weeks has 1 year, and its last 48 weeks count in the
    // overall mean and maximum but in no yearly mean.
    l.Years = l.ChainSteps / l.StepsPerYear;
    if (q.Samples > 0) {
        // The plan made here is dropped; each row later draws its own with its own seed.
        TSweepPlan::Samples(q.Sampled, q.Samples, q.Seed);  // throws for ranges that cannot be sampled
        l.Sampled = true;
        l.Samples = q.Samples;
    } else if (!q.Sampled.empty()) {
        throw StudyError("ranges to sample need the number of samples");
    }
    l.Exceed = q.Exceed;
    // Without a start there is no calendar, and the steps are written without a date column.
    if (q.Start) l.Calendar.emplace(*q.Start, l.Kind);
    return l;
}

std::vector<std::string> BatchNotes(const TBatchRequest& q, const TBatchLayout& l)
{
    std::vector<std::string> notes = q.Table->Notes();
    if (q.Changes) {
        const std::vector<std::string> strays = q.Changes->KeysNotIn(*q.Table);
        if (!strays.empty()) {
            std::string note = q.Changes->Name() + ": " + std::to_string(strays.size()) + " keys have no row in " +
                               q.Table->Name() + ": ";
            // Names five stray keys at most, since a changes table made for a larger region could
            // have thousands; the count before them is the full one.
            for (size_t i = 0; i < std::min<size_t>(strays.size(), 5); ++i) note += (i ? ", " : "") + strays[i];
            notes.push_back(note + (strays.size() > 5 ? ", ..." : ""));
        }
    }
    // Twelve months make a full year, so months need no note, and a chain shorter than a year has
    // no yearly means to explain.
    if (l.Years > 0 && l.Kind != TStepKind::Month)
        notes.push_back(std::string("a year of the yearly means is ") +
                        (l.Kind == TStepKind::Week ? "52 weeks (364 days)" : "365 days"));
    return notes;
}

namespace {

// A base of rows: its scenario as its file holds it, its page opened, or why it cannot be used.
struct TBase {
    TScenario D;
    std::string Path;
    TPageModel Page;
    // Empty when the base can be used. Otherwise it becomes the message of each row that names
    // this base, and D and Page are not to be run.
    std::string Problem;
};

// The bases of a batch, each read once, when a row first needs it.
class TBases {
public:
    TBases(const TBatchRequest& q, const TBatchLayout& l) : Request(q), Layout(l)
    {
        // Not compared with the layout as the rows' own bases are, because the layout was made
        // from this very scenario.
        Batch.D = *q.Base;
        Batch.Path = q.BasePath;
        Batch.Page.Open(Batch.D);
    }
    // The reference stays valid after the lock is released: entries are held by pointer, and a
    // loaded one is neither replaced nor removed. The batch's own base needs no lock, as it does
    // not change after construction.
    const TBase& Of(const std::string& name)
    {
        if (name.empty()) return Batch;
        // Held while the file is read, so two threads wanting the same base cannot both load it;
        // threads asking for other named bases wait meanwhile.
        std::lock_guard<std::mutex> lock(Mutex);
        std::unique_ptr<TBase>& base = Read[name];
        if (!base) base = Load(name);
        return *base;
    }

private:
    // A base that cannot be used is returned with its Problem set instead of throwing, so the
    // failure is cached too and the file is not read again for the next row.
    std::unique_ptr<TBase> Load(const std::string& name) const
    {
        auto b = std::make_unique<TBase>();
        namespace fs = std::filesystem;
        // A relative name is taken from the batch's base folder, not from the working directory.
        const fs::path path = fs::path(name).is_absolute() ? fs::path(name) : fs::path(Request.BaseFolder) / name;
        b->Path = path.lexically_normal().string();
        try {
            std::vector<std::string> notes;
            b->D = ReadInputFileNoted(b->Path, notes);
        } catch (const KestramoError& e) {
            b->Problem = e.what();
            return b;
        }
        // Every row shares one layout, whose year count sizes the statistics and the summary
        // columns, so a base with other steps could not be fitted into the same table.
        if (StepKindOf(b->D.Tst) != Layout.Kind || b->D.Nm != Layout.SeriesSteps) {
            b->Problem = name + " has " + std::to_string(b->D.Nm) + " steps of a " +
                         std::string(StepKindName(StepKindOf(b->D.Tst))) + "; the batch's base has " +
                         std::to_string(Layout.SeriesSteps) + " of a " + std::string(StepKindName(Layout.Kind));
            return b;
        }
        b->Page.Open(b->D);
        return b;
    }

    const TBatchRequest& Request;
    const TBatchLayout& Layout;
    TBase Batch;
    std::mutex Mutex;
    std::map<std::string, std::unique_ptr<TBase>> Read;
};

// The statistics of one run (a chain) of a row.
struct TRunStats {
    std::vector<TSymbolStats> Symbols;
    // A flat table, symbol by symbol: year y (from 0) of symbol j is at j * Years + y, and
    // YearCounts is indexed alike. The counts are kept apart because steps where the symbol does
    // not apply are left out.
    std::vector<double> YearSums;
    std::vector<int> YearCounts;
    void Reset(size_t symbols, int years)
    {
        Symbols.assign(symbols, TSymbolStats{});
        YearSums.assign(symbols * static_cast<size_t>(years), 0);
        YearCounts.assign(symbols * static_cast<size_t>(years), 0);
    }
};

// The p-quantile of sorted values, interpolated between the two nearest (NumPy's default).
double Quantile(const std::vector<double>& sorted, double p)
{
    // Also keeps size() - 1 below from wrapping around on an empty vector.
    if (sorted.empty()) return NaN;
    // A fractional index: for the values 1, 2, 4, 8 and p = 0.9 it is 2.7, so the result lies 0.7
    // of the way from 4 to 8, which is 6.8.
    const double at = p * static_cast<double>(sorted.size() - 1);
    const size_t below = static_cast<size_t>(std::floor(at));
    // Capped for a single value, where both neighbours are that value.
    const size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (sorted[above] - sorted[below]) * (at - static_cast<double>(below));
}

// What one thread keeps from row to row.
class TBatchWorker {
public:
    TBatchWorker(const TBatchRequest& q, const TBatchLayout& l, TBases& bases) : Request(q), Layout(l), Bases(bases) {}

    // Fills out completely for row i. A slot may still hold an earlier row, so every field is
    // reset before anything can return early.
    void Run(size_t i, TBatchRow& out)
    {
        out.Index = i;
        out.Status = TRunOutcome::Ok;
        out.Steps = 0;
        out.Message.clear();
        out.SamplesOk = 0;
        // A refused row keeps these NaNs, so its summary line still has as many cells as the
        // others.
        out.Numbers.assign(Layout.SummaryNumbers(), NaN);
        out.StepValues.clear();
        out.StepCounts.clear();
        Request.Table->Row(i, Row);
        out.Key = Row.Key;
        if (!Row.Problem.empty()) return Refuse(out, Row.Problem);
        const TBase& base = Bases.Of(Row.Base);
        if (!base.Problem.empty()) return Refuse(out, base.Problem);

        std::optional<TSweepPlan> plan;
        // Seeded by the key rather than the index, so that cutting or reordering the table leaves
        // a row's samples as they were.
        if (Layout.Sampled) plan = TSweepPlan::Samples(Request.Sampled, Request.Samples, RowSeed(Request.Seed, Row.Key));
        const size_t runs = static_cast<size_t>(Layout.Samples);
        const size_t symbols = Layout.Report.size();
        Runs.resize(runs);
        Ok.assign(runs, true);
        int fewest = std::numeric_limits<int>::max();
        for (size_t s = 0; s < runs; ++s) {
            // Starts afresh from the row's own values for each sample; the sampled values go
            // behind them, as text, in the same form as cells.
            Typed = Row.Values;
            if (plan) {
                for (size_t k = 0; k < plan->Vary().size(); ++k)
                    Typed.push_back({plan->Vary()[k].Field, ValueText(plan->Value(s, k)), 0});
            }
            Runs[s].Reset(symbols, Layout.Years);
            // The observer in RunChain counts up the last entry, so the new one must stand before
            // the run starts.
            if (Request.KeepSteps) out.StepCounts.push_back(0);
            std::string message;
            const TRunOutcome status = RunChain(base, Runs[s], out, message);
            fewest = std::min(fewest, Steps);
            if (status == TRunOutcome::Ok) ++out.SamplesOk;
            // The first failure sets the status and replaces any note kept from an earlier
            // successful sample; later failures change neither. With a note from sample 1 and
            // failures in samples 3 and 5, the row reports sample 3.
            if (status != TRunOutcome::Ok && out.Status == TRunOutcome::Ok) {
                out.Status = status;
                out.Message = plan ? "sample " + std::to_string(s + 1) + ": " + message : message;
            } else if (out.Message.empty() && !message.empty()) {
                out.Message = plan ? "sample " + std::to_string(s + 1) + ": " + message : message;
            }
            Ok[s] = status == TRunOutcome::Ok;
        }
        // With samples, the fewest steps that any of them ran, so a run cut short shows in the
        // summary.
        out.Steps = fewest;
        Summarize(out);
    }

private:
    void Refuse(TBatchRow& out, const std::string& message) const
    {
        out.Status = TRunOutcome::InputErrors;
        out.Message = message;
    }

    // One run of the row: its chain of series, its statistics into stats and its steps into out.
    TRunOutcome RunChain(const TBase& base, TRunStats& stats, TBatchRow& out, std::string& message)
    {
        // Steps counts every step run, those of a failing series included, and is read by Run
        // afterwards; before counts the steps of the completed series alone and offsets the record
        // numbers.
        Steps = 0;
        int before = 0;
        bool first = true;
        // The changes are looked up by the row's key once, and the same schedule serves every
        // series of the chain.
        const TSchedule* schedule = Request.Changes ? Request.Changes->Of(Row.Key) : nullptr;
        const TRecordObserver observer = [&](const TStepRecord& r) {
            if (r.Number == 0 && !first) return;  // a later series' record 0 is where the last ended
            first = false;
            // Numbers the steps through the whole chain: after a first series of 12 steps, record
            // 1 of the second is step 13.
            const int step = before + r.Number;
            for (size_t j = 0; j < Layout.Report.size(); ++j) {
                const TOut o = Layout.Report[j];
                stats.Symbols[j].Add(r, o);
                // Step 0 is the starting state and belongs to no year. With 12 steps a year, steps
                // 1 to 12 fall in year 0 and step 13 in year 1; steps beyond the last whole year
                // are skipped by the range check.
                const int year = step == 0 ? -1 : (step - 1) / Layout.StepsPerYear;
                if (year >= 0 && year < Layout.Years && r.Applies(o)) {
                    const size_t at = j * static_cast<size_t>(Layout.Years) + static_cast<size_t>(year);
                    stats.YearSums[at] += r[o];
                    ++stats.YearCounts[at];
                }
                // A value that does not apply is stored as NaN rather than left out:
                // AppendBatchSteps relies on each step having one value per reported symbol.
                if (Request.KeepSteps) out.StepValues.push_back(r.Applies(o) ? r[o] : NaN);
            }
            if (Request.KeepSteps) ++out.StepCounts.back();
        };
        // The first series uses Run and the typed values; the later ones use RunOn, on the same
        // Runner, without typing them again. ChainSeries counts the series still to run, this one
        // included: 3, 2, 1 for a chain of three.
        for (int k = 1; k <= Request.Chain; ++k) {
            TRunRequest q(base.D, base.Path, schedule ? *schedule : NoChanges());
            q.Name = Request.Table->Name() + " " + Row.Key;
            q.ChainSeries = Request.Chain - k + 1;
            q.Observer = observer;
            if (k == 1 && !Typed.empty()) q.Typed.emplace(TTypedInput{base.Page, Typed});
            try {
                const TRunReport& r = k == 1 ? Runner.Run(q) : Runner.RunOn(q);
                Steps += r.StepsRun;
                // Keeps just the first bounds note of the chain, naming the series when it is not
                // the first.
                if (message.empty() && !r.BoundsNotes.empty())
                    message = (k > 1 ? "series " + std::to_string(k) + ", " : std::string()) + r.BoundsNotes.front();
                if (r.Outcome != TRunOutcome::Ok) {
                    const std::string why = (k > 1 ? "series " + std::to_string(k) + ": " : std::string()) + r.Message();
                    // The reason for the failure goes in front of a note already kept, as it
                    // explains the status.
                    message = message.empty() ? why : why + "; " + message;
                    return r.Outcome;
                }
                // Reached after a successful series only, and needed before the next one starts so
                // that its records continue the numbering.
                before += r.StepsRun;
            } catch (const StudyError& e) {
                message = e.what();
                return TRunOutcome::InputErrors;
            }
        }
        return TRunOutcome::Ok;
    }

    // The statistics of a run: last, mean, max and the yearly means of each symbol.
    void Statistics(const TRunStats& r, size_t j, double* to) const
    {
        const TSymbolStats& s = r.Symbols[j];
        // Each statistic has its own condition, so a symbol that applied earlier but not at the
        // end can have a mean and a maximum without a last value. The caller provides room for 3 +
        // Years numbers.
        to[0] = s.LastApplies ? s.Last : NaN;
        to[1] = s.Count > 0 ? s.Mean() : NaN;
        to[2] = s.Count > 0 ? s.Max : NaN;
        for (int y = 0; y < Layout.Years; ++y) {
            const size_t at = j * static_cast<size_t>(Layout.Years) + static_cast<size_t>(y);
            // Divides by the steps at which the symbol applied, not by the length of the year: a
            // sum of 20 over 4 such months gives 5, not 20 / 12.
            to[3 + y] = r.YearCounts[at] > 0 ? r.YearSums[at] / r.YearCounts[at] : NaN;
        }
    }

    // Writes Numbers front to back through one moving pointer, so its order must stay that of
    // SummaryColumns.
    void Summarize(TBatchRow& out)
    {
        const size_t per = Layout.StatisticsPerSymbol(), symbols = Layout.Report.size();
        double* to = out.Numbers.data();
        if (!Layout.Sampled) {
            // Done whatever the run's outcome: a single run that failed part way still reports the
            // statistics of the steps it reached, whereas failed samples are left out below.
            for (size_t j = 0; j < symbols; ++j, to += per) Statistics(Runs[0], j, to);
            for (const TExceedance& e : Layout.Exceed) {
                const size_t j = static_cast<size_t>(std::find(Layout.Report.begin(), Layout.Report.end(), e.Symbol) -
                                                     Layout.Report.begin());
                double last = NaN;
                // The last value is the first of a symbol's statistics, so it is read back from
                // what was just written: with 6 statistics per symbol, symbol 2 (from 0) has it at
                // 12.
                if (j < symbols) last = out.Numbers[j * per];
                else Last(Runs[0], e.Symbol, last);
                *to++ = std::isnan(last) ? NaN : last > e.Value ? 1.0 : 0.0;
            }
            return;
        }
        // Across the samples that ran: the percentiles of each statistic, and the exceedances.
        Values.resize(Runs.size() * per);
        for (size_t j = 0; j < symbols; ++j) {
            // Values holds one symbol at a time, sample by sample: statistic k of sample s is at s
            // * per + k, and the next symbol overwrites it.
            for (size_t s = 0; s < Runs.size(); ++s) Statistics(Runs[s], j, &Values[s * per]);
            for (size_t k = 0; k < per; ++k) {
                // Gathers one statistic across the samples. Failed samples and missing values are
                // skipped, so two percentile groups of a row may rest on different numbers of
                // samples.
                Column.clear();
                for (size_t s = 0; s < Runs.size(); ++s)
                    if (Ok[s] && !std::isnan(Values[s * per + k])) Column.push_back(Values[s * per + k]);
                // Quantile takes its neighbours by position and needs ascending order; the NaNs
                // had to go first, as they cannot be ordered.
                std::sort(Column.begin(), Column.end());
                for (double p : Percentiles) *to++ = Quantile(Column, p);
            }
        }
        for (const TExceedance& e : Layout.Exceed) {
            // The share is taken of the samples that have a last value, not of all that were
            // drawn: 3 above the threshold out of 8 counted gives 0.375. A value equal to the
            // threshold is not above it.
            size_t above = 0, counted = 0;
            for (size_t s = 0; s < Runs.size(); ++s) {
                double last = NaN;
                if (Ok[s]) Last(Runs[s], e.Symbol, last);
                if (std::isnan(last)) continue;
                ++counted;
                above += last > e.Value;
            }
            *to++ = counted > 0 ? static_cast<double>(above) / static_cast<double>(counted) : NaN;
        }
    }

    // The last value of a symbol in a run, when it is reported.
    void Last(const TRunStats& r, TOut symbol, double& last) const
    {
        // Leaves last as the caller set it when nothing matches or the value does not apply, which
        // is why callers start from NaN.
        for (size_t j = 0; j < Layout.Report.size(); ++j)
            if (Layout.Report[j] == symbol && r.Symbols[j].LastApplies) last = r.Symbols[j].Last;
    }

    const TBatchRequest& Request;
    const TBatchLayout& Layout;
    TBases& Bases;
    // Kept between the series of a chain, since RunOn must follow on the same runner.
    TScenarioRunner Runner;
    TTableRow Row;
    std::vector<TTypedValue> Typed;
    // Runs and Ok are parallel, one entry per sample; like the buffers below they are reused from
    // row to row to save allocations.
    std::vector<TRunStats> Runs;
    std::vector<bool> Ok;
    std::vector<double> Values, Column;
    int Steps = 0;
};

// Rows that may wait, per thread, for a slower one before them.
constexpr size_t RowsWaiting = 16;

}  // namespace

// The layout must come from BatchLayout for this same request. Both are held by reference by the
// workers and must outlive the call.
void RunBatch(const TBatchRequest& q, const TBatchLayout& layout, const std::function<void(const TBatchRow&)>& row)
{
    const size_t count = q.Table->Count();
    if (count == 0) return;
    // Takes the same count and Jobs as ForEachOnThreads below, because its thread numbers index
    // workers.
    const size_t threads = ThreadCount(count, q.Jobs);
    TBases bases(q, layout);
    TOrderedSlots<TBatchRow> ring(std::min(count, RowsWaiting * threads), TBatchRow{},
                                  [&](size_t, TBatchRow& r) { row(r); });
    // Each worker is made by the thread that uses it, when its first row comes, and no other
    // thread touches that entry.
    std::vector<std::unique_ptr<TBatchWorker>> workers(threads);
    std::atomic<size_t> done{0};
    ForEachOnThreads(
        count, q.Jobs,
        [&](size_t i, size_t thread) {
            if (!workers[thread]) workers[thread] = std::make_unique<TBatchWorker>(q, layout, bases);
            TBatchRow* slot = ring.Wait(i);
            // No slot means that the row is not to be run any more.
            if (!slot) return;
            workers[thread]->Run(i, *slot);
            ring.Done(i);
            const size_t n = ++done;
            // Called without a lock, so Progress must bear calls from several threads at once, and
            // a higher count can arrive before a lower one.
            if (q.Progress) q.Progress(n);
        },
        [&] { ring.Fail(); });
}

namespace {

void AppendNumber(std::string& text, double v)
{
    // The comma comes first, so this can only follow another cell; for NaN it stands alone and
    // leaves the cell empty.
    text += ',';
    if (!std::isnan(v)) text += ValueText(v);
}

}  // namespace

// The columns here and the cells in AppendBatchSummaryRow must keep the same order and the same
// condition on Sampled.
std::string BatchSummaryHeader(const TBatchLayout& l)
{
    std::string text;
    AppendCsvCell(text, l.KeyColumn);
    text += ",status,steps,message";
    if (l.Sampled) text += ",samples,samples_ok";
    for (const std::string& c : l.SummaryColumns()) {
        text += ',';
        AppendCsvCell(text, c);
    }
    text += CrLf;
    return text;
}

void AppendBatchSummaryRow(std::string& text, const TBatchLayout& l, const TBatchRow& r)
{
    AppendCsvCell(text, r.Key);
    text += ',';
    text += OutcomeText(r.Status);
    text += ',';
    text += std::to_string(r.Steps);
    text += ',';
    // Goes through the cell writer because messages can contain commas, as in "series 2, " before
    // a bounds note.
    AppendCsvCell(text, r.Message);
    if (l.Sampled) {
        text += ',';
        text += std::to_string(l.Samples);
        text += ',';
        text += std::to_string(r.SamplesOk);
    }
    // Covers refused rows too, whose numbers are all NaN.
    for (double v : r.Numbers) AppendNumber(text, v);
    text += CrLf;
}

// Its optional columns follow the same two conditions, Sampled and Calendar, as the cells of
// AppendBatchSteps.
std::string BatchStepsHeader(const TBatchLayout& l)
{
    std::string text;
    AppendCsvCell(text, l.KeyColumn);
    if (l.Sampled) text += ",sample";
    text += ",step";
    if (l.Calendar) text += ",date";
    for (TOut o : l.Report) {
        text += ',';
        text += SymbolName(o);
    }
    text += CrLf;
    return text;
}

void AppendBatchSteps(std::string& text, const TBatchLayout& l, const TBatchRow& r)
{
    const size_t symbols = l.Report.size();
    // Walks the values of all samples in one pass, since they lie end to end: with 2 symbols and
    // 13 records per sample, the second sample starts at value 26. A row run without KeepSteps has
    // no counts and adds no lines.
    const double* v = r.StepValues.data();
    for (size_t s = 0; s < r.StepCounts.size(); ++s) {
        for (int step = 0; step < r.StepCounts[s]; ++step, v += symbols) {
            AppendCsvCell(text, r.Key);
            if (l.Sampled) {
                // Samples are numbered from 1, as in the row's messages, while steps are numbered
                // from 0, the starting state.
                text += ',';
                text += std::to_string(s + 1);
            }
            text += ',';
            text += std::to_string(step);
            if (l.Calendar) {
                text += ',';
                text += DateText(l.Calendar->LastDay(step));
            }
            for (size_t j = 0; j < symbols; ++j) AppendNumber(text, v[j]);
            text += CrLf;
        }
    }
}

}  // namespace kestramo
