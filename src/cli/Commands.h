// The subcommands of kestramo-cli, one file each.
#pragma once

#include "cli/CliCommon.h"

#include <iosfwd>

namespace kestramo::cli {

int CmdCheck(const Args& args);
int CmdNormalize(const Args& args);
int CmdRun(const Args& args);
int CmdGroup(const Args& args);
int CmdFreq(const Args& args);
int CmdSweep(const Args& args);
int CmdTable(const Args& args);
// Only in builds with the Qt surface (KESTRAMO_GUI). CmdGraph runs in the helper program
// kestramo-cli-graph, which RunGraphHelper starts in place of kestramo-cli.
int CmdGraph(const Args& args);
int RunGraphHelper(const Args& args);

// Prints the help text.
void PrintHelp(std::ostream& out);

// Runs a command; an error that ends it is printed and gives exit code 3.
int RunCommand(const TCommand& command, const Args& args);

}  // namespace kestramo::cli
