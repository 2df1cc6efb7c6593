// Sweeps and samples: the varied fields and what is refused of them, the grid's order, the samples of a seed, the
// variants' series and their summary.
#include "common/Errors.h"
#include "common/Prompts.h"
#include "common/CsvText.h"
#include "common/Messages.h"
#include "common/TextLines.h"
#include "scenario/InputFile.h"
#include "study/ResponsePlot.h"
#include "study/Sweep.h"
#include "support/CommaLocale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace kestramo::test {
namespace {

// Follows a sweep from its plan to its outputs. TSweepPlan::Grid and TSweepPlan::Samples turn
// varied fields into numbered variants or refuse them, RunSweep applies each variant to a base
// scenario, and the results are read back as summary text, statistics or a plot. The tests that
// run a sweep start from this one example file. Plans and results count variants from 0, while the
// summary numbers them from 1, so variant 5 in the text is index 4 in the code.
const std::string BasePath = std::string(KESTRAMO_EXAMPLES) + "/page-defaults.inp";

// Reads the file anew on each call, so a test can change its scenario without touching another's.
// A failed read is recorded but does not stop the test, which then goes on with whatever was
// filled in.
TScenario Base()
{
    TScenario d;
    SilentPrompts prompts;
    EXPECT_NO_THROW(ReadInputFile(d, BasePath, prompts));
    return d;
}

// A line that does not split is recorded as a failure, yet its cells are still returned; callers
// that index them need the expected number to be there.
std::vector<std::string> Cells(const std::string& line)
{
    std::vector<std::string> cells;
    EXPECT_TRUE(SplitCsvLine(line, cells));
    return cells;
}

TVariedField Listed(const char* symbol, std::vector<double> values) { return {symbol, std::move(values)}; }
// The empty list in second place is what sets a step range apart from a listed field; the bounds
// and the step follow it.
TVariedField Stepped(const char* symbol, double lo, double hi, double step) { return {symbol, {}, lo, hi, step}; }

TEST(Sweep, VariedFieldsAreListsOrStepRanges)
{
    // The values are compared exactly, so plain addition would not do: 0.1 + 0.1 + 0.1 gives
    // 0.30000000000000004 in doubles, not 0.3. A range stops at the last value that does not pass
    // its end: from 1 to 1.9 by 0.5 the next value would be 2, which leaves 1 and 1.5. A falling
    // range needs a negative step.
    const struct {
        TVariedField field;
        std::vector<double> values;
    } ok[] = {
        {Listed("IaA", {0.6, 0.8, 1}), {0.6, 0.8, 1}},
        {Stepped("Pp", 0.1, 0.3, 0.1), {0.1, 0.2, 0.3}},
        {Stepped("Pp", 1.0, 2.5, 0.25), {1, 1.25, 1.5, 1.75, 2, 2.25, 2.5}},
        {Stepped("Pp", 1, 0, -0.5), {1, 0.5, 0}},
        {Stepped("Pp", 1, 1.9, 0.5), {1, 1.5}},
        {Listed("Kd", {0, 1}), {0, 1}},
        {Listed("Ca0", {3}), {3}},
    };
    for (const auto& c : ok) EXPECT_EQ(TSweepPlan::Grid({c.field}).Vary()[0].Values, c.values) << c.field.Symbol;
}

// The study's own words name the field and the value; the error says which input it is about.
TEST(Sweep, RefusesFieldsItCannotVary)
{
    const double inf = std::numeric_limits<double>::infinity();
    // The index is the position of the refused field in its own list, so the second IaA among
    // three sampled ranges gives 2. Two rows rest on arithmetic: 0 to 1 by 0.001 is 1001 values,
    // and 1001 x 1001 = 1002001 passes the limit of 1000000; from -1e308 to 1e308 is 2e308, which
    // overflows a double.
    const struct {
        std::vector<TVariedField> grid;
        std::vector<TSampledRange> sampled;
        long long samples;
        TStudyInput input;
        size_t index;
        const char* message;
    } bad[] = {
        {{Listed("IaA", {0.5}), Listed("Rain\n", {1})}, {}, 0, TStudyInput::Varied, 1, "unknown input symbol \"Rain\\x0a\""},
        {{Listed("Nm", {1, 2})}, {}, 0, TStudyInput::Varied, 0, "Nm cannot change: the titles, Tst and Nm belong to the whole series"},
        {{Listed("IaA", {0.5, std::nan("")})}, {}, 0, TStudyInput::Varied, 0, "\"nan\" is not a number"},
        {{Stepped("IaA", 0, 1, 0)}, {}, 0, TStudyInput::Varied, 0, "the step of a range cannot be 0"},
        {{Stepped("IaA", 0, 1, -0.1)}, {}, 0, TStudyInput::Varied, 0, "the step -0.1 goes away from 1 (its sign is wrong)"},
        {{Stepped("IaA", 0, 1e9, 1e-3)}, {}, 0, TStudyInput::Varied, 0, "the range has more than 1000000 values"},
        {{Stepped("Pp", -1e308, 1e308, 1e307)}, {}, 0, TStudyInput::Varied, 0,
         "the range is too wide: the distance from -1e+308 to 1e+308 is beyond the numbers a computer holds"},
        {{Stepped("Pp", 0, inf, 1)}, {}, 0, TStudyInput::Varied, 0, "\"inf\" is not a number"},
        {{Listed("Kd", {0, 2})}, {}, 0, TStudyInput::Varied, 0, "Kd is 0 (no) or 1 (yes), not 2"},
        {{Listed("IaA", {0.5, 1}), Listed("IaA", {0.7})}, {}, 0, TStudyInput::Varied, 1, "IaA is already varied"},
        {{Stepped("IaA", 0, 1, 0.001), Stepped("Pp", 0, 1, 0.001)}, {}, 0, TStudyInput::Grid, 0,
         "the grid has more than 1000000 variants; vary fewer values or sample the ranges"},
        {{}, {{"IaA", 1, 0.5}}, 5, TStudyInput::Sampled, 0, "the range's low end must be below its high end"},
        {{}, {{"Kd", 0, 1}}, 5, TStudyInput::Sampled, 0, "Kd is a list (0 or 1) and cannot be sampled"},
        {{}, {{"IaA", 0.5, 1}, {"Pp", 0, 1}, {"IaA", 0, 1}}, 5, TStudyInput::Sampled, 2, "IaA is already varied"},
        {{}, {{"IaA", 0.5, 1}}, 0, TStudyInput::Samples, 0, "the samples must be 1 or more"},
        {{}, {{"IaA", 0.5, 1}}, 1000001, TStudyInput::Samples, 0, "the samples must be at most 1000000"},
    };
    for (const auto& c : bad) {
        try {
            // An empty sampled list selects the grid, so each row fills just one of the two lists.
            // The plan itself is dropped, since only the exception matters, and the next line is
            // reached only when nothing was thrown.
            c.sampled.empty() ? TSweepPlan::Grid(c.grid) : TSweepPlan::Samples(c.sampled, c.samples, 1);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const StudyInputError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
            EXPECT_EQ(e.Input, c.input) << c.message;
            EXPECT_EQ(e.Index, c.index) << c.message;
        }
    }
    // With no field at all there is no input or index to point to, so only the error's type is
    // checked.
    EXPECT_THROW(TSweepPlan::Grid({}), StudyError);
    // The largest grid allowed is made at once, without running anything.
    EXPECT_EQ(TSweepPlan::Grid({Stepped("IaA", 1, 1000, 1), Stepped("Pp", 1, 1000, 1)}).Count(), 1000000u);
}

// A process whose C library has a decimal comma (Python after locale.setlocale) steps ranges to
// the same values as one in the "C" locale.
TEST(Sweep, RangesStepToRoundValuesInACommaLocale)
{
    // Must be constructed before the plan, because the locale holds only while this object lives;
    // its destructor puts the earlier one back for the tests that follow.
    const TCommaLocale comma;
    // Without this stop a missing locale would let the test pass under a decimal point and prove
    // nothing.
    ASSERT_TRUE(comma.Active()) << CommaLocaleMissing();
    EXPECT_EQ(TSweepPlan::Grid({Stepped("Pp", 0.1, 0.3, 0.1)}).Vary()[0].Values, (std::vector<double>{0.1, 0.2, 0.3}));
}

// Each variant is the base with the values typed on the input page; the last field varies
// fastest, and the summary holds what the variant's own series gives.
TEST(Sweep, GridRowsInOrder)
{
    const TScenario base = Base();
    // Two values of IaA times three of Pp make six variants, hence seven lines with the header.
    const TSweepPlan plan = TSweepPlan::Grid({Listed("IaA", {0.6, 1.2}), Stepped("Pp", 0.1, 0.3, 0.1)});
    TSweepOptions options;
    // The order here sets the order of the summary's columns and is also the second index of Stat:
    // 0 is CrA, 1 is Dw.
    options.Report = {TOut::CrA, TOut::Dw, TOut::CrU};
    // With two jobs a later variant may finish first, so the row order checked below cannot come
    // from running them one by one.
    options.Jobs = 2;
    const TSweepResult result = RunSweep(base, BasePath, plan, options);
    const std::vector<std::string> lines = SplitLines(SweepSummaryCsv(plan, result, options.Report));
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "variant,IaA,Pp,status,steps,message,CrA_last,CrA_mean,CrA_max,Dw_last,Dw_mean,Dw_max,"
                        "CrU_last,CrU_mean,CrU_max");
    const char* expected[][3] = {{"1", "0.6", "0.1"}, {"2", "0.6", "0.2"}, {"3", "0.6", "0.3"},
                                 {"4", "1.2", "0.1"}, {"5", "1.2", "0.2"}, {"6", "1.2", "0.3"}};
    for (size_t i = 0; i < 6; ++i) {
        const std::vector<std::string> cells = Cells(lines[i + 1]);
        // Variant number, two fields, status, steps and message make 6 cells; three statistics for
        // each of three symbols add 9.
        ASSERT_EQ(cells.size(), 15u);
        EXPECT_EQ(cells[0], expected[i][0]);
        EXPECT_EQ(cells[1], expected[i][1]);
        EXPECT_EQ(cells[2], expected[i][2]);
        EXPECT_EQ(cells[3], "ok");
        EXPECT_EQ(cells[4], "12");
        EXPECT_EQ(cells[5], "");
    }

