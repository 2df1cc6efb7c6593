// kestramo-cli run: whole series from input files, their result files, errors and exit codes.
#include "scenario/InputFile.h"
#include "common/Prompts.h"
#include "common/FileRead.h"
#include "common/TextLines.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kestramo::test {
namespace {

namespace fs = std::filesystem;

// A const at namespace scope has internal linkage, so other test files can define the same name
// without a clash at link time.
const std::string Cli = KESTRAMO_CLI;

std::string Example(const std::string& name)
{
    return std::string(KESTRAMO_EXAMPLES) + "/" + name;
}

// The golden file of an example with its folder as the run named it.
std::string Golden(const std::string& name, const std::string& folder)
{
    std::string text = ReadFile(std::string(KESTRAMO_TEST_DATA) + "/engine/" + name);
    const std::string golden = "/kestramo/examples";
    // The search goes on behind the inserted folder, not at its start. A folder that itself
    // contains the golden path would otherwise be found again and replaced without end.
    for (size_t at = text.find(golden); at != std::string::npos; at = text.find(golden, at + folder.size()))
        text.replace(at, golden.size(), folder);
    return text;
}

TEST(CliRun, RunsEveryExampleBesideItsInput)
{
    TempDir dir;
    // Results land beside their input, so the examples are copied and their own folder stays
    // untouched.
    for (const auto& entry : fs::directory_iterator(KESTRAMO_EXAMPLES))
        if (entry.path().extension() == ".inp") fs::copy_file(entry.path(), dir.Path() / entry.path().filename());
    const ProcessResult r = RunProcess({Cli, "run", "--jobs", "2", "page-defaults.inp", "weekly-no-drains.inp",
                                        "daily-wells-reuse.inp"},
                                       dir.Path().string());
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_NE(r.Out.find("page-defaults.inp: 12 steps, Dw = "), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("weekly-no-drains.inp: 52 steps"), std::string::npos);
    EXPECT_NE(r.Out.find("daily-wells-reuse.inp: 60 steps"), std::string::npos);
    // A warning goes to standard error under the name of its file, and the exit code stays 0.
    EXPECT_NE(r.Err.find("daily-wells-reuse.inp:  The total drainage in year :  1, season : 1 is less than the "
                         "amount of drainage."),
              std::string::npos)
        << r.Err;
    // Each result is compared byte for byte with its golden file, after the golden folder has been
    // swapped for this test's temporary one.
    for (const char* name : {"page-defaults", "weekly-no-drains", "daily-wells-reuse"}) {
        for (const char* ext : {".res", ".frq"}) {
            const std::string file = std::string(name) + ext;
            EXPECT_EQ(ReadFile(dir.File(file)), Golden(file, dir.Path().string())) << file;
        }
    }
    // The messages belong on standard error; a run must not leave list files in the working
    // folder.
    EXPECT_FALSE(FileExists(dir.File("Warning.lst")));
    EXPECT_FALSE(FileExists(dir.File("Error.lst")));
}

// With several jobs the files finish in any order; their summary lines keep the order given.
TEST(CliRun, PrintsTheSummaryLinesInTheOrderOfTheFilesGiven)
{
    TempDir dir;
    const std::vector<std::string> names = {"daily-wells-reuse.inp", "weekly-no-drains.inp", "page-defaults.inp",
                                            "ten-year-field.inp"};
    // One job for each of the four files, so they can all be in progress at once and a short one
    // can overtake a long one.
    std::vector<std::string> args = {Cli, "run", "--jobs", "4"};
    for (const std::string& name : names) {
        fs::copy_file(fs::path(KESTRAMO_EXAMPLES) / name, dir.Path() / name);
        args.push_back(name);
    }
    const ProcessResult r = RunProcess(args, dir.Path().string());
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    std::vector<std::string> lines;
    // Keeps what stands before the first colon, the file name: "page-defaults.inp: 12 steps"
    // becomes "page-defaults.inp". Empty lines, such as one after the last line break, are
    // dropped.
    for (const std::string& line : SplitLines(r.Out))
        if (!line.empty()) lines.push_back(line.substr(0, line.find(':')));
    EXPECT_EQ(lines, names) << r.Out;
}

TEST(CliRun, WritesIntoTheOutputFolder)
{
    // One folder takes the output and the other is the working folder, which must still be empty
    // at the end.
    TempDir out, work;
    // A folder that does not exist yet is made.
    const std::string folder = out.File("new/deeper");
    const ProcessResult r = RunProcess({Cli, "run", "--out-dir", folder, Example("page-defaults.inp")},
                                       work.Path().string());
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    // The banner names the result file where it was written.
    std::string expected = Golden("page-defaults.res", KESTRAMO_EXAMPLES);
    const std::string named = " Name of this output (result) file: ";
    const size_t at = expected.find(named) + named.size();
    // Replaces the path up to the carriage return, since result files end their lines with CR LF.
    // The banner spells the extension in capitals although the file on disk has it in lower case.
    expected.replace(at, expected.find('\r', at) - at, folder + "/page-defaults.RES");
    EXPECT_EQ(ReadFile(folder + "/page-defaults.res"), expected);
    EXPECT_EQ(SplitLines(ReadFile(folder + "/page-defaults.res")).size(), 299u);
    EXPECT_TRUE(fs::is_empty(work.Path()));
}

TEST(CliRun, SkipsFilesWithInputErrors)
{
    TempDir dir;
    SilentPrompts prompts;
    // The changes are passed as plain function pointers, so these lambdas cannot capture anything.
    // A failed assertion in here leaves only this lambda, not the test. Nm = 2 gives the two steps
    // that the summary line is checked for at the end.
    auto write = [&](const std::string& name, void (*change)(TScenario&)) {
        TScenario d;
        ApplyPageDefaults(d);
        d.Nm = 2;
        change(d);
        ASSERT_NO_THROW(WriteInputFile(d, dir.File(name)));
    };
    write("ok.inp", [](TScenario&) {});
    write("thin.inp", [](TScenario& d) { d.Dr = 0.05; });
    // Dd is set exactly on the upper limit, and the rule Dd < Dr + Dx is strict, so equality must
    // be refused.
    write("drains.inp", [](TScenario& d) { d.Dd = d.Dr + d.Dx; });  // passes the full check, not the save
    // The good file stands between two bad ones: a refusal must neither stop the files after it
    // nor undo those before it. The exit code still reports that some input was refused.
    const ProcessResult r = RunProcess({Cli, "run", "thin.inp", "ok.inp", "drains.inp"}, dir.Path().string());
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_NE(r.Err.find("thin.inp:  Rootzone thickness Dr must be greater than 0.1 m."), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("drains.inp: The drains must be in the transition zone:  Dr < Dd < Dr + Dx"),
              std::string::npos)
        << r.Err;
    EXPECT_TRUE(FileExists(dir.File("ok.res")));
    EXPECT_FALSE(FileExists(dir.File("thin.res")));
    EXPECT_FALSE(FileExists(dir.File("drains.res")));
    EXPECT_NE(r.Out.find("ok.inp: 2 steps"), std::string::npos);
}

TEST(CliRun, UsageAndFileErrors)
{
    TempDir dir;
    fs::copy_file(Example("page-defaults.inp"), dir.File("linked.inp"));
    // The link's target does not exist yet and is resolved from the link's own folder. Writing
    // linked.res would therefore create linked.frq, the very file that the same run writes its
    // frequencies to.
    fs::create_symlink("linked.frq", dir.File("linked.res"));
    // Most of the inputs named in the cases with code 1, such as a.inp, do not exist. Getting 1
    // and not 3 shows that the command line is checked before an input is opened. The clash case
    // gives two inputs of one name from different folders, whose results would meet in the single
    // output folder.
    const struct {
        std::vector<std::string> args;
        int code;
        const char* message;
    } cases[] = {
        {{"run"}, 1, "run takes at least one input file"},
        {{"run", "--jobs", "0", "a.inp"}, 1, "--jobs needs a whole number of 1 or more"},
        {{"run", "--out-dir"}, 1, "--out-dir needs a value"},
        {{"run", "--fast", "a.inp"}, 1, "unknown option --fast"},
        {{"run", "--out-dir", Example("page-defaults.inp"), "a.inp"}, 1, "is not a folder"},
        {{"run", "--out-dir", dir.Path().string(), Example("page-defaults.inp"), dir.File("page-defaults.inp")}, 1,
         "would both write"},
        {{"run", dir.File("missing.inp")}, 3, "could not be opened"},
        {{"run", "linked.inp"}, 1, "linked.inp would write its res and frq files into one file, "},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv = {Cli};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const ProcessResult r = RunProcess(argv, dir.Path().string());
        EXPECT_EQ(r.ExitCode, c.code) << c.message;
        EXPECT_NE(r.Err.find(c.message), std::string::npos) << r.Err;
    }
}

TEST(CliRun, BottomOfTheAquiferEndsTheRunWithItsOwnCode)
{
    TempDir dir;
    TScenario d;
    ApplyPageDefaults(d);
    d.Dq = 1;
    d.Go[1] = 0.9;
    SilentPrompts prompts;
    // The values must pass the writing of the input file, so that the failure comes from the
    // calculation and not from an input check, which would give code 2.
    ASSERT_NO_THROW(WriteInputFile(d, dir.File("deep.inp")));
    const ProcessResult r = RunProcess({Cli, "run", "deep.inp"}, dir.Path().string());
    EXPECT_EQ(r.ExitCode, 5) << r.Err;
    EXPECT_NE(r.Err.find("deep.inp: The watertable reached the bottom of the aquifer."), std::string::npos) << r.Err;
}

TEST(CliRun, HelpListsTheCommand)
{
    const ProcessResult r = RunProcess({Cli, "--help"});
    EXPECT_NE(r.Out.find("kestramo-cli run [--out-dir DIR] [--jobs N] FILE.inp [FILE.inp ...]"), std::string::npos);
}

}  // namespace
}  // namespace kestramo::test
