// kestramo-cli table FILE.res [-o OUT.csv]: every output symbol of every time step of a result
// file as a tidy CSV table.
#include "cli/CliCommon.h"
#include "cli/Commands.h"

// The tidy table of a result file (the core's study module).
#include "study/TidyTable.h"

#include <iostream>

namespace kestramo::cli {

int CmdTable(const Args& args)
{
    TCommandLine line;
    if (const std::string problem = SplitCommandLine(args, {"-o", "--start"}, line); !problem.empty())
        return UsageError("table", problem);
    std::optional<TDate> start;
    if (const auto given = line.Options.find("--start"); given != line.Options.end()) {
        if (const std::string problem = ReadStart(given->second, start); !problem.empty()) return UsageError("table", problem);
    }
    if (line.Positional.size() != 1) return UsageError("table", "table takes one result file");
    const std::string& path = line.Positional[0];
    if (const int refused = RefuseOutputOverInput("table", line.Options["-o"], {path})) return refused;

    std::vector<TStepRecord> records;
    if (!LoadResultRecords(path, records)) return ExitFileError;
    const std::optional<TSeriesCalendar> calendar = StartCalendar(start, records.empty() ? TStepKind::Month : records.front().Kind, path);
    const std::string csv = TidyTableCsv(records, calendar ? &*calendar : nullptr);
    const std::string out = line.Options["-o"];
    if (out.empty()) {
        std::cout << csv;
    } else if (!WriteOutput(out, csv)) {
        return ExitFileError;
    }
    return ExitOk;
}

}  // namespace kestramo::cli
