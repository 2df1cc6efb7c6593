// Modal Qt message boxes for the prompts.
#include "ui/QtPrompts.h"

#include "ui/QtText.h"

#include <QCoreApplication>
#include <QMessageBox>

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

}  // namespace kestramo::ui
