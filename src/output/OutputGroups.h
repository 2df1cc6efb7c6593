// The output groups: which lines and fields of a result record each extraction symbol cuts
// into the group table, and the twelve output categories the output page offers.
#pragma once

#include "engine/StepRecord.h"

#include <array>
#include <string_view>

namespace kestramo {

// How an extraction symbol cuts a record: the lines skipped after the marker line and the one
// or two value lines read after them (a record is read only when those lines are whole), and
// the columns converted, each an output symbol of those lines.
struct TExtraction {
    std::string_view Symbol;
    int Skip = 0;
    int ReadCount = 0;
    int ColumnCount = 0;
    std::array<TOut, 7> Columns{};
};

// The extraction for "CrA", "Cxf", "Gd", "FfA", "LrA", "RrA", "It" or "A"; nullptr otherwise.
const TExtraction* FindExtraction(std::string_view symbol);

// What the Go button does to the group table after the extraction.
enum class TAfterExtraction {
    None,
    NegateColumn5,     // "Dw": the water table as a level, negative below the surface
    PercentAfterBuild, // "FfA", "A": fractions become percentages once the table is built
    ShowFrequencies,   // the frequency file is shown as text; no table
};

struct TOutputCategory {
    std::string_view Caption;     // the radio button's caption, blanks included
    std::string_view GroupKey;    // empty for the frequency view
    std::string_view Extraction;  // extraction symbol; empty for the frequency view
    std::string_view TableName;   // name handed to the table build; empty for the frequency view
    TAfterExtraction After = TAfterExtraction::None;
};

inline constexpr int CategoryCount = 12;

// The twelve categories in their order on the page; the first is checked at start.
const std::array<TOutputCategory, CategoryCount>& OutputCategories();

// The category of a group key ("CrA" ... "A"); nullptr for any other text.
const TOutputCategory* FindCategory(std::string_view groupKey);

}  // namespace kestramo
