// The desktop program's way of speaking to the user: modal message boxes with OK, Yes/No
// questions, and the error report for operations that end with an error.
#pragma once

#include "common/Prompts.h"

class QWidget;

namespace kestramo::ui {

// Prompts that can also report an error that ended an operation.
class UiPrompts : public Prompts {
public:
    virtual void ShowError(const std::string& text) = 0;
};

class QtPrompts : public UiPrompts {
public:
    explicit QtPrompts(QWidget* parent = nullptr) : Parent(parent) {}
    void SetParent(QWidget* parent) { Parent = parent; }

    void ShowMessage(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    void ShowError(const std::string& text) override;

private:
    QWidget* Parent;
};

}  // namespace kestramo::ui
