// Scenario tables and their batches: the columns a table types, its rows run as the scenarios
// they type (a chain of them equal to one unbroken series, changes per row included), the
// samples of a row drawn from its key alone, rows that cannot run, and the CSV texts.
#include "common/CsvText.h"
#include "common/Errors.h"
#include "common/Prompts.h"
#include "engine/RecordLayout.h"
#include "scenario/InputFile.h"
#include "study/Batch.h"
#include "study/ScenarioRun.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kestramo::test {
namespace {

const std::string BasePath = std::string(KESTRAMO_EXAMPLES) + "/page-defaults.inp";

// Reads the file again on each call, so a test may change its scenario without affecting another.
TScenario Base()
{
    TScenario d;
    SilentPrompts prompts;
    ReadInputFile(d, BasePath, prompts);
    return d;
}

// The rows of a batch, in the order they were handed over.
std::vector<TBatchRow> Rows(const TBatchRequest& q)
{
    std::vector<TBatchRow> rows;
    // The layout is worked out from the request here, so the request must be complete before Rows
    // is called.
    RunBatch(q, BatchLayout(q), [&](const TBatchRow& r) { rows.push_back(r); });
    return rows;
}

// Holds the scenario and the table that Q points to. The pointers lead to this object's own
// members, so a copy would still point into the original, and the setup must outlive the batch
// run.
struct TBatchSetup {
    TScenario D = Base();
    TScenarioTable Table;
    TBatchRequest Q;
    explicit TBatchSetup(const std::string& csv, const std::string& baseColumn = {})
        : Table(TScenarioTable::Parse(csv, "fields.csv", "key", baseColumn))
    {
        Q.Base = &D;
        Q.BasePath = BasePath;
        Q.Table = &Table;
        // The order matters: a row's numbers come symbol by symbol in this order.
        Q.Report = {TOut::CrA, TOut::Dw};
    }
};

// A series of typed values run as a chain by hand, its records numbered across the chain.
std::vector<TStepRecord> ChainByHand(const TScenario& d, const std::vector<TTypedValue>& typed, int chain)
{
    // Builds the expected records without the batch code: the values are typed once, the first run
    // starts the chain and RunOn carries on from it.
    TPageModel page;
    page.Open(d);
    TScenarioRunner runner;
    std::vector<TStepRecord> records;
    int before = 0;
    const TRecordObserver keep = [&](const TStepRecord& r) {
        // Record 0 is kept from the first run alone. Two runs of 12 steps therefore give 25
        // records, numbered 0 to 24, and not 26.
        if (r.Number == 0 && !records.empty()) return;
        records.push_back(r);
        // After a first run of 12 steps, record 1 of the second run becomes number 13.
        records.back().Number += before;
    };
    TRunRequest q(d, BasePath);
    if (!typed.empty()) q.Typed.emplace(TTypedInput{page, typed});
    q.Observer = keep;
    for (int k = 1; k <= chain; ++k) {
        const TRunReport& r = k == 1 ? runner.Run(q) : runner.RunOn(q);
        EXPECT_EQ(r.Outcome, TRunOutcome::Ok);
        // Raised after the run has ended, because the observer reads it by reference while the run
        // is going on.
        before += r.StepsRun;
    }
    return records;
}

// last, mean, max and the yearly means of a symbol over records 1 on.
std::vector<double> Statistics(const std::vector<TStepRecord>& records, TOut o, int years)
{
    // Starting from minus infinity keeps the maximum right for a series of negative values.
    double sum = 0, max = -INFINITY;
    std::vector<double> yearly(static_cast<size_t>(years), 0);
    // Index 0 is the starting state and counts in none of the means. The year follows from the
    // index: 12 gives (12 - 1) / 12 = 0, and 13 gives 1. The caller must pass enough years for the
    // records, as the index is not checked, and steps that are months.
    for (size_t i = 1; i < records.size(); ++i) {
        sum += records[i][o];
        max = std::max(max, records[i][o]);
        yearly[(i - 1) / 12] += records[i][o] / 12;
    }
    // Needs at least one record after record 0, or the mean divides by zero.
    std::vector<double> out = {records.back()[o], sum / static_cast<double>(records.size() - 1), max};
    out.insert(out.end(), yearly.begin(), yearly.end());
    return out;
}

TEST(Batch, RowsRunAsTheScenariosTheyType)
{
    // The rows fill different cells: a leaves Flr empty, b leaves Pp and Ca0 empty. The column
    // note names no symbol and must be reported, not refused.
    TBatchSetup s("key,note,in_A,Pp,Ca0,Flr\r\n"
                  "a,first,0.5,0.2,3,\r\n"
                  "b,,0.6,,,0.7\r\n");
    s.Q.Chain = 2;
    // in_A, Pp, Ca0 and Flr; neither the key nor the left-out column counts.
    ASSERT_EQ(s.Table.Fields().size(), 4u);
    EXPECT_EQ(s.Table.Notes(), std::vector<std::string>{"fields.csv: columns left out, as they name no input symbol: note"});
    const TBatchLayout layout = BatchLayout(s.Q);
    // The base has 12 monthly steps, so a chain of two makes 24 steps, or two years.
    EXPECT_EQ(layout.Years, 2);
    const std::vector<TBatchRow> rows = Rows(s.Q);
    ASSERT_EQ(rows.size(), 2u);
    for (const TBatchRow& row : rows) {
        TTableRow typed;
        s.Table.Row(row.Index, typed);
        EXPECT_EQ(row.Key, typed.Key);
        EXPECT_EQ(row.Status, TRunOutcome::Ok) << row.Message;
        EXPECT_EQ(row.Steps, 24);
        const std::vector<TStepRecord> records = ChainByHand(s.D, typed.Values, 2);
        // Five numbers per symbol: last, mean, maximum and two yearly means. CrA's come first and
        // Dw's are appended, ten in all.
        std::vector<double> expected = Statistics(records, TOut::CrA, 2);
        const std::vector<double> dw = Statistics(records, TOut::Dw, 2);
        expected.insert(expected.end(), dw.begin(), dw.end());
        ASSERT_EQ(row.Numbers.size(), expected.size());
        // The means may be summed in another order than here, so they are compared within a
        // relative tolerance.
        for (size_t k = 0; k < expected.size(); ++k)
            EXPECT_NEAR(row.Numbers[k], expected[k], 1e-12 * std::abs(expected[k])) << row.Key << " " << k;
        EXPECT_EQ(row.Numbers[0], expected[0]);  // the last value is the record's own
    }
    EXPECT_NE(rows[0].Numbers[0], rows[1].Numbers[0]);
}

TEST(Batch, ChangesPerRowCountAcrossTheChainAsInOneUnbrokenSeries)
{
    TBatchSetup s("key,Pp\r\na,0.3\r\n");
    // The lines for key a are out of step order on purpose. With 12 steps a run, step 5 falls in
    // the first run and step 14 is the second step of the second, so the changes must be counted
    // across the chain. The key other matches no row and must be reported.
    const TChangesTable changes = TChangesTable::Parse("key,step,symbol,value\r\n"
                                                       "a,14,IaA,1.2\r\n"
                                                       "a,5,Pp,0.1\r\n"
                                                       "a,14,Pp,0.4\r\n"
                                                       "other,3,Pp,0.1\r\n",
                                                       "changes.csv");
    EXPECT_EQ(changes.KeysNotIn(s.Table), std::vector<std::string>{"other"});
    s.Q.Changes = &changes;
    s.Q.Chain = 2;
    const std::vector<TBatchRow> rows = Rows(s.Q);
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].Status, TRunOutcome::Ok) << rows[0].Message;

    // One series of 24 months with the same values and changes.
    TScenario whole = s.D;
    whole.Nm = 24;
    whole.Pp[1] = 0.3;
    // The same changes as a schedule, one line per step and one column per symbol. The cell of IaA
    // at step 5 is empty because that step changes Pp alone.
    const TSchedule schedule = ParseSchedule("step,Pp,IaA\r\n5,0.1,\r\n14,0.4,1.2\r\n", "changes");
    TScenarioRunner runner;
    std::vector<TStepRecord> records;
    const TRecordObserver keep = [&](const TStepRecord& r) { records.push_back(r); };
    TRunRequest q(whole, BasePath, schedule);
    q.Observer = keep;
    ASSERT_EQ(runner.Run(q).Outcome, TRunOutcome::Ok);
    const std::vector<double> expected = Statistics(records, TOut::CrA, 2);
    for (size_t k = 0; k < expected.size(); ++k)
        EXPECT_NEAR(rows[0].Numbers[k], expected[k], 1e-12 * std::abs(expected[k])) << k;
    // The last value is no sum, so the chain must match the unbroken series to the last bit.
    EXPECT_EQ(rows[0].Numbers[0], expected[0]);
}

