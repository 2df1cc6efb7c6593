// Cells of the CSV files the program writes and reads: the one quoting of a cell, both ways,
// and where a message about a CSV file points.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kestramo {

// Appends a CSV cell: quoted, its quotes doubled, when it holds a comma, a quote or a line end.
void AppendCsvCell(std::string& out, std::string_view text);

// Reads one CSV line into cells: separated by commas, surrounding blanks dropped, a cell in
// double quotes may hold commas and "" for a quote. Returns false for a quote left open.
bool SplitCsvLine(std::string_view line, std::vector<std::string>& cells);
// Calls take with the cells and the number (from 1) of every line of a CSV text that is not
// blank, after a spreadsheet's byte order mark. Throws StudyError naming name and the line
// where a quote is left open.
void ForEachCsvLine(std::string_view text, const std::string& name,
                    const std::function<void(const std::vector<std::string>& cells, int line)>& take);
// Where a message about a CSV file points: "name, line 3, column 2: " (no column when it is 0).
std::string CsvPlace(const std::string& name, int line, int column);

}  // namespace kestramo
