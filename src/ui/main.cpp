// The desktop program: sets up the application, creates its windows and runs the event loop
// until the exit window ends it.
#include "ui/Application.h"
#include "ui/MainForm.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    kestramo::ui::SetUpApplication(app);
    kestramo::ui::QtPrompts prompts;
    kestramo::ui::QtFileDialogs dialogs;
    kestramo::ui::TKestramoApp program(prompts, dialogs, QDir::currentPath().toStdString());
    prompts.SetParent(&program.MainForm());
    dialogs.SetParent(&program.MainForm());
    program.MainForm().show();
    return app.exec();
}
