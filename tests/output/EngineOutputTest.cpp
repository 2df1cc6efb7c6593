// The output analysis on result files the engine has just written: every group of every
// example series, and each group saved and opened again.
#include "OutputFixtures.h"
#include "engine/RunFiles.h"
#include "engine/Series.h"
#include "scenario/InputFile.h"

#include <gtest/gtest.h>

using namespace kestramo;
using namespace kestramo::test;

// Each example is calculated in memory and its records are turned into texts, and the output code
// sees only the files written from them. Writer and reader must therefore agree on the layout of a
// result file.
TEST(EngineOutput, EveryGroupOfEveryExampleSeries)
{
    struct Case {
        const char* Name;
        const char* Tst;
        int Steps;
    };
    const Case cases[] = {{"page-defaults", "Month", 12}, {"weekly-no-drains", "Week", 52}, {"daily-wells-reuse", "Day", 60}};
    for (const Case& c : cases) {
        TScenario run;
        SilentPrompts silent;
        ASSERT_NO_THROW(ReadInputFile(run, std::string(KESTRAMO_EXAMPLES) + "/" + c.Name + ".inp", silent));
        TempDir dir;
        TCalcState s;
        // The scenario was read from the examples folder; this path in the temporary folder serves
        // as the name from which the .res and .frq paths are derived, here and by
        // RunOutputCategory.
        const std::string input = dir.File(std::string(c.Name) + ".inp");
        const TSeriesResult series = RunSeries(run, s, input);
        ASSERT_EQ(series.StepsRun, c.Steps);
        TRunTexts texts;
        AppendRecords(texts, series.Records.data(), series.Records.size(), input);
        WriteRunTexts(texts, RunFilePath(input, ".res"), RunFilePath(input, ".frq"));

        for (const TOutputCategory& category : OutputCategories()) {
            const std::string what = c.Name + std::string(" ") + std::string(category.Caption);
            TOutputGroup d;
            ScriptedPrompts prompts;
            const TGoResult r = RunOutputCategory(input, 0, category, d, prompts, '.');
            ASSERT_TRUE(r.Shown) << what;
            EXPECT_TRUE(prompts.Messages.empty()) << what;
            EXPECT_EQ(r.FileName, dir.File(std::string(c.Name) + ".res")) << what;
            // The checks below concern a table of time steps, so they are made for table views
            // alone.
            if (r.FrequencyView) continue;
            EXPECT_EQ(r.Extraction, TExtractOutcome::Complete) << what;
            EXPECT_EQ(d.Tst, c.Tst) << what;
            // Step 0 has a record of its own: 12 monthly steps give 13 rows, and the grid has one
            // row more, 14.
            EXPECT_EQ(d.GroupRowCount, c.Steps + 1) << what;
            EXPECT_EQ(d.Nm, c.Steps + 1) << what;
            EXPECT_EQ(r.Grid.RowCount, c.Steps + 2) << what;
            ExpectRoundTrip(d, category, '.', what);
        }
    }
}