    // Variant 5 against its own series.
    TScenario d = base;
    // Index 4 in a grid of 2 x 3 is 1 x 3 + 1, the second IaA and the second Pp.
    d.IaA[1] = 1.2;
    d.Pp[1] = 0.2;
    TCalcState s;
    const TSeriesResult own = RunSeries(d, s, BasePath);
    double sum = 0, max = -1e300;
    // Record 0 is skipped: the statistics cover the 12 steps after it, which is why the mean
    // divides by 12.
    for (size_t k = 1; k < own.Records.size(); ++k) {
        sum += own.Records[k][TOut::CrA];
        max = std::max(max, own.Records[k][TOut::CrA]);
    }
    const TSymbolStats& st = result.Stat(4, 0);
    EXPECT_EQ(st.Last, own.Records.back()[TOut::CrA]);
    // The mean may differ in its last bits with the order of summing, so it gets a small
    // tolerance; the last and largest values are picked, not computed, and must match exactly.
    EXPECT_DOUBLE_EQ(st.Mean(), sum / 12);
    EXPECT_EQ(st.Max, max);
    EXPECT_EQ(st.Count, 12);
    EXPECT_EQ(result.Stat(4, 1).Last, own.Records.back()[TOut::Dw]);

    // One job gives the same table.
    options.Jobs = 1;
    EXPECT_EQ(SweepSummaryCsv(plan, RunSweep(base, BasePath, plan, options), options.Report),
              SweepSummaryCsv(plan, result, options.Report));
}

