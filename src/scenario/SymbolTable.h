// The symbol table: every input symbol of the scenario record and every output symbol of a
// result record, with what the program knows of it. The table's rows are data
// (scenario/symbols.json, made into the header scenario/SymbolRows.h at build time); the
// record's fields, the input file's layout, the result file's record layout, the input page's
// controls, defaults and explanations, the symbol lists, the completion, the Python metadata
// and docs/symbols.md are all read from it.
#pragma once

#include "scenario/OutputSymbols.h"
#include "scenario/PageControls.h"
#include "scenario/Scenario.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kestramo {

enum class TSymbolKind : std::uint8_t { Input, Output };
enum class TValueType : std::uint8_t { Text, Real, Integer };

// The field of the scenario record that holds an input symbol: exactly one member is set,
// after the value's type and whether the symbol is per season.
struct TFieldRef {
    std::string TScenario::*Text = nullptr;
    double TScenario::*Real = nullptr;
    TSeasonReal TScenario::*SeasonReal = nullptr;
    int TScenario::*Integer = nullptr;
    TSeasonInt TScenario::*SeasonInteger = nullptr;

    bool PerSeason() const { return SeasonReal != nullptr || SeasonInteger != nullptr; }
    // The value of a real field (slot season of a season field).
    double& RealIn(TScenario& d, int season = 1) const { return Real ? d.*Real : (d.*SeasonReal)[season]; }
    double RealIn(const TScenario& d, int season = 1) const { return Real ? d.*Real : (d.*SeasonReal)[season]; }
    // The value of an integer field.
    int& IntegerIn(TScenario& d, int season = 1) const { return Integer ? d.*Integer : (d.*SeasonInteger)[season]; }
    int IntegerIn(const TScenario& d, int season = 1) const
    {
        return Integer ? d.*Integer : (d.*SeasonInteger)[season];
    }
};

// An input symbol's control on the input page; none when ControlName is empty (NS).
struct TPageField {
    TPageControl Control{};
    std::string_view ControlName;  // its label is named alike, "Label" in place of "Edit" or "Combo"
    std::string_view Caption;      // the label's text
    TControlKind Kind{};
    // What the page explains when the label is clicked, and when the field receives the focus
    // (empty: the same as the label's). Verbatim, blanks included.
    std::string_view Explanation;
    std::string_view FieldExplanation;
};

// A symbol's entry in the desktop's input or output symbol list, verbatim.
struct TSymbolListEntry {
    int Order = 0;               // its place in the list, from 1; 0: not listed
    std::string_view Name;       // the name the list gives it, when it is not the symbol
    std::string_view Text;       // the lines of its description, joined by '\n'
    int Times = 1;               // how many times the entry stands in the list, one after another
    bool BlankBefore = false;    // an empty line stands before it
    std::string_view Gap = "\t";  // what stands between the name and the text
};

// When a value of the input file takes another column than its usual one.
enum class TInpWhen : std::uint8_t {
    Never,
    NoALand,               // not A > 0
    NoBLandOrNegativeEpB,  // not (B > 0 and EpB >= 0)
    NoULand,               // not CroppedFraction < 1
    NoALandOrNegativeSoA,  // not (A > 0 and SoA >= 0)
    NoBLandOrNegativeSoB,  // not (B > 0 and SoB >= 0)
    DqAbove9999,           // not Dq <= 9.999
    Cq0From10,             // Cq0 >= 10
    ChFrom10,              // Ch >= 10
    Cx0From10,             // Cx0 >= 10
};

// A number's column in the input file, x:w:d: right-aligned in Width characters with Decimals
// decimals. Width 0 writes an integer with no padding, or a text as it is.
struct TInpColumn {
    int Width = 0;
    int Decimals = 0;
};

struct TInpForm {
    TInpWhen When = TInpWhen::Never;
    TInpColumn Column;
};

// Where an input symbol stands in the input file.
struct TInpPlace {
    int Line = 0;      // a line of its own (the titles, lines 1 and 2)
    int Group = 0;     // otherwise its numbered group, 1 to 18; 0 with Line 0: not in the file
    int Position = 0;  // its place among the values of the group's value line, from 0
    TInpColumn Column;        // its usual column
    TInpForm Short;           // the short form of a value that does not apply
    TInpForm Wide;            // the column after a wide number
    TInpColumn LaterSeasons;  // its column for seasons 2 and on, when it differs
    std::string_view Before;  // what the writer puts before it (season 1)
};

// When a value of a result record applies; otherwise the result file shows a dash.
enum class TApplies : std::uint8_t {
    Always,
    ALand,      // A land is present (its fraction above 0.001)
    BLand,
    ULand,
    ALandOrB,   // A or B land is present
    Drains,     // Kd is not 0
    NoDrains,   // Kd is not 1
    Ponding,    // Zs above 0.001
    Wells,      // Gw above 0.001
    Never,
};

// Where an output symbol stands in a record of the result file: its value line, counted from
// the record's marker line, and the label before its value. Its field on the line follows the
// order of the table.
struct TResPlace {
    int Line = 0;
    std::string_view Label;
    TApplies Rule = TApplies::Always;
};

struct TSymbol {
    std::string_view Symbol;
    TSymbolKind Kind;
    TValueType Type;
    bool PerSeason;
    TFieldRef Field;  // an input's field of the scenario record
    TOut Out;         // an output's value in a step record
    std::string_view Unit;  // per step: per time step of the scenario's kind; empty for keys and texts
    std::string_view LongName;
    std::string_view Description;  // for docs and Python
    std::string_view Applies;      // an input's applicability, "A > 0 and B < 1"; empty: always
    std::string_view Default;      // an input's text on the input page before a file is opened
    TPageField Page;
    TSymbolListEntry List;  // the entry of the input or the output symbol list
    TInpPlace Inp;
    TResPlace Res;
};

// Every symbol: the inputs in the record's declared order, then the outputs in the order of the
// result record's value lines (the order of TOut).
std::span<const TSymbol> SymbolTable();
std::span<const TSymbol> InputSymbolRows();
std::span<const TSymbol> OutputSymbolRows();
// The input symbol as the record spells it ("CA0", not the page's "Ca0"); nullptr for any other.
const TSymbol* FindInputSymbol(std::string_view symbol);
const TSymbol& OutputSymbolRow(TOut symbol);

// The words of the table's kinds and types: "input", "output"; "text", "real", "integer".
std::string_view KindName(TSymbolKind kind);
std::string_view TypeName(TValueType type);
// An output's applicability in words, as an input's is given: "A > 0.001", "Kd = 1", ...;
// empty for one that always applies.
std::string_view AppliesText(TApplies rule);
// A symbol's applicability in words, input or output.
std::string_view AppliesText(const TSymbol& symbol);

}  // namespace kestramo
