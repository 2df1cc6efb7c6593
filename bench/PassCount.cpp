// pass_count FILE.inp: runs the series of an input file as `kestramo-cli run` does (result
// files in a temporary folder) and prints the passes of the 1 mm water-table iteration.
#include "engine/Series.h"
#include "scenario/InputFile.h"
#include "scenario/Prompts.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    using namespace kestramo;
    namespace fs = std::filesystem;
    if (argc != 2) {
        std::cerr << "usage: pass_count FILE.inp\n";
        return 2;
    }
    TDataMod d;
    d.FileName = argv[1];
    TextPrompts prompts(std::cerr, false, d.FileName + ": ");
    if (!ReadInputFile(d, prompts)) return 1;
    std::string folder = (fs::temp_directory_path() / "kestramo-passes-XXXXXX").string();
    if (!::mkdtemp(folder.data())) return 1;
    TCalcState s;
    s.OutputFolder = folder;
    const TSeriesResult r = RunSeries(d, s, fs::absolute(argv[1]).lexically_normal().string());
    fs::remove_all(folder);
    if (!r.Errors.empty()) {
        for (const std::string& e : r.Errors) std::cerr << argv[1] << ": " << e << '\n';
        return 1;
    }
    std::cout << s.IterationPasses << '\n';
    return 0;
}