TEST(Sweep, VariantsThatFailAreReportedAndTheOthersGoOn)
{
    TScenario base = Base();
    // With B = 0 the U land's salinity does not apply; with no A land CrA does not either.
    const TSweepPlan plan = TSweepPlan::Grid({Listed("IaA", {-0.5, 0.8}), Listed("Dd", {0.5, 1}), Listed("A", {0.5, 0})});
    TSweepOptions options;
    options.Report = {TOut::CrA};
    const TSweepResult result = RunSweep(base, BasePath, plan, options);
    const std::vector<std::string> lines = SplitLines(SweepSummaryCsv(plan, result, options.Report));
    // Three fields of two values make 8 variants with A fastest, so variant 4 is IaA -0.5, Dd 1, A
    // 0. It runs although variant 3 is refused for the same IaA, because that check does not apply
    // without A land. Variant 1 has both a bad Dd and a bad IaA and reports the drains.
    const std::vector<std::vector<std::string>> rows = {
        {"1", "-0.5", "0.5", "0.5", "input errors", "0", "The drains must be in the transition zone:  Dr < Dd < Dr + Dx", "", "", ""},
        {"3", "-0.5", "1", "0.5", "input errors", "0", "Irrigation application IaA in season 1 must be >= 0."},
        {"4", "-0.5", "1", "0", "ok", "12", ""},
        {"7", "0.8", "1", "0.5", "ok", "12", ""},
    };
    for (const auto& row : rows) {
        const std::vector<std::string> cells = Cells(lines[std::stoul(row[0])]);
        // A row lists only the leading cells that matter, so the loop ends with the row and not
        // with the summary line.
        for (size_t c = 0; c < row.size(); ++c) EXPECT_EQ(cells[c], row[c]) << lines[std::stoul(row[0])];
    }
    // Cell 7 is CrA_last, the first one after the variant number, three fields, status, steps and
    // message.
    EXPECT_EQ(Cells(lines[4])[7], "");   // no A land: CrA never applies
    EXPECT_NE(Cells(lines[7])[7], "");
}

