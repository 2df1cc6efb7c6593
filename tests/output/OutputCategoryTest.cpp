/*
 * Checks the list of output categories and what running one of them does from file to screen. A
 * category names the group to show and the extraction that supplies its columns; the last one
 * shows a frequency text instead. RunOutputCategory fills the group and returns the grid, the
 * lines and flags for the view. The tests cover the scaling for the graphs, the frequency view and
 * the state left behind when a file cannot be used.
 */
#include "output/OutputCategory.h"

#include "OutputFixtures.h"

#include <gtest/gtest.h>

using namespace kestramo;
using namespace kestramo::test;

TEST(OutputCategories, AreTheTwelveOfThePageInOrder)
{
    const char* keys[] = {"CrA", "Cxf", "Zs", "Gd", "Dw", "LrA", "RrA", "It", "FfA", "EaU", "A", ""};
    // Some groups share an extraction: Zs and Dw are picked out of the columns read for Gd, and
    // EaU out of those for FfA. Both arrays run parallel to the categories, so an added category
    // needs an entry in each.
    const char* extractions[] = {"CrA", "Cxf", "Gd", "Gd", "Gd", "LrA", "RrA", "It", "FfA", "FfA", "A", ""};
    for (int i = 0; i < CategoryCount; ++i) {
        EXPECT_EQ(OutputCategories()[static_cast<size_t>(i)].GroupKey, keys[i]);
        EXPECT_EQ(OutputCategories()[static_cast<size_t>(i)].Extraction, extractions[i]);
    }
    EXPECT_EQ(OutputCategories()[0].Caption, " Soil salinities rootzone           ");
    EXPECT_EQ(OutputCategories()[11].Caption, "See the frequency of salinity       ");
    // The frequency category has an empty key, but looking up an empty key must not find it.
    EXPECT_EQ(FindCategory(""), nullptr);
    EXPECT_EQ(FindCategory("Kr"), nullptr);
}

TEST(RunOutputCategory, TurnsFractionsIntoPercentagesAfterTheTable)
{
    struct Case {
        const char* Key;
        int Columns;
        double First;
        double Last;  // the last column's first value
        const char* Cell;
    };
    // The numbers become percentages only after the table is built: the cell still reads "0.65"
    // while the group already holds 65 for the graph. Last is checked in the last column of the
    // group, so the scaling must reach that far.
    const Case cases[] = {{"FfA", 5, 65, 88, "0.65"}, {"A", 3, 50, 20, "0.5"}};
    for (const Case& c : cases) {
        TOutputGroup d;
        const TGoResult r = GoOn(d, "month-13.res", c.Key);
        EXPECT_TRUE(r.GraphRequested);
        EXPECT_FALSE(r.FrequencyView);
        EXPECT_EQ(r.FileName, Fixture("month-13.res"));
        EXPECT_EQ(r.MemoLines.front(), d.GroupSource);
        // The source line comes first, then the 16 text lines: two titles, the header and 13 rows.
        EXPECT_EQ(r.MemoLines.size(), 17u);
        EXPECT_EQ(d.GroupKey, c.Key);
        EXPECT_DOUBLE_EQ(d.GroupData[1][0], c.First) << c.Key;
        EXPECT_EQ(r.Grid.Cells[1][1], c.Cell) << c.Key;
        EXPECT_NE(d.TextLines[3].find(c.Cell), std::string::npos) << c.Key;
        EXPECT_DOUBLE_EQ(d.GroupData[c.Columns][0], c.Last) << c.Key;
    }
    TOutputGroup d;
    GoOn(d, "month-13.res", "FfA");
    EXPECT_DOUBLE_EQ(d.GroupData[6][0], 0.35);  // EaU is carried along unscaled
}

TEST(RunOutputCategory, ShowsTheFrequencyFileBesideTheResultFile)
{
    TOutputGroup d;
    ScriptedPrompts prompts;
    const TGoResult r = RunOutputCategory(Fixture("day-3.res"), 0, OutputCategories()[11], d, prompts, '.');
    EXPECT_TRUE(r.Shown);
    EXPECT_TRUE(r.FrequencyView);
    EXPECT_FALSE(r.GraphRequested);
    EXPECT_EQ(r.MemoLines.size(), 21u);
    EXPECT_EQ(r.MemoLines[0], "  FREQUENCY DISTRIBUTION OF SOIL SALINITY");
    // When the view is shown, the name given back is still that of the result file. When it fails,
    // as below, it is the .frq file that could not be opened.
    EXPECT_EQ(r.FileName, Fixture("day-3.res"));

    TempDir dir;
    const TGoResult missing = RunOutputCategory(dir.File("none.res"), 0, OutputCategories()[11], d, prompts, '.');
    EXPECT_FALSE(missing.Shown);
    EXPECT_EQ(missing.FileName, dir.File("none.frq"));
    EXPECT_EQ(prompts.Messages.back(), "The file \"" + dir.File("none.frq") +
                                           "\"could not be opened. It may be damaged or in use by another program. (No such file or directory)");
}

TEST(RunOutputCategory, KeepsTheGroupShownWhenNothingCouldBeRead)
{
    TOutputGroup d;
    GoOn(d, "week-4.res", "Gd");
    // A copy, because d is passed by reference to the calls below and could be changed by them.
    const std::vector<std::string> lines = d.TextLines;
    TempDir dir;
    WriteFile(dir.File("words.res"), "not\r\na result\r\nfile\r\n");
    // One name has no file, the other a file without results. Either way there is one message and
    // the group stays.
    for (const char* name : {"gone.res", "words.res"}) {
        ScriptedPrompts prompts;
        const TGoResult r = RunOutputCategory(dir.File(name), 0, *FindCategory("Dw"), d, prompts, '.');
        EXPECT_FALSE(r.Shown) << name;
        EXPECT_EQ(prompts.Messages.size(), 1u) << name;
        EXPECT_EQ(d.GroupKey, "Gd") << name;
        EXPECT_EQ(d.TextLines, lines) << name;
        EXPECT_EQ(d.GroupColumnCount, 4) << name;
        // The Dw group shows -1.5 at step 0 of week-4.res, while column 5 of the Gd group holds
        // 1.5. The positive value shows that the failed attempts at Dw did not touch the numbers.
        EXPECT_DOUBLE_EQ(d.GroupData[5][0], 1.5) << name;
    }
}