TEST(Batch, ASamplesRowDependsOnItsKeyAloneNotOnTheTableOrTheJobs)
{
    const std::string header = "key,Pp\r\n";
    const std::string lines[] = {"a,0.2\r\n", "b,0.3\r\n", "c,0.4\r\n", "d,0.5\r\n"};
    // Returns the whole output of a batch as one text, each row's summary followed by its steps,
    // so that two batches can be compared in one go. Each call builds its own setup and carries
    // nothing over.
    const auto summary = [&](const std::string& csv, int jobs) {
        TBatchSetup s(csv);
        s.Q.Samples = 6;
        s.Q.Seed = 7;
        s.Q.Sampled = {{"Flr", 0.6, 1}, {"Ptr", 0.4, 0.5}};
        s.Q.Exceed = {{TOut::CrA, 6}};
        s.Q.Jobs = jobs;
        // Without the kept steps the text would cover little more than the percentiles, which
        // could hide a difference in a single sample.
        s.Q.KeepSteps = true;
        const TBatchLayout layout = BatchLayout(s.Q);
        std::string text = BatchSummaryHeader(layout);
        RunBatch(s.Q, layout, [&](const TBatchRow& r) {
            AppendBatchSummaryRow(text, layout, r);
            AppendBatchSteps(text, layout, r);
        });
        return text;
    };
    const std::string all = summary(header + lines[0] + lines[1] + lines[2] + lines[3], 1);
    // Equal texts also mean that rows are handed over in the same order whether one job or three
    // run them.
    EXPECT_EQ(summary(header + lines[0] + lines[1] + lines[2] + lines[3], 3), all);
    const std::string alone = summary(header + lines[2], 1);
    // Cuts off the header: the search finds the line break before row c, and adding 2 skips it.
    // What remains is the row's summary with its steps, which stand together in the full text as
    // well.
    const std::string rowC = alone.substr(alone.find("\r\nc,") + 2);
    EXPECT_NE(all.find(rowC), std::string::npos);
    // The seed must depend on the key and on the batch's seed, or rows or repeated studies would
    // draw the same samples.
    EXPECT_NE(RowSeed(7, "a"), RowSeed(7, "b"));
    EXPECT_NE(RowSeed(7, "a"), RowSeed(8, "a"));
    // The percentiles are in order, and the share above 6 is one of the samples'.
    TBatchSetup s(header + lines[0]);
    s.Q.Samples = 6;
    s.Q.Sampled = {{"Flr", 0.6, 1}};
    s.Q.Exceed = {{TOut::CrA, 6}};
    const TBatchRow row = Rows(s.Q).front();
    EXPECT_EQ(row.SamplesOk, 6);
    // The first three numbers are the 10th, 50th and 90th percentiles of CrA's last value.
    EXPECT_LE(row.Numbers[0], row.Numbers[1]);
    EXPECT_LE(row.Numbers[1], row.Numbers[2]);
    // The share comes after the statistics. With six samples it is a multiple of 1/6, so six times
    // the share must be a whole number.
    const double share = row.Numbers.back() * 6;
    EXPECT_EQ(share, std::round(share));
}

