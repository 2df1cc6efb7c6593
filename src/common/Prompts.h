// How the core speaks to the user: message boxes with OK and Yes/No questions. The desktop
// program shows modal boxes, the command-line tool prints, tests script the answers.
#pragma once

#include "common/Messages.h"

#include <exception>
#include <iosfwd>
#include <string>
#include <vector>

namespace kestramo {

class Prompts {
public:
    virtual ~Prompts() = default;
    // A message with OK; its kind decides how it looks.
    virtual void ShowMessage(const TMessage& message) = 0;
    // A message of the table (common/Messages.h), its "{}" filled with values.
    void Show(TMessageId id, std::initializer_list<std::string_view> values = {}) { ShowMessage(Message(id, values)); }
    // The message of a failure that the flow reports and goes on from (a file that could not
    // be read or written), as an error.
    void ShowFailure(const std::exception& failure) { ShowMessage({TMessageKind::Error, failure.what()}); }
    // A modal Yes/No question; true exactly when the answer is Yes.
    virtual bool AskYesNo(const std::string& text) = 0;
};

// Prints every message as one line on a stream and answers every question the same way.
class TextPrompts : public Prompts {
public:
    explicit TextPrompts(std::ostream& out, bool answer = true, std::string prefix = {});
    void ShowMessage(const TMessage& message) override;
    bool AskYesNo(const std::string& text) override;

private:
    std::ostream& Out;
    bool Answer;
    std::string Prefix;
};

// Keeps every message, each after prefix, and answers every question No: for callers that
// report the messages themselves.
class CollectedPrompts : public Prompts {
public:
    explicit CollectedPrompts(std::string prefix = {}) : Prefix(std::move(prefix)) {}
    void ShowMessage(const TMessage& message) override { Messages.push_back(Prefix + message.Text); }
    bool AskYesNo(const std::string&) override { return false; }
    std::vector<std::string> Messages;

private:
    std::string Prefix;
};

// Swallows every message and answers No; for callers that have no user.
class SilentPrompts : public Prompts {
public:
    void ShowMessage(const TMessage&) override {}
    bool AskYesNo(const std::string&) override { return false; }
};

}  // namespace kestramo