TEST(Sweep, SamplesAreLatinHypercubesReproducibleBySeed)
{
    const auto plan = [](std::uint64_t seed) {
        return TSweepPlan::Samples({TSampledRange{"IaA", 0.5, 1.5}, TSampledRange{"Pp", 0, 0.4}}, 8, seed);
    };
    const TSweepPlan a = plan(42), b = plan(42), c = plan(43);
    bool differs = false;
    for (size_t k = 0; k < 2; ++k) {
        const double lo = k == 0 ? 0.5 : 0, hi = k == 0 ? 1.5 : 0.4;
        std::set<int> strata;
        for (size_t i = 0; i < 8; ++i) {
            EXPECT_EQ(a.Value(i, k), b.Value(i, k));
            // One difference anywhere is enough; two seeds may agree on a single value by chance.
            differs = differs || a.Value(i, k) != c.Value(i, k);
            const double x = a.Value(i, k);
            EXPECT_GE(x, lo);
            EXPECT_LE(x, hi);
            // Maps the value to one of 8 equal slices of its range: 0.9 in 0.5 to 1.5 gives 0.4 x
            // 8 = 3.2, slice 3. Eight samples filling eight slices means that no two share one.
            strata.insert(static_cast<int>((x - lo) / (hi - lo) * 8));
        }
        EXPECT_EQ(strata.size(), 8u);  // every stratum once
    }
    EXPECT_TRUE(differs);
    // The generator's sequence is the standard's, so a seed gives these numbers everywhere.
    EXPECT_EQ(ValueText(a.Value(0, 0)), ValueText(plan(42).Value(0, 0)));
    const TScenario base = Base();
    TSweepOptions options;
    options.Report = {TOut::Dw};
    const TSweepResult r1 = RunSweep(base, BasePath, a, options), r2 = RunSweep(base, BasePath, b, options);
    EXPECT_EQ(SweepSummaryCsv(a, r1, options.Report), SweepSummaryCsv(b, r2, options.Report));
}

TEST(Sweep, ResponsePlot)
{
    const TScenario base = Base();
    // The first field runs along the axis and each value of the second gets its own curve, so two
    // paths are expected below.
    const TSweepPlan plan = TSweepPlan::Grid({Listed("IaA", {0.6, 0.9, 1.2}), Listed("Pp", {0.3, 0.6})});
    TSweepOptions options;
    options.Report = {TOut::CrA};
    const TSweepResult result = RunSweep(base, BasePath, plan, options);
    const std::string svg = ResponsePlotSvg(plan, result, options.Report, TOut::CrA, "A <study> & more");
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("A &lt;study&gt; &amp; more"), std::string::npos);
    EXPECT_NE(svg.find(">Pp = 0.3</text>"), std::string::npos);
    EXPECT_NE(svg.find(">Pp = 0.6</text>"), std::string::npos);
    EXPECT_NE(svg.find(">IaA</text>"), std::string::npos);
    EXPECT_NE(svg.find(">CrA at the last step</text>"), std::string::npos);
    size_t paths = 0;
    for (size_t at = svg.find("<path d=\"M"); at != std::string::npos; at = svg.find("<path d=\"M", at + 1)) ++paths;
    EXPECT_EQ(paths, 2u);

    // Dw is not among the reported symbols, so the result holds no statistics to plot for it.
    EXPECT_THROW(ResponsePlotSvg(plan, result, options.Report, TOut::Dw, "t"), StudyError);
    const TSweepPlan three = TSweepPlan::Grid({Listed("IaA", {1}), Listed("Pp", {1}), Listed("Lc", {1})});
    EXPECT_THROW(ResponsePlotSvg(three, TSweepResult{}, options.Report, TOut::CrA, "t"), StudyError);
}

}  // namespace
}  // namespace kestramo::test

