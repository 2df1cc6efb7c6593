// Whole series: golden result and frequency files of the examples, the end of a series and
// the texts of the step dialogue.
#include "engine/Series.h"
#include "scenario/InputFile.h"
#include "common/Prompts.h"
#include "common/TextFile.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kestramo::test {
namespace {

struct TGoldenCase {
    const char* name;
    int steps;
    size_t warnings;  // steps with runtime warnings
};

class GoldenSeries : public ::testing::TestWithParam<TGoldenCase> {};

// The series of an example, its files named as if the example lay in /kestramo/examples.
TEST_P(GoldenSeries, WholeFilesMatch)
{
    const TGoldenCase& c = GetParam();
    TDataMod d;
    d.FileName = std::string(KESTRAMO_EXAMPLES) + "/" + c.name + ".inp";
    SilentPrompts prompts;
    ASSERT_TRUE(ReadInputFile(d, prompts));
    TempDir dir;
    TCalcState s;
    s.OutputFolder = dir.Path().string();
    s.WarningListPath = dir.File("Warning.lst");
    int observed = 0;
    const TSeriesResult r =
        RunSeries(d, s, std::string("/kestramo/examples/") + c.name + ".inp", [&](const TStepWarnings&) { ++observed; });
    EXPECT_EQ(r.StepsRun, c.steps);
    EXPECT_EQ(observed, c.steps);
    EXPECT_EQ(r.Warnings.size(), c.warnings);
    EXPECT_FALSE(r.BottomReached);
    EXPECT_TRUE(r.Errors.empty());
    EXPECT_FALSE(FileExists(dir.File("Warning.lst")));
    // The series ended: the next save and run starts numbering again.
    EXPECT_EQ(d.StepNo, 1);
    EXPECT_TRUE(d.SeriesEnded);
    EXPECT_EQ(s.StepsDone, 0);
    EXPECT_EQ(s.Carried.StepsDone, 0);

    for (const char* ext : {".res", ".frq"}) {
        const std::string golden = std::string(KESTRAMO_TEST_DATA) + "/engine/" + c.name + ext;
        const std::string made = ReadFile(dir.File(std::string(c.name) + ext));
        if (std::getenv("KESTRAMO_UPDATE_GOLDEN")) WriteFile(golden, made);
        EXPECT_EQ(made, ReadFile(golden)) << golden;
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, GoldenSeries,
                         ::testing::Values(TGoldenCase{"page-defaults", 12, 0}, TGoldenCase{"weekly-no-drains", 52, 0},
                                           TGoldenCase{"daily-wells-reuse", 60, 10}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (ch == '-') ch = '_';
                             return n;
                         });

// Without a Warning.lst path the runner gives the same warnings and writes no list.
TEST(Series, WarningsCanStayInMemory)
{
    auto run = [](bool withList) {
        TDataMod d;
        d.FileName = std::string(KESTRAMO_EXAMPLES) + "/daily-wells-reuse.inp";
        SilentPrompts prompts;
        EXPECT_TRUE(ReadInputFile(d, prompts));
        TempDir dir;
        TCalcState s;
        s.OutputFolder = dir.Path().string();
        if (withList) s.WarningListPath = dir.File("Warning.lst");
        const TSeriesResult r = RunSeries(d, s, dir.File("daily.inp"));
        EXPECT_FALSE(FileExists(dir.File("Warning.lst")));
        std::vector<std::string> lines;
        for (const TStepWarnings& w : r.Warnings) {
            lines.push_back(std::to_string(w.StepNo));
            lines.insert(lines.end(), w.Lines.begin(), w.Lines.end());
        }
        return std::make_pair(lines, d.WarningLines);
    };
    const auto inMemory = run(false);
    ASSERT_FALSE(inMemory.first.empty());
    EXPECT_EQ(inMemory, run(true));
    EXPECT_FALSE(FileExists("Warning.lst"));
}

TEST(Series, PageDefaultsGive299Lines)
{
    const std::string res = ReadFile(std::string(KESTRAMO_TEST_DATA) + "/engine/page-defaults.res");
    EXPECT_EQ(SplitLines(res).size(), 299u);
}

TEST(Series, StopsAtTheBottomOfTheAquiferWithoutEndingTheSeries)
{
    TDataMod d;
    ApplyPageDefaults(d);
    d.Dq = 1;
    d.Go[1] = 0.9;
    TempDir dir;
    TCalcState s;
    s.WarningListPath = dir.File("Warning.lst");
    const TSeriesResult r = RunSeries(d, s, dir.File("deep.inp"));
    EXPECT_TRUE(r.BottomReached);
    EXPECT_LT(r.StepsRun, 12);
    EXPECT_FALSE(d.SeriesEnded);
    EXPECT_EQ(d.StepNo, r.StepsRun);
    EXPECT_EQ(s.StepsDone, r.StepsRun + 1);
}

TEST(Series, ChecksTheInputBeforeEachStep)
{
    TDataMod d;
    ApplyPageDefaults(d);
    d.Dr = 0.05;
    TempDir dir;
    TCalcState s;
    s.WarningListPath = dir.File("Warning.lst");
    const TSeriesResult r = RunSeries(d, s, dir.File("bad.inp"));
    EXPECT_EQ(r.StepsRun, 0);
    ASSERT_FALSE(r.Errors.empty());
    EXPECT_EQ(r.Errors.front(), " Rootzone thickness Dr must be greater than 0.1 m.");
    EXPECT_FALSE(FileExists(dir.File("bad.res")));
}

TEST(Series, DialogueTexts)
{
    EXPECT_EQ(SeriesEndMessage("/d/a.res"), "The end of the time series is reached. The results can be seen in  /d/a.res");
    EXPECT_EQ(SeriesDiscontinuedMessage("/d/a.res"),
              "The calculations for the time series are discontinued. Yet the intermediate results can be seen in  /d/a.res");
    EXPECT_EQ(StepEndMessage("/d/a.INP", 12, 3, "/d/a.res"),
              "KestramoD calculations using the input file  /d/a.INP  for a time series of  12  time steps with the "
              "option to introduce input changes each timestep.  The end of the intermediate calculations of time "
              "step  3  is reached. The intermediate results can be seen in output file  /d/a.res");
    EXPECT_EQ(ContinueQuestion(4), "Do you wish to continue with the next time step 4");
}

}  // namespace
}  // namespace kestramo::test
