// kestramo-cli freq FILE.res: the frequency file of a result file, as the output page shows it.
#include "cli/CliCommon.h"
#include "cli/Commands.h"

#include "output/GroupFile.h"
#include "output/ResultReader.h"
#include "common/NumberText.h"
#include "common/Prompts.h"

#include <iostream>

namespace kestramo::cli {

int CmdFreq(const Args& args)
{
    if (args.size() != 1) return UsageError("freq", "freq takes one result file");
    TextPrompts prompts(std::cerr, false, "kestramo-cli: ");
    const std::optional<TTextFile> file = ReadTextFile(ReplaceExtension(args[0], ".frq"), prompts);
    if (!file) return ExitFileError;
    std::cout << TextLinesText(file->Lines);
    return ExitOk;
}

}  // namespace kestramo::cli
