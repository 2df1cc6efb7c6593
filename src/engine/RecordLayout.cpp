// The layout table of the result file; see RecordLayout.h.
#include "engine/RecordLayout.h"

#include "scenario/SymbolRows.h"

namespace kestramo {

namespace {

// The value lines from the output symbols' rows of the symbol table, which stand in the order of
// the lines and of the fields on them.
constexpr std::array<TRecordLine, 11> ValueLinesOfTheTable()
{
    // The braces set each Count to 0, which the loop relies on. As the result initialises a
    // constexpr array, a row outside the 11 lines or a fifth field on a line makes at() fail the
    // build.
    std::array<TRecordLine, 11> lines{};
    for (const TSymbol& s : SymbolRows) {
        if (s.Kind != TSymbolKind::Output) continue;
        TRecordLine& line = lines.at(static_cast<size_t>(s.Res.Line - FirstValueLine));
        // Count is the next free field, so the order of the table's rows becomes the order on the
        // line.
        line.Fields.at(static_cast<size_t>(line.Count++)) = {s.Res.Label, s.Out, s.Res.Rule};
    }
    return lines;
}

}  // namespace

constexpr std::array<TRecordLine, 11> RecordValueLines = ValueLinesOfTheTable();

TFieldPosition FieldPosition(TOut symbol)
{
    for (size_t line = 0; line < RecordValueLines.size(); ++line) {
        const TRecordLine& l = RecordValueLines[line];
        for (int f = 0; f < l.Count; ++f)
            if (l.Fields[static_cast<size_t>(f)].Symbol == symbol)
                return {FirstValueLine + static_cast<int>(line), f};
    }
    return {};
}

bool RuleApplies(TApplies rule, double A, double B, double U, double Zs, double Gw, int Kd)
{
    using enum TApplies;
    // The limits are strict: a fraction of exactly 0.001 does not apply. Drains and NoDrains
    // exclude each other only for Kd 0 and 1; with any other Kd both hold.
    switch (rule) {
    case Always: return true;
    case ALand: return A > 0.001;
    case BLand: return B > 0.001;
    case ULand: return U > 0.001;
    case ALandOrB: return A > 0.001 || B > 0.001;
    case Drains: return Kd != 0;
    case NoDrains: return Kd != 1;
    case Ponding: return Zs > 0.001;
    case Wells: return Gw > 0.001;
    case Never: return false;
    }
    return false;
}

std::string_view SymbolName(TOut symbol)
{
    return OutputSymbolRow(symbol).Symbol;
}

std::optional<TOut> FindSymbol(std::string_view name)
{
    // The match is exact, so case and blanks count.
    for (const TSymbol& s : OutputSymbolRows())
        if (s.Symbol == name) return s.Out;
    return std::nullopt;
}

TStepKind StepKindOf(std::string_view Tst)
{
    if (Tst == "Week") return TStepKind::Week;
    if (Tst == "Day") return TStepKind::Day;
    return TStepKind::Month;
}

std::string_view StepKindName(TStepKind kind)
{
    switch (kind) {
    case TStepKind::Week: return "Week";
    case TStepKind::Day: return "Day";
    // Month leaves the switch to share the return below with any value outside the enumeration.
    case TStepKind::Month: break;
    }
    return "Month";
}

std::string_view StepMarker(TStepKind kind)
{
    switch (kind) {
    case TStepKind::Week: return "   WEEK: ";
    case TStepKind::Day: return "   DAY: ";
    case TStepKind::Month: break;
    }
    return "  MONTH: ";
}

std::string_view RecordMarker(TStepKind kind)
{
    // The month and week markers have nine characters and lose their last blank; the day marker
    // has eight and stays whole.
    return StepMarker(kind).substr(0, RecordMarkerWidth);
}

std::optional<TStepKind> KindOfMarker(std::string_view text)
{
    // Compares the whole text, so a caller passes just the first eight characters of a line; a
    // full marker line gives nothing.
    for (TStepKind kind : {TStepKind::Month, TStepKind::Week, TStepKind::Day})
        if (text == RecordMarker(kind)) return kind;
    return std::nullopt;
}

}  // namespace kestramo
