// The kinds of the program's messages, by their texts.
#include "ui/MessageKinds.h"

#include "engine/Series.h"
#include "graph/GraphRender.h"
#include "output/GroupFile.h"
#include "output/GroupFileFlow.h"
#include "output/GroupTable.h"
#include "scenario/InputFile.h"
#include "ui/GraphicsPage.h"

namespace kestramo::ui {

namespace {

// Sorts a message into information, warning or error by comparing its text with a fixed table and
// taking the kind of the first row that fits. Each row pairs a text with one of four ways to
// compare: the whole message, its start, its end, or anywhere inside. Nothing is kept between
// calls, so the result depends on the message and the row order alone. Comparison is exact, spaces
// and case included: when a message is reworded where it is written, its row must change too, or
// the message falls through to information.
enum class TMatch { Whole, Start, Inside, End };

// Text is a view and owns nothing, so a row has to point at characters that outlive the table,
// such as string literals or constants.
struct TKindRule {
    TMatch How;
    std::string_view Text;
    TMessageKind Kind;
};

using K = TMessageKind;

// The first rule that matches decides. The messages that report a saved file or the course of
// a series come first: a file name in them may hold any text.
constexpr TKindRule Rules[] = {
    {TMatch::Start, "The graph was saved in  ", K::Information},
    {TMatch::Start, GroupSavedMessage, K::Information},
    {TMatch::Start, "KestramoD calculations using the input file  ", K::Information},
    {TMatch::Start, "The end of the time series is reached.", K::Information},
    {TMatch::Start, "The calculations for the time series are discontinued.", K::Information},
    {TMatch::Whole, ClipboardMessage, K::Information},
    {TMatch::Whole, InputChangesMessage, K::Information},

    // Failures: files that cannot be opened or read, texts that are not numbers, a failed check.
    {TMatch::Inside, "could not be opened. It may be ", K::Error},
    {TMatch::End, " is not a valid real", K::Error},
    {TMatch::End, " is not a valid integer", K::Error},
    {TMatch::End, " is not a valid number", K::Error},
    {TMatch::Inside, "\" is not a number (", K::Error},
    {TMatch::Inside, "\" holds no time-step records", K::Error},
    {TMatch::Start, "The result file \"", K::Error},
    {TMatch::Start, "The group file \"", K::Error},
    {TMatch::End, "\" is not a bitmap that can be read.", K::Error},
    {TMatch::Whole, "One or more errors in the input were detected.", K::Error},

    // Nothing chosen, nothing saved, a name or a value refused, a run that needs attention.
    {TMatch::Whole, "No input file was selected", K::Warning},
    {TMatch::Whole, "No output file was selected", K::Warning},
    {TMatch::Whole, NoGroupSelectedMessage, K::Warning},
    {TMatch::Whole, "No image file was selected", K::Warning},
    {TMatch::Whole, GroupFileMissingMessage, K::Warning},
    {TMatch::Whole, "The input data were not saved", K::Warning},
    {TMatch::Whole, GroupNotSavedMessage, K::Warning},
    {TMatch::Whole, "The graph was not saved", K::Warning},
    {TMatch::Whole, TooManyDotsMessage, K::Warning},
    {TMatch::Inside, "\" holds a control character (a line break or a tab)", K::Warning},
    {TMatch::Start, " During calculations with input changes, the data-path cannot be changed.", K::Warning},
    {TMatch::Whole, FrequencyGroupFileMessage, K::Warning},
    {TMatch::Whole, GraphRefusalText, K::Warning},
    {TMatch::Whole, OlderInputFileMessage, K::Warning},
    {TMatch::Start, "The input file \"", K::Warning},
    {TMatch::Whole, RuntimeWarningsMessage, K::Warning},
    {TMatch::Whole, BottomReachedMessage, K::Warning},
    {TMatch::Start, "The sum of areas A and B in season ", K::Warning},
    {TMatch::Start, "The drains must be in the transition zone", K::Warning},
    {TMatch::Whole, "The irrigated area fraction cannot be greater than unity", K::Warning},
    {TMatch::End, " cannot be negative", K::Warning},
    {TMatch::Inside, " for calculations cannot be more than ", K::Warning},
    {TMatch::Whole, NoFileToPrintMessage, K::Warning},
};

// Whole suits messages without variable parts; the other three leave room for a file name or
// number. "abc is not a valid real" fits an End row whatever stands before the phrase.
bool Matches(const TKindRule& rule, std::string_view text)
{
    switch (rule.How) {
    case TMatch::Whole:
        return text == rule.Text;
    case TMatch::Start:
        // A message shorter than the rule's text is no danger here: substr clips to what there is,
        // and the comparison comes out unequal.
        return text.substr(0, rule.Text.size()) == rule.Text;
    case TMatch::Inside:
        return text.find(rule.Text) != std::string_view::npos;
    case TMatch::End:
        // The length test must come first. Sizes are unsigned: for a message of 10 characters and
        // a rule of 20, the subtraction would wrap to a huge position and substr would throw.
        return text.size() >= rule.Text.size() && text.substr(text.size() - rule.Text.size()) == rule.Text;
    }
    return false;
}

}  // namespace

// Row order settles messages that fit twice. One that starts with 'The input file "' and also
// holds "could not be opened. It may be " fits an error row and a warning row; the error row
// stands higher, so it wins. Put a narrow rule above a broader one.
TMessageKind MessageKindOf(std::string_view text)
{
    for (const TKindRule& rule : Rules)
        if (Matches(rule, text)) return rule.Kind;
    return TMessageKind::Information;
}

}  // namespace kestramo::ui
