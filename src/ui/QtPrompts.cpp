// Modal Qt message boxes for the prompts.
#include "ui/QtPrompts.h"

#include "ui/MessageKinds.h"
#include "ui/QtText.h"

#include <QCoreApplication>

namespace kestramo::ui {

namespace {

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
    return QMessageBox::Information;
}

}  // namespace

// Every box is titled with the application's title.
int QtPrompts::Show(QMessageBox::Icon icon, const std::string& text, QMessageBox::StandardButtons buttons,
                    QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, QCoreApplication::applicationName(), ToQt(text), buttons, Parent);
    box.setDefaultButton(defaultButton);
    return Runner ? Runner(box) : box.exec();
}

void QtPrompts::ShowMessage(const std::string& text)
{
    Show(IconOf(MessageKindOf(text)), text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtPrompts::AskYesNo(const std::string& text)
{
    return Show(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
           QMessageBox::Yes;
}

void QtPrompts::ShowError(const std::string& text)
{
    Show(QMessageBox::Critical, text, QMessageBox::Ok, QMessageBox::Ok);
}

}  // namespace kestramo::ui
