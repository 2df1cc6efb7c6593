// Whole series: golden result and frequency files of the examples, the end of a series and
// the texts of the step dialogue.
#include "EngineFixture.h"
#include "common/Prompts.h"
#include "common/TextLines.h"
#include "engine/ResultText.h"
#include "engine/Series.h"
#include "scenario/InputFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace kestramo::test {
namespace {

// One example to replay: name is the base of its .inp file and of the golden .res and .frq files,
// and steps is the number of time steps the run must complete.
struct TGoldenCase {
    const char* name;
    int steps;
    size_t warnings;  // steps with runtime warnings
};

class GoldenSeries : public ::testing::TestWithParam<TGoldenCase> {};

// The series of an example in memory, its files named as if the example lay in
// /kestramo/examples.
TEST_P(GoldenSeries, WholeFilesMatch)
{
    const TGoldenCase& c = GetParam();
    TScenario d;
    SilentPrompts prompts;
    ASSERT_NO_THROW(ReadInputFile(d, std::string(KESTRAMO_EXAMPLES) + "/" + c.name + ".inp", prompts));
    TCalcState s;
    const std::string input = std::string("/kestramo/examples/") + c.name + ".inp";
    int observed = 0;
    const TSeriesResult r = RunSeries(d, s, input, [&](const TStepRecord&) { ++observed; });
    EXPECT_EQ(r.StepsRun, c.steps);
    EXPECT_EQ(observed, c.steps + 1);
    ASSERT_EQ(r.Records.size(), static_cast<size_t>(c.steps) + 1);
    EXPECT_EQ(std::count_if(r.Records.begin(), r.Records.end(), [](const TStepRecord& x) { return !x.Warnings.empty(); }),
              static_cast<std::ptrdiff_t>(c.warnings));
    EXPECT_EQ(r.Stop, TSeriesStop::Ended);
    EXPECT_TRUE(r.Errors.empty());
    // The series ended: the next one starts numbering again.
    EXPECT_EQ(s.StepsDone, 0);
    EXPECT_EQ(s.Carried.StepsDone, 0);

    TRunTexts texts;
    AppendRecords(texts, r.Records.data(), r.Records.size(), input);
    for (const auto& [ext, made] : {std::pair{".res", &texts.Result}, std::pair{".frq", &texts.Frequency}}) {
        const std::string golden = std::string(KESTRAMO_TEST_DATA) + "/engine/" + c.name + ext;
        if (std::getenv("KESTRAMO_UPDATE_GOLDEN")) WriteFile(golden, *made);
        EXPECT_EQ(*made, ReadFile(golden)) << golden;
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, GoldenSeries,
                         ::testing::Values(TGoldenCase{"page-defaults", 12, 0}, TGoldenCase{"weekly-no-drains", 52, 0},
                                           TGoldenCase{"daily-wells-reuse", 60, 10}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // GoogleTest allows only letters, digits and underscores in parameter
                             // names, so page-defaults becomes page_defaults.
                             for (char& ch : n)
                                 if (ch == '-') ch = '_';
                             return n;
                         });

// The desktop's steps, which write their files and Warning.lst step by step, report exactly
// what a series in memory gives.
TEST(Series, StepsWithFilesReportWhatTheSeriesInMemoryGives)
{
    TEngineRun desk;
    SilentPrompts prompts;
    ASSERT_NO_THROW(ReadInputFile(desk.d, std::string(KESTRAMO_EXAMPLES) + "/daily-wells-reuse.inp", prompts));
    TScenario d = desk.d;
    std::vector<std::string> warningLists;
    for (int step = 1; step <= desk.d.Nm; ++step) {
        desk.Step();
        warningLists.push_back(desk.Warnings());
    }
    TCalcState s;
    const TSeriesResult r = RunSeries(d, s, desk.s.ResultBaseName);
    ASSERT_EQ(r.Records.size(), warningLists.size() + 1);
    for (size_t i = 0; i < warningLists.size(); ++i)
        EXPECT_EQ(warningLists[i], WarningListText(r.Records[i + 1].Warnings)) << "step " << i + 1;
    TRunTexts texts;
    AppendRecords(texts, r.Records.data(), r.Records.size(), desk.s.ResultBaseName);
    EXPECT_EQ(texts.Result, desk.Result());
    EXPECT_EQ(texts.Frequency, desk.Frequency());
}

TEST(Series, PageDefaultsGive299Lines)
{
    // Reads the stored golden file without running the engine, so it also guards against a
    // regenerated file of another length.
    const std::string res = ReadFile(std::string(KESTRAMO_TEST_DATA) + "/engine/page-defaults.res");
    EXPECT_EQ(SplitLines(res).size(), 299u);
}

TEST(Series, StopsAtTheBottomOfTheAquiferWithoutEndingTheSeries)
{
    TScenario d;
    ApplyPageDefaults(d);
    d.Dq = 1;
    d.Go[1] = 0.9;
    TCalcState s;
    const TSeriesResult r = RunSeries(d, s, "/d/deep.inp");
    EXPECT_TRUE(r.BottomReached());
    EXPECT_LT(r.StepsRun, 12);
    // The step that met the bottom counts in StepsDone but not in StepsRun, and adds no record.
    // After 5 completed steps StepsDone would be 6, with 6 records including the initial one.
    EXPECT_EQ(s.StepsDone, r.StepsRun + 1);
    EXPECT_EQ(r.Records.size(), static_cast<size_t>(r.StepsRun) + 1);
}

TEST(Series, ChecksTheInputBeforeEachStep)
{
    TScenario d;
    ApplyPageDefaults(d);
    // Below the 0.1 m limit quoted in the expected message.
    d.Dr = 0.05;
    TCalcState s;
    const TSeriesResult r = RunSeries(d, s, "/d/bad.inp");
    EXPECT_EQ(r.StepsRun, 0);
    EXPECT_EQ(r.Stop, TSeriesStop::InputErrors);
    // Not even the initial record exists, as the check fails before anything is recorded.
    EXPECT_TRUE(r.Records.empty());
    // Fatal, because front() on an empty vector is undefined.
    ASSERT_FALSE(r.Errors.empty());
    EXPECT_EQ(r.Errors.front(), " Rootzone thickness Dr must be greater than 0.1 m.");
}

// Within a series the drainage key stays that of its first step. Input changed to drains
// between steps passes the check, the step then goes on without drains, and the check before
// the next step sees the record as the step left it: without drains and with the transition
// zone's salinity Cx0 not applicable.
TEST(Series, ChecksTheRecordAsTheStepLeftIt)
{
    class TChangeAfterTwo : public TSeriesControl {
    public:
        std::vector<std::string> Violations;
        void InputChecked(const std::vector<std::string>& violations) override { Violations = violations; }
        TNextStep Decide(int n) override { return n == 2 ? TNextStep::ChangeInput : TNextStep::Continue; }
    };
    TScenario d;
    ApplyPageDefaults(d);
    d.Kd = 0;
    d.Dd = d.QH1 = d.QH2 = d.Cxa0 = d.Cxb0 = d.Frd[1] = d.Gu[1] = NotApplicable;
    TSeriesProgress p;
    TCalcState s;
    TSeries series(d, p, s);
    series.StartNew("/d/drains.inp");
    TChangeAfterTwo control;
    ASSERT_EQ(series.Run(control), TSeriesStop::InputChange);
    EXPECT_EQ(d.Dd, d.Dr);  // without drains the drain depth is the root zone's depth

    d.Kd = 1, d.Dd = 1.2, d.QH1 = 0.002, d.QH2 = 0.001, d.Cxa0 = 5, d.Cxb0 = 6, d.Frd[1] = 0, d.Gu[1] = 0;
    d.Cx0 = NotApplicable;
    EXPECT_EQ(series.Run(control), TSeriesStop::InputErrors);
    EXPECT_EQ(p.StepNo, 4);
    EXPECT_EQ(d.Kd, 0);
    EXPECT_EQ(control.Violations, std::vector<std::string>{" Salinity of the transition zone must be > 0"});
}

TEST(Series, DialogueTexts)
{
    EXPECT_EQ(SeriesEndMessage("/d/a.res").Text, "The end of the time series is reached. The results can be seen in  /d/a.res");
    EXPECT_EQ(SeriesDiscontinuedMessage("/d/a.res").Text,
              "The calculations for the time series are discontinued. Yet the intermediate results can be seen in  /d/a.res");
    EXPECT_EQ(StepEndMessage("/d/a.INP", 12, 3, "/d/a.res").Text,
              "KestramoD calculations using the input file  /d/a.INP  for a time series of  12  time steps with the "
              "option to introduce input changes each timestep.  The end of the intermediate calculations of time "
              "step  3  is reached. The intermediate results can be seen in output file  /d/a.res");
    EXPECT_EQ(ContinueQuestion(4), "Do you wish to continue with the next time step 4");
}

}  // namespace
}  // namespace kestramo::test
