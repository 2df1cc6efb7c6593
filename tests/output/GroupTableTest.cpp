/*
 * Checks how extracted columns become a table: the text lines that are saved, the grid on the
 * screen and the text for the clipboard. BuildGroupTable fills the group with its titles, header,
 * rows and flags, and returns the grid made from the same values. NumberCell gives each number two
 * forms, a cell of ten characters for the text and a shorter one for the grid. Some tests use
 * small groups made by ExtractedGroup, others load fixture files with GoOn, which runs the
 * extraction first.
 */
#include "output/GroupTable.h"

#include "OutputFixtures.h"
#include "output/GroupTitles.h"

#include <gtest/gtest.h>

using namespace kestramo;
using namespace kestramo::test;

namespace {

// A group of the given extraction columns, as an extraction leaves it.
TOutputGroup ExtractedGroup(const std::vector<std::vector<double>>& columns, const std::string& tst = "Month")
{
    TOutputGroup d;
    d.Tst = tst;
    d.FileName = "/runs/r.res";
    d.GroupColumnCount = static_cast<int>(columns.size());
    d.GroupRowCount = columns.empty() ? 0 : static_cast<int>(columns[0].size());
    // Group columns count from 1, so columns[0] becomes GroupData[1]. The row count comes from the
    // first column alone; the others must be as long.
    for (size_t c = 0; c < columns.size(); ++c) d.GroupData[static_cast<int>(c) + 1] = columns[c];
    return d;
}

}  // namespace

TEST(NumberCell, CentresTheShortestTextInTenCharacters)
{
    struct Case {
        double Value;
        char Sep;
        const char* Cell;
        const char* Grid;
    };
    // The blanks are split around the text, with the odd one in front: "0.5" gets four before and
    // three after, "-1.5" three on each side. The grid takes the first six characters of the
    // number, so 1.23e-05 shows as "1.23e-" and loses its exponent. Minus zero is written without
    // its sign.
    const Case cases[] = {
        {0.5, '.', "    0.5   ", "0.5"},
        {12.34, '.', "   12.34  ", "12.34"},
        {0.1234, '.', "  0.1234  ", "0.1234"},
        {-1.5, '.', "   -1.5   ", "-1.5"},
        {-1.5, ',', "   -1,5   ", "-1,5"},
        {0.12345, '.', "  0.12345 ", "0.1234"},        // cut, not rounded
        {-0.00123, '.', " -0.00123 ", "-0.001"},       // eight characters
        {123456.125, '.', " 123456.12", "123456"},     // ten: one blank in front, the last one lost
        {1234567.125, '.', "1234567.12", "123456"},    // longer: the first ten
        {0.123456789012345, '.', "0.12345678", "0.1234"},
        {1.23e-05, '.', " 1.23e-05 ", "1.23e-"},
        {-0.0, '.', "     0    ", "0"},
    };
    for (const Case& c : cases) {
        const TCellText cell = NumberCell(c.Value, c.Sep);
        EXPECT_EQ(cell.Cell, c.Cell) << c.Value;
        EXPECT_EQ(cell.GridText, c.Grid) << c.Value;
    }
}

