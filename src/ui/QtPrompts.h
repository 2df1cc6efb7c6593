// The desktop program's way of speaking to the user: modal message boxes with OK, Yes/No
// questions, and the error report for operations that end with an error. Every box carries the
// program's title and the icon of its kind: information, warning or error for a message (the
// kind it has in the table of messages, common/Messages.h), a question mark for a question, the
// error icon for an error report.
#pragma once

#include "common/Prompts.h"

#include <memory>
#include <string>

#include <QMessageBox>

#include <functional>

class QPrinter;
class QWidget;

namespace kestramo::ui {

// The answers to the question whether to go on with the next time step.
enum class TContinueAnswer {
    Yes,       // the next step, then the question again
    No,        // discontinue the series
    RunToEnd,  // every remaining step without questions
};
inline constexpr const char* RunToEndCaption = "Run to the end";

// The progress of steps run without questions: "Time step n of Nm", a bar and Cancel.
class StepProgress {
public:
    virtual ~StepProgress() = default;
    // Step n of total is being computed.
    virtual void SetStep(int n, int total) = 0;
    // True once the user has asked to cancel; lets the user's clicks through first.
    virtual bool Cancelled() = 0;
};

// "Time step " + n + " of " + total.
std::string StepProgressText(int n, int total);

// Prompts that can also report an error that ended an operation, ask whether to go on with
// the next time step, and show the progress of a run to the end.
class UiPrompts : public Prompts {
public:
    virtual void ShowError(const std::string& text) = 0;
    // The question text with the answers Yes, No and "Run to the end".
    virtual TContinueAnswer AskContinue(const std::string& text) = 0;
    virtual std::unique_ptr<StepProgress> StartProgress(int total) = 0;
    // The print dialogue on printer (its settings the first choices), proposing pdfPath for
    // printing to a PDF file; false when cancelled.
    virtual bool AskPrinter(QPrinter& printer, const std::string& pdfPath) = 0;
};

class QtPrompts : public UiPrompts {
public:
    explicit QtPrompts(QWidget* parent = nullptr) : Parent(parent) {}
    void SetParent(QWidget* parent) { Parent = parent; }

    // What shows a box made ready and returns the button that was pressed: the box's modal
    // exec in the program; tests look at the box and answer.
    using TBoxRunner = std::function<int(QMessageBox&)>;
    void SetRunner(TBoxRunner runner) { Runner = std::move(runner); }

    void ShowMessage(const TMessage& message) override;
    bool AskYesNo(const std::string& text) override;
    void ShowError(const std::string& text) override;
    TContinueAnswer AskContinue(const std::string& text) override;
    std::unique_ptr<StepProgress> StartProgress(int total) override;
    bool AskPrinter(QPrinter& printer, const std::string& pdfPath) override;

private:
    int Show(QMessageBox::Icon icon, const std::string& text, QMessageBox::StandardButtons buttons,
             QMessageBox::StandardButton defaultButton);

    QWidget* Parent;
    TBoxRunner Runner;
};

}  // namespace kestramo::ui
