// Cells of the CSV files the program writes.
#pragma once

#include <string>
#include <string_view>

namespace kestramo {

// Appends a CSV cell: quoted, its quotes doubled, when it holds a comma, a quote or a line end.
void AppendCsvCell(std::string& out, std::string_view text);

}  // namespace kestramo
