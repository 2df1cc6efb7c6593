// Reading result files back: any text file whole (recognising the time-step kind of a result
// file), the records of a result file cut into an output group, and every record of a result
// file as step records.
#pragma once

#include "common/Prompts.h"
#include "engine/StepRecord.h"
#include "output/OutputGroup.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestramo {

// A text file as lines; Kind is "Month", "Week" or "Day" when its line 15 begins with a record
// marker (a result file), else empty.
struct TTextFile {
    std::vector<std::string> Lines;
    std::string Kind;
};

// Reads the file at path. Throws FileError with the could-not-open message when it cannot be
// read.
TTextFile ReadTextFile(const std::string& path);

// A value cell as a number: first with sep as decimal separator, then with the other of point
// and comma. Throws ConversionError when neither gives a number.
double ParseNumber(std::string_view text, char sep);

enum class TExtractOutcome {
    Complete,    // every record counted was read into the group table
    EndedEarly,  // the file ended before the last record counted was complete (user told)
    BadNumber,   // a cell was neither a number nor "-"; the records before it were kept (user told)
    Damaged,     // a record does not fit the record layout or is misnumbered; the records before it
                 // were kept (user told)
    NotOpened,   // the result file could not be opened (user told); the group is unchanged
    NoRecords,   // the file holds no record marker (user told); the group is unchanged
};

// Whether the outcome left a new group table, possibly shorter than the file promised.
inline bool GroupTableFilled(TExtractOutcome o)
{
    return o == TExtractOutcome::Complete || o == TExtractOutcome::EndedEarly ||
           o == TExtractOutcome::BadNumber || o == TExtractOutcome::Damaged;
}

// Reads the result file at resultPath and fills the group for the extraction symbol ("CrA",
// "Cxf", "Gd", "FfA", "LrA", "RrA", "It", "A"): GroupData columns 1 to GroupColumnCount, one
// value per record ("-" cells as -1), GroupRowCount; Nm becomes the number of records read,
// Tst the kind found and FileName resultPath. The records are counted from the step number
// of the file's last record; a file whose records cannot be counted so is taken to hold
// scenarioNm + 1 records. Only records that have every line of the record layout, numbered
// 0, 1, 2 ... each where the one before it ends, are read: reading stops at the first that
// has not. Throws std::invalid_argument for any other symbol.
TExtractOutcome ExtractGroup(const std::string& resultPath, const std::string& symbol, int scenarioNm,
                             TOutputGroup& g, Prompts& prompts);

// The same on a result file's text already in memory, named path in messages and in FileName.
TExtractOutcome ExtractGroupFromText(std::string_view text, const std::string& path, const std::string& symbol,
                                     int scenarioNm, TOutputGroup& g, Prompts& prompts);

// Where a result file's text is damaged: empty when its records have the lines of the record
// layout and their step markers count up from 0 one by one, each where the record before it
// ends (the last record may be cut short: the readers say so themselves); else a message
// naming the file (path), the first record that does not fit, its line and what is wrong.
std::string DamagedRecordMessage(std::string_view text, const std::string& path);

// Every record of a result file's text as a step record: number, kind, every value with its
// applicability (a dash does not apply) and the frequency lines. Warnings are not in the file.
// All or nothing: throws FileError naming the file (name), the record and the line when the
// text holds no record, a record that does not fit the layout (DamagedRecordMessage) or ends
// inside a record, and ConversionError naming the file, line, text and symbol of a value that
// is not a number.
std::vector<TStepRecord> ReadResultRecords(std::string_view text, const std::string& name);

}  // namespace kestramo
