// The desktop program: answers --help and --version without a display, sets up the
// application, creates its windows, opens the input file named on the command line and runs
// the event loop until the exit window ends it.
#include "ui/Application.h"
#include "ui/CommandLine.h"
#include "ui/MainForm.h"

#include "common/TemporaryFiles.h"

#include <QApplication>
#include <QTimer>

#include <iostream>

int main(int argc, char* argv[])
{
    if (const auto code = kestramo::ui::AnswerCommandLine({argv + 1, argv + argc}, std::cout)) return *code;
    kestramo::RemoveTemporariesOnSignals();
    QApplication app(argc, argv);  // takes the toolkit's options out of argv
    const kestramo::ui::TLeftArguments left = kestramo::ui::ReadLeftArguments({argv + 1, argv + argc}, std::cerr);
    if (left.ExitCode) return *left.ExitCode;
    kestramo::ui::SetUpApplication(app);
    kestramo::ui::QtPrompts prompts;
    kestramo::ui::QtFileDialogs dialogs;
    kestramo::ui::TKestramoApp program(prompts, dialogs, kestramo::ui::StartingFolder());
    prompts.SetParent(&program.MainForm());
    dialogs.SetParent(&program.MainForm());
    program.MainForm().SetAboutText(kestramo::ui::VersionText());
    program.MainForm().show();
    if (!left.InputFile.empty()) {
        // Once the window is on the screen, so that the messages of the opening stand over it.
        const std::string file = kestramo::ui::CommandLineFile(left.InputFile);
        QTimer::singleShot(0, &program.MainForm(), [&program, file] { program.MainForm().OpenInputFile(file); });
    }
    return app.exec();
}
