// A folder for the tests of the study commands: the page-defaults example (12 monthly steps)
// as base.inp, files written into it, kestramo-cli run in it, and the files it holds.
#pragma once

#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace kestramo::test {

struct TStudyFolder {
    TempDir Dir;
    TStudyFolder()
    {
        std::filesystem::copy_file(std::string(KESTRAMO_EXAMPLES) + "/page-defaults.inp", Dir.Path() / "base.inp");
    }
    std::string Write(const std::string& name, const std::string& text) const
    {
        WriteFile(Dir.File(name), text);
        return name;
    }
    ProcessResult Run(std::vector<std::string> args) const
    {
        args.insert(args.begin(), KESTRAMO_CLI);
        return RunProcess(args, Dir.Path().string());
    }
    std::set<std::string> Files() const
    {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::recursive_directory_iterator(Dir.Path()))
            names.insert(std::filesystem::relative(e.path(), Dir.Path()).string());
        return names;
    }
};

// A command line that must be refused: its exit code and a part of its message.
struct TRefusal {
    std::vector<std::string> Args;
    int Code;
    const char* Message;
};

// Each command line exits with its code and message on standard error, and leaves the files
// of the folder as they were.
inline void ExpectRefusals(const TStudyFolder& f, const std::vector<TRefusal>& cases)
{
    const std::set<std::string> before = f.Files();
    for (const TRefusal& c : cases) {
        const ProcessResult r = f.Run(c.Args);
        EXPECT_EQ(r.ExitCode, c.Code) << c.Message << "\n" << r.Err;
        EXPECT_NE(r.Err.find(c.Message), std::string::npos) << r.Err;
        EXPECT_EQ(f.Files(), before) << c.Message;
    }
}

}  // namespace kestramo::test
