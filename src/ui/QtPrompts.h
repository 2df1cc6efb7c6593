// The desktop program's way of speaking to the user: modal message boxes with OK, Yes/No
// questions, and the error report for operations that end with an error. Every box carries the
// program's title and the icon of its kind: information, warning or error for a message
// (MessageKinds.h), a question mark for a question, the error icon for an error report.
#pragma once

#include "common/Prompts.h"

#include <QMessageBox>

#include <functional>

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

    // What shows a box made ready and returns the button that was pressed: the box's modal
    // exec in the program; tests look at the box and answer.
    using TBoxRunner = std::function<int(QMessageBox&)>;
    void SetRunner(TBoxRunner runner) { Runner = std::move(runner); }

    void ShowMessage(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    void ShowError(const std::string& text) override;

private:
    int Show(QMessageBox::Icon icon, const std::string& text, QMessageBox::StandardButtons buttons,
             QMessageBox::StandardButton defaultButton);

    QWidget* Parent;
    TBoxRunner Runner;
};

}  // namespace kestramo::ui
