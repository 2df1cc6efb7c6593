// The kinds of the program's messages: what a message box tells the user decides its icon. The
// messages are fixed texts (some with a file name or a number in them), so a message's kind is
// known from its text.
#pragma once

#include <string_view>

namespace kestramo::ui {

enum class TMessageKind {
    Information,  // something was done, or what to do next
    Warning,      // something was not done, or needs the user's care
    Error,        // something failed: a file, a number, the input
};

// The kind of a message shown with OK; a text the program does not know is information.
TMessageKind MessageKindOf(std::string_view text);

}  // namespace kestramo::ui
