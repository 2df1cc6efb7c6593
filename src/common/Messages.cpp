// The table of the program's messages; see Messages.h.
#include "common/Messages.h"

#include <iterator>
#include <stdexcept>

namespace kestramo {

namespace {

using enum TMessageKind;
using enum TMessageId;

// Holds each message's kind and wording in one constant table and makes finished messages from it.
// A row is found by using its TMessageId as the index, so the rows must stand in the order of the
// enumeration, which a check at compile time enforces. Message looks up its row through
// MessageEntry, copies the kind and fills the placeholders from left to right. The callers' values
// must therefore match the "{}" of the text in number and order.
constexpr TMessageEntry Table[] = {
    {GraphSaved, Information, "The graph was saved in  {}"},
    {GroupSaved, Information, "The group data are saved in {}"},
    {StepEnd, Information,
     "KestramoD calculations using the input file  {}  for a time series of  {}  time steps with the option to "
     "introduce input changes each timestep.  The end of the intermediate calculations of time step  {}  is "
     "reached. The intermediate results can be seen in output file  {}"},
    {SeriesEnd, Information, "The end of the time series is reached. The results can be seen in  {}"},
    {SeriesDiscontinued, Information,
     "The calculations for the time series are discontinued. Yet the intermediate results can be seen in  {}"},
    {ClipboardCopied, Information, "The data are on the clipboard to be pasted elsewhere."},
    {InputChanges, Information,
     "Use the input menu to continue. It is not necessary to adjust the initial values of soil salinity and water "
     "level, this is done automatically. To keep record of input changes, the input file may be saved in the same "
     "folder under a different (sequential) name at each run. Use button Save/Run when ready."},

    {CouldNotOpen, Error,
     "The file \"{}\"could not be opened. It may be damaged or in use by another program."},
    // The input-file reader has always written "dameged".
    {CouldNotOpenInput, Error,
     "The file \"{}\"could not be opened. It may be dameged or in use by another program."},
    {NotAValidReal, Error, "{} is not a valid real"},
    {ResultCellNotANumber, Error,
     "{}, line {}: \"{}\" is not a number ({}). Only the first {} time steps were read."},
    {ResultFileDamaged, Error, "{} Only the first {} time steps were read."},
    {NoTimeStepRecords, Error,
     "The file \"{}\" holds no time-step records; it is not a result file."},
    {ResultFileEndsEarly, Error,
     "The result file \"{}\" ends early: only {} of its {} time steps could be read."},
    {GroupFileEndsEarly, Error,
     "The group file \"{}\" ends early: the line \"#\" that closes its table is missing."},
    {GroupCellNotANumber, Error, "{}, line {}: \"{}\" is not a number (column {})."},
    {InputErrors, Error, "One or more errors in the input were detected."},

    {NoInputFileSelected, Warning, "No input file was selected"},
    {NoOutputFileSelected, Warning, "No output file was selected"},
    {NoGroupSelected, Warning, "No output group was selected"},
    {NoImageFileSelected, Warning, "No image file was selected"},
    {FileMissing, Warning, "File does not exist, please select another one,"},
    {InputNotSaved, Warning, "The input data were not saved"},
    {GroupNotSaved, Warning, "The group data were not saved"},
    {GraphNotSaved, Warning, "The graph was not saved"},
    {TooManyDots, Warning,
     "The number of dots (.) in the file name should not be greater than 1. Please adjust."},
    {ControlCharacter, Warning,
     "The file name \"{}\" holds a control character (a line break or a tab); please choose another name."},
    {DataPathFixed, Warning,
     " During calculations with input changes, the data-path cannot be changed. Please save the input file in  {}"},
    {FrequencyGroupFile, Warning,
     "This frequency group file is only meant for spreadsheet use. Graph cannot be made"},
    {GraphRefused, Warning, "Only zero data present. Graph is not made"},
    {OlderInputFile, Warning, " This is an older inputfile. Please check the time step"},
    {InputFileEndsEarly, Warning,
     "The input file \"{}\" ends early, after line {}: the values that should follow read as 0."},
    {InputFileEmpty, Warning, "The input file \"{}\" is empty: the values that should follow read as 0."},
    {RuntimeWarnings, Warning, "One or more runtime warnings are given."},
    {BottomReached, Warning,
     "The watertable reached the bottom of the aquifer. The output can be partially seen, but the calculations "
     "cannot be continued. Please adjust the input and start the procedure again."},
    {AreaSumOutOfRange, Warning, "The sum of areas A and B in season {} must >= 0 and <= 1"},
    {DrainsOutsideTransitionZone, Warning,
     "The drains must be in the transition zone:  Dr < Dd < Dr + Dx"},
    {AreaAboveUnity, Warning, "The irrigated area fraction cannot be greater than unity"},
    {AreaNegative, Warning, "The irrigated area fraction cannot be negative"},
    {InflowNegative, Warning, "The ground water inflow cannot be negative"},
    {PumpingNegative, Warning, "The Pumping from wells cannot be negative"},
    {TooManyMonths, Warning, "The number of months for calculations cannot be more than 120"},
    {TooManyWeeks, Warning, "The number of weeks for calculations cannot be more than 132"},
    {TooManyDays, Warning, "The number of days for calculations cannot be more than 365"},
    {NoFileToPrint, Warning, "There is no current file to print. Open or save a file first."},
};

// Runs at compile time only, through the static_assert below, so a misplaced row stops the build
// instead of showing the wrong text at run time.
constexpr bool InOrder()
{
    // Each row's Id must equal its position: CouldNotOpen follows the seven information messages,
    // has the value 7 and must be row 7.
    for (std::size_t i = 0; i < std::size(Table); ++i)
        if (static_cast<std::size_t>(Table[i].Id) != i) return false;
    // The loop sees only rows that exist, so rows missing at the end need this count:
    // NoFileToPrint has the value 44, and the table must hold 45 rows. A message added after it in
    // the enumeration must take its place here.
    return std::size(Table) == static_cast<std::size_t>(NoFileToPrint) + 1;
}
static_assert(InOrder(), "the message table follows TMessageId");

}  // namespace

// The span views the constant table itself; nothing is copied, and it stays valid for the whole
// run.
std::span<const TMessageEntry> MessageTable()
{
    return Table;
}

const TMessageEntry& MessageEntry(TMessageId id)
{
    // The index is not checked: id must be one of the named enumerators, for which InOrder has
    // proved that a row exists. A number cast to TMessageId beyond the last one would read past
    // the table.
    return Table[static_cast<std::size_t>(id)];
}

// For GraphSaved with "a.png", the "{}" is found at position 24; the 24 characters before it are
// copied, then the value, and the empty remainder ends the loop, giving "The graph was saved in
// a.png". The values are views, but their characters are copied into the result, so they need to
// live only until the call returns.
TMessage Message(TMessageId id, std::initializer_list<std::string_view> values)
{
    const TMessageEntry& entry = MessageEntry(id);
    TMessage m{entry.Kind, {}};
    std::string_view rest = entry.Text;
    const std::string_view* value = values.begin();
    // The search covers just the part of the table's text not yet copied. A value that itself
    // contains "{}", such as an odd file name, is therefore shown as it is and takes no further
    // value.
    for (size_t at = rest.find("{}"); at != std::string_view::npos; at = rest.find("{}")) {
        // Too few or too many values is a mistake in the calling code, not something a user can
        // cause, hence logic_error rather than a message. StepEnd, for instance, needs exactly
        // four.
        if (value == values.end()) throw std::logic_error("a message without a value for its {}");
        m.Text.append(rest.substr(0, at));
        m.Text.append(*value++);
        // Skips the text just copied and the two characters of "{}". Only the view moves; the
        // table's text is unchanged.
        rest.remove_prefix(at + 2);
    }
    if (value != values.end()) throw std::logic_error("a message with more values than its {}");
    // What follows the last "{}", or the whole text when it has none, as with InputErrors.
    m.Text.append(rest);
    return m;
}

}  // namespace kestramo
