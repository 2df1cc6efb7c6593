// kestramo-cli check FILE.inp: the full input check of a scenario.
#include "cli/CliCommon.h"
#include "cli/Commands.h"

// The full check's lines under the error list's heading, as Error.lst holds them (the core's
// input check; the library gives the problems without the heading).
#include "scenario/InputCheck.h"

#include <iostream>

namespace kestramo::cli {

int CmdCheck(const Args& given)
{
    const Args args = Operands(given);
    if (args.size() != 1) return UsageError("check", "check takes one input file");
    TScenario d;
    if (!LoadScenario(args[0], d)) return ExitFileError;
    const std::vector<std::string> violations = InputViolations(d);
    if (violations.empty()) {
        std::cout << args[0] << ": no input errors\n";
        return ExitOk;
    }
    std::cout << ErrorListHeading << "\n\n";
    for (const std::string& line : violations) std::cout << line << '\n';
    return violations.empty() ? ExitOk : ExitInputErrors;
}

}  // namespace kestramo::cli
