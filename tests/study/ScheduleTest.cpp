// Schedules of input changes: reading them, the series with changes between steps, the page's
// rules and the checks at a change.
#include "common/Prompts.h"
#include "engine/ResultText.h"
#include "scenario/InputFile.h"
#include "study/Schedule.h"

#include <gtest/gtest.h>

namespace kestramo::test {
namespace {

TScenario Example(const std::string& name)
{
    TScenario d;
    SilentPrompts prompts;
    EXPECT_NO_THROW(ReadInputFile(d, std::string(KESTRAMO_EXAMPLES) + "/" + name + ".inp", prompts));
    return d;
}

std::string ResultText(const std::vector<TStepRecord>& records)
{
    TRunTexts texts;
    AppendRecords(texts, records.data(), records.size(), "/runs/series.inp");
    return texts.Result + texts.Frequency;
}

TEST(Schedule, ReadsChangesFromCsv)
{
    // A spreadsheet's export: byte order mark, CR LF, quotes, a blank line, empty cells, the
    // page caption Ca0 for CA0 and the list Kd by item index.
    const TSchedule s = ParseSchedule("\xEF\xBB\xBFstep, Pp ,\"IaA\",Ca0,Kd\r\n3,0.2,,,\r\n\r\n 5 ,,\"1.5\",4,0\r\n",
                                      "s.csv");
    ASSERT_EQ(s.Changes.size(), 2u);
    EXPECT_EQ(s.Changes[0].Step, 3);
    EXPECT_EQ(s.Changes[0].Line, 2);
    ASSERT_EQ(s.Changes[0].Values.size(), 1u);
    EXPECT_STREQ(s.Changes[0].Values[0].Field->Symbol, "Pp");
    EXPECT_EQ(s.Changes[0].Values[0].Text, "0.2");
    EXPECT_EQ(s.Changes[1].Line, 4);
    ASSERT_EQ(s.Changes[1].Values.size(), 3u);
    EXPECT_STREQ(s.Changes[1].Values[1].Field->Symbol, "CA0");
    EXPECT_TRUE(s.Changes[1].Values[2].Field->IsList);
    EXPECT_EQ(s.Changes[1].Values[2].Index, 0);
}

TEST(Schedule, RefusesWhatItCannotUse)
{
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "s.csv: the schedule is empty"},
        {"\r\n ,\r\n", "s.csv: the schedule is empty"},
        {"step,Pp\r\n", "s.csv: the schedule has a header but no change"},
        {"when,Pp\n2,1\n", "s.csv, line 1, column 1: the first column must be \"step\""},
        {"step,Pp,Rain\n2,1\n", "s.csv, line 1, column 3: unknown input symbol \"Rain\""},
        {"step\n2\n", "s.csv, line 1: the header names no input symbol"},
        {"step,Pp,\n2,1\n", "s.csv, line 1, column 3: the column has no symbol"},
        {"step,Pp,Pp\n2,1,2\n", "s.csv, line 1, column 3: Pp has two columns"},
        {"step,Ntst\n2,5\n", "s.csv, line 1, column 2: Nm cannot change"},
        {"step,Tst\n2,1\n", "s.csv, line 1, column 2: Tst cannot change"},
        {"step,Pp\n2,0.1\n3,abc\n", "s.csv, line 3, column 2: \"abc\" is not a number (Pp)"},
        {"step,Pp\n2,0,5\n", "s.csv, line 2, column 3: more cells than the header has columns"},
        {"step,Pp\n2.5,1\n", "s.csv, line 2, column 1: the step \"2.5\" is not a whole number"},
        {"step,Pp\n,1\n", "s.csv, line 2, column 1: the step \"\" is not a whole number"},
        {"step,Pp\n1,0.1\n", "s.csv, line 2, column 1: step 1 cannot change"},
        {"step,Pp\n4,0.1\n3,0.2\n", "s.csv, line 3, column 1: step 3 comes after step 4"},
        {"step,Pp\n4,0.1\n\n4,0.2\n", "s.csv, line 4, column 1: step 4 is repeated (line 2)"},
        {"step,Kd\n2,2\n", "s.csv, line 2, column 2: Kd is 0 (no) or 1 (yes), not 2"},
        {"step,Pp\n2,\"0.1\n", "s.csv, line 2: a quote is not closed"},
        {"step,Pp\n2,1e999\n", "s.csv, line 2, column 2: \"1e999\" is not a number (Pp)"},
    };
    for (const auto& c : cases) {
        try {
            ParseSchedule(c.text, "s.csv");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const StudyError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    const TSchedule late = ParseSchedule("step,Pp\n2,0.1\n13,0.2\n", "s.csv");
    EXPECT_NO_THROW(CheckScheduleSteps(late, 13, "a.inp"));
    try {
        CheckScheduleSteps(late, 12, "a.inp");
        ADD_FAILURE();
    } catch (const StudyError& e) {
        EXPECT_STREQ(e.what(), "s.csv, line 3, column 1: step 13 is beyond the 12 steps of a.inp (changes go from step 2 to 12)");
    }
}

// A schedule by date: each change holds from the step whose days hold its date; the series is
// that of the same changes by step.
TEST(Schedule, DatesHoldFromTheStepThatHoldsThem)
{
    TSchedule dated = ParseSchedule("date,Pp\n2024-02-29,0.2\n2024-06-10,0.6\n", "s.csv");
    EXPECT_TRUE(dated.Unplaced());
    EXPECT_THROW(CheckScheduleSteps(dated, 12, "a.inp"), StudyError);
    PlaceDates(dated, TSeriesCalendar({2024, 1, 1}, TStepKind::Month));
    EXPECT_EQ(dated.Changes[0].Step, 2);
    EXPECT_EQ(dated.Changes[1].Step, 6);
    TScenario a = Example("page-defaults"), b = a;
    TCalcState s1, s2;
    const TSchedule stepped = ParseSchedule("step,Pp\n2,0.2\n6,0.6\n", "s.csv");
    EXPECT_EQ(ResultText(RunScheduledSeries(a, s1, "/runs/series.inp", dated).Records),
              ResultText(RunScheduledSeries(b, s2, "/runs/series.inp", stepped).Records));

    const struct {
        const char* text;
        TStepKind kind;
        const char* message;
    } cases[] = {
        {"date,Pp\n2023-12-31,0.1\n", TStepKind::Month, "s.csv, line 2, column 1: 2023-12-31 is before the series, which starts on 2024-01-01"},
        {"date,Pp\n2024-01-31,0.1\n", TStepKind::Month,
         "s.csv, line 2, column 1: 2024-01-31 falls in step 1, which computes with the input file: changes start at step 2, on 2024-02-01"},
        {"date,Pp\n2024-01-09,0.1\n2024-01-14,0.2\n", TStepKind::Week,
         "s.csv, line 3, column 1: 2024-01-14 falls in step 2, as 2024-01-09 (line 2) does: a step has one change"},
        {"date,Pp\n2024-01-20,0.1\n", TStepKind::Day, "s.csv, line 2, column 1: 2024-01-20 is after the series: the 12 steps of a.inp end on 2024-01-12"},
        {"date,Pp\n2024-03-01,0.1\n2024-02-01,0.2\n", TStepKind::Month, "s.csv, line 3, column 1: 2024-02-01 comes after 2024-03-01: the dates must go up"},
        {"date,Pp\n2024-03-01,0.1\n2024-03-01,0.2\n", TStepKind::Month, "s.csv, line 3, column 1: 2024-03-01 is repeated (line 2)"},
        {"date,Pp\n2024-3-1,0.1\n", TStepKind::Month, "s.csv, line 2, column 1: the date \"2024-3-1\" is not a date of the form YYYY-MM-DD"},
    };
    for (const auto& c : cases) {
        try {
            TSchedule s = ParseSchedule(c.text, "s.csv");
            PlaceDates(s, TSeriesCalendar({2024, 1, 1}, c.kind));
            CheckScheduleSteps(s, 12, "a.inp");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const StudyError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// Typing a field's own value again changes nothing: the series is that of the file alone,
// though the page's round trip shows -1 in fields that do not apply.
TEST(Schedule, ChangingNothingGivesTheSeriesOfTheFile)
{
    for (const char* name : {"page-defaults", "weekly-no-drains", "daily-wells-reuse"}) {
        TScenario plain = Example(name), scheduled = plain;
        TCalcState s1, s2;
        const TSeriesResult a = RunSeries(plain, s1, "/runs/series.inp");
        const TSchedule schedule = ParseSchedule("step,Pp\n2," + std::to_string(scheduled.Pp[1]) + "\n", "s.csv");
        const TScheduledResult b = RunScheduledSeries(scheduled, s2, "/runs/series.inp", schedule);
        EXPECT_EQ(b.Stop, TSeriesStop::Ended) << name;
        EXPECT_EQ(ResultText(b.Records), ResultText(a.Records)) << name;
    }
}

TEST(Schedule, ChangesTakeEffectFromTheirStep)
{
    TScenario base = Example("page-defaults");
    TScenario d = base;
    TCalcState s;
    const TSchedule schedule = ParseSchedule("step,Pp,IaA\n3,0.1,\n5,,1.5\n", "s.csv");
    const TScheduledResult r = RunScheduledSeries(d, s, "/runs/series.inp", schedule);
    ASSERT_EQ(r.Stop, TSeriesStop::Ended);
    EXPECT_EQ(d.Pp[1], 0.1);
    EXPECT_EQ(d.IaA[1], 1.5);

    // The same steps driven one by one with the record changed in between.
    TSeriesProgress p;
    TCalcState t;
    TSeries series(base, p, t);
    series.StartNew("/runs/series.inp");
    std::vector<TStepRecord> records;
    class TKeep : public TSeriesControl {
    public:
        explicit TKeep(std::vector<TStepRecord>& r) : Records(r) {}
        void StepDone(const std::vector<TStepRecord>& rs) override { Records.insert(Records.end(), rs.begin(), rs.end()); }
        TNextStep Decide(int n) override { return n == 2 || n == 4 ? TNextStep::ChangeInput : TNextStep::Continue; }
        std::vector<TStepRecord>& Records;
    } keep(records);
    series.Run(keep);
    base.Pp[1] = 0.1;
    series.Run(keep);
    base.IaA[1] = 1.5;
    series.Run(keep);
    EXPECT_EQ(ResultText(r.Records), ResultText(records));
}

// A typed as 1 on the page: its check sets the B fields to "-1" and the copy into the record
// makes every B and U field -1 from that step on, while the area fractions of the series stay
// those of its first step (as on the desktop). The field checks, the quick check and the full
// check can each refuse a change; the steps before it stay.
TEST(Schedule, PageRulesAndChecksAtAChange)
{
    {
        TScenario d = Example("page-defaults");
        TCalcState s;
        const TScheduledResult r = RunScheduledSeries(d, s, "/runs/series.inp", ParseSchedule("step,A\n3,1\n", "s.csv"));
        EXPECT_EQ(r.Stop, TSeriesStop::Ended);
        EXPECT_EQ(d.A[1], 1);
        EXPECT_EQ(d.B[1], -1);
        for (double v : {d.IaB[1], d.EpB[1], d.SoB[1], d.FsB[1], d.EpU[1], d.FsU[1], d.SiU[1], d.SoU[1]}) EXPECT_EQ(v, -1);
        EXPECT_EQ(d.RcB[1], 0);
        ASSERT_EQ(r.Records.size(), 13u);
        EXPECT_EQ(r.Records[3][TOut::A], 0.5);
        EXPECT_EQ(r.Records[3][TOut::B], 0.3);
    }
    const struct {
        const char* schedule;
        std::vector<std::string> errors;
    } refused[] = {
        {"step,A\n3,1.5\n", {"The irrigated area fraction cannot be greater than unity"}},
        {"step,Gi,Pp\n3,-0.1,0.2\n", {"The ground water inflow cannot be negative"}},
        {"step,B\n3,0.8\n", {"The sum of areas A and B in season 1 must >= 0 and <= 1"}},
        {"step,Dd\n3,0.5\n", {"The drains must be in the transition zone:  Dr < Dd < Dr + Dx"}},
        {"step,Ptr,Dc\n3,1.5,0.5\n", {" The porespace Ptr must be > 0 and < 1.", " Critical depth Dc must be > rootzone depth Dr."}},
        // Without drains the transition zone has one salinity, which the page shows as -1
        // after a file with drains: it has to be typed too.
        {"step,Kd\n3,0\n", {" Salinity of the transition zone must be > 0"}},
    };
    for (const auto& c : refused) {
        TScenario d = Example("page-defaults");
        TCalcState s;
        const TScheduledResult r = RunScheduledSeries(d, s, "/runs/series.inp", ParseSchedule(c.schedule, "s.csv"));
        EXPECT_EQ(r.Stop, TSeriesStop::InputErrors) << c.schedule;
        EXPECT_EQ(r.RefusedStep, 3);
        EXPECT_EQ(r.Errors, c.errors);
        EXPECT_EQ(r.StepsRun, 2);
        EXPECT_EQ(r.Records.size(), 3u);
    }
}

}  // namespace
}  // namespace kestramo::test
