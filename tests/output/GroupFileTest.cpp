/*
 * Checks the text of a group file in both directions: the writer against stored files, the reader
 * by the group it fills, and both together by reading back what was written. A group comes from
 * GoOn, which extracts it from a result fixture, or from values set by hand where a certain length
 * or size is wanted. The reader leaves a one-column group in column 1, and PlaceGroupColumns has
 * to follow before the values stand where the graphs draw them. A refused text must leave the
 * earlier group as it was.
 */
#include "output/GroupFile.h"

#include "OutputFixtures.h"
#include "output/GroupTable.h"

#include <gtest/gtest.h>

using namespace kestramo;
using namespace kestramo::test;

TEST(WriteGroupFile, WritesTheGroupAsTheDesktopSavesIt)
{
    struct Case {
        const char* Result;
        const char* Key;
        char Sep;
        const char* Golden;
    };
    const Case cases[] = {
        {"month-13.res", "CrA", '.', "month-13-CrA.prn"},
        {"week-4.res", "Gd", '.', "week-4-Gd.prn"},
        {"day-3.res", "Dw", ',', "day-3-Dw.prn"},
    };
    for (const Case& c : cases) {
        TOutputGroup d;
        GoOn(d, c.Result, c.Key, c.Sep);
        const std::string text = GroupFileText(d);
        // The first line holds the path of the result file, which depends on where the test data
        // lie, so it is compared with the path used here and left out of the comparison with the
        // stored file.
        EXPECT_EQ(text.substr(0, text.find('\n') + 1), "\"Data from: " + Fixture(c.Result) + "\"\r\n");
        EXPECT_EQ(AfterFirstLine(text), AfterFirstLine(ReadFile(Fixture(c.Golden)))) << c.Golden;
    }

    TOutputGroup d;
    GoOn(d, "month-13.res", "CrA");
    TempDir dir;
    ScriptedPrompts prompts;
    ASSERT_NO_THROW(WriteGroupFile(d, dir.File("g.prn")));
    const std::string text = GroupFileText(d);
    EXPECT_EQ(ReadFile(dir.File("g.prn")), text);
    // Four lines stand above the table, then 13 rows and the closing "#": 4 + 13 + 1 = 18.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 18);

    EXPECT_EQ(std::string(FileErrorOf([&] { WriteGroupFile(d, dir.File("no/such/g.prn")); }).what()),
              "The file \"" + dir.File("no/such/g.prn") +
                  "\"could not be opened. It may be damaged or in use by another program. (No such file or directory)");
}

TEST(ReadGroupFile, ReadsASavedGroupBack)
{
    TOutputGroup d;
    d.GroupHeader = "old";
    ScriptedPrompts prompts;
    ASSERT_EQ(ReadGroupFile(Fixture("month-13-CrA.prn"), d, prompts, '.'), TGroupRead::Read);
    EXPECT_TRUE(prompts.Messages.empty());
    EXPECT_EQ(d.GroupKey, "CrA");
    EXPECT_EQ(d.GroupColumnCount, 4);
    EXPECT_EQ(d.GroupRowCount, 13);
    EXPECT_EQ(d.Nm, 13);
    EXPECT_EQ(d.TextLines.size(), 16u);
    EXPECT_EQ(d.FileName, Fixture("month-13-CrA.prn"));
    EXPECT_EQ(d.GroupSource, "\"Data from: /home/user/runs/month.res\"");
    EXPECT_EQ(d.GroupTitle2, "\"CrU (not irr.), Cr4 (full rotation), see symbols\" ");
    EXPECT_EQ(d.GroupHeader, " Month    CrA       CrB       CrU       Cr4");
    // Columns are counted from 1 and rows from 0, so this is CrU, the third column, at the sixth
    // row.
    EXPECT_DOUBLE_EQ(d.GroupData[3][5], 10.2);
    EXPECT_EQ(d.GroupData[4], std::vector<double>(13, 0.0));  // the "n.a." cells of Cr4
    // Saved again it gives the same file.
    EXPECT_EQ(GroupFileText(d), ReadFile(Fixture("month-13-CrA.prn")));

    // The fixture is written with decimal commas, and the reader must take them whichever
    // separator is asked for.
    for (char sep : {',', '.'}) {
        ASSERT_EQ(ReadGroupFile(Fixture("day-3-Dw.prn"), d, prompts, sep), TGroupRead::Read);
        EXPECT_EQ(d.GroupData[1], (std::vector<double>{-0.45, 0.001, 0}));
    }
}

