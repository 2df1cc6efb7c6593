// Shared pieces of the command-line tool.
#include "cli/CliCommon.h"

#include "scenario/Errors.h"
#include "scenario/InputFile.h"
#include "scenario/Prompts.h"

#include <iostream>

namespace kestramo::cli {

void PrintError(const std::string& text)
{
    std::cerr << "kestramo-cli: " << text << '\n';
}

int UsageError(const char* command, const std::string& problem)
{
    PrintError(problem);
    for (const TCommand& c : Commands()) {
        if (std::string(c.Name) == command) std::cerr << "usage: kestramo-cli " << c.Synopsis << '\n';
    }
    return ExitUsage;
}

bool LoadScenario(const std::string& path, TDataMod& d)
{
    d = TDataMod{};
    d.FileName = path;
    TextPrompts prompts(std::cerr, false, path + ": ");
    try {
        return ReadInputFile(d, prompts);
    } catch (const KestramoError& e) {
        PrintError(e.what());
        return false;
    }
}

}  // namespace kestramo::cli
