// The layout table of the result file; see RecordLayout.h.
#include "engine/RecordLayout.h"

namespace kestramo {

using enum TOut;
using enum TApplies;

// Holds the value lines of a record as one table and answers lookups: where a symbol stands,
// whether its value applies, and how symbols and step kinds translate to text and back. A reader
// can go from a name through FindSymbol to FieldPosition, and from the start of a marker line
// through KindOfMarker to the step kind.
const std::array<TRecordLine, 11> RecordValueLines = {{
    {4, {{{"  It  = ", It, ALandOrB}, {"    Is  = ", Is, ALandOrB}, {"    IaA = ", IaA, ALand}, {"    IaB = ", IaB, BLand}}}},
    {4, {{{"  FfA = ", FfA, ALand}, {"    FfB = ", FfB, BLand}, {"    FfT = ", FfT, ALandOrB}, {"    Io  = ", Io, Always}}}},
    {3, {{{"  JsA = ", JsA, ALand}, {"    JsB = ", JsB, BLand}, {"    EaU = ", EaU, ULand}}}},
    {4, {{{"  LrA = ", LrA, ALand}, {"    LrB = ", LrB, BLand}, {"    LrU = ", LrU, ULand}, {"    LrT = ", LrT, Always}}}},
    {4, {{{"  RrA = ", RrA, ALand}, {"    RrB = ", RrB, BLand}, {"    RrU = ", RrU, ULand}, {"    RrT = ", RrT, Always}}}},
    {3, {{{"  Gd  = ", Gd, Drains}, {"    Ga  = ", Ga, Drains}, {"    Gb  = ", Gb, Drains}}}},
    {3, {{{"  Gw  = ", Gw, Always}, {"    Dw  = ", Dw, Always}, {"    Zs  = ", Zs, Ponding}}}},
    {3, {{{"  A   = ", A, Always}, {"    B   = ", B, Always}, {"    U   = ", U, Always}}}},
    {4, {{{"  CrA = ", CrA, ALand}, {"    CrB = ", CrB, BLand}, {"    CrU = ", CrU, ULand}, {"    Cr4 = ", Cr4, Never}}}},
    {4, {{{"  Cxf = ", Cxf, NoDrains}, {"    Cxa = ", Cxa, Drains}, {"    Cxb = ", Cxb, Drains}, {"    Cqf = ", Cqf, Always}}}},
    {3, {{{"  Ci  = ", Ci, Always}, {"    Cd  = ", Cd, Drains}, {"    Cw  = ", Cw, Wells}}}},
}};

namespace {

// Indexed by the numeric value of TOut, so the order must be that of its enumerators; a name out
// of place would mislead both SymbolName and FindSymbol.
constexpr std::array<std::string_view, OutputCount> Names = {
    "It",  "Is",  "IaA", "IaB", "FfA", "FfB", "FfT", "Io",  "JsA", "JsB", "EaU", "LrA", "LrB",
    "LrU", "LrT", "RrA", "RrB", "RrU", "RrT", "Gd",  "Ga",  "Gb",  "Gw",  "Dw",  "Zs",  "A",
    "B",   "U",   "CrA", "CrB", "CrU", "Cr4", "Cxf", "Cxa", "Cxb", "Cqf", "Ci",  "Cd",  "Cw",
};

}  // namespace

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
    // The limits are strict: a fraction of exactly 0.001 counts as absent. Drains and NoDrains are
    // not opposites, since a Kd other than 0 and 1 satisfies both.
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
    return Names[static_cast<size_t>(symbol)];
}

std::optional<TOut> FindSymbol(std::string_view name)
{
    for (size_t i = 0; i < Names.size(); ++i)
        if (Names[i] == name) return static_cast<TOut>(i);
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
    // The cut drops the last blank of the 9-character month and week markers; the day marker has
    // exactly 8 and keeps its blank.
    return StepMarker(kind).substr(0, RecordMarkerWidth);
}

std::optional<TStepKind> KindOfMarker(std::string_view text)
{
    // The match is exact, so the text must already be cut to RecordMarkerWidth characters, leading
    // blanks included.
    for (TStepKind kind : {TStepKind::Month, TStepKind::Week, TStepKind::Day})
        if (text == RecordMarker(kind)) return kind;
    return std::nullopt;
}

}  // namespace kestramo
