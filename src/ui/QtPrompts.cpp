// Modal Qt message boxes for the prompts.
#include "ui/QtPrompts.h"

#include "ui/QtText.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>

namespace kestramo::ui {

void QtPrompts::ShowMessage(const std::string& text)
{
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), ToQt(text),
                    QMessageBox::Ok, Parent);
    box.exec();
}

bool QtPrompts::AskYesNo(const std::string& text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), ToQt(text),
                    QMessageBox::Yes | QMessageBox::No, Parent);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void QtPrompts::ShowError(const std::string& text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), ToQt(text), QMessageBox::Ok,
                    Parent);
    box.exec();
}

std::string StepProgressText(int n, int total)
{
    return "Time step " + std::to_string(n) + " of " + std::to_string(total);
}

TContinueAnswer QtPrompts::AskContinue(const std::string& text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), ToQt(text),
                    QMessageBox::Yes | QMessageBox::No, Parent);
    QPushButton* toEnd = box.addButton(QString::fromUtf8(RunToEndCaption), QMessageBox::AcceptRole);
    box.setDefaultButton(QMessageBox::Yes);
    box.exec();
    if (box.clickedButton() == toEnd) return TContinueAnswer::RunToEnd;
    return box.clickedButton() == box.button(QMessageBox::Yes) ? TContinueAnswer::Yes : TContinueAnswer::No;
}

namespace {

class QtStepProgress : public StepProgress {
public:
    QtStepProgress(QWidget* parent, int total) : Dialog(parent)
    {
        Dialog.setWindowTitle(QCoreApplication::applicationName());
        Dialog.setWindowModality(Qt::WindowModal);
        Dialog.setMinimumDuration(0);
        Dialog.setAutoClose(false);
        Dialog.setAutoReset(false);
        Dialog.setRange(0, total);
        Dialog.setMinimumWidth(320);
    }
    void SetStep(int n, int total) override
    {
        Dialog.setLabelText(QString::fromStdString(StepProgressText(n, total)));
        Dialog.setValue(n - 1);
    }
    bool Cancelled() override
    {
        QCoreApplication::processEvents();
        return Dialog.wasCanceled();
    }

private:
    QProgressDialog Dialog;
};

}  // namespace

std::unique_ptr<StepProgress> QtPrompts::StartProgress(int total)
{
    return std::make_unique<QtStepProgress>(Parent, total);
}

}  // namespace kestramo::ui
