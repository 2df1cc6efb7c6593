// Prompts for tests: records every message and question, answers questions from a script.
#pragma once

#include "common/Prompts.h"

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestramo::test {

class ScriptedPrompts : public Prompts {
public:
    std::vector<std::string> Messages;   // the texts of message boxes, in order
    std::vector<TMessageKind> Kinds;     // the kind of each
    std::vector<std::string> Questions;  // the texts of Yes/No questions, in order
    std::vector<std::string> Log;        // both, in order, questions marked with "?: "
    std::deque<bool> Answers;            // answers to give, first first

    void ShowMessage(const TMessage& message) override
    {
        Messages.push_back(message.Text);
        Kinds.push_back(message.Kind);
        Log.push_back(message.Text);
    }
    bool AskYesNo(const std::string& text) override
    {
        Questions.push_back(text);
        Log.push_back("?: " + text);
        if (Answers.empty()) throw std::logic_error("unscripted question: " + text);
        const bool a = Answers.front();
        Answers.pop_front();
        return a;
    }
};

}  // namespace kestramo::test
