// The subcommands of kestramo-cli, one file each.
#pragma once

#include "cli/CliCommon.h"

namespace kestramo::cli {

int CmdCheck(const Args& args);
int CmdNormalize(const Args& args);
int CmdRun(const Args& args);
int CmdGroup(const Args& args);
int CmdFreq(const Args& args);
// Only in builds with the Qt surface (KESTRAMO_GUI).
int CmdGraph(const Args& args);

}  // namespace kestramo::cli
