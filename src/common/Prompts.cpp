// Text prompts for the command-line tool.
#include "common/Prompts.h"

#include <ostream>

namespace kestramo {

// The stream is kept by reference and must outlive this object.
TextPrompts::TextPrompts(std::ostream& out, bool answer, std::string prefix)
    : Out(out), Answer(answer), Prefix(std::move(prefix))
{
}

void TextPrompts::ShowMessage(const TMessage& message)
{
    Out << Prefix << message.Text << '\n';
}

bool TextPrompts::AskYesNo(const std::string& text)
{
    // The answer is printed too, so the output shows which way the run went.
    Out << Prefix << text << (Answer ? " [yes]" : " [no]") << '\n';
    return Answer;
}

}  // namespace kestramo
