// The layout of the result file, in one place for its writer and its readers: the banner's
// length, the 22 lines of a record, the value lines with their labels, symbols and rules of
// applicability (from the symbol table), the step markers of the time-step kinds, and where
// each value stands.
#pragma once

#include "engine/StepRecord.h"
#include "scenario/SymbolTable.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kestramo {

struct TRecordField {
    std::string_view Label;  // 8 characters for a line's first field, 10 for the others
    TOut Symbol;
    TApplies Rule;
};

struct TRecordLine {
    int Count;
    std::array<TRecordField, 4> Fields;
};

// The value lines of a record: lines 2 to 12 counted from its marker line (line 0; line 1 holds
// asterisks).
inline constexpr int FirstValueLine = 2;
extern const std::array<TRecordLine, 11> RecordValueLines;

// The lines of a record, counted from its first (empty) line.
inline constexpr int RecordLineCount = 22;
inline constexpr int RecordMarkerLine = 1;  // marker, step number and input file
inline constexpr int RecordEndLine = 14;    // " #", after the last value line
// The banner that precedes the first record of a series.
inline constexpr int BannerLineCount = 13;
// The marker line of the first record is line 15 of the file (index 14).
inline constexpr int FirstMarkerIndex = BannerLineCount + RecordMarkerLine;
// The marker line of a record is this many lines after the " #" line of the record before it.
inline constexpr int MarkerAfterRecordEnd = RecordLineCount - RecordEndLine + RecordMarkerLine;
inline constexpr std::string_view RecordEndText = " #";
inline constexpr std::string_view AsteriskLine = "  **********";

// A value of a line: its label field and its value field. The reader takes 12 characters from
// the start of the value field (the value and two blanks of the next label).
inline constexpr int FirstLabelWidth = 8;
inline constexpr int LabelWidth = 10;
inline constexpr int ValueWidth = 10;
inline constexpr int ValueCellWidth = 12;
constexpr int ValueStart(int field) { return FirstLabelWidth + field * (ValueWidth + LabelWidth); }

// The six lines after a record's " #" line: for each land type (A, B, U) its heading and its
// four shares and salinities, or two empty lines when its distribution is not written.
inline constexpr std::array<std::string_view, LandCount> FrequencyHeadings = {
    "Cumulative frequency distribution of CrA",
    "Cumulative frequency distribution of CrB",
    "Cumulative frequency distribution of CrU",
};
inline constexpr std::array<std::string_view, 4> FrequencyShareLabels = {"  20%   ", "  40%   ", "  60%   ", "  80%   "};
constexpr int FrequencyValueStart(int share) { return 8 + share * (8 + ValueWidth); }

// Where a symbol's value stands: its line counted from the marker line, and its field on it.
struct TFieldPosition {
    int Line = 0;
    int Field = 0;
};
TFieldPosition FieldPosition(TOut symbol);

// Whether a rule lets a value apply, from the record's land fractions, Zs, Gw and Kd.
bool RuleApplies(TApplies rule, double A, double B, double U, double Zs, double Gw, int Kd);

// The symbol's name as the result file labels it ("CrA", "FfT", ...), and back.
std::string_view SymbolName(TOut symbol);
std::optional<TOut> FindSymbol(std::string_view name);

// The time-step kind of a scenario's Tst: "Week" and "Day" give theirs, anything else counts as
// a month. StepKindName gives "Month", "Week" or "Day".
TStepKind StepKindOf(std::string_view Tst);
std::string_view StepKindName(TStepKind kind);

// The text that begins a record's marker line: "  MONTH: ", "   WEEK: " or "   DAY: ".
std::string_view StepMarker(TStepKind kind);
// Its first 8 characters, by which readers know a record: "  MONTH:", "   WEEK:", "   DAY: ".
inline constexpr int RecordMarkerWidth = 8;
std::string_view RecordMarker(TStepKind kind);
// The kind whose record marker the text is; nothing for any other text.
std::optional<TStepKind> KindOfMarker(std::string_view text);

}  // namespace kestramo
