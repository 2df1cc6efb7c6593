// kestramo-cli-graph: the graph command of kestramo-cli, in a program of its own because it
// draws with Qt. kestramo-cli runs it with the command's arguments.
#include "cli/Commands.h"

int main(int argc, char** argv)
{
    using namespace kestramo::cli;
    for (const TCommand& c : Commands())
        if (std::string(c.Name) == "graph") return RunCommand({c.Name, c.Synopsis, c.Description, CmdGraph}, Args(argv + 1, argv + argc));
    return ExitUsage;
}