TEST(BuildGroupTable, ShowsDashesAndNotApplicableByTheColumnsValues)
{
    // A column with a value above 0 shows its negative values as "-"; a column without
    // shows "n.a." for negative values and "-" for zeros.
    TOutputGroup d = ExtractedGroup({{0.5, -1}, {-1, -1}, {0, 0}, {0.12345, 2}});
    // The four columns cover the cases in turn: {0.5, -1} has a value above 0, {-1, -1} is
    // negative throughout, {0, 0} has zeros only, and {0.12345, 2} needs no dash. The call changes
    // d and returns the grid, so both are checked.
    const TGroupGrid grid = BuildGroupTable(d, "CrA", '.');
    EXPECT_EQ(d.TextLines, (std::vector<std::string>{
                               "\"Soil salinities of the root zone CrA (irr. A crops), CrB (irr. B crops),\" ",
                               "\"CrU (not irr.), Cr4 (full rotation), see symbols\" ",
                               " Month    CrA       CrB       CrU       Cr4",
                               "  0        0.5     n.a.       -        0.12345 ",
                               "  1       -        n.a.       -           2    ",
                           }));
    // Cells are indexed by column and then by row. Row 0 holds the headings and column 0 the step
    // labels, so the first value of CrA is Cells[1][1].
    EXPECT_EQ(grid.Cells[1], (std::vector<std::string>{" CrA", "0.5", "   -  "}));
    EXPECT_EQ(grid.Cells[2], (std::vector<std::string>{" CrB", "  n.a.", "  n.a."}));
    EXPECT_EQ(grid.Cells[3], (std::vector<std::string>{" CrU", "   -  ", "   -  "}));
    EXPECT_EQ(grid.Cells[4], (std::vector<std::string>{" Cr4", "0.1234", "2"}));
    EXPECT_EQ(grid.Cells[0], (std::vector<std::string>{"Month", "0", "1"}));
    // Only columns 1 and 4 have a value above 0. Columns 5 to 7 are not part of this group and
    // must be off too.
    const bool applicable[] = {true, false, false, true, false, false, false};
    for (int c = 1; c <= 7; ++c) EXPECT_EQ(d.ColumnApplicable[c], applicable[c - 1]) << c;
    EXPECT_EQ(d.GroupSource, "\"Data from: /runs/r.res\"");
    EXPECT_EQ(d.GroupTitle1, d.TextLines[0]);
    EXPECT_EQ(d.GroupTitle2, d.TextLines[1]);
    EXPECT_EQ(d.GroupHeader, d.TextLines[2]);
}

TEST(BuildGroupTable, GivesTheGridItsGeometry)
{
    struct Case {
        const char* Key;
        const char* File;
        int Columns, Rows, FinalCount;
    };
    // The grid has one column more than the group, for the labels, and one row more, for the
    // headings: Gd with four columns and 13 rows of data gives 5 by 14. FinalCount is the number
    // of columns shown, which for Dw is 1 although more were extracted.
    const Case cases[] = {
        {"Gd", "month-13.res", 5, 14, 4},
        {"Cxf", "week-4.res", 8, 5, 7},
        {"It", "week-4.res", 6, 5, 5},
        {"Dw", "day-3.res", 2, 4, 1},
        {"A", "day-3.res", 4, 4, 3},
    };
    for (const Case& c : cases) {
        TOutputGroup d;
        const TGoResult r = GoOn(d, c.File, c.Key);
        ASSERT_TRUE(r.Shown) << c.Key;
        EXPECT_EQ(r.Grid.ColumnCount, c.Columns) << c.Key;
        EXPECT_EQ(r.Grid.RowCount, c.Rows) << c.Key;
        EXPECT_EQ(d.GroupColumnCount, c.FinalCount) << c.Key;
        EXPECT_EQ(r.Grid.Cells.size(), static_cast<size_t>(c.Columns)) << c.Key;
        EXPECT_EQ(r.Grid.Cells[0].size(), static_cast<size_t>(c.Rows)) << c.Key;
    }
}

TEST(BuildGroupTable, LabelsRowsByTimeStep)
{
    TOutputGroup d;
    GoOn(d, "month-13.res", "Gd");
    // Two titles and the header come before the 13 rows, so step n is at index n + 3: index 12 is
    // step 9 and index 13 step 10. A label takes seven characters up to step 12 here and eight at
    // step 100. With four cells of ten, a row of Gd is 7 + 40 = 47 characters long.
    ASSERT_EQ(d.TextLines.size(), 16u);
    EXPECT_EQ(d.TextLines[3].substr(0, 7), "  0    ");
    EXPECT_EQ(d.TextLines[12].substr(0, 7), "  9    ");
    EXPECT_EQ(d.TextLines[13].substr(0, 7), " 10    ");
    EXPECT_EQ(d.TextLines[15].substr(0, 7), " 12    ");
    EXPECT_EQ(RowLabel(100), " 100    ");
    // Only Gd, Ga, Gb and Gw are shown: four cells of ten characters.
    EXPECT_EQ(d.TextLines[3].size(), 47u);
}

