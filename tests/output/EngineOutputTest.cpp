// The output analysis on result files the engine has just written: every group of every
// example series, and each group saved and opened again.
#include "OutputFixtures.h"
#include "engine/Series.h"
#include "scenario/InputFile.h"

#include <gtest/gtest.h>

using namespace kestramo;
using namespace kestramo::test;

TEST(EngineOutput, EveryGroupOfEveryExampleSeries)
{
    struct Case {
        const char* Name;
        const char* Tst;
        int Steps;
    };
    const Case cases[] = {{"page-defaults", "Month", 12}, {"weekly-no-drains", "Week", 52}, {"daily-wells-reuse", "Day", 60}};
    for (const Case& c : cases) {
        TDataMod run;
        run.FileName = std::string(KESTRAMO_EXAMPLES) + "/" + c.Name + ".inp";
        SilentPrompts silent;
        ASSERT_TRUE(ReadInputFile(run, silent));
        TempDir dir;
        TCalcState s;
        s.WarningListPath = dir.File("Warning.lst");
        ASSERT_EQ(RunSeries(run, s, dir.File(std::string(c.Name) + ".inp")).StepsRun, c.Steps);

        for (const TOutputCategory& category : OutputCategories()) {
            const std::string what = c.Name + std::string(" ") + std::string(category.Caption);
            TDataMod d;
            d.FileName = dir.File(std::string(c.Name) + ".inp");
            ScriptedPrompts prompts;
            const TGoResult r = RunOutputCategory(d, category, prompts, '.');
            ASSERT_TRUE(r.Shown) << what;
            EXPECT_TRUE(prompts.Messages.empty()) << what;
            EXPECT_EQ(d.FileName, dir.File(std::string(c.Name) + ".res")) << what;
            if (r.FrequencyView) continue;
            EXPECT_EQ(r.Extraction, TExtractOutcome::Complete) << what;
            EXPECT_EQ(d.Tst, c.Tst) << what;
            EXPECT_EQ(d.GroupRowCount, c.Steps + 1) << what;
            EXPECT_EQ(d.Nm, c.Steps + 1) << what;
            EXPECT_EQ(r.Grid.RowCount, c.Steps + 2) << what;
            ExpectRoundTrip(d, category, '.', what);
        }
    }
}
