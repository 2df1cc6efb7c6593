// kestramo-cli-graph: the graph command of kestramo-cli, in a program of its own because it
// draws with Qt. kestramo-cli runs it with the command's arguments, or with --png OUT.png to
// draw the SVG picture of compare or calibrate as PNG.
#include "cli/Commands.h"
#include "cli/FitCommon.h"

#include "common/TemporaryFiles.h"

int main(int argc, char** argv)
{
    using namespace kestramo::cli;
    // kestramo-cli runs in this program from here on: a signal removes its temporary picture too.
    kestramo::RemoveTemporariesOnSignals();
    if (argc > 1 && std::string(argv[1]) == "--png") return ConvertSvgToPng(Args(argv + 2, argv + argc));
    for (const TCommand& c : Commands())
        if (std::string(c.Name) == "graph") return RunCommand({c.Name, c.Synopsis, c.Description, CmdGraph}, Args(argv + 1, argv + argc));
    return ExitUsage;
}
