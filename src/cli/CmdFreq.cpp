// kestramo-cli freq FILE.res: the frequency file of a result file, as the output page shows it.
#include "cli/CliCommon.h"
#include "cli/Commands.h"

// The output page's reading of a text file and its frequency view (the core's output module).
#include "output/GroupFile.h"
#include "output/ResultReader.h"
#include "common/Errors.h"
#include "common/NumberText.h"

#include <cctype>
#include <filesystem>
#include <iostream>

namespace kestramo::cli {

int CmdFreq(const Args& given)
{
    const Args args = Operands(given);
    if (args.size() != 1) return UsageError("freq", "freq takes one result file");
    // A result file stands for the frequency file beside it; any other name is read as given.
    std::string ext = std::filesystem::path(args[0]).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool result = ext == ".res";
    if (result && !CheckResultFile(args[0])) return ExitFileError;
    try {
        std::cout << TextLinesText(ReadTextFile(result ? ReplaceExtension(args[0], ".frq") : args[0]).Lines);
    } catch (const FileError& e) {
        PrintError(e.what());
        return ExitFileError;
    }
    return ExitOk;
}

}  // namespace kestramo::cli
