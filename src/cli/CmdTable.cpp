// kestramo-cli table FILE.res [-o OUT.csv]: every output symbol of every time step of a result
// file as a tidy CSV table.
#include "cli/CliCommon.h"
#include "cli/Commands.h"

#include "common/Errors.h"
#include "common/TextFile.h"
#include "output/ResultReader.h"
#include "study/TidyTable.h"

#include <iostream>

namespace kestramo::cli {

int CmdTable(const Args& args)
{
    TCommandLine line;
    if (const std::string problem = SplitCommandLine(args, {"-o"}, line); !problem.empty())
        return UsageError("table", problem);
    if (line.Positional.size() != 1) return UsageError("table", "table takes one result file");
    const std::string& path = line.Positional[0];
    if (const int refused = RefuseOutputOverInput("table", line.Options["-o"], {path})) return refused;

    std::string text, reason;
    if (!ReadWholeFile(path, text, &reason)) {
        PrintError(CouldNotOpenMessage(path, false, reason));
        return ExitFileError;
    }
    // Every record whole and in its place, or nothing: a damaged file gives no table.
    std::vector<TStepRecord> records;
    try {
        records = ReadResultRecords(text, path);
    } catch (const KestramoError& e) {
        PrintError(e.what());
        return ExitFileError;
    }
    const std::string csv = TidyTableCsv(records);
    const std::string out = line.Options["-o"];
    if (out.empty()) {
        std::cout << csv;
    } else if (!WriteOutput(out, csv)) {
        return ExitFileError;
    }
    return ExitOk;
}

}  // namespace kestramo::cli
