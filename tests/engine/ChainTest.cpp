// Series that go on from where another ended: a chain of three series equals one unbroken
// series of three times the steps, ponding included, reckoned here by calling the time step
// itself past the limit of the input check; and the state file keeps the end state exactly.
#include "common/Errors.h"
#include "common/Prompts.h"
#include "engine/EndState.h"
#include "engine/RecordLayout.h"
#include "engine/Series.h"
#include "scenario/InputFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kestramo::test {
namespace {

TScenario Example(const std::string& name)
{
    TScenario d;
    SilentPrompts prompts;
    ReadInputFile(d, std::string(KESTRAMO_EXAMPLES) + "/" + name + ".inp", prompts);
    return d;
}

// One unbroken series of n steps: the time step called again and again, with no check to stop
// it after the input's Nm steps.
std::vector<TStepRecord> Unbroken(TScenario d, int n)
{
    TSeriesProgress p;
    p.FirstStep = 1;
    p.StepNo = 1;
    TCalcState s;
    std::vector<TStepRecord> records;
    for (; p.StepNo <= n; ++p.StepNo) {
        CalcStep(d, p, s, records);
        TakeSeriesDrainage(d, s);
    }
    return records;
}

// The numbers a record shows, bit for bit (NaN never occurs: the steps check for it).
void ExpectSameValues(const TStepRecord& chained, const TStepRecord& unbroken, const std::string& where)
{
    for (int i = 0; i < OutputCount; ++i)
        EXPECT_EQ(chained.Values[static_cast<size_t>(i)], unbroken.Values[static_cast<size_t>(i)])
            << where << ", " << SymbolName(static_cast<TOut>(i));
    EXPECT_EQ(chained.Applicable, unbroken.Applicable) << where;
    for (size_t l = 0; l < LandCount; ++l) {
        EXPECT_EQ(chained.Frequencies[l].Written, unbroken.Frequencies[l].Written) << where;
        EXPECT_EQ(chained.Frequencies[l].Salinity, unbroken.Frequencies[l].Salinity) << where;
    }
}

class Chain : public ::testing::TestWithParam<const char*> {};

TEST_P(Chain, ThreeSeriesEqualOneUnbrokenSeries)
{
    const std::string name = GetParam();
    const TScenario d = Example(name);
    const int Nm = d.Nm;
    const std::vector<TStepRecord> whole = Unbroken(d, 3 * Nm);
    ASSERT_EQ(whole.size(), static_cast<size_t>(3 * Nm) + 1);

    TEndState end;
    bool ponded = false;
    for (int k = 0; k < 3; ++k) {
        TScenario dk = d;
        TCalcState s;
        // Each later series starts from the state file of the one before, as read back.
        const TEndState after = ParseStateFile(StateFileText(end), "chain.state");
        ASSERT_EQ(after, end);
        const TSeriesResult r = RunSeries(dk, s, "/kestramo/" + name + ".inp", {}, true, k == 0 ? nullptr : &after);
        ASSERT_EQ(r.Stop, TSeriesStop::Ended) << name << " series " << k + 1;
        ASSERT_EQ(r.Records.size(), static_cast<size_t>(Nm) + 1);
        for (int i = 1; i <= Nm; ++i) {
            const TStepRecord& unbroken = whole[static_cast<size_t>(k * Nm + i)];
            ExpectSameValues(r.Records[static_cast<size_t>(i)], unbroken,
                             name + " series " + std::to_string(k + 1) + " step " + std::to_string(i));
            EXPECT_EQ(r.Records[static_cast<size_t>(i)].Warnings.empty(), unbroken.Warnings.empty());
            ponded = ponded || unbroken[TOut::Zs] > 0;
        }
        // Record 0 reports where the series before ended: the state its last record showed,
        // and the transition zone as carried on (a record shows it before the step's end makes
        // Cxf the depth-weighted mean, or Cxa and Cxb Cxf without drains).
        const TStepRecord& start = r.Records.front();
        const TStepRecord& before = whole[static_cast<size_t>(k * Nm)];
        for (TOut o : {TOut::Dw, TOut::Zs, TOut::A, TOut::B, TOut::U, TOut::CrA, TOut::CrB, TOut::CrU, TOut::Cqf})
            EXPECT_EQ(start[o], before[o]) << name << " series " << k + 1 << ", record 0, " << SymbolName(o);
        if (k > 0) {
            EXPECT_EQ(start[TOut::Cxf], after.Cxf);
            EXPECT_EQ(start[TOut::Cxa], after.Cxa);
            EXPECT_EQ(start[TOut::Cxb], after.Cxb);
        }
        end = EndStateOf(s, StepKindOf(d.Tst), (k + 1) * Nm);
        EXPECT_EQ(end.Steps, (k + 1) * Nm);
    }
    if (name == "daily-wells-reuse") {
        EXPECT_TRUE(ponded) << "the example no longer ponds";
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, Chain,
                         ::testing::Values("page-defaults", "weekly-no-drains", "daily-wells-reuse", "ten-year-field"));

// The desktop's next series starts the ponding water at the canal water's salinity again, as it
// always has; only a chain carries it on, and where water ponds the two part.
TEST(Chain, DesktopNextSeriesStartsThePondingWaterAgain)
{
    TScenario d = Example("daily-wells-reuse");
    TCalcState s;
    TSeriesProgress p;
    TSeries series(d, p, s);
    series.StartNew("/kestramo/run.inp");
    TSeriesResult first, next;
    const TRecordObserver none;
    TMemoryControl firstControl(first, none, true), nextControl(next, none, true);
    ASSERT_EQ(series.Run(firstControl), TSeriesStop::Ended);
    const TEndState end = EndStateOf(s, TStepKind::Day, d.Nm);
    // Save / run again without opening a file.
    ASSERT_EQ(series.Run(nextControl), TSeriesStop::Ended);

    TScenario dc = Example("daily-wells-reuse");
    TCalcState sc;
    const TSeriesResult chained = RunSeries(dc, sc, "/kestramo/run.inp", {}, true, &end);
    ASSERT_EQ(next.Records.size(), chained.Records.size());
    EXPECT_EQ(next.Records[0][TOut::CrA], chained.Records[0][TOut::CrA]);
    double most = 0;
    for (size_t i = 1; i < next.Records.size(); ++i)
        most = std::max(most, std::abs(next.Records[i][TOut::CrA] - chained.Records[i][TOut::CrA]));
    EXPECT_GT(most, 0.1);
}

TEST(StateFile, TextAndErrors)
{
    TEndState e;
    e.Dw = 0.1;
    e.CrA = 1.0 / 3;
    e.Kd = 1;
    e.Dd = 1.8;
    e.Cpond = 5e-300;
    e.Kind = TStepKind::Day;
    e.Steps = 120;
    const std::string text = StateFileText(e);
    EXPECT_EQ(text.substr(0, text.find("Dw")),
              "Kestramo state 1\r\n"
              "# Where a series ended, for a series that goes on from there as one unbroken series.\r\n"
              "Tst       Day\r\n"
              "steps     120\r\n");
    EXPECT_NE(text.find("\r\nDw        0.1\r\nCrA       0.3333333333333333\r\n"), std::string::npos) << text;
    EXPECT_EQ(ParseStateFile(text, "x.state"), e);

    struct TBad {
        std::string text;
        std::string message;
    };
    const std::string good = text;
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    for (const TBad& c : std::vector<TBad>{
             {"", "x.state: the file is empty"},
             {"Kestramo state 2\r\n", "x.state, line 1: this is not a Kestramo state file (its first line is not \"Kestramo state 1\")"},
             {replaced("Dw        0.1", "Dw        0,1"), "x.state, line 5: Dw is a number, not \"0,1\""},
             {replaced("Dw        0.1", "Dw        inf"), "x.state, line 5: Dw is a number, not \"inf\""},
             {replaced("Kd        1", "Kd        2"), "x.state, line 19: Kd is 0 or 1, not \"2\""},
             {replaced("Tst       Day", "Tst       day"), "x.state, line 3: Tst is Month, Week or Day, not \"day\""},
             {replaced("steps     120", "steps     -1"), "x.state, line 4: steps is a whole number of 0 or more, not \"-1\""},
             {replaced("Zs ", "Zz "), "x.state, line 13: \"Zz\" is not a value of a state file"},
             {replaced("Zs ", "Cqf "), "x.state, line 13: Cqf is given twice"},
             {replaced("\r\nCpondPrev", "\r\n#CpondPrev"), "x.state: the value of CpondPrev is missing"},
         }) {
        try {
            ParseStateFile(c.text, "x.state");
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const StudyError& err) {
            EXPECT_EQ(err.what(), c.message);
        }
    }
    // Blank lines, comments, LF line ends and wider gaps are read as well.
    std::string lf = good;
    for (size_t at; (at = lf.find('\r')) != std::string::npos;) lf.erase(at, 1);
    EXPECT_EQ(ParseStateFile(replaced("Zs ", "\r\n  # ponding\r\nZs  \t ") , "x.state"), e);
    EXPECT_EQ(ParseStateFile(lf, "x.state"), e);
}

}  // namespace
}  // namespace kestramo::test
