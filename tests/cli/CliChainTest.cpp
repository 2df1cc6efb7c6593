// kestramo-cli run --chain, --state-out and --after: series that go on from where another
// ended. A daily chain of three series of 60 days, with changes across it, is written record for
// record as one unbroken series of 180 days (which a daily input may have).
#include "common/Prompts.h"
#include "common/FileRead.h"
#include "scenario/InputFile.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace kestramo::test {
namespace {

namespace fs = std::filesystem;

const std::string Cli = KESTRAMO_CLI;

// The records of a result file (record 0 first), their marker lines without the number and the
// input file they name, which differ between a chain's files and one series', and without the
// blank lines after them.
std::vector<std::string> Records(const std::string& path)
{
    static const std::regex marker("   DAY: +[0-9]+ +Name of input \\(data\\) file used:[^\r]*");
    const std::string text = ReadFile(path);
    std::vector<std::string> out;
    for (size_t at = text.find("\r\n   DAY: "); at != std::string::npos;) {
        const size_t next = text.find("\r\n   DAY: ", at + 1);
        out.push_back(std::regex_replace(text.substr(at, next - at), marker, "   DAY:"));
        out.back().erase(out.back().find_last_not_of("\r\n") + 1);  // the blank lines between, or the file's end
        at = next;
    }
    return out;
}

// A record's value lines of the state: Dw and Zs, the fractions, the root zones and the aquifer.
std::string StateLines(const std::string& record)
{
    std::string out;
    for (const char* start : {"  Gw  =", "  A   =", "  CrA ="}) {
        const size_t at = record.find(start);
        out += record.substr(at, record.find('\r', at) - at) + "\n";
    }
    const size_t at = record.find("Cqf =");
    return out + record.substr(at, record.find('\r', at) - at);
}

struct ChainFolder {
    TempDir Dir;
    ChainFolder()
    {
        TScenario d;
        SilentPrompts prompts;
        ReadInputFile(d, std::string(KESTRAMO_EXAMPLES) + "/daily-wells-reuse.inp", prompts);
        EXPECT_EQ(d.Nm, 60);
        WriteInputFile(d, Dir.File("d.inp"));
        d.Nm = 180;
        WriteInputFile(d, Dir.File("whole.inp"));
        // Changes within the first series, at the first step of the second and within it.
        WriteFile(Dir.File("changes.csv"), "step,Pp,IaA\n30,0.004,\n61,,0.02\n100,0.001,0.012\n");
    }
    ProcessResult Run(std::vector<std::string> args) const
    {
        args.insert(args.begin(), {Cli, "run"});
        return RunProcess(args, Dir.Path().string());
    }
};

TEST(CliChain, ThreeSeriesAreOneUnbrokenSeries)
{
    ChainFolder f;
    ProcessResult r = f.Run({"--changes", "changes.csv", "whole.inp"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    r = f.Run({"--chain", "3", "--changes", "changes.csv", "d.inp"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_NE(r.Out.find("d.inp: 60 steps"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("d-2.inp: 60 steps"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("d-3.inp: 60 steps"), std::string::npos) << r.Out;
    // The last series ends where the unbroken one does.
    const std::string last = r.Out.substr(r.Out.find("d-3.inp: 60 steps") + 17);
    EXPECT_NE(f.Run({"--changes", "changes.csv", "whole.inp"}).Out.find("180 steps" + last.substr(0, last.find('\n'))),
              std::string::npos);

    const std::vector<std::string> whole = Records(f.Dir.File("whole.res"));
    ASSERT_EQ(whole.size(), 181u);
    bool ponded = false;
    for (int k = 1; k <= 3; ++k) {
        const std::string name = k == 1 ? "d" : "d-" + std::to_string(k);
        for (const char* ext : {".inp", ".res", ".frq", ".state"}) EXPECT_TRUE(FileExists(f.Dir.File(name + ext))) << name << ext;
        const std::vector<std::string> series = Records(f.Dir.File(name + ".res"));
        ASSERT_EQ(series.size(), 61u) << name;
        for (size_t i = 1; i <= 60; ++i) {
            EXPECT_EQ(series[i], whole[static_cast<size_t>(k - 1) * 60 + i]) << name << " record " << i;
            ponded = ponded || series[i].find("Zs  =      -") == std::string::npos;
        }
        // Record 0 reports where the series before ended.
        EXPECT_EQ(StateLines(series[0]), StateLines(whole[static_cast<size_t>(k - 1) * 60])) << name;
        if (k > 1) {
            const std::string text = ReadFile(f.Dir.File(name + ".res"));
            EXPECT_NE(text.find("Name of input (data) file used   : " + f.Dir.File(name + ".INP")), std::string::npos);
        }
    }
    EXPECT_TRUE(ponded);
    // A later series' input is the scenario as the changes before it left it.
    TScenario d2;
    SilentPrompts prompts;
    ReadInputFile(d2, f.Dir.File("d-2.inp"), prompts);
    EXPECT_EQ(d2.Pp[1], 0.004);
    EXPECT_EQ(d2.IaA[1], 0.015);
    EXPECT_EQ(d2.Nm, 60);
    const std::string state = ReadFile(f.Dir.File("d-2.state"));
    EXPECT_EQ(state.substr(0, state.find("Dw")),
              "Kestramo state 1\r\n"
              "# Where a series ended, for a series that goes on from there as one unbroken series.\r\n"
              "Tst       Day\r\n"
              "steps     120\r\n");

    // Each series runs again from the state before it, to the same files.
    const std::string res3 = ReadFile(f.Dir.File("d-3.res")), state3 = ReadFile(f.Dir.File("d-3.state"));
    fs::remove(f.Dir.File("d-3.state"));
    r = f.Run({"--after", "d-2.state", "--state-out", "--changes", "changes.csv", "d-3.inp"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(ReadFile(f.Dir.File("d-3.res")), res3);
    EXPECT_EQ(ReadFile(f.Dir.File("d-3.state")), state3);
}

TEST(CliChain, IntoTheOutputFolder)
{
    ChainFolder f;
    const ProcessResult r = f.Run({"--chain", "2", "--out-dir", "out", "d.inp"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_NE(r.Out.find("out/d-2.inp: 60 steps"), std::string::npos) << r.Out;
    for (const char* file : {"d.res", "d.frq", "d.state", "d-2.inp", "d-2.res", "d-2.frq", "d-2.state"})
        EXPECT_TRUE(FileExists(f.Dir.File("out/") + file)) << file;
    EXPECT_FALSE(FileExists(f.Dir.File("d-2.inp")));
    EXPECT_FALSE(FileExists(f.Dir.File("d.state")));
}

TEST(CliChain, DatesRunOnAcrossTheChain)
{
    ChainFolder f;
    const ProcessResult r = f.Run({"--chain", "2", "--start", "2020-01-01", "d.inp"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_NE(r.Out.find("d.inp: 60 steps (2020-01-01 to 2020-02-29), Dw = "), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("d-2.inp: 60 steps (2020-03-01 to 2020-04-29), Dw = "), std::string::npos) << r.Out;
}

TEST(CliChain, Refusals)
{
    ChainFolder f;
    ASSERT_EQ(f.Run({"--state-out", "d.inp"}).ExitCode, 0);
    fs::copy_file(std::string(KESTRAMO_EXAMPLES) + "/page-defaults.inp", f.Dir.File("monthly.inp"));
    std::string bad = ReadFile(f.Dir.File("d.state"));
    bad.replace(bad.find("Kd        1"), 11, "Kd        yes");
    WriteFile(f.Dir.File("bad.state"), bad);
    WriteFile(f.Dir.File("far.csv"), "step,Pp\n181,0.001\n");
    const struct {
        std::vector<std::string> args;
        int code;
        std::string message;
    } cases[] = {
        {{"--chain", "0", "d.inp"}, 1, "--chain needs a whole number of 1 or more"},
        {{"--after"}, 1, "--after needs a value"},
        {{"--after", "missing.state", "d.inp"}, 3, "The file \"missing.state\"could not be opened."},
        {{"--after", "d.inp", "d.inp"}, 3,
         "kestramo-cli: d.inp, line 1: this is not a Kestramo state file (its first line is not \"Kestramo state 1\")"},
        {{"--after", "bad.state", "d.inp"}, 3, "kestramo-cli: bad.state, line 19: Kd is 0 or 1, not \"yes\""},
        {{"--after", "d.state", "monthly.inp"}, 3,
         "kestramo-cli: monthly.inp has steps of a month, but the series it would go on from had steps of a day"},
        {{"--chain", "2", "d.inp", "d-2.inp"}, 1, "d.inp would write its chain's input file over the input file d-2.inp"},
        {{"--after", "d.state", "--state-out", "d.inp"}, 1, "d.inp would write its state file over the input file d.state"},
        {{"--chain", "3", "--changes", "far.csv", "d.inp"}, 3,
         "far.csv, line 2, column 1: step 181 is beyond the 180 steps of d.inp's chain (changes go from step 2 to 180)"},
    };
    WriteFile(f.Dir.File("d-2.inp"), ReadFile(f.Dir.File("d.inp")));
    for (const auto& c : cases) {
        const ProcessResult r = f.Run(c.args);
        EXPECT_EQ(r.ExitCode, c.code) << c.message;
        EXPECT_NE(r.Err.find(c.message), std::string::npos) << r.Err;
    }
}

}  // namespace
}  // namespace kestramo::test
