// Parameter sweeps and Monte Carlo samples of a scenario: each variant is the base scenario
// with some input fields typed anew on the input page (whose rules apply), run as a whole
// series in memory, optionally with a schedule of changes, and summed up as it runs: for each
// reported output symbol its value at the last step, its mean and its maximum over the steps.
#pragma once

#include "engine/SeriesResult.h"
#include "engine/StepRecord.h"
#include "scenario/Scenario.h"
#include "study/Schedule.h"
#include "study/StudyValues.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestramo {

// A grid may hold up to this many variants; a larger one is refused before anything runs.
inline constexpr std::uint64_t MaxSweepVariants = 1000000;

// One varied field, checked: a list of values (a range with a step listed, the end included
// when the steps reach it) or, for samples, a range from Lo to Hi.
struct TVary {
    const TStudyField* Field = nullptr;
    std::vector<double> Values;  // a list or a range with a step
    bool IsRange = false;        // lo:hi without a step
    double Lo = 0, Hi = 0;
    std::string_view Symbol() const { return Field->Symbol; }
};

// The values of a range from lo to hi by step, the end included when the steps reach it,
// without the noise of the arithmetic (0.1 + 2 * 0.1 is 0.3); nothing when there would be more
// than MaxSweepVariants.
std::optional<std::vector<double>> SteppedValues(double lo, double hi, double step);

// The variants of a sweep and the values of each.
class TSweepPlan {
public:
    // The full grid of the fields' values, the last field varying fastest. Throws
    // StudyInputError for a field that cannot be varied so (an unknown symbol, a step of 0 or
    // of the wrong sign, a list field's value other than 0 or 1), a field given twice, or a
    // grid of more than MaxSweepVariants; StudyError when there is no field.
    static TSweepPlan Grid(const std::vector<TVariedField>& fields);
    // samples Latin-hypercube samples of the ranges: each range cut into samples equal strata,
    // each stratum used once per field, the pairing and the place in each stratum drawn from a
    // generator seeded with seed, so the same seed gives the same samples everywhere. Throws
    // StudyInputError for a range that cannot be sampled (an unknown symbol, a list field (Kd,
    // RcA, RcB), its low end not below its high end), a field given twice, or a count below 1
    // or above MaxSweepVariants.
    static TSweepPlan Samples(const std::vector<TSampledRange>& ranges, long long samples, std::uint64_t seed);
    // Variants of values drawn elsewhere (a sensitivity analysis' design): values holds one
    // row of one value per field for each variant.
    static TSweepPlan Points(std::vector<TVary> vary, std::vector<double> values);

    const std::vector<TVary>& Vary() const { return Fields; }
    size_t Count() const { return VariantCount; }
    bool Sampled() const { return IsSampled; }
    // The value of field k in variant i (0-based).
    double Value(size_t i, size_t k) const;

private:
    std::vector<TVary> Fields;
    size_t VariantCount = 0;
    bool IsSampled = false;
    std::vector<size_t> Strides;  // grid
    std::vector<double> Drawn;    // samples: VariantCount rows of one value per field
};

// n Latin-hypercube samples of the unit cube of k dimensions, row by row: each axis cut into n
// equal strata, each stratum used once, the pairing and the place within each stratum drawn
// from a generator seeded with seed (the same seed gives the same samples everywhere).
std::vector<double> LatinHypercube(size_t n, size_t k, std::uint64_t seed);

// The shortest text that reads back as the same number ("0.3", "1e-05"); "0" for -0.
std::string ValueText(double v);

// A variant's status: the outcome of its run.
using TVariantStatus = TRunOutcome;
inline const char* StatusText(TVariantStatus status) { return OutcomeText(status); }

// A reported symbol over the time steps of a variant (record 0, the initial state, left out);
// steps where the value does not apply do not count.
struct TSymbolStats {
    int Count = 0;          // steps where the value applies
    double Sum = 0, Max = 0;
    bool LastApplies = false;  // the value applies at the last step computed
    double Last = 0;
    double Mean() const { return Sum / Count; }
    // Counts a record's value of the symbol in (record 0 is left out).
    void Add(const TStepRecord& r, TOut symbol)
    {
        if (r.Number != 0) AddStep(r, symbol);
    }
    // The same for a record that is not record 0.
    void AddStep(const TStepRecord& r, TOut symbol)
    {
        LastApplies = r.Applies(symbol);
        if (!LastApplies) return;
        const double v = r[symbol];
        Last = v;
        Max = Count == 0 ? v : std::max(Max, v);
        Sum += v;
        ++Count;
    }
};

