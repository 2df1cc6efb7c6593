// How the core speaks to the user: message boxes with OK and Yes/No questions. The desktop
// program shows modal boxes, the command-line tool prints, tests script the answers.
#pragma once

#include <iosfwd>
#include <string>

namespace kestramo {

class Prompts {
public:
    virtual ~Prompts() = default;
    virtual void ShowMessage(const std::string& text) = 0;
    // A modal Yes/No question; true exactly when the answer is Yes.
    virtual bool AskYesNo(const std::string& text) = 0;
};

// Prints every message as one line on a stream and answers every question the same way.
class TextPrompts : public Prompts {
public:
    explicit TextPrompts(std::ostream& out, bool answer = true, std::string prefix = {});
    void ShowMessage(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;

private:
    std::ostream& Out;
    bool Answer;
    std::string Prefix;
};

// Swallows every message and answers No; for callers that have no user.
class SilentPrompts : public Prompts {
public:
    void ShowMessage(const std::string&) override {}
    bool AskYesNo(const std::string&) override { return false; }
};

}  // namespace kestramo
