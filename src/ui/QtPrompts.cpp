// Modal Qt message boxes for the prompts.
#include "ui/QtPrompts.h"

#include "ui/QtText.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>

namespace kestramo::ui {

namespace {

// How a box shows the kind of its message: its icon; every box is titled with the program's
// title, whatever the kind.
QMessageBox::Icon IconOf(TMessageKind kind)
{
    switch (kind) {
    case TMessageKind::Information:
        return QMessageBox::Information;
    case TMessageKind::Warning:
        return QMessageBox::Warning;
    case TMessageKind::Error:
        return QMessageBox::Critical;
    }
    // A value outside the three enumerators falls through the switch to the information icon.
    return QMessageBox::Information;
}

}  // namespace

// Every box is titled with the application's title.
int QtPrompts::Show(QMessageBox::Icon icon, const std::string& text, QMessageBox::StandardButtons buttons,
                    QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, QCoreApplication::applicationName(), ToQt(text), buttons, Parent);
    box.setDefaultButton(defaultButton);
    // A runner stands in for exec, so what it returns is taken as the pressed button, which
    // AskYesNo compares with Yes.
    return Runner ? Runner(box) : box.exec();
}

void QtPrompts::ShowMessage(const TMessage& message)
{
    Show(IconOf(message.Kind), message.Text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtPrompts::AskYesNo(const std::string& text)
{
    // Yes is the default for Enter; Escape or the close box counts as No, the box's only button
    // with the No role.
    return Show(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
           QMessageBox::Yes;
}

void QtPrompts::ShowError(const std::string& text)
{
    ShowMessage({TMessageKind::Error, text});
}

std::string StepProgressText(int n, int total)
{
    return "Time step " + std::to_string(n) + " of " + std::to_string(total);
}

TContinueAnswer QtPrompts::AskContinue(const std::string& text)
{
    QMessageBox box(QMessageBox::Question, QCoreApplication::applicationName(), ToQt(text),
                    QMessageBox::Yes | QMessageBox::No, Parent);
    QPushButton* toEnd = box.addButton(QString::fromUtf8(RunToEndCaption), QMessageBox::AcceptRole);
    box.setDefaultButton(QMessageBox::Yes);
    if (Runner) Runner(box);
    else box.exec();
    // The answer comes from clickedButton, not from exec's result, since a custom button has no
    // StandardButton value. With no button clicked it is null, which ends as No.
    if (box.clickedButton() == toEnd) return TContinueAnswer::RunToEnd;
    return box.clickedButton() == box.button(QMessageBox::Yes) ? TContinueAnswer::Yes : TContinueAnswer::No;
}

namespace {

// Keeps the dialogue as a member, so it lives exactly as long as this object and closes when the
// owner destroys it.
class QtStepProgress : public StepProgress {
public:
    QtStepProgress(QWidget* parent, int total) : Dialog(parent)
    {
        Dialog.setWindowTitle(QCoreApplication::applicationName());
        Dialog.setWindowModality(Qt::WindowModal);
        // Without this Qt holds the dialogue back until it expects the work to exceed its default
        // of four seconds.
        Dialog.setMinimumDuration(0);
        Dialog.setAutoClose(false);
        Dialog.setAutoReset(false);
        Dialog.setRange(0, total);
        Dialog.setMinimumWidth(320);
    }
    void SetStep(int n, int total) override
    {
        Dialog.setLabelText(QString::fromStdString(StepProgressText(n, total)));
        // The bar counts finished steps: at step 3 of 5 it stands at 2. The label is set first
        // because setValue on a modal dialogue also processes events.
        Dialog.setValue(n - 1);
    }
    bool Cancelled() override
    {
        // A click on Cancel waits in the event queue while a step computes on this thread;
        // wasCanceled sees it only once it is delivered.
        QCoreApplication::processEvents();
        return Dialog.wasCanceled();
    }

private:
    QProgressDialog Dialog;
};

}  // namespace

// The path is proposed only if the dialogue has a line edit named "filename"; otherwise it opens
// without the proposal.
bool QtPrompts::AskPrinter(QPrinter& printer, const std::string& pdfPath)
{
    QPrintDialog dialog(&printer, Parent);
    // Qt proposes a PDF file in the home folder; the file dialogues' folder is the user's.
    if (auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename")))
        file->setText(ToQt(pdfPath));
    return dialog.exec() == QDialog::Accepted;
}

std::unique_ptr<StepProgress> QtPrompts::StartProgress(int total)
{
    return std::make_unique<QtStepProgress>(Parent, total);
}

}  // namespace kestramo::ui