struct TVariantResult {
    TVariantStatus Status = TVariantStatus::Ok;
    int StepsRun = 0;
    // The first error line, or why the series stopped early; and the first step whose values
    // are beyond their physical bounds (TPhysicalBounds), after "; " when both are there.
    std::string Message;
    bool BeyondBounds = false;
    // The typed values that ran as the input file holds them (with the decimals of its column).
    std::vector<TRoundedValue> Rounded;
};

// The values of a study that ran as the input file holds them, told once each: at most three
// per field, then how many more of that field ran so ("Flr = 0.6312 is run as the input file
// holds it: 0.63", "and 997 more values of Flr, each as the input file holds it").
class TRoundedNotes {
public:
    void Add(const std::vector<TRoundedValue>& values);
    std::vector<std::string> Lines() const;

private:
    struct TField {
        std::string Symbol;
        std::vector<std::string> Shown;
        size_t More = 0;
    };
    std::vector<TField> Fields;
};

struct TSweepOptions {
    std::vector<TOut> Report;
    int Jobs = 1;
    const TSchedule* Schedule = nullptr;  // applied to every variant
    // When not empty, each variant's input, result and frequency files are written in this
    // folder, named after the base file and the variant's number (VariantInputPath).
    std::string KeepFolder;
    // Called after each variant with the number done so far, from the thread that ran it.
    std::function<void(size_t done)> Progress;
    // When set, each variant's result and statistics (one per reported symbol) are handed over
    // here in variant order, as soon as it and every variant before it are done, one call at
    // a time; the TSweepResult then keeps none of them, so that memory stays flat however many
    // variants there are. At most SweepRowsWaiting done variants per job wait in memory for a
    // slower one before them (the others wait to start).
    std::function<void(size_t i, const TVariantResult& variant, const TSymbolStats* stats)> Row;
    // With Row: each variant's summary row formatted by RowText (appending to text) on the
    // thread that ran it, outside any lock, and the texts of the variants handed over together
    // go to Rows in variant order, one call at a time, after their Row calls.
    std::function<void(std::string& text, size_t i, const TVariantResult& variant, const TSymbolStats* stats)> RowText;
    std::function<void(const std::string& rows)> Rows;
};
inline constexpr size_t SweepRowsWaiting = 64;

struct TSweepResult {
    std::vector<TVariantResult> Variants;
    std::vector<TSymbolStats> Stats;  // per variant, one per reported symbol
    size_t ReportCount = 0;
    const TSymbolStats& Stat(size_t variant, size_t r) const { return Stats[variant * ReportCount + r]; }
};

// The output symbols a sweep reports unless told otherwise.
const std::vector<TOut>& DefaultReport();

// The input file of variant i (0-based) of count in folder: the base file's name with the
// variant's number, zero-padded to the width of count ("base-007.inp").
std::string VariantInputPath(const std::string& basePath, size_t i, size_t count, const std::string& folder);

// Runs every variant of the plan on the base scenario (read from basePath), on up to
// options.Jobs threads. Variants that fail their checks are reported and the others go on.
// Throws FileError when a kept file cannot be written, and what options.Row throws.
TSweepResult RunSweep(const TScenario& base, const std::string& basePath, const TSweepPlan& plan,
                      const TSweepOptions& options);

// The summary table: one CSV row per variant with its number, the varied values, its status,
// steps and message, then the last value, mean and maximum of each reported symbol (empty
// where a value never applied). Lines end with CR LF.
std::string SweepSummaryCsv(const TSweepPlan& plan, const TSweepResult& result, const std::vector<TOut>& report);
// Its header line, and the row of variant i, for a summary written as the variants finish.
std::string SweepSummaryHeader(const TSweepPlan& plan, const std::vector<TOut>& report);
void AppendSweepSummaryRow(std::string& text, const TSweepPlan& plan, size_t i, const TVariantResult& variant,
                           const TSymbolStats* stats, const std::vector<TOut>& report);

}  // namespace kestramo
