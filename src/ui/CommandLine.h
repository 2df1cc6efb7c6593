// The command line of the desktop program: --help, --version and --help-man are answered
// before the window system is reached, so that they work without a display.
#pragma once

#include "common/HelpPage.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace kestramo::ui {

// The help of the desktop program: its options, the toolkit's options, the environment, files,
// exit codes and an example. --help prints it; the manual page kestramo(1) is written from it.
THelpPage DesktopHelpPage();

// What --version prints and the About window shows: the version line with the source revision,
// the copyright and the licence.
std::string VersionText();

// Answers --help, -h, --version and --help-man (the first argument) on out and gives the exit
// code; nothing for any other command line, which goes on to the toolkit.
std::optional<int> AnswerCommandLine(const std::vector<std::string>& args, std::ostream& out);

// What the toolkit left of the command line: at most one input file, to open once the program
// has started ("--" before it lets its name begin with "-").
struct TLeftArguments {
    std::optional<int> ExitCode;  // wrong usage (said on err): the program ends with this code
    std::string InputFile;        // empty when none was named
};
TLeftArguments ReadLeftArguments(const std::vector<std::string>& left, std::ostream& err);

}  // namespace kestramo::ui
