// Reading result files back: any text file whole into the text buffer (recognising the
// time-step kind of a result file), and the records of a result file cut into the group
// table for one output group.
#pragma once

#include "common/Prompts.h"
#include "scenario/Scenario.h"

#include <string>
#include <string_view>

namespace kestramo {

// The 8 characters that begin the first line of every record, one per time-step kind.
inline constexpr std::string_view MonthMarker = "  MONTH:";
inline constexpr std::string_view WeekMarker = "   WEEK:";
inline constexpr std::string_view DayMarker = "   DAY: ";

// "Month", "Week" or "Day" for a record marker; empty for any other text.
std::string_view KindOfMarker(std::string_view text);

// Reads the file at path into TextLines and TextLineCount; when its line 15 begins with a
// record marker (a result file) Tst becomes that marker's kind. False when the file cannot be
// opened: the message is shown and nothing changes.
bool ReadTextFile(TDataMod& d, const std::string& path, Prompts& prompts);

// A value cell as a number: first with sep as decimal separator, then with the other of point
// and comma. Throws ConversionError when neither gives a number.
double ParseNumber(std::string_view text, char sep);

enum class TExtractOutcome {
    Complete,    // every record counted was read into the group table
    EndedEarly,  // the file ended before the last record counted was complete (user told)
    BadNumber,   // a cell was neither a number nor "-"; the records before it were kept (user told)
    NotOpened,   // the result file could not be opened (user told); the group table is unchanged
    NoRecords,   // the file holds no record marker (user told); the group table is unchanged
};

// Whether the outcome left a new group table, possibly shorter than the file promised.
inline bool GroupTableFilled(TExtractOutcome o)
{
    return o == TExtractOutcome::Complete || o == TExtractOutcome::EndedEarly ||
           o == TExtractOutcome::BadNumber;
}

// Changes the extension of FileName to ".res" (and keeps it), reads that result file and fills
// the group table for the extraction symbol ("CrA", "Cxf", "Gd", "FfA", "LrA", "RrA", "It",
// "A"): GroupData columns 1 to GroupColumnCount, one value per record ("-" cells as -1),
// GroupRowCount, GroupCells; Nm becomes the number of records read and Tst the kind found.
// Throws std::invalid_argument for any other symbol.
TExtractOutcome ExtractGroup(TDataMod& d, const std::string& symbol, Prompts& prompts);

// The same on a result file's text already in memory; FileName is only used in messages.
TExtractOutcome ExtractGroupFromText(TDataMod& d, std::string_view text, const std::string& symbol,
                                     Prompts& prompts);

}  // namespace kestramo
