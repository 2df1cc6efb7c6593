// kestramo-cli symbols [--format text|csv|markdown]: the symbol table for users, every input
// and output symbol with its kind, unit and description.
#include "cli/CliCommon.h"
#include "cli/Commands.h"

#include "kestramo/Kestramo.h"

// The CSV cells are quoted as every CSV table of the program quotes them (the core's one
// quoting, which the library does not show).
#include "common/CsvText.h"

#include <algorithm>
#include <array>
#include <iostream>

namespace kestramo::cli {

namespace {

using TRow = std::array<std::string_view, 4>;

// Prints the program's symbol list in one of three layouts: aligned text, CSV or a Markdown table.
// RowOf turns a symbol into four text views, and the three writers put Header and then those rows
// through a small lambda of their own, so that columns and order agree. Table() keeps the list,
// and CmdSymbols picks the writer and sends its text to standard output.
constexpr TRow Header = {"symbol", "kind", "unit", "description"};

TRow RowOf(const TSymbolInfo& s)
{
    return {s.Symbol, s.Kind, s.Unit, s.Description};
}

// Static because the rows are views that own no text: the list has to stay alive while they are in
// use.
const std::vector<TSymbolInfo>& Table()
{
    static const std::vector<TSymbolInfo> table = Symbols();
    return table;
}

// Columns padded to their widest cell, the description last and unpadded.
std::string PlainText()
{
    // Three widths for four columns: the description ends the line and needs no padding.
    std::array<size_t, 3> widths{};
    const auto widen = [&widths](const TRow& row) {
        for (size_t c = 0; c < widths.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
    };
    widen(Header);
    for (const TSymbolInfo& s : Table()) widen(RowOf(s));
    std::string text;
    const auto add = [&](const TRow& row) {
        for (size_t c = 0; c < widths.size(); ++c) {
            text += row[c];
            // Fills up to the widest cell plus a gap of two: in a column 6 wide, "Dw" is followed
            // by 6 - 2 + 2 = 6 blanks.
            text.append(widths[c] - row[c].size() + 2, ' ');
        }
        text += row[3];
        text += '\n';
    };
    add(Header);
    for (const TSymbolInfo& s : Table()) add(RowOf(s));
    return text;
}

std::string Csv()
{
    std::string text;
    const auto add = [&text](const TRow& row) {
        for (size_t c = 0; c < row.size(); ++c) {
            if (c > 0) text += ',';
            AppendCsvCell(text, row[c]);
        }
        text += "\r\n";
    };
    add(Header);
    for (const TSymbolInfo& s : Table()) add(RowOf(s));
    return text;
}

std::string Markdown()
{
    std::string text =
        "# Symbols\n"
        "\n"
        "Every input symbol of a scenario (an input file, the input page, `kestramo.Scenario`) and\n"
        "every output symbol of a result record (a result file, `Result.steps`), as\n"
        "`kestramo-cli symbols --format markdown` writes them from the program's symbol table.\n"
        "A unit \"per step\" is per time step of the scenario's kind (`Tst`: a month, a week or a\n"
        "day). A value that does not apply is -1 in an input file and a dash in a result file.\n"
        "\n";
    const auto add = [&text](const TRow& row, bool code) {
        text += '|';
        for (size_t c = 0; c < row.size(); ++c) {
            std::string cell(row[c]);
            // A bare bar would end the cell. After the insert the bar stands at at + 1, so the
            // search goes on at at + 2 and does not find it again: "a|b" becomes "a\|b" and the
            // next search starts at 3.
            for (size_t at = cell.find('|'); at != std::string::npos; at = cell.find('|', at + 2)) cell.insert(at, "\\");
            if (c == 0 && code) cell = "`" + cell + "`";
            text += ' ' + cell + " |";
        }
        text += '\n';
    };
    add(Header, false);
    // Markdown wants this line right after the header, with as many columns as TRow.
    text += "|---|---|---|---|\n";
    for (const TSymbolInfo& s : Table()) add(RowOf(s), true);
    return text;
}

}  // namespace

int CmdSymbols(const Args& args)
{
    TCommandLine line;
    if (const std::string problem = SplitCommandLine(args, {"--format"}, line); !problem.empty())
        return UsageError("symbols", problem);
    if (!line.Positional.empty()) return UsageError("symbols", "symbols takes no file");
    // Without --format the layout is text; an unknown one is refused before a table is printed.
    const std::string format = line.Options.count("--format") ? line.Options["--format"] : "text";
    if (format == "text") std::cout << PlainText();
    else if (format == "csv") std::cout << Csv();
    else if (format == "markdown") std::cout << Markdown();
    else return UsageError("symbols", "--format takes text, csv or markdown, not \"" + format + "\"");
    return ExitOk;
}

}  // namespace kestramo::cli
