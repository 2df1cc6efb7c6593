// The symbol table over its rows; see SymbolTable.h.
#include "scenario/SymbolRows.h"

#include <iterator>
#include <unordered_map>

namespace kestramo {

namespace {

// Gives the rest of the program typed views and lookups over the generated array SymbolRows, and
// turns its enums into words. The split into inputs and outputs is purely by position, so the
// compile-time check below is what lets the accessors slice and index without searching.
constexpr int RowCount = static_cast<int>(std::size(SymbolRows));

// The inputs come first, then every output once, in the order of TOut.
constexpr bool RowsInOrder()
{
    // Checked before the loop, so a missing or surplus row fails at once. After it, row InputCount
    // must hold the output numbered 0, the next row the output numbered 1, and so on.
    if (RowCount != InputCount + OutputCount) return false;
    for (int i = 0; i < RowCount; ++i) {
        const TSymbol& s = SymbolRows[i];
        if (i < InputCount && s.Kind != TSymbolKind::Input) return false;
        if (i >= InputCount && (s.Kind != TSymbolKind::Output || static_cast<int>(s.Out) != i - InputCount)) return false;
    }
    return true;
}
static_assert(RowsInOrder(), "symbols.json: the inputs first, then each output in the order of TOut");

}  // namespace

std::span<const TSymbol> SymbolTable()
{
    return SymbolRows;
}

std::span<const TSymbol> InputSymbolRows()
{
    return SymbolTable().first(InputCount);
}

std::span<const TSymbol> OutputSymbolRows()
{
    return SymbolTable().subspan(InputCount);
}

const TSymbol* FindInputSymbol(std::string_view symbol)
{
    // Made once: the copy between page and record looks up every field by its symbol.
    static const std::unordered_map<std::string_view, const TSymbol*> bySymbol = [] {
        std::unordered_map<std::string_view, const TSymbol*> map;
        // The keys and pointers refer to the static rows themselves, so they stay valid for the
        // whole run. emplace keeps the first row if a symbol occurs twice.
        for (const TSymbol& s : InputSymbolRows()) map.emplace(s.Symbol, &s);
        return map;
    }();
    const auto found = bySymbol.find(symbol);
    return found == bySymbol.end() ? nullptr : found->second;
}

const TSymbol& OutputSymbolRow(TOut symbol)
{
    // The enumerator's number is the index, with no bounds check: symbol must be one of the
    // OutputCount outputs.
    return OutputSymbolRows()[static_cast<size_t>(symbol)];
}

std::string_view KindName(TSymbolKind kind)
{
    return kind == TSymbolKind::Input ? "input" : "output";
}

std::string_view TypeName(TValueType type)
{
    switch (type) {
    case TValueType::Text: return "text";
    case TValueType::Integer: return "integer";
    // Real shares the return after the switch, which also gives every path a result.
    case TValueType::Real: break;
    }
    return "real";
}

std::string_view AppliesText(TApplies rule)
{
    switch (rule) {
    case TApplies::Always: return "";
    case TApplies::ALand: return "A > 0.001";
    case TApplies::BLand: return "B > 0.001";
    case TApplies::ULand: return "U > 0.001";
    case TApplies::ALandOrB: return "A > 0.001 or B > 0.001";
    case TApplies::Drains: return "Kd = 1";
    case TApplies::NoDrains: return "Kd = 0";
    case TApplies::Ponding: return "Zs > 0.001";
    case TApplies::Wells: return "Gw > 0.001";
    case TApplies::Never: return "never";
    }
    return "";
}

std::string_view AppliesText(const TSymbol& symbol)
{
    // An input carries its condition as text in its row; an output's is worded from its rule.
    return symbol.Kind == TSymbolKind::Input ? symbol.Applies : AppliesText(symbol.Res.Rule);
}

}  // namespace kestramo