TEST(Batch, TablesThatCannotBeUsed)
{
    const struct {
        std::string csv, base, message;
    } cases[] = {
        {"id,Pp\r\n", "", "fields.csv, line 1: the header has no key column key"},
        {"key,A\r\n", "", "fields.csv, line 1, column 2: A is both an input and an output symbol: name the column in_A to type the input"},
        {"key,Io\r\n", "", "fields.csv, line 1, column 2: Io is both an input and an output symbol: name the column in_Io to type the input"},
        {"key,in_CrA\r\n", "", "fields.csv, line 1, column 2: \"CrA\" is no input symbol (in_CrA)"},
        {"key,Pp,in_Pp\r\n", "", "fields.csv, line 1, column 3: Pp has two columns"},
        {"key,Nm\r\n", "", "fields.csv, line 1, column 2: Nm cannot change: the titles, Tst and Nm belong to the whole series"},
        {"key,Pp\r\na,1\r\na,2\r\n", "", "fields.csv, line 3, column 1: the key a is there twice (line 2)"},
        {"key,Pp\r\n,1\r\n", "", "fields.csv, line 2, column 1: the row has no key"},
        {"key,Pp\r\na,1,2\r\n", "", "fields.csv, line 2, column 3: more cells than the header has columns"},
        {"key,Pp\r\n", "base", "fields.csv, line 1: the header has no base column base"},
        {"", "", "fields.csv: the table is empty: it needs a header line and a line per row"},
    };
    for (const auto& c : cases) {
        try {
            TScenarioTable::Parse(c.csv, "fields.csv", "key", c.base);
            // Reached when Parse accepts the table. It records the failure without throwing, so
            // the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const StudyError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
    // The changes have a fixed header and their own rules: a change starts at step 2 at the
    // earliest, and the same key, step and symbol may not come twice.
    const struct {
        std::string csv, message;
    } changes[] = {
        {"key,step,symbol\r\n", "changes.csv, line 1: the header must be key,step,symbol,value"},
        {"key,step,symbol,value\r\na,1,Pp,0.1\r\n",
         "changes.csv, line 2, column 2: step 1 cannot change: changes start at step 2 (step 1 computes with the input file)"},
        {"key,step,symbol,value\r\na,3,Pq,0.1\r\n", "changes.csv, line 2, column 3: unknown input symbol \"Pq\""},
        {"key,step,symbol,value\r\na,3,Pp,x\r\n", "changes.csv, line 2, column 4: \"x\" is not a number (Pp)"},
        {"key,step,symbol,value\r\na,3,Pp,1\r\na,3,Pp,2\r\n",
         "changes.csv, line 3, column 3: the change of Pp at step 3 for a is there twice"},
    };
    for (const auto& c : changes) {
        try {
            TChangesTable::Parse(c.csv, "changes.csv");
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const StudyError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

TEST(Batch, RowsThatCannotRunAreReportedAndTheOthersGoOn)
{
    TempDir dir;
    TScenario weekly = Base();
    // A weekly series cannot share a batch with a monthly base even though both have 12 steps, so
    // this file serves as a base that must be refused.
    weekly.Tst = "Week";
    WriteInputFile(weekly, dir.File("weekly.inp"));
    // One row that runs, then four that fail in different ways: a cell that is no number, a base
    // file that does not exist, a base with another step, and a value the input checks refuse. An
    // empty base cell takes the batch's own base.
    TBatchSetup s("key,base,Pp,Lc\r\n"
                  "ok,,0.2,\r\n"
                  "cell,,0.2x,\r\n"
                  "missing,nothere.inp,,\r\n"
                  "weekly,weekly.inp,,\r\n"
                  "refused,,,-5\r\n",
                  "base");
    // The base column gives bare file names, which are looked up in this folder.
    s.Q.BaseFolder = dir.Path().string();
    const std::vector<TBatchRow> rows = Rows(s.Q);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].Status, TRunOutcome::Ok);
    EXPECT_EQ(rows[1].Status, TRunOutcome::InputErrors);
    EXPECT_EQ(rows[1].Message, "fields.csv, line 3, column 3: \"0.2x\" is not a number (Pp)");
    EXPECT_EQ(rows[2].Status, TRunOutcome::InputErrors);
    EXPECT_NE(rows[2].Message.find("nothere.inp"), std::string::npos) << rows[2].Message;
    EXPECT_EQ(rows[3].Message, "weekly.inp has 12 steps of a Week; the batch's base has 12 of a Month");
    EXPECT_EQ(rows[4].Status, TRunOutcome::InputErrors);
    EXPECT_FALSE(rows[4].Message.empty());
    // A row that failed still has its numbers, set to NaN, so readers of the columns need no
    // special length for it.
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_TRUE(std::isnan(rows[i].Numbers[0])) << i;
}

TEST(Batch, TheSummaryAndTheStepsAsCsv)
{
    // The key holds a comma, so it has to be quoted both in the table and in the two texts written
    // from it.
    TBatchSetup s("key,Pp\r\n\"a, 1\",0.2\r\n");
    s.Q.Report = {TOut::CrA};
    s.Q.KeepSteps = true;
    s.Q.Start = TDate{2020, 1, 1};
    s.Q.Exceed = {{TOut::CrA, 8.5}};
    const TBatchLayout layout = BatchLayout(s.Q);
    EXPECT_EQ(BatchSummaryHeader(layout), "key,status,steps,message,CrA_last,CrA_mean,CrA_max,CrA_y1,p_CrA_above_8.5\r\n");
    EXPECT_EQ(BatchStepsHeader(layout), "key,step,date,CrA\r\n");
    std::string summary, steps;
    double last = 0;
    RunBatch(s.Q, layout, [&](const TBatchRow& r) {
        AppendBatchSummaryRow(summary, layout, r);
        AppendBatchSteps(steps, layout, r);
        last = r.Numbers[0];
    });
    // These 14 characters are the quoted key, the status, the step count and an empty message.
    EXPECT_EQ(summary.substr(0, 14), "\"a, 1\",ok,12,,");
    // Without samples the share is either 0 or 1, according to whether the last value lies above
    // 8.5.
    EXPECT_EQ(summary.substr(summary.size() - 4), last > 8.5 ? ",1\r\n" : ",0\r\n");
    // Record 0 is the state before the first step, so it is dated the day before the start.
    EXPECT_EQ(steps.substr(0, 23), "\"a, 1\",0,2019-12-31,4\r\n");
    EXPECT_NE(steps.find("\"a, 1\",12,2020-12-31," + ValueText(last) + "\r\n"), std::string::npos);

    s.Q.Samples = 3;
    s.Q.Sampled = {{"Flr", 0.6, 1}};
    // Sampling changes the columns, so the layout has to be made again: each statistic splits into
    // three percentiles, and the steps gain a sample column.
    const TBatchLayout sampled = BatchLayout(s.Q);
    EXPECT_EQ(BatchSummaryHeader(sampled),
              "key,status,steps,message,samples,samples_ok,CrA_last_p10,CrA_last_p50,CrA_last_p90,CrA_mean_p10,"
              "CrA_mean_p50,CrA_mean_p90,CrA_max_p10,CrA_max_p50,CrA_max_p90,CrA_y1_p10,CrA_y1_p50,CrA_y1_p90,"
              "p_CrA_above_8.5\r\n");
    EXPECT_EQ(BatchStepsHeader(sampled), "key,sample,step,date,CrA\r\n");
    // An empty chain is refused while the layout is made, before a row runs.
    s.Q.Chain = 0;
    EXPECT_THROW(BatchLayout(s.Q), StudyError);
}

}  // namespace
}  // namespace kestramo::test
