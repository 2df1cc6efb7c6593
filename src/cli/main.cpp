// kestramo-cli: the scenario checks, batch runs and output tools of Kestramo without windows.
#include "cli/CliCommon.h"
#include "cli/Commands.h"

#include "common/Version.h"

#include <iostream>

int main(int argc, char** argv)
{
    using namespace kestramo::cli;
    Args args(argv + 1, argv + argc);
    if (args.empty()) {
        PrintHelp(std::cerr);
        return ExitUsage;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintHelp(std::cout);
        return ExitOk;
    }
    if (args[0] == "--version") {
        std::cout << "kestramo-cli " << KESTRAMO_VERSION << '\n';
        return ExitOk;
    }
    for (const TCommand& c : Commands())
        if (args[0] == c.Name) return RunCommand(c, Args(args.begin() + 1, args.end()));
    PrintError("unknown command \"" + args[0] + "\"; see kestramo-cli --help");
    return ExitUsage;
}