namespace kestramo::test {
namespace {

// A summary written as the variants finish: the same rows, in variant order, however many
// jobs and however many variants wait for a slower one; a row that cannot be written stops the
// sweep.
TEST(Sweep, StreamedRowsAreTheSummaryInOrder)
{
    const TScenario base = Base();
    // More than three times the waiting limit, so the limit is reached repeatedly and the end is
    // not a full round. The count must also exceed 100 for the row that throws below to be
    // reached.
    const size_t count = SweepRowsWaiting * 3 + 17;
    const TSweepPlan plan = TSweepPlan::Samples({TSampledRange{"Pp", 0, 2}, TSampledRange{"IaA", 0.2, 1.5}}, count, 7);
    TSweepOptions options;
    options.Report = {TOut::CrA, TOut::Dw};
    // Taken before a row callback is set, because a sweep with one keeps no variants or statistics
    // to build the summary from.
    const std::string whole = SweepSummaryCsv(plan, RunSweep(base, BasePath, plan, options), options.Report);
    for (const int jobs : {1, 3}) {
        options.Jobs = jobs;
        std::string streamed = SweepSummaryHeader(plan, options.Report);
        size_t expected = 0;
        // The callback changes the counter and the string without a lock, so it relies on its
        // calls never overlapping, even with three jobs.
        options.Row = [&](size_t i, const TVariantResult& v, const TSymbolStats* stats) {
            EXPECT_EQ(i, expected++);
            AppendSweepSummaryRow(streamed, plan, i, v, stats, options.Report);
        };
        const TSweepResult kept = RunSweep(base, BasePath, plan, options);
        EXPECT_TRUE(kept.Variants.empty() && kept.Stats.empty());
        EXPECT_EQ(streamed, whole) << jobs << " jobs";

        // The rows formatted by the threads that ran their variants, handed over together.
        std::string handed = SweepSummaryHeader(plan, options.Report);
        // The counter stands at the full count after the first run and has to start again.
        expected = 0;
        options.Row = [&](size_t i, const TVariantResult&, const TSymbolStats*) { EXPECT_EQ(i, expected++); };
        // Runs on the threads of the variants, so it writes only to the text it is given and just
        // reads the plan and the options.
        options.RowText = [&](std::string& text, size_t i, const TVariantResult& v, const TSymbolStats* stats) {
            AppendSweepSummaryRow(text, plan, i, v, stats, options.Report);
        };
        options.Rows = [&](const std::string& rows) { handed += rows; };
        RunSweep(base, BasePath, plan, options);
        EXPECT_EQ(handed, whole) << jobs << " jobs";
        // The options outlive this round: left set, these two would still format and hand over
        // rows in the run that throws and in the next round's first run.
        options.RowText = nullptr;
        options.Rows = nullptr;

        // The error must reach the caller with its own type, also when several jobs are running.
        options.Row = [](size_t i, const TVariantResult&, const TSymbolStats*) {
            if (i == 100) throw FileError("full");
        };
        EXPECT_THROW(RunSweep(base, BasePath, plan, options), FileError);
    }
}

// Values beyond physical bounds: the summary's message says so at the first step they appear.
TEST(Sweep, AVariantBeyondPhysicalBoundsSaysSoInItsMessage)
{
    // The smallest pore spaces the input file holds.
    TScenario base = Base();
    base.Ptx = base.Ptq = 0.01;
    base.Per = base.Pex = base.Peq = 0.001;
    // Only Ptr differs between the two variants, so the small values set above are not enough by
    // themselves: 0.01 passes the bound and 0.5 does not.
    const TSweepPlan plan = TSweepPlan::Grid({Listed("Ptr", {0.01, 0.5})});
    TSweepOptions options;
    options.Report = {TOut::CrU};
    const TSweepResult result = RunSweep(base, BasePath, plan, options);
    EXPECT_TRUE(result.Variants[0].BeyondBounds);
    // Passing a bound is a remark and not a failure: the variant still counts as ok and its
    // message carries the warning.
    EXPECT_EQ(result.Variants[0].Status, TVariantStatus::Ok);
    // Only the start and the unit text are compared, which leaves the computed number free.
    EXPECT_EQ(result.Variants[0].Message.rfind("step 2: CrU = ", 0), 0u) << result.Variants[0].Message;
    EXPECT_NE(result.Variants[0].Message.find(" dS/m, above the physical bound of 10000 dS/m"), std::string::npos);
    EXPECT_FALSE(result.Variants[1].BeyondBounds);
    EXPECT_EQ(result.Variants[1].Message, "");
}

}  // namespace
}  // namespace kestramo::test
