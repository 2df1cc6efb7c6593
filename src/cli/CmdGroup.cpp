// kestramo-cli group KEY FILE.res: one output group of a result file as the desktop program
// saves it (a group file), or as CSV.
#include "cli/CliCommon.h"
#include "cli/Commands.h"

// The output page's groups and group files (the core's output module).
#include "output/GroupCsv.h"
#include "output/GroupFile.h"
#include "output/OutputCategory.h"
#include "common/Prompts.h"
#include "common/NumberText.h"

#include <filesystem>
#include <iostream>

namespace kestramo::cli {

namespace {

struct TGroupOptions {
    std::string Key;
    std::string ResultFile;
    std::string Output;  // empty: standard output
    char Separator = '.';
    bool Csv = false;
};

// Reads the arguments; an empty text when they are fine, else what is wrong.
std::string ReadOptions(const Args& args, TGroupOptions& o)
{
    TCommandLine line;
    if (std::string problem = SplitCommandLine(args, {"-o", "--decimal", "--format"}, line); !problem.empty())
        return problem;
    o.Output = line.Options["-o"];
    o.Separator = line.Separator;
    if (const auto format = line.Options.find("--format"); format != line.Options.end()) {
        if (format->second != "prn" && format->second != "csv") return "--format takes prn or csv";
        o.Csv = format->second == "csv";
    }
    if (line.Positional.size() != 2) return "group takes a group key and a result file";
    o.Key = line.Positional[0];
    o.ResultFile = line.Positional[1];
    return {};
}

}  // namespace

int CmdGroup(const Args& args)
{
    TGroupOptions o;
    if (const std::string problem = ReadOptions(args, o); !problem.empty()) return UsageError("group", problem);
    if (const int refused = RefuseOutputOverInput("group", o.Output, {o.ResultFile})) return refused;
    const TOutputCategory* category = FindCategory(o.Key);
    if (category == nullptr)
        return UsageError("group", "unknown group \"" + o.Key + "\"; one of CrA, Cxf, Zs, Gd, Dw, LrA, RrA, It, FfA, EaU, A");

    // The desktop program names the result file by its full path in the group file.
    const std::string path = std::filesystem::absolute(o.ResultFile).lexically_normal().string();
    if (!CheckResultFile(path)) return ExitFileError;
    TOutputGroup g;
    TextPrompts prompts(std::cerr, false, "kestramo-cli: ");
    TExtractOutcome outcome;
    std::string text;
    if (o.Csv) {
        outcome = ExtractCategory(path, 0, *category, g, prompts);
        if (!GroupTableFilled(outcome)) return ExitFileError;
        BuildGroupTable(g, std::string(category->TableName), o.Separator);
        text = GroupCsvText(g, *category);
    } else {
        const TGoResult result = RunOutputCategory(path, 0, *category, g, prompts, o.Separator, true);
        outcome = result.Extraction;
        if (!result.Shown) return ExitFileError;
        text = GroupFileText(g);
    }

    if (o.Output.empty()) {
        std::cout << text;
    } else if (!WriteOutput(o.Output, text)) {
        return ExitFileError;
    }
    // A file that ended early or held a bad cell still gives the time steps before the fault.
    return outcome == TExtractOutcome::Complete ? ExitOk : ExitFileError;
}

}  // namespace kestramo::cli
