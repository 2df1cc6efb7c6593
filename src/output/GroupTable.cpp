// The table build, its cells and the clipboard text; see GroupTable.h.
#include "output/GroupTable.h"

#include "output/GroupTitles.h"
#include "common/NumberText.h"

#include <algorithm>
#include <stdexcept>

namespace kestramo {

namespace {

// Turns an extracted output group into fixed-width text lines, grid cells and tab-separated
// clipboard text. BuildGroupTable is the centre: it finds which columns hold values, makes two
// texts per cell, one for the lines and one for the grid, and stores them in the group before
// filling the returned TGroupGrid. GroupColumnCount is input and output at once: it comes in as
// the extraction's count and leaves as the table's, so another build needs a fresh extraction.
// GroupTextLines reads what the build left in the group, while ClipboardText works from the grid
// alone.
const char* const DashCell = "   -      ";
const char* const NotApplicableCell = "  n.a.    ";

bool IsOneColumnGroup(std::string_view name)
{
    return name == "Zs" || name == "Dw" || name == "EaU";
}

// The data column a one-column group shows.
int OneColumnSource(std::string_view name)
{
    // The "Gd" extraction delivers Dw in column 5 and Zs in column 6; the "FfA" extraction
    // delivers EaU in column 6. A change to the extraction's column order must be repeated here.
    return name == "Dw" ? 5 : 6;
}

int FinalColumnCount(std::string_view name, int extractionCount)
{
    // "FfA" is extracted with six columns, but the sixth is EaU, which has a table of its own, so
    // five remain.
    if (name == "It" || name == "FfA") return 5;
    if (name == "LrA" || name == "RrA" || name == "Gd") return 4;
    if (name == "A") return 3;
    if (IsOneColumnGroup(name)) return 1;
    return extractionCount;
}

// The value at a row; a column shorter than the table counts as not applicable there.
double ValueAt(const TOutputGroup& g, int column, int index)
{
    const std::vector<double>& values = g.GroupData[column];
    return static_cast<size_t>(index) < values.size() ? values[static_cast<size_t>(index)] : -1;
}

// The texts of a value's cell; both empty when the group makes no cell for this column.
TCellText MakeCell(std::string_view name, int column, double v, bool applicable, char sep)
{
    if (name == "Dw" && column != 5) return {};
    if (ShowsNumber(name, column, v, applicable)) return NumberCell(v, sep);
    // For v = -1, a column with no value above 0 gives "n.a.", and a column that has one elsewhere
    // gives "-". A 0 in a column of zeros also gives "-".
    const std::string cell = v < 0 && !applicable ? NotApplicableCell : DashCell;
    return {cell, cell.substr(0, 6)};
}

}  // namespace

std::vector<int> ShownColumns(std::string_view name, int extractionCount)
{
    int first = 1, last = extractionCount;
    if (name == "Gd") last = 4;
    if (name == "FfA") last = 5;
    if (name == "A") last = 3;
    if (IsOneColumnGroup(name)) first = last = OneColumnSource(name);
    std::vector<int> columns;
    for (int c = first; c <= std::min(last, extractionCount); ++c) columns.push_back(c);
    return columns;
}

bool ShowsNumber(std::string_view name, int column, double v, bool applicable)
{
    if (name == "Dw") return column == 5;
    return v >= 0 && applicable;
}

std::string RowLabel(int step)
{
    return (step < 10 ? "  " : " ") + std::to_string(step) + "    ";
}

TCellText NumberCell(double v, char sep)
{
    std::string s = GeneralText(v, sep).substr(0, 12);
    TCellText cell{{}, s.substr(0, 6)};
    // "0.5" first becomes "0.5 ", then gains a blank on both sides per pass, growing from 4 to 12
    // characters; the first 10 are kept, with four blanks before the number and three after.
    if (s.size() < 10) s += ' ';
    while (s.size() < 11) s = (" " + s + " ").substr(0, 12);
    cell.Cell = s.substr(0, 10);
    return cell;
}

TGroupGrid BuildGroupTable(TOutputGroup& g, const std::string& name, char sep)
{
    const TGroupTitles* titles = FindGroupTitles(name);
    if (titles == nullptr) throw std::invalid_argument("no output group is called \"" + name + "\"");
    const int extracted = std::clamp(g.GroupColumnCount, 0, GroupColumns);
    const int rows = std::max(g.GroupRowCount, 0);

    // Columns with at least one value above 0; the water table is always drawn.
    for (int c = 1; c <= GroupColumns; ++c) g.ColumnApplicable[c] = false;
    for (int c = 1; c <= extracted; ++c)
        for (int i = 0; i < rows && !g.ColumnApplicable[c]; ++i) g.ColumnApplicable[c] = ValueAt(g, c, i) > 0;
    // Levels below the surface are negative by now, so the test for values above 0 can miss a
    // water table that has data.
    if (name == "Dw") g.ColumnApplicable[5] = true;

    g.TextLines = {TitleLine(titles->Title1), TitleLine(titles->Title2), HeaderLine(*titles, g.Tst)};
    // Entry 0 stays empty so that row r has the same index here and in the grid. Clearing all
    // columns also drops the texts of a group built earlier.
    for (int c = 1; c <= GroupColumns; ++c) g.GroupCellTexts[c].assign(static_cast<size_t>(rows) + 1, std::string());

    const std::vector<int> shown = ShownColumns(name, extracted);
    for (int r = 1; r <= rows; ++r) {
        std::string line = RowLabel(r - 1);
        for (int c = 1; c <= extracted; ++c) {
            TCellText cell = MakeCell(name, c, ValueAt(g, c, r - 1), g.ColumnApplicable[c], sep);
            if (std::find(shown.begin(), shown.end(), c) != shown.end()) line += cell.Cell;
            g.GroupCellTexts[c][static_cast<size_t>(r)] = std::move(cell.GridText);
        }
        g.TextLines.push_back(std::move(line));
    }
    g.GroupSource = "\"Data from: " + g.FileName + "\"";

    g.GroupColumnCount = FinalColumnCount(name, extracted);
    // The grid loop reads from column 1 on, so the single column's texts are copied there.
    // GroupData is not moved: its values stay in column 5 or 6.
    if (IsOneColumnGroup(name)) g.GroupCellTexts[1] = g.GroupCellTexts[OneColumnSource(name)];

    TGroupGrid grid;
    const int n = g.GroupColumnCount;
    grid.ColumnCount = n + 1;
    grid.RowCount = rows + 1;
    grid.Cells.assign(static_cast<size_t>(n) + 1, std::vector<std::string>(static_cast<size_t>(rows) + 1));
    grid.Cells[0][0] = TimeStepCaption(g.Tst);
    for (int c = 1; c <= n && c <= titles->GridHeaderCount; ++c)
        grid.Cells[static_cast<size_t>(c)][0] = titles->GridHeaders[static_cast<size_t>(c - 1)];
    for (int r = 1; r <= rows; ++r) {
        grid.Cells[0][static_cast<size_t>(r)] = std::to_string(r - 1);
        for (int c = 1; c <= n; ++c) {
            const std::string& text = g.GroupCellTexts[c][static_cast<size_t>(r)];
            grid.Cells[static_cast<size_t>(c)][static_cast<size_t>(r)] = text.empty() ? "  -" : text;
        }
    }

    g.GroupTitle1 = g.TextLines[0];
    g.GroupTitle2 = g.TextLines[1];
    g.GroupHeader = g.TextLines[2];
    return grid;
}

std::string ClipboardText(const TGroupGrid& grid)
{
    std::string text;
    for (int r = 0; r < grid.RowCount; ++r) {
        if (r > 0) text += '\r';
        for (size_t c = 0; c < static_cast<size_t>(grid.ColumnCount) && c < grid.Cells.size(); ++c) {
            if (c > 0) text += '\t';
            // A column too short for this row leaves an empty cell, but its tab is already
            // written, so the columns after it stay aligned.
            if (static_cast<size_t>(r) < grid.Cells[c].size()) text += grid.Cells[c][static_cast<size_t>(r)];
        }
    }
    return text;
}

std::vector<std::string> GroupTextLines(const TOutputGroup& g)
{
    std::vector<std::string> lines{g.GroupSource};
    // The 3 stands for the two titles and the header. The smaller count wins, so a group whose
    // lines were not built yet cannot be read past its end.
    const size_t count = std::min(g.TextLines.size(), static_cast<size_t>(std::max(g.GroupRowCount, 0)) + 3);
    lines.insert(lines.end(), g.TextLines.begin(), g.TextLines.begin() + static_cast<std::ptrdiff_t>(count));
    return lines;
}

}  // namespace kestramo
