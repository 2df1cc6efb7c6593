// The subcommands of kestramo-cli, one file each.
#pragma once

#include "cli/CliCommon.h"
#include "common/HelpPage.h"

#include <iosfwd>

namespace kestramo::cli {

int CmdCheck(const Args& args);
int CmdNormalize(const Args& args);
int CmdRun(const Args& args);
int CmdGroup(const Args& args);
int CmdFreq(const Args& args);
int CmdSweep(const Args& args);
int CmdBatch(const Args& args);
int CmdSensitivity(const Args& args);
int CmdTable(const Args& args);
int CmdCompare(const Args& args);
int CmdCalibrate(const Args& args);
int CmdSymbols(const Args& args);
// Only in builds with the Qt surface (KESTRAMO_GUI). CmdGraph runs in the helper program
// kestramo-cli-graph, which RunGraphHelper starts in place of kestramo-cli.
int CmdGraph(const Args& args);
int RunGraphHelper(const Args& args);
// The helper program kestramo-cli-graph: beside this program (a build folder), else in the
// installed helper folder; empty when it is in neither.
std::string GraphHelperPath();

// The help of kestramo-cli: the commands of the table, the options, outputs, exit codes,
// files and examples. --help prints it; the manual page kestramo-cli(1) is written from it.
THelpPage CliHelpPage();

// Prints the help text.
void PrintHelp(std::ostream& out);

// The bash completion of kestramo-cli, read from the table: the commands, each command's
// options, and for the arguments and option values the group keys, the literal values and
// the files of the extensions that the usage line names (FILE.inp, OUT.prn, DIR).
void WriteBashCompletion(std::ostream& out);

// Runs a command; an error that ends it is printed and gives exit code 3.
int RunCommand(const TCommand& command, const Args& args);

}  // namespace kestramo::cli