TEST(BuildGroupTable, HeadersFollowTheTimeStepKind)
{
    struct Case {
        const char* Name;
        const char* Tst;
        const char* Header;
    };
    const Case cases[] = {
        {"CrA", "Week", "  Week    CrA       CrB       CrU       Cr4"},
        {"Gd", "Day", "  Day     Gd        Ga        Gb        Gw "},
        {"Dw", "Month", " Month     Dw"},
        {"Dw", "Week", "  Week     Dw"},
        {"Dw", "Day", "  Day     Dw"},
        {"A", "Week", "  Week     A         B         U"},
        {"A", "Day", "  Day    A         B         U"},
        {"EaU", "Day", "  Day     EaU"},
    };
    for (const Case& c : cases) {
        // Six columns are enough for every key listed: Dw is taken from the fifth and EaU from the
        // sixth.
        TOutputGroup d = ExtractedGroup({{1}, {1}, {1}, {1}, {1}, {1}}, c.Tst);
        const TGroupGrid grid = BuildGroupTable(d, c.Name, '.');
        EXPECT_EQ(d.TextLines[2], c.Header) << c.Name << " " << c.Tst;
        EXPECT_EQ(grid.Cells[0][0], c.Tst);
    }
    TOutputGroup d = ExtractedGroup({{0.5}, {0.3}, {0.2}});
    BuildGroupTable(d, "A", '.');
    EXPECT_EQ(d.TextLines[0], "\"Area fraction of irrigated A land, B land,  un-irrigated land (U), see symbols list\" ");
    // A title of one line leaves an empty second line, so the header stays at index 2 and the rows
    // begin at index 3 for every group.
    EXPECT_EQ(d.TextLines[1], "");
}

TEST(BuildGroupTable, OneColumnGroupsShowTheirColumnFirst)
{
    struct Case {
        const char* Key;
        int Column;
        std::vector<std::string> Grid;
        const char* FirstRow;
    };
    // Dw is exempt from the rule for dashes: -0.45 is shown as a number although the column also
    // has 0.001, which would turn a negative value into "-" elsewhere. EaU shows "n.a." throughout
    // because it has no value above 0.
    const Case cases[] = {
        {"Zs", 6, {" Zs", "   -  ", "   -  ", "0.0031"}, "  0       -      "},
        {"EaU", 6, {" EaU", "  n.a.", "  n.a.", "  n.a."}, "  0      n.a.    "},
        {"Dw", 5, {" Dw", "-0.45", "0.001", "0"}, "  0       -0.45  "},
    };
    for (const Case& c : cases) {
        TOutputGroup d;
        const TGoResult r = GoOn(d, "day-3.res", c.Key);
        EXPECT_EQ(d.GroupColumnCount, 1);
        EXPECT_EQ(r.Grid.Cells[1], c.Grid) << c.Key;
        // The texts of the extraction column are copied to column 1, so both must agree after the
        // table is built.
        EXPECT_EQ(d.GroupCellTexts[1], d.GroupCellTexts[c.Column]) << c.Key;
        EXPECT_EQ(d.TextLines[3], c.FirstRow) << c.Key;
    }
}

TEST(ClipboardText, CopiesTheGridWithTabsAndCarriageReturns)
{
    TOutputGroup d;
    TGoResult r = GoOn(d, "week-4.res", "Dw");
    // Tabs part the columns and carriage returns the rows, with none after the last row. The
    // headings keep their leading blank.
    EXPECT_EQ(ClipboardText(r.Grid), "Week\t Dw\r0\t-1.5\r1\t-1.4\r2\t-1.3\r3\t-1.2");
    // The text is made from the grid's cells and not from the group's numbers, so an edited cell
    // is copied as edited. This one is in row 2, which is step 1.
    r.Grid.Cells[1][2] = "edited";
    EXPECT_EQ(ClipboardText(r.Grid), "Week\t Dw\r0\t-1.5\r1\tedited\r2\t-1.3\r3\t-1.2");
}
