// kestramo-cli run --changes, sweep and table: their files, their messages and exit codes, and
// bad input that stops them before anything is written.
#include "cli/StudyFolder.h"
#include "common/FileRead.h"
#include "common/TextLines.h"
#include "output/ResultReader.h"
#include "study/TidyTable.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace kestramo::test {
namespace {

namespace fs = std::filesystem;

// A result file's text without the banner line that names the file itself (files written
// into different folders name their own).
std::string WithoutOwnName(std::string text)
{
    const std::string named = " Name of this output (result) file: ";
    const size_t at = text.find(named);
    // Erases up to the line break but keeps the break itself, so the line count stays the same.
    // Text without the banner line comes back unchanged, which lets callers pass .frq files as
    // well.
    if (at != std::string::npos) text.erase(at, text.find('\n', at) - at);
    return text;
}

// Typing a field's own value again changes nothing: the files are those of run alone.
TEST(CliStudy, ScheduleThatChangesNothingEqualsRun)
{
    TStudyFolder f;
    // An empty cell leaves its field as it is, so step 2 sets only Pp and step 7 only IaA. The CR
    // LF line ends here and the plain LF in the other schedules are both accepted.
    f.Write("same.csv", "step,Pp,IaA\r\n2,0.6,\r\n7,,0.8\r\n");
    // Each run gets its own output folder; otherwise the second would write over the files it is
    // to be compared with.
    ASSERT_EQ(f.Run({"run", "--out-dir", "plain", "base.inp"}).ExitCode, 0);
    const ProcessResult r = f.Run({"run", "--changes", "same.csv", "--out-dir", "scheduled", "base.inp"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    for (const char* file : {"base.res", "base.frq"})
        EXPECT_EQ(WithoutOwnName(ReadFile(f.Dir.File(std::string("scheduled/") + file))),
                  WithoutOwnName(ReadFile(f.Dir.File(std::string("plain/") + file))));
}

TEST(CliStudy, RefusedChangeKeepsTheStepsBeforeIt)
{
    TStudyFolder f;
    // Step 3 is a valid change and step 5 is not, since Ptr = 1.5 lies outside 0 to 1. The run
    // therefore has to get past one change before it is refused.
    f.Write("changes.csv", "step,Pp,Ptr\n3,0.2,\n5,,1.5\n");
    const ProcessResult r = f.Run({"run", "--changes", "changes.csv", "base.inp"});
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_NE(r.Err.find("base.inp: the input changes of changes.csv for step 5 are refused; the steps before it are in "
                         "the result files:\nbase.inp:  THE FOLLOWING ERRORS WERE FOUND IN THE INPUT FILE:\n"
                         "base.inp:  The porespace Ptr must be > 0 and < 1.\n"),
              std::string::npos)
        << r.Err;
    const std::vector<TStepRecord> records = ReadResultRecords(ReadFile(f.Dir.File("base.res")), "base.res");
    // The results open with record 0, the state before the first step, so four completed steps
    // make five records.
    ASSERT_EQ(records.size(), 5u);  // records 0 to 4
    EXPECT_EQ(records.back().Number, 4);
}

// A step without a change of its own that the earlier changes made fail is not called a refused
// change.
TEST(CliStudy, AStepWithoutChangesThatFailsSaysSo)
{
    TStudyFolder f;
    // The only row is for step 2, and that step is accepted. The refusal comes at step 3, which
    // has no row, so the message must blame the scenario as it was left and not a change of step
    // 3.
    f.Write("drains.csv", "step,Kd,Dd,QH1,QH2,Frd,Gu,Cxa0,Cxb0\n2,1,1.5,0.002,0.001,0,0,6,8\n");
    f.Write("nodrains.inp", ReadFile(std::string(KESTRAMO_EXAMPLES) + "/weekly-no-drains.inp"));
    const ProcessResult r = f.Run({"run", "--changes", "drains.csv", "nodrains.inp"});
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_NE(r.Err.find("nodrains.inp: the scenario as the input changes of drains.csv left it is refused at step 3; "
                         "the steps before it are in the result files:\n"),
              std::string::npos)
        << r.Err;
}

TEST(CliStudy, BadInputIsRefusedBeforeAnythingIsWritten)
{
    TStudyFolder f;
    // Each text has a single fault, so the message can be tied to it. Step 13 is one past the 12
    // steps of the base, and step 1 is refused because it runs on the input file's own values;
    // step 2 is the first that can change.
    const struct {
        const char* name;
        const char* text;
    } schedules[] = {
        {"unknown.csv", "step,Pp,Rain\n2,0.1,1\n"},
        {"word.csv", "step,Pp\n2,0.1\n3,wet\n"},
        {"late.csv", "step,Pp\n2,0.1\n13,0.2\n"},
        {"early.csv", "step,Pp\n1,0.1\n"},
        {"order.csv", "step,Pp\n5,0.1\n3,0.2\n"},
        {"twice.csv", "step,Pp\n5,0.1\n5,0.2\n"},
        {"empty.csv", ""},
        {"header.csv", "step,Pp\n"},
    };
    for (const auto& s : schedules) f.Write(s.name, s.text);
    ExpectRefusals(f, {
        {{"run", "--changes", "missing.csv", "base.inp"}, 3, "\"missing.csv\"could not be opened"},
        {{"run", "--changes", "unknown.csv", "base.inp"}, 3, "unknown.csv, line 1, column 3: unknown input symbol \"Rain\""},
        {{"run", "--changes", "word.csv", "base.inp"}, 3, "word.csv, line 3, column 2: \"wet\" is not a number (Pp)"},
        {{"run", "--changes", "late.csv", "base.inp"}, 3, "late.csv, line 3, column 1: step 13 is beyond the 12 steps of base.inp"},
        {{"run", "--changes", "early.csv", "base.inp"}, 3, "early.csv, line 2, column 1: step 1 cannot change"},
        {{"run", "--changes", "order.csv", "base.inp"}, 3, "order.csv, line 3, column 1: step 3 comes after step 5"},
        {{"run", "--changes", "twice.csv", "base.inp"}, 3, "twice.csv, line 3, column 1: step 5 is repeated (line 2)"},
        {{"run", "--changes", "empty.csv", "base.inp"}, 3, "empty.csv: the schedule is empty"},
        {{"run", "--changes", "header.csv", "base.inp"}, 3, "header.csv: the schedule has a header but no change"},
        {{"run", "--changes"}, 1, "--changes needs a value"},
        {{"sweep", "base.inp", "--vary", "Rain=1,2"}, 1, "--vary Rain=1,2: unknown input symbol \"Rain\""},
        {{"sweep", "base.inp", "--vary", "IaA=0.5,much"}, 1, "--vary IaA=0.5,much: \"much\" is not a number"},
        {{"sweep", "base.inp", "--vary", "IaA=0:1:0"}, 1, "the step of a range cannot be 0"},
        {{"sweep", "base.inp", "--vary", "IaA=1:0:0.1"}, 1, "the step 0.1 goes away from 0 (its sign is wrong)"},
        {{"sweep", "base.inp", "--vary", "IaA=0:1:0.0001", "--vary", "Pp=0:1:0.001"}, 1,
         "the grid has more than 1000000 variants"},
        {{"sweep", "base.inp", "--vary", "IaA=0.5:1", "--samples", "0"}, 1, "--samples must be 1 or more"},
        {{"sweep", "base.inp", "--vary", "IaA=0.5,1", "--samples", "5"}, 1, "--samples needs a range lo:hi"},
        {{"sweep", "base.inp", "--vary", "IaA=0.5,1", "--seed", "5"}, 1, "--seed goes with --samples"},
        {{"sweep", "base.inp"}, 1, "sweep needs at least one --vary SYMBOL=VALUES"},
        {{"sweep", "base.inp", "--vary", "IaA=1", "--keep-files"}, 1, "--keep-files needs --out-dir DIR"},
        {{"sweep", "base.inp", "--vary", "IaA=1", "--report", "CrA,Salt"}, 1, "--report: unknown output symbol \"Salt\""},
        {{"sweep", "base.inp", "--vary", "IaA=1", "--plot", "CrA"}, 1, "--plot needs -o RESPONSE.svg"},
        {{"sweep", "base.inp", "--vary", "IaA=1", "--vary", "Pp=1", "--vary", "Lc=1", "--plot", "CrA", "-o", "r.svg"}, 1,
         "--plot draws against one or two varied symbols, not 3"},
        {{"sweep", "missing.inp", "--vary", "IaA=1", "-o", "s.csv"}, 3, "could not be opened"},
        {{"sweep", "base.inp", "--vary", "IaA=1", "--changes", "late.csv", "-o", "s.csv", "--out-dir", "kept",
          "--keep-files"},
         3, "late.csv, line 3, column 1: step 13 is beyond the 12 steps of base.inp"},
        {{"table", "missing.res"}, 3, "\"missing.res\"could not be opened"},
        {{"table", "base.inp", "-o", "t.csv"}, 3, "The file \"base.inp\" holds no time-step records; it is not a result file."},
    });
}

// A grid with a failing variant: the summary, the response plot, and each variant's files,
// which are those that run gives for the variant's kept input file.
TEST(CliStudy, SweepWritesSummaryPlotAndKeptFiles)
{
    TStudyFolder f;
    // Three values of IaA times two of Pp make six variants, with the last symbol changing
    // fastest: variant 3 is IaA = -0.2 with Pp = 0.3, and variant 6 is 0.9 with 0.6. The two -o
    // options are told apart by extension, the SVG for the plot and the CSV for the summary.
    const ProcessResult r = f.Run({"sweep", "base.inp", "--vary", "IaA=0.6,-0.2,0.9", "--vary", "Pp=0.3,0.6", "--jobs",
                                   "2", "--report", "CrA,Dw", "--plot", "CrA", "-o", "response.svg", "-o",
                                   "summary.csv", "--out-dir", "kept", "--keep-files"});
    // Variants with input errors do not make the sweep fail; they are reported in the summary and
    // in the count on standard error.
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(r.Err, "kestramo-cli sweep: 6 variants: 4 ok, 2 input errors\n");  // no progress bar off a terminal
    EXPECT_EQ(r.Out, "");
    const std::vector<std::string> summary = SplitLines(ReadFile(f.Dir.File("summary.csv")));
    ASSERT_EQ(summary.size(), 7u);
    EXPECT_EQ(summary[0], "variant,IaA,Pp,status,steps,message,CrA_last,CrA_mean,CrA_max,Dw_last,Dw_mean,Dw_max");
    // A refused variant keeps its row, with 0 steps and the reason as its message. The six empty
    // cells stand for last, mean and max of the two reported symbols, so the columns still line
    // up.
    EXPECT_EQ(summary[3], "3,-0.2,0.3,input errors,0,Irrigation application IaA in season 1 must be >= 0.,,,,,,");
    EXPECT_EQ(summary[6].substr(0, 15), "6,0.9,0.6,ok,12");
    EXPECT_NE(ReadFile(f.Dir.File("response.svg")).find("<svg"), std::string::npos);

    for (const char* ext : {".inp", ".res", ".frq"}) EXPECT_TRUE(FileExists(f.Dir.File(std::string("kept/base-6") + ext)));
    // Variant 3 was refused by the input checks, so it has no results to keep.
    EXPECT_FALSE(FileExists(f.Dir.File("kept/base-3.res")));
    // Runs the kept input file by itself; equal results show that it holds all that the variant
    // was run with.
    ASSERT_EQ(f.Run({"run", "--out-dir", "again", "kept/base-6.inp"}).ExitCode, 0);
    EXPECT_EQ(WithoutOwnName(ReadFile(f.Dir.File("again/base-6.res"))), WithoutOwnName(ReadFile(f.Dir.File("kept/base-6.res"))));
    EXPECT_EQ(ReadFile(f.Dir.File("again/base-6.frq")), ReadFile(f.Dir.File("kept/base-6.frq")));

    // Seeded samples give the same table twice.
    const std::vector<std::string> sampled = {"sweep", "base.inp", "--vary", "IaA=0.5:1", "--vary", "Pp=0.2:0.8",
                                              "--samples", "5", "--seed", "7"};
    // Without -o the summary goes to standard output, so the two runs can be compared directly and
    // neither writes over the other's file.
    const ProcessResult a = f.Run(sampled), b = f.Run(sampled);
    // The header and five rows: with --samples the number of variants is the sample count, not a
    // product over the varied symbols.
    EXPECT_EQ(SplitLines(a.Out).size(), 6u);
    EXPECT_EQ(a.Out, b.Out);
}

// A typed value finer than its input-file column runs as the file holds it, in sweeps (with or
// without kept files: the same summary, and the kept input file reruns to the kept results)
// and in schedules; the tool notes each such value.
TEST(CliStudy, ValuesRunAsTheInputFileHoldsThem)
{
    TStudyFolder f;
    // The column of Flr holds two decimals, so 0.6312 becomes 0.63, while 0.7 fits and gets no
    // note.
    const ProcessResult kept = f.Run({"sweep", "base.inp", "--vary", "Flr=0.6312,0.7", "-o", "kept.csv", "--out-dir",
                                      "kept", "--keep-files"});
    ASSERT_EQ(kept.ExitCode, 0) << kept.Err;
    EXPECT_EQ(kept.Err, "kestramo-cli sweep: 2 variants: 2 ok\n"
                        "kestramo-cli sweep: note: Flr = 0.6312 is run as the input file holds it: 0.63\n");
    // Nothing is written per variant here, so rounding must not depend on the input file really
    // being saved: notes and summary have to match those of the sweep that kept its files.
    const ProcessResult plain = f.Run({"sweep", "base.inp", "--vary", "Flr=0.6312,0.7", "-o", "plain.csv"});
    EXPECT_EQ(plain.Err, kept.Err);
    EXPECT_EQ(ReadFile(f.Dir.File("plain.csv")), ReadFile(f.Dir.File("kept.csv")));
    EXPECT_NE(ReadFile(f.Dir.File("kept/base-1.inp")).find(" 0.63 "), std::string::npos);
    ASSERT_EQ(f.Run({"run", "--out-dir", "again", "kept/base-1.inp"}).ExitCode, 0);
    EXPECT_EQ(WithoutOwnName(ReadFile(f.Dir.File("again/base-1.res"))), WithoutOwnName(ReadFile(f.Dir.File("kept/base-1.res"))));

    // Many values of one field: three told, then how many more.
    const ProcessResult many = f.Run({"sweep", "base.inp", "--vary", "Flr=0.5:1", "--samples", "6", "-o", "s.csv"});
    const std::vector<std::string> lines = SplitLines(many.Err);
    // The count line, three notes and the closing line make five; the six samples leave 6 - 3 = 3
    // values for that last line.
    ASSERT_EQ(lines.size(), 5u) << many.Err;
    EXPECT_EQ(lines[4], "kestramo-cli sweep: note: and 3 more values of Flr, each as the input file holds it");

    // A schedule: the change runs as the desktop's page saves it, noted with its step.
    f.Write("fine.csv", "step,Pp\n3,0.1234567\n");
    // The same change already rounded to the five decimals that the input file holds. Its results
    // are the reference for the finer value.
    f.Write("held.csv", "step,Pp\n3,0.12346\n");
    const ProcessResult fine = f.Run({"run", "--out-dir", "fine", "base.inp", "--changes", "fine.csv"});
    ASSERT_EQ(fine.ExitCode, 0) << fine.Err;
    EXPECT_EQ(fine.Err, "base.inp: note: step 3: Pp = 0.1234567 is run as the input file holds it: 0.12346\n");
    ASSERT_EQ(f.Run({"run", "--out-dir", "held", "base.inp", "--changes", "held.csv"}).ExitCode, 0);
    // Compared as a truth value, so a mismatch does not print two whole result files.
    EXPECT_TRUE(WithoutOwnName(ReadFile(f.Dir.File("fine/base.res"))) == WithoutOwnName(ReadFile(f.Dir.File("held/base.res"))));
}

// A sensitivity analysis: its table, the same with any --jobs, its picture, and arguments it
// refuses before anything runs.
TEST(CliStudy, SensitivityTableAndPicture)
{
    TStudyFolder f;
    // Dw:mean names its statistic, while CrA alone takes the default, the last value; hence the
    // output names Dw_mean and CrA_last below.
    const std::vector<std::string> sobol = {"sensitivity", "base.inp", "--vary", "Pp=0.2:0.6", "--vary", "Cic=1:3",
                                            "--report", "Dw:mean,CrA", "--method", "sobol", "--samples", "64"};
    std::vector<std::string> jobs = sobol;
    jobs.insert(jobs.end(), {"--jobs", "3", "-o", "sens.csv", "--plot", "sens.svg"});
    // The first run prints its table and the second writes it to a file with three jobs, so
    // comparing the two checks the destination and the independence from the job count together.
    const ProcessResult one = f.Run(sobol), three = f.Run(jobs);
    ASSERT_EQ(one.ExitCode, 0) << one.Err;
    ASSERT_EQ(three.ExitCode, 0) << three.Err;
    // Sobol needs the base samples times the inputs plus two: 64 × (2 + 2) = 256 runs.
    EXPECT_EQ(one.Err, "kestramo-cli sensitivity: sobol, 2 inputs, 64 base samples: 256 runs, 256 ok\n");
    EXPECT_EQ(ReadFile(f.Dir.File("sens.csv")), one.Out);
    const std::vector<std::string> rows = SplitLines(one.Out);
    // The header and 2 outputs × 2 inputs × 2 indices. Rows go by output, then input, then index,
    // so the rows of CrA_last start at 5.
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[0], "method,input,output,index,value,low,high");
    EXPECT_EQ(rows[1].substr(0, 20), "sobol,Pp,Dw_mean,S1,");
    EXPECT_EQ(rows[4], "sobol,Cic,Dw_mean,ST,0,0,0");  // the salinity of the water does not move the water table
    EXPECT_EQ(rows[5].substr(0, 20), "sobol,Pp,CrA_last,S1");
    EXPECT_NE(ReadFile(f.Dir.File("sens.svg")).find(">CrA_last</text>"), std::string::npos);

    const ProcessResult morris = f.Run({"sensitivity", "base.inp", "--vary", "Pp=0.2:0.6", "--vary", "Cic=1:3", "--report",
                                        "Dw:max", "--method", "morris", "--samples", "5", "--seed", "3"});
    ASSERT_EQ(morris.ExitCode, 0) << morris.Err;
    // Each Morris trajectory has one starting point and one further run per input, so 5 × (2 + 1)
    // = 15.
    EXPECT_EQ(morris.Err, "kestramo-cli sensitivity: morris, 2 inputs, 5 trajectories: 15 runs, 15 ok\n");
    // Each input takes two rows, so Cic starts at row 3. It has no effect on Dw, which makes the
    // measure exactly 0.
    EXPECT_EQ(SplitLines(morris.Out)[3], "morris,Cic,Dw_max,mu_star,0,0,0");

    // A range is tested at its ends before anything runs, so Flr=0:1 fails on its lower end 0.
    // With one input the run count is samples × 3, so 400000 gives 1200000 and passes the limit.
    // The last case protects the base file from being replaced by the table.
    ExpectRefusals(f, {
        {{"sensitivity", "base.inp", "--vary", "Pp=0.2:0.6", "--report", "Dw"}, 1, "sensitivity needs --method morris or --method sobol"},
        {{"sensitivity", "base.inp", "--vary", "Pp=0.2:0.6", "--report", "Dw", "--method", "fast"}, 1, "--method is morris or sobol, not \"fast\""},
        {{"sensitivity", "base.inp", "--vary", "Pp=0.6:0.2", "--report", "Dw", "--method", "sobol"}, 1, "--vary Pp=0.6:0.2: LO must be below HI"},
        {{"sensitivity", "base.inp", "--vary", "Pp=0.2,0.6", "--report", "Dw", "--method", "sobol"}, 1, "--vary Pp=0.2,0.6: a range is LO:HI"},
        {{"sensitivity", "base.inp", "--vary", "Rain=0:1", "--report", "Dw", "--method", "sobol"}, 1, "unknown input symbol \"Rain\""},
        {{"sensitivity", "base.inp", "--vary", "Pp=0.2:0.6", "--report", "Dw:median", "--method", "sobol"}, 1,
         "--report Dw:median: the statistic is last, mean or max, not \"median\""},
        {{"sensitivity", "base.inp", "--vary", "Flr=0:1", "--report", "Dw", "--method", "sobol", "-o", "s.csv"}, 1, "the checks refuse Flr = 0"},
        {{"sensitivity", "base.inp", "--vary", "Pp=0.2:0.6", "--report", "Dw", "--method", "sobol", "--samples", "1"}, 1,
         "--samples needs a whole number of 2 or more"},
        {{"sensitivity", "base.inp", "--vary", "Pp=0.2:0.6", "--report", "Dw", "--method", "sobol", "--samples", "400000"}, 1,
         "--samples 400000 makes 1200000 runs, more than 1000000"},
        {{"sensitivity", "base.inp", "--vary", "Pp=0.2:0.6", "--report", "Dw", "--method", "sobol", "-o", "base.inp"}, 1,
         "-o base.inp would write over the base base.inp"},
    });
}

TEST(CliStudy, TableOfAResultFile)
{
    TStudyFolder f;
    ASSERT_EQ(f.Run({"run", "base.inp"}).ExitCode, 0);
    // The expected text is built in this process from the same result file, so the test compares
    // the command with the library functions. The path given here differs from the one on the
    // command line, so the file's name must not get into the table.
    const std::string expected =
        TidyTableCsv(ReadResultRecords(ReadFile(f.Dir.File("base.res")), f.Dir.File("base.res")));
    const ProcessResult toFile = f.Run({"table", "base.res", "-o", "base.csv"});
    ASSERT_EQ(toFile.ExitCode, 0) << toFile.Err;
    EXPECT_EQ(ReadFile(f.Dir.File("base.csv")), expected);
    // The header and records 0 to 12 of the 12 steps.
    EXPECT_EQ(SplitLines(expected).size(), 14u);
    EXPECT_EQ(f.Run({"table", "base.res"}).Out, expected);
}

}  // namespace
}  // namespace kestramo::test
