// The group-file writer and reader; see GroupFile.h.
#include "output/GroupFile.h"

#include "common/NumberText.h"
#include "common/FileMessages.h"
#include "common/FileRead.h"
#include "common/Messages.h"
#include "common/SafeWrite.h"
#include "common/TextLines.h"
#include "output/GroupTitles.h"

#include <cerrno>
#include <algorithm>
#include <vector>

namespace kestramo {

namespace {

// Only blanks are cut, so a tab beside the "#" would keep that line from being taken as the end of
// the rows. The result is a view into the caller's text and must not outlive it.
std::string_view Trimmed(std::string_view t)
{
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return t;
}

std::string WithoutBlanks(std::string_view t)
{
    std::string s(t);
    std::erase(s, ' ');
    return s;
}

// A row may be shorter than its columns ask for. substr throws when pos lies past the end, so a
// start at or beyond the end gives an empty cell instead.
std::string_view Part(std::string_view line, size_t pos, size_t count)
{
    return pos < line.size() ? line.substr(pos, count) : std::string_view();
}

// Where the first cell of a row begins: after the row label, which is blanks, the step
// number and four blanks (7 characters up to step 99, 8 up to 999 ...). A row without a
// step number is read from the 10th character on.
size_t FirstCellPosition(std::string_view row)
{
    size_t p = 0;
    while (p < row.size() && row[p] == ' ') ++p;
    size_t end = p;
    while (end < row.size() && row[end] >= '0' && row[end] <= '9') ++end;
    // With the label "  7    " the digits end at index 3 and the first cell starts at 7; with "
    // 100    " they end at 4 and it starts at 8.
    return end == p ? 9 : end + 4;
}

}  // namespace

std::string GroupFileText(const TOutputGroup& g)
{
    std::string text = g.GroupSource + CrLf;
    // The 3 stands for the two titles and the header that precede the rows in TextLines, so 12
    // rows give at most 15 lines. A negative row count is raised to 0 first, as the cast would
    // otherwise turn it into a huge number.
    const size_t count = std::min(g.TextLines.size(), static_cast<size_t>(std::max(g.GroupRowCount, 0)) + 3);
    for (size_t i = 0; i < count; ++i) text += g.TextLines[i] + CrLf;
    // ReadGroupText searches for this closing line and returns Failed when it is absent.
    return text + "#" + CrLf;
}

void WriteGroupFile(const TOutputGroup& g, const std::string& path)
{
    WriteFileSafely(path, GroupFileText(g));
}

std::string TextLinesText(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += line + CrLf;
    return text;
}

void WriteTextLines(const std::vector<std::string>& lines, const std::string& path)
{
    WriteFileSafely(path, TextLinesText(lines));
}

// The count decides how many 10-character cells ReadGroupText takes from each row. A key not named
// here, "Cxf" among them, gets the full 7.
int GroupFileColumnCount(std::string_view key)
{
    if (key == "CrA" || key == "Gd" || key == "LrA" || key == "RrA") return 4;
    if (key == "It" || key == "FfA") return 5;
    if (key == "A") return 3;
    if (key == "Zs" || key == "Dw" || key == "EaU" || key == "Kr") return 1;
    return 7;
}

TGroupRead ReadGroupFile(const std::string& path, TOutputGroup& g, Prompts& prompts, char sep)
{
    return ReadGroupText(ReadWholeFile(path), path, g, prompts, sep);
}

TGroupRead ReadGroupText(std::string_view text, const std::string& path, TOutputGroup& g, Prompts& prompts, char sep)
{
    const std::vector<std::string> lines = SplitLines(text);
    if (lines.empty() || Part(lines[0], 0, 7) != "\"Data f") {
        prompts.Show(TMessageId::FrequencyGroupFile);
        return TGroupRead::NotAGroupFile;
    }
    // The rows lie between the header (line 4) and the line "#".
    size_t end = 4;
    while (end < lines.size() && Trimmed(lines[end]) != "#") ++end;
    // This check also protects the header access below: end starts at 4, so passing it means there
    // are at least five lines and lines[3] exists.
    if (end >= lines.size()) {
        prompts.Show(TMessageId::GroupFileEndsEarly, {path});
        return TGroupRead::Failed;
    }
    // The header line carries the key within its characters 10 to 14, padded with blanks.
    const std::string key = WithoutBlanks(Part(lines[3], 9, 5));
    const int columns = GroupFileColumnCount(key);
    // The file keeps fractions for these two groups while GroupData holds percentages, so a cell
    // of 0.25 is stored as 25.
    const bool percent = key == "A" || key == "FfA";
    // Values are gathered here and moved into g only after the last cell was read, so a bad cell
    // leaves the caller's group as it was.
    TOneBased<std::vector<double>, GroupColumns> data;
    for (size_t i = 4; i < end; ++i) {
        size_t pos = FirstCellPosition(lines[i]);
        for (int c = 1; c <= columns; ++c, pos += 10) {
            const std::string cell = WithoutBlanks(Part(lines[i], pos, 10));
            // A "-" or "n.a." cell still adds this 0 to its column; skipping it would shift the
            // later values to wrong time steps.
            double v = 0;
            if (cell != "-" && cell != "n.a.") {
                if (!TryStringToFloat(cell, sep, v)) {
                    prompts.Show(TMessageId::GroupCellNotANumber,
                                 {path, std::to_string(i + 1), cell, std::to_string(c)});
                    return TGroupRead::Failed;
                }
                if (percent) v *= 100;
            }
            data[c].push_back(v);
        }
    }
    g.GroupSource = lines[0];
    g.GroupTitle1 = lines[1];
    g.GroupTitle2 = lines[2];
    g.GroupHeader = lines[3];
    g.GroupKey = key;
    g.GroupColumnCount = columns;
    g.GroupRowCount = static_cast<int>(end - 4);
    g.Nm = g.GroupRowCount;
    // The time-step kind is the one the header line names.
    g.Tst.clear();
    // The first kind found wins, and Tst stays empty when the header names none of them.
    for (const char* kind : {"Month", "Week", "Day"}) {
        if (g.GroupHeader.find(kind) != std::string::npos) {
            g.Tst = kind;
            break;
        }
    }
    g.FileName = path;
    // Columns beyond the file's count are moved as empty vectors, which clears what an earlier
    // group left there.
    for (int c = 1; c <= GroupColumns; ++c) g.GroupData[c] = std::move(data[c]);
    // The source line and "#" are left out, so the titles are at 0 and 1, the header at 2 and the
    // rows from 3 on, the layout GroupFileGrid counts on.
    g.TextLines.assign(lines.begin() + 1, lines.begin() + static_cast<std::ptrdiff_t>(end));
    return TGroupRead::Read;
}

TGroupGrid GroupFileGrid(const TOutputGroup& g, char sep)
{
    TGroupGrid grid;
    const TGroupTitles* titles = FindGroupTitles(g.GroupKey);
    // A key without titles, such as "Kr", gives a grid of no columns and no rows.
    if (titles == nullptr) return grid;
    const int columns = titles->GridHeaderCount;
    const int rows = std::max(g.GroupRowCount, 0);
    grid.ColumnCount = columns + 1;
    grid.RowCount = rows + 1;
    // Cells is indexed by column first, then row, with one extra of each for the step captions and
    // the headers.
    grid.Cells.assign(static_cast<size_t>(columns) + 1, std::vector<std::string>(static_cast<size_t>(rows) + 1));
    grid.Cells[0][0] = TimeStepCaption(g.Tst);
    for (int c = 1; c <= columns; ++c) grid.Cells[static_cast<size_t>(c)][0] = titles->GridHeaders[static_cast<size_t>(c - 1)];
    // The rows follow the titles and the header in TextLines.
    for (int r = 1; r <= rows && static_cast<size_t>(r) + 2 < g.TextLines.size(); ++r) {
        const std::string& line = g.TextLines[static_cast<size_t>(r) + 2];
        // Steps are numbered from 0, so grid row 1, taken from TextLines[3], is labelled 0.
        grid.Cells[0][static_cast<size_t>(r)] = std::to_string(r - 1);
        size_t pos = FirstCellPosition(line);
        for (int c = 1; c <= columns; ++c, pos += 10) {
            const std::string_view raw = Part(line, pos, 10);
            const std::string cell = WithoutBlanks(raw);
            double v = 0;
            std::string text;
            // The raw text is cut, not the one without blanks, so the mark keeps its place within
            // the cell; 6 characters is also the width of a number's grid text.
            if (cell == "-" || cell == "n.a.") text = std::string(raw.substr(0, 6));
            else if (TryStringToFloat(cell, sep, v)) text = NumberCell(v, sep).GridText;
            else text = cell;
            grid.Cells[static_cast<size_t>(c)][static_cast<size_t>(r)] = std::move(text);
        }
    }
    return grid;
}

void PlaceGroupColumns(TOutputGroup& g)
{
    // All flags are cleared first because the group may still hold those of an earlier one. The
    // count is clamped to keep c within the seven columns.
    for (int c = 1; c <= GroupColumns; ++c) g.ColumnApplicable[c] = false;
    for (int c = 1; c <= std::clamp(g.GroupColumnCount, 0, GroupColumns); ++c)
        g.ColumnApplicable[c] = std::any_of(g.GroupData[c].begin(), g.GroupData[c].end(), [](double v) { return v > 0; });
    // A water level below the surface is negative and would fail the test for values above 0, so
    // the flag is set outright. The values are copied, and column 1 keeps its own.
    if (g.GroupKey == "Dw") {
        g.GroupData[5] = g.GroupData[1];
        g.ColumnApplicable[5] = true;
    }
    // This must follow the loop above, since column 6 takes over the flag worked out there for
    // column 1.
    if (g.GroupKey == "Zs" || g.GroupKey == "EaU") {
        g.GroupData[6] = g.GroupData[1];
        g.ColumnApplicable[6] = g.ColumnApplicable[1];
    }
}

}  // namespace kestramo
