// The group table view: the group as text lines and as the cells of a string grid with one fixed
// row and one fixed column, and the clipboard text.
#pragma once

#include "output/OutputGroup.h"

#include <string>
#include <string_view>
#include <vector>

namespace kestramo {

// What the page's string grid shows, as data the window applies.
struct TGroupGrid {
    int ColumnCount = 0;  // the fixed column included
    int RowCount = 0;     // the header row included
    std::vector<std::vector<std::string>> Cells;  // Cells[column][row]
};

// The note shown beside the grid.
inline constexpr const char* ClipNoteLines[] = {"To copy to", "clipboard", "click in the table,", "then use:",
                                                "\"to Clipboard\""};

// Builds the table of the group name ("CrA", "Cxf", "Zs", "Gd", "Dw", "LrA", "RrA", "It",
// "FfA", "EaU" or "A") from GroupData, GroupRowCount and the extraction's GroupColumnCount:
// fills ColumnApplicable, TextLines (titles, header, one line per time step), GroupCellTexts,
// GroupSource (naming FileName), GroupTitle1, GroupTitle2, GroupHeader and the final
// GroupColumnCount, and returns the grid. Numbers use sep as decimal separator. Throws
// std::invalid_argument for any other name.
TGroupGrid BuildGroupTable(TOutputGroup& g, const std::string& name, char sep);

// The grid as one text: cells separated by tabs, rows by a carriage return, none at the end.
std::string ClipboardText(const TGroupGrid& grid);

// The text the page shows for the group: GroupSource, then the titles, header and rows.
std::vector<std::string> GroupTextLines(const TOutputGroup& g);

// The data columns whose cells the group's text rows show, in order, among the extraction's
// columns 1 to extractionCount.
std::vector<int> ShownColumns(std::string_view name, int extractionCount);

// Whether value v of a shown column is written as a number (else as "-" or "n.a.").
bool ShowsNumber(std::string_view name, int column, double v, bool applicable);

// The label of a text row: "  n    " below step 10, " n    " from there on.
std::string RowLabel(int step);

// A cell's 10-character text in the text rows and its 6-character text in the grid.
struct TCellText {
    std::string Cell;
    std::string GridText;
};
// A number's cell: the shortest decimal text with sep, centred in 10 characters; the grid
// shows its first 6 characters.
TCellText NumberCell(double v, char sep);

}  // namespace kestramo
