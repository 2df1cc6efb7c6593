// kestramo-cli batch: a scenario table run row by row into a summary and a steps table, its
// notes, and the arguments it refuses.
#include "common/FileRead.h"
#include "common/TextLines.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kestramo::test {
namespace {

namespace fs = std::filesystem;

const std::string Cli = KESTRAMO_CLI;

// Every test builds its own folder, so the files one test writes cannot be seen by another. The
// tables cover the odd cases on purpose: name and area match no input symbol, f2 leaves in_A
// empty, and f9 in changes.csv has no row in fields.csv.
struct BatchFolder {
    TempDir Dir;
    BatchFolder()
    {
        fs::copy_file(std::string(KESTRAMO_EXAMPLES) + "/page-defaults.inp", Dir.File("base.inp"));
        WriteFile(Dir.File("fields.csv"), "field,name,area,in_A,Pp\nf1,North,12,0.5,0.2\nf2,South,8,,0.4\n");
        WriteFile(Dir.File("changes.csv"), "key,step,symbol,value\nf1,14,IaA,1.3\nf9,3,Pp,0.1\n");
    }
    // Puts the program and its batch command before the test's arguments and runs it inside the
    // folder. Bare names such as fields.csv therefore resolve there, and the messages can be
    // compared with those short names.
    ProcessResult Run(std::vector<std::string> args) const
    {
        args.insert(args.begin(), {Cli, "batch"});
        return RunProcess(args, Dir.Path().string());
    }
};

TEST(CliBatch, WritesTheSummaryAndTheSteps)
{
    BatchFolder f;
    const ProcessResult r = f.Run({"base.inp", "--table", "fields.csv", "--key", "field", "--chain", "2",
                                   "--changes-table", "changes.csv", "--report", "CrA", "--report", "Dw", "-o",
                                   "summary.csv", "--steps", "steps.csv", "--start", "2020-01-01", "--jobs", "2"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    // The whole of stderr is compared, so a further note, a missing one or another order fails the
    // test. The empty in_A of f2 causes no note and its row still counts as ok.
    EXPECT_EQ(r.Err,
              "kestramo-cli: note: fields.csv: columns left out, as they name no input symbol: name, area (to type "
              "Area, name it Area or in_Area)\n"
              "kestramo-cli: note: changes.csv: 1 keys have no row in fields.csv: f9\n"
              "kestramo-cli batch: 2 rows: 2 ok\n");
    const std::vector<std::string> summary = SplitLines(ReadWholeFile(f.Dir.File("summary.csv")));
    ASSERT_EQ(summary.size(), 3u);
    EXPECT_EQ(summary[0], "field,status,steps,message,CrA_last,CrA_mean,CrA_max,CrA_y1,CrA_y2,Dw_last,Dw_mean,Dw_max,Dw_y1,Dw_y2");
    // Two series of 12 monthly steps make 24. The two commas after it enclose an empty message.
    EXPECT_EQ(summary[1].substr(0, 10), "f1,ok,24,,");
    const std::vector<std::string> steps = SplitLines(ReadWholeFile(f.Dir.File("steps.csv")));
    ASSERT_EQ(steps.size(), 1u + 2 * 25);
    EXPECT_EQ(steps[0], "field,step,date,CrA,Dw");
    // Step 0 is the state before the first step, so it is dated the day before --start. Step 24
    // ends two years of months later, on 2021-12-31.
    EXPECT_EQ(steps[1].substr(0, 17), "f1,0,2019-12-31,4");
    EXPECT_EQ(steps[25].substr(0, 17), "f1,24,2021-12-31,");
    EXPECT_EQ(steps[26].substr(0, 16), "f2,0,2019-12-31,");
}

TEST(CliBatch, RefusesWhatItCannotUse)
{
    BatchFolder f;
    // The same symbol A without the in_ prefix that fields.csv uses; its last case below shows why
    // the prefix is needed.
    WriteFile(f.Dir.File("bare.csv"), "field,A\nf1,0.5\n");
    const std::vector<std::string> table = {"base.inp", "--table", "fields.csv", "--key", "field"};
    // Appends to a copy of the valid table arguments, so a case built with it differs from a
    // usable call only in what it adds or lacks.
    const auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = table;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    // Exit code 1 stands for arguments that do not fit together, 3 for a table that cannot be
    // opened or used. The message needs to be only a part of stderr.
    const struct {
        std::vector<std::string> args;
        int code;
        std::string message;
    } cases[] = {
        {{"base.inp", "--key", "field", "-o", "s.csv"}, 1, "batch needs --table FIELDS.csv"},
        {{"base.inp", "--table", "fields.csv", "-o", "s.csv"}, 1, "batch needs --key COLUMN"},
        {with({}), 1, "batch needs -o SUMMARY.csv (- for standard output)"},
        {with({"-o", "s.csv", "--vary", "Flr=0.6:1"}), 1, "--vary goes with --samples N"},
        {with({"-o", "s.csv", "--samples", "5"}), 1, "--samples needs at least one --vary SYMBOL=LO:HI"},
        {with({"-o", "s.csv", "--seed", "3"}), 1, "--seed goes with --samples"},
        {with({"-o", "s.csv", "--exceed", "CrA=8"}), 1, "--exceed CrA=8: give SYMBOL>VALUE, as CrA>8"},
        {with({"-o", "s.csv", "--exceed", "CrQ>8"}), 1, "--exceed CrQ>8: unknown output symbol \"CrQ\""},
        {with({"-o", "s.csv", "--samples", "4", "--vary", "Pp=0.1:0.3"}), 1,
         "--vary Pp=0.1:0.3: fields.csv gives Pp per row already"},
        {with({"-o", "s.csv", "--steps", "s.csv"}), 1, "-o and --steps name the same file, s.csv"},
        {with({"-o", "fields.csv"}), 1, "fields.csv would write over the input file fields.csv"},
        {with({"-o", "s.csv", "--chain", "0"}), 1, "--chain needs a whole number of 1 or more"},
        {{"base.inp", "--table", "missing.csv", "--key", "field", "-o", "s.csv"}, 3, "missing.csv"},
        {{"base.inp", "--table", "bare.csv", "--key", "field", "-o", "s.csv"}, 3,
         "bare.csv, line 1, column 2: A is both an input and an output symbol: name the column in_A to type the input"},
    };
    for (const auto& c : cases) {
        const ProcessResult r = f.Run(c.args);
        EXPECT_EQ(r.ExitCode, c.code) << c.message;
        EXPECT_NE(r.Err.find(c.message), std::string::npos) << r.Err;
    }
    // Checked once after all the cases, since a single refused call that had still written its
    // summary would leave s.csv behind.
    EXPECT_FALSE(FileExists(f.Dir.File("s.csv")));
}

TEST(CliBatch, SamplesGiveTheirPercentilesAndExceedances)
{
    BatchFolder f;
    // With "-o -" the summary goes to standard output, which is why the table is read from r.Out
    // and not from a file.
    const ProcessResult r = f.Run({"base.inp", "--table", "fields.csv", "--key", "field", "--report", "CrA", "--samples",
                                   "8", "--vary", "Flr=0.6:1", "--exceed", "CrA>6", "-o", "-"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const std::vector<std::string> lines = SplitLines(r.Out);
    // The samples are folded into their row: 8 samples of two fields still give a header and two
    // lines, not 16.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].substr(0, 50), "field,status,steps,message,samples,samples_ok,CrA_");
    EXPECT_EQ(lines[0].substr(lines[0].size() - 14), ",p_CrA_above_6");
    // Without --chain the series has 12 steps. The message is empty, and the two eights are the
    // samples asked for and those that ran ok.
    EXPECT_EQ(lines[1].substr(0, 14), "f1,ok,12,,8,8,");
}

}  // namespace
}  // namespace kestramo::test
