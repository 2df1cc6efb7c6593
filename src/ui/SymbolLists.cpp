// The symbol lists, as the symbol table gives their entries. An entry is the symbol, a tab and
// the first line of its description; further lines of a description stand on lines of their own,
// indented.
#include "ui/SymbolLists.h"

#include "scenario/SymbolTable.h"

#include <algorithm>

namespace kestramo::ui {

namespace {

// Turns rows of the symbol table into display lines and holds the finished texts of the auxiliary
// windows. Each of the two symbol lists puts its own heading before the lines Layout returns for
// its rows; the exit text is fixed and does not use Layout. A text is built at the first call for
// it and shared from then on, so callers get a reference that stays good.
std::vector<std::string> Layout(std::span<const TSymbol> rows, const std::string& indent)
{
    std::vector<const TSymbol*> listed;
    for (const TSymbol& s : rows)
        if (s.List.Order > 0) listed.push_back(&s);
    // std::sort does not keep equal elements in their table order, so listed rows need different
    // Order values for a fixed sequence.
    std::sort(listed.begin(), listed.end(),
              [](const TSymbol* a, const TSymbol* b) { return a->List.Order < b->List.Order; });
    std::vector<std::string> out;
    for (const TSymbol* s : listed) {
        const TSymbolListEntry& e = s->List;
        if (e.BlankBefore) out.emplace_back();
        // With Times at 0 an entry adds no text, only its blank line if it asks for one.
        for (int time = 0; time < e.Times; ++time) {
            std::string first = std::string(e.Name.empty() ? s->Symbol : e.Name) + std::string(e.Gap);
            std::string_view text = e.Text;
            for (size_t line = 0;; ++line) {
                // At the last line find gives npos, substr takes the rest and the loop ends. A
                // text of two lines gives the symbol with the first and an indented second; an
                // empty text still gives the line with the symbol.
                const size_t end = text.find('\n');
                const std::string_view part = text.substr(0, end);
                out.push_back(line == 0 ? first + std::string(part) : indent + std::string(part));
                if (end == std::string_view::npos) break;
                text.remove_prefix(end + 1);
            }
        }
    }
    return out;
}

}  // namespace

const std::vector<std::string>& InputSymbolLines()
{
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> out = {"", std::string(33, ' ') + "LIST OF SYMBOLS OF INPUT DATA", ""};
        for (std::string& line : Layout(InputSymbolRows(), std::string(14, ' '))) out.push_back(std::move(line));
        return out;
    }();
    return lines;
}

const std::vector<std::string>& OutputSymbolLines()
{
    static const std::vector<std::string> lines = [] {
        const std::string indent(15, ' ');
        std::vector<std::string> out = {indent + "LIST OF SYMBOLS OF OUTPUT DATA",
                                        indent + "(equation numbers refer to the Tessmir manual)", ""};
        for (std::string& line : Layout(OutputSymbolRows(), std::string(16, ' '))) out.push_back(std::move(line));
        return out;
    }();
    return lines;
}

const std::vector<std::string>& FinishLines()
{
    static const std::vector<std::string> lines = {
        "",
        "  Thank you for using Kestramo",
        "",
        "  Remarks and questions are",
        "  welcome at the Kestramo",
        "  project's issue tracker.",
        "  ",
    };
    return lines;
}

}  // namespace kestramo::ui
