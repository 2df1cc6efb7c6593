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

// Answers --help, -h, --version and --help-man (the first argument) on out and gives the exit
// code; nothing for any other command line, which goes on to the toolkit.
std::optional<int> AnswerCommandLine(const std::vector<std::string>& args, std::ostream& out);

// The arguments that the toolkit left: every one is wrong usage. Prints why on err and gives
// the exit code 1, or nothing when there are none.
std::optional<int> RefuseLeftArguments(const std::vector<std::string>& left, std::ostream& err);

}  // namespace kestramo::ui
