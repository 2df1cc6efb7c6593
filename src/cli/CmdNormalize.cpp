// kestramo-cli normalize IN.inp OUT.inp: reads a scenario and writes it in the program's layout.
#include "cli/CliCommon.h"
#include "cli/Commands.h"

// The input file's reader and writer with the reader's notes as the command line words them.
#include "common/Errors.h"
#include "scenario/InputFile.h"
#include "common/SafeWrite.h"

#include <iostream>

namespace kestramo::cli {

int CmdNormalize(const Args& given)
{
    const Args args = Operands(given);
    if (args.size() != 2) return UsageError("normalize", "normalize takes an input and an output file");
    if (const int refused = RefuseOutputOverInput("normalize", args[1], {args[0]})) return refused;
    TScenario d;
    if (!LoadScenario(args[0], d)) return ExitFileError;
    try {
        WriteOutputFile(args[1], InputFileText(d));
    } catch (const KestramoError& e) {
        PrintError(e.what());
        return ExitFileError;
    }
    return ExitOk;
}

}  // namespace kestramo::cli
