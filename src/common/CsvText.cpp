// CSV cells; see CsvText.h.
#include "common/CsvText.h"

#include "common/Errors.h"
#include "common/TextLines.h"

#include <algorithm>

namespace kestramo {

// Writes single CSV cells and reads whole CSV texts back into cells. ForEachCsvLine cuts a text
// into lines, has SplitCsvLine cut each into cells and hands those that are not blank to the
// caller. CsvPlace words the position for its error about an open quote.
void AppendCsvCell(std::string& out, std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

namespace {

bool AllEmpty(const std::vector<std::string>& cells)
{
    return std::all_of(cells.begin(), cells.end(), [](const std::string& c) { return c.empty(); });
}

}  // namespace

// Reads a, "b ""c"", d" ,e as three cells: a, then b "c", d, then e. An empty line gives one empty
// cell. After false, cells holds only those finished before the open quote.
bool SplitCsvLine(std::string_view line, std::vector<std::string>& cells)
{
    cells.clear();
    size_t i = 0;
    for (;;) {
        std::string cell;
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i < line.size() && line[i] == '"') {
            ++i;
            for (;;) {
                if (i >= line.size()) return false;
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        cell += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                cell += line[i++];
            }
            const size_t comma = line.find(',', i);
            // Text between the closing quote and the comma is kept, as spreadsheets do.
            cell += Trim(line.substr(i, comma == std::string_view::npos ? std::string_view::npos : comma - i));
            i = comma;
        } else {
            const size_t comma = line.find(',', i);
            cell = Trim(line.substr(i, comma == std::string_view::npos ? std::string_view::npos : comma - i));
            i = comma;
        }
        cells.push_back(std::move(cell));
        // Only a comma leads to another round, so "a," ends with an empty second cell.
        if (i == std::string_view::npos) return true;
        ++i;  // past the comma
    }
}

void ForEachCsvLine(std::string_view text, const std::string& name,
                    const std::function<void(const std::vector<std::string>& cells, int line)>& take)
{
    // Left in place, these three bytes would become part of the first cell.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a spreadsheet's byte order mark
    const std::vector<std::string> lines = SplitLines(text);
    // Refilled for each line, so take must copy what it wants to keep.
    std::vector<std::string> cells;
    for (size_t l = 0; l < lines.size(); ++l) {
        const int line = static_cast<int>(l) + 1;
        if (!SplitCsvLine(lines[l], cells)) throw StudyError(CsvPlace(name, line, 0) + "a quote is not closed");
        // A line of bare commas counts as blank too. Skipped lines still advance the number, which
        // therefore matches the file.
        if (!AllEmpty(cells)) take(cells, line);
    }
}

std::string CsvPlace(const std::string& name, int line, int column)
{
    std::string at = name + ", line " + std::to_string(line);
    if (column > 0) at += ", column " + std::to_string(column);
    return at + ": ";
}

}  // namespace kestramo
