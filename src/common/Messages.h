// The program's messages: every text it shows the user with OK (a message box on the desktop,
// a line on the command line), each with its kind, in one table. A "{}" in a text stands for a
// name or a number that the message is made with. The desktop shows a message's kind as the
// icon of its box.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace kestramo {

enum class TMessageKind : std::uint8_t {
    Information,  // something was done, or what to do next
    Warning,      // something was not done, or needs the user's care
    Error,        // something failed: a file, a number, the input
};

// A message as it is shown: its kind and its whole text. Where only the text matters (an
// exception, a line on standard error) it stands for its text.
struct TMessage {
    TMessageKind Kind = TMessageKind::Information;
    std::string Text;

    operator const std::string&() const { return Text; }
};

enum class TMessageId : std::uint8_t {
    // Information
    GraphSaved,
    GroupSaved,
    StepEnd,
    SeriesEnd,
    SeriesDiscontinued,
    ClipboardCopied,
    InputChanges,
    // Errors
    CouldNotOpen,
    CouldNotOpenInput,
    NotAValidReal,
    ResultCellNotANumber,
    ResultFileDamaged,
    NoTimeStepRecords,
    ResultFileEndsEarly,
    GroupFileEndsEarly,
    GroupCellNotANumber,
    InputErrors,
    // Warnings
    NoInputFileSelected,
    NoOutputFileSelected,
    NoGroupSelected,
    NoImageFileSelected,
    FileMissing,
    InputNotSaved,
    GroupNotSaved,
    GraphNotSaved,
    TooManyDots,
    ControlCharacter,
    DataPathFixed,
    FrequencyGroupFile,
    GraphRefused,
    OlderInputFile,
    InputFileEndsEarly,
    InputFileEmpty,
    RuntimeWarnings,
    BottomReached,
    AreaSumOutOfRange,
    DrainsOutsideTransitionZone,
    AreaAboveUnity,
    AreaNegative,
    InflowNegative,
    PumpingNegative,
    TooManyMonths,
    TooManyWeeks,
    TooManyDays,
    NoFileToPrint,
};

struct TMessageEntry {
    TMessageId Id;
    TMessageKind Kind;
    std::string_view Text;  // the program's own, odd spacing and spelling included
};

// The table, in the order of TMessageId, and an entry of it.
std::span<const TMessageEntry> MessageTable();
const TMessageEntry& MessageEntry(TMessageId id);

// A message of the table, each "{}" of its text filled with the next of values.
TMessage Message(TMessageId id, std::initializer_list<std::string_view> values = {});

}  // namespace kestramo