TEST(ReadGroupFile, RoundTripsEveryGroup)
{
    for (const char* result : {"month-13.res", "week-4.res", "day-3.res"}) {
        for (const TOutputCategory& category : OutputCategories()) {
            // GoOn looks a category up by its key, so those with an empty key are passed over.
            if (category.GroupKey.empty()) continue;
            TOutputGroup shown;
            GoOn(shown, result, std::string(category.GroupKey), ',');
            ExpectRoundTrip(shown, category, ',', result + std::string(" ") + std::string(category.GroupKey));
        }
    }
}

TEST(ReadGroupFile, ReadsLongNumbersWhereTheWriterPutThem)
{
    // Texts of eight and nine characters start with one blank or none in their cell; from
    // step 100 on the row label is eight characters wide.
    const std::vector<double> dw = {-0.00123, -1234.567, -0.000123, -1.23e-05};
    const std::vector<double> cr = {0.001234, 12345.678, 1.23e-05, 123456789};
    const int rows = 366;
    std::vector<double> level(rows, -1.25), salinity(rows, 2.5);
    for (size_t i = 0; i < dw.size(); ++i) {
        // The long values go to the start, to the rows from 100 on and to the last four rows. With
        // four values the highest index is 362 + 3 = 365, the last of the 366 rows.
        level[i] = level[100 + i] = level[362 + i] = dw[i];
        salinity[i] = salinity[100 + i] = salinity[362 + i] = cr[i];
    }
    struct Case {
        const char* Name;
        int Column;
        std::vector<double> Values;
    };
    for (const Case& c : {Case{"Dw", 5, level}, Case{"CrA", 1, salinity}}) {
        TOutputGroup d;
        d.Tst = "Day";
        d.GroupRowCount = rows;
        // The level goes to column 5, where extraction puts Dw, so that group needs six columns;
        // CrA has four and uses the first.
        d.GroupColumnCount = c.Column == 5 ? 6 : 4;
        for (int col = 1; col <= d.GroupColumnCount; ++col) d.GroupData[col] = std::vector<double>(rows, 1);
        d.GroupData[c.Column] = c.Values;
        BuildGroupTable(d, c.Name, '.');
        const std::string text = GroupFileText(d);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), rows + 5);
        EXPECT_EQ(text.substr(text.size() - 3), "#\r\n");

        TOutputGroup opened;
        ScriptedPrompts prompts;
        // The text after << is evaluated only when the assertion fails, so at(0) is not reached on
        // the empty list of a successful read.
        ASSERT_EQ(ReadGroupText(text, "g.prn", opened, prompts, '.'), TGroupRead::Read) << prompts.Messages.at(0);
        // Column 1 is right for Dw as well: PlaceGroupColumns has not been called, so its values
        // are not yet in column 5.
        EXPECT_EQ(opened.GroupData[1], c.Values) << c.Name;
    }
}

