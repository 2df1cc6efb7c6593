// pass_count FILE.inp: runs the series of an input file in memory, as `kestramo-cli run`
// computes it, and prints the passes of the 1 mm water-table iteration.
#include "common/Errors.h"
#include "common/Prompts.h"
#include "engine/Series.h"
#include "scenario/InputFile.h"

#include <filesystem>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    using namespace kestramo;
    if (argc != 2) {
        std::cerr << "usage: pass_count FILE.inp\n";
        return 2;
    }
    const std::string path = argv[1];
    TScenario d;
    TextPrompts prompts(std::cerr, false, path + ": ");
    try {
        ReadInputFile(d, path, prompts);
    } catch (const FileError& e) {
        std::cerr << path << ": " << e.what() << '\n';
        return 1;
    }
    TCalcState s;
    const TSeriesResult r = RunSeries(d, s, std::filesystem::absolute(path).lexically_normal().string(), {}, false);
    if (!r.Errors.empty()) {
        for (const std::string& e : r.Errors) std::cerr << path << ": " << e << '\n';
        return 1;
    }
    std::cout << s.IterationPasses << '\n';
    return 0;
}
