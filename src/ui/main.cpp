// The desktop program: answers --help and --version without a display, sets up the
// application, creates its windows and runs the event loop until the exit window ends it.
#include "ui/Application.h"
#include "ui/CommandLine.h"
#include "ui/MainForm.h"

#include "common/TemporaryFiles.h"

#include <QApplication>
#include <QDir>

#include <iostream>

int main(int argc, char* argv[])
{
    if (const auto code = kestramo::ui::AnswerCommandLine({argv + 1, argv + argc}, std::cout)) return *code;
    kestramo::RemoveTemporariesOnSignals();
    QApplication app(argc, argv);  // takes the toolkit's options out of argv
    if (const auto code = kestramo::ui::RefuseLeftArguments({argv + 1, argv + argc}, std::cerr)) return *code;
    kestramo::ui::SetUpApplication(app);
    kestramo::ui::QtPrompts prompts;
    kestramo::ui::QtFileDialogs dialogs;
    kestramo::ui::TKestramoApp program(prompts, dialogs, QDir::currentPath().toStdString());
    prompts.SetParent(&program.MainForm());
    dialogs.SetParent(&program.MainForm());
    program.MainForm().show();
    return app.exec();
}