TEST(ReadGroupFile, RefusesFilesThatAreNoGroupAndKeepsTheGroup)
{
    const std::string golden = ReadFile(Fixture("month-13-CrA.prn"));
    std::string badCell = golden;
    badCell.replace(badCell.find("4.88"), 4, "4x88");
    std::string shortRow = golden;
    // The 39 characters are the row's four cells; only the first is put back, so column 2 is the
    // first one found empty.
    shortRow.replace(shortRow.find("  4.31      4.88      6.85     n.a.    "), 39, "  4.31");
    const std::string frequency = ReadFile(Fixture("day-3.frq"));
    const std::string name = "/runs/g.prn";
    const std::string noEnd = "The group file \"/runs/g.prn\" ends early: the line \"#\" that closes its table is missing.";
    struct Case {
        const char* What;
        std::string Text;
        std::string Message;
        bool NotAGroup;
    };
    // Dropping three characters from the stored file takes away "#" and its CR LF. A text that
    // begins like a group file but has no closing line is a failed read with its own message,
    // while an empty text gets the same answer as a frequency text.
    const Case cases[] = {
        {"a frequency text", frequency, Message(TMessageId::FrequencyGroupFile).Text, true},
        {"an empty file", "", Message(TMessageId::FrequencyGroupFile).Text, true},
        {"no # line", golden.substr(0, golden.size() - 3), noEnd, false},
        {"only its first lines", "\"Data from: x\"\r\n\"t\" \r\n\r\n", noEnd, false},
        {"a cell that is no number", badCell, "/runs/g.prn, line 6: \"4x88\" is not a number (column 2).", false},
        {"a row cut short", shortRow, "/runs/g.prn, line 6: \"\" is not a number (column 2).", false},
    };
    for (const Case& c : cases) {
        // The group is filled with recognisable values first, so a reader that stores anything
        // before the whole text has been accepted would be noticed.
        TOutputGroup d;
        d.GroupKey = "Gd";
        d.GroupRowCount = 2;
        d.GroupData[1] = {1, 2};
        d.TextLines = {"shown"};
        ScriptedPrompts prompts;
        EXPECT_EQ(ReadGroupText(c.Text, name, d, prompts, '.'), c.NotAGroup ? TGroupRead::NotAGroupFile : TGroupRead::Failed)
            << c.What;
        EXPECT_EQ(prompts.Messages, std::vector<std::string>{c.Message}) << c.What;
        EXPECT_EQ(d.GroupKey, "Gd") << c.What;
        EXPECT_EQ(d.GroupRowCount, 2) << c.What;
        EXPECT_EQ(d.GroupData[1], (std::vector<double>{1, 2})) << c.What;
        EXPECT_EQ(d.TextLines, std::vector<std::string>{"shown"}) << c.What;
    }
}

TEST(GroupFileColumnCount, FollowsTheKey)
{
    // These are the columns of the saved table, which can be fewer than those extracted: Gd has
    // six after ExtractGroup but four here, and FfA six but five.
    const std::pair<const char*, int> cases[] = {{"CrA", 4}, {"Gd", 4}, {"LrA", 4}, {"RrA", 4}, {"It", 5}, {"FfA", 5},
                                                 {"A", 3},   {"Zs", 1}, {"Dw", 1},  {"EaU", 1}, {"Kr", 1}, {"Cxf", 7},
                                                 {"", 7}};
    for (const auto& [key, count] : cases) EXPECT_EQ(GroupFileColumnCount(key), count) << key;
}

TEST(PlaceGroupColumns, PutsOneColumnGroupsWhereTheGraphsDrawThem)
{
    struct Case {
        const char* Key;
        std::vector<double> Values;
        int Column;
        bool Applicable;
    };
    // A column of zeros only, as for Zs, counts as not applicable, and a single value other than
    // zero, the 0.4 of EaU, is enough to have it drawn.
    const Case cases[] = {
        {"Dw", {-1.5, -1.4}, 5, true},  // a water table is always drawn
        {"Zs", {0, 0}, 6, false},
        {"EaU", {0, 0.4}, 6, true},
    };
    for (const Case& c : cases) {
        TOutputGroup d;
        d.GroupKey = c.Key;
        d.GroupColumnCount = 1;
        d.GroupRowCount = 2;
        // Column 1 is where the reader leaves a single column; the call below must bring it to
        // column 5 or 6.
        d.GroupData[1] = c.Values;
        // This flag must be cleared, or the graphs would take column 3 as belonging to the new
        // group.
        d.ColumnApplicable[3] = true;  // from an earlier group
        PlaceGroupColumns(d);
        EXPECT_EQ(d.GroupData[c.Column], c.Values) << c.Key;
        EXPECT_EQ(d.ColumnApplicable[c.Column], c.Applicable) << c.Key;
        EXPECT_FALSE(d.ColumnApplicable[3]);
    }
}
