/*
 * Checks that the group and freq commands of kestramo-cli print or save the tables that belong to
 * a result file. The expected bytes come from saved files in the data folder and, for the engine's
 * result files, from calling RunOutputCategory and GroupFileText directly in the test process, so
 * command line and library must agree. Further tests cover CSV output, wrong arguments, and
 * missing or shortened result files, for which code, message and what is left on disk all count.
 */
#include "output/GroupFile.h"
#include "output/OutputCategory.h"
#include "support/ScriptedPrompts.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

using namespace kestramo::test;

namespace {

const std::string Cli = KESTRAMO_CLI;
std::string Data(const std::string& name)
{
    return std::string(KESTRAMO_TEST_DATA) + "/" + name;
}
// A saved group file with the source line of the result file at path.
std::string GroupFileFrom(const std::string& golden, const std::string& path)
{
    const std::string text = ReadFile(Data(golden));
    // The first line goes, up to its line feed, and a new one with its own CR LF takes its place;
    // the rest is kept byte for byte.
    return "\"Data from: " + path + "\"\r\n" + text.substr(text.find('\n') + 1);
}

}  // namespace

TEST(CliGroup, WritesTheGroupFileTheDesktopSaves)
{
    // The file is named relative to the working folder, yet the expected source line holds its
    // full path.
    const ProcessResult out = RunProcess({Cli, "group", "CrA", "month-13.res"}, KESTRAMO_TEST_DATA);
    EXPECT_EQ(out.ExitCode, 0) << out.Err;
    EXPECT_EQ(out.Out, GroupFileFrom("month-13-CrA.prn", Data("month-13.res")));

    TempDir dir;
    const ProcessResult file = RunProcess({Cli, "group", "Dw", Data("day-3.res"), "--decimal", ",", "-o", dir.File("d.prn")});
    EXPECT_EQ(file.ExitCode, 0) << file.Err;
    EXPECT_EQ(file.Out, "");
    EXPECT_EQ(ReadFile(dir.File("d.prn")), GroupFileFrom("day-3-Dw.prn", Data("day-3.res")));
}

TEST(CliGroup, GivesTheDesktopsBytesForEveryGroupOfAnEngineResultFile)
{
    for (const char* file : {"page-defaults.res", "weekly-no-drains.res", "daily-wells-reuse.res"}) {
        const std::string path = Data("engine/") + file;
        for (const kestramo::TOutputCategory& category : kestramo::OutputCategories()) {
            if (category.GroupKey.empty()) continue;
            // Table and prompts are fresh for each group, so nothing of one category can carry
            // over into the next.
            kestramo::TOutputGroup d;
            ScriptedPrompts prompts;
            ASSERT_TRUE(kestramo::RunOutputCategory(path, 0, category, d, prompts, ',').Shown);
            const std::string key(category.GroupKey);
            const ProcessResult r = RunProcess({Cli, "group", key, path, "--decimal", ","});
            EXPECT_EQ(r.ExitCode, 0) << r.Err;
            EXPECT_EQ(r.Out, kestramo::GroupFileText(d)) << file << " " << key;
        }
    }
}

TEST(CliGroup, WritesCsvForSpreadsheets)
{
    struct Case {
        const char* Key;
        const char* File;
        std::string Csv;
    };
    // The decimal comma is asked for and must not reach the CSV, where commas separate the cells:
    // -0.45 keeps its point. An empty cell is kept apart from a zero: Zs gives "0," at step 0,
    // while Dw gives "2,0" at step 2.
    const Case cases[] = {
        {"Dw", "day-3.res", CrLfLines({"Day,Dw", "0,-0.45", "1,0.001", "2,0"})},
        {"FfA", "week-4.res", CrLfLines({"Week,FfA,FfB,FfT,JsA,JsB", "0,0.55,,0.55,1,", "1,0.57,,0.57,1,", "2,0.59,,0.59,1,",
                                          "3,0.61,,0.61,1,"})},
        {"Zs", "day-3.res", CrLfLines({"Day,Zs", "0,", "1,", "2,0.0031"})},
        {"Gd", "week-4.res", CrLfLines({"Week,Gd,Ga,Gb,Gw", "0,,,,", "1,,,,", "2,,,,", "3,,,,"})},
    };
    for (const Case& c : cases) {
        const ProcessResult r = RunProcess({Cli, "group", c.Key, Data(c.File), "--format", "csv", "--decimal", ","});
        EXPECT_EQ(r.ExitCode, 0) << r.Err;
        EXPECT_EQ(r.Out, c.Csv) << c.Key;
    }
}

TEST(CliGroup, RefusesBadUsageAndTellsAboutBadFiles)
{
    TempDir dir;
    const std::string month = ReadFile(Data("month-13.res"));
    // Dropping everything from the last " #" on leaves the final time step incomplete, so 12 of
    // the 13 steps can be read.
    WriteFile(dir.File("cut.res"), month.substr(0, month.rfind(" #")));
    WriteFile(dir.File("words.res"), "no records here\r\n");

    // The test never creates x.res, so code 1 instead of 3 shows that the arguments are judged
    // before the file is opened.
    for (const std::vector<std::string>& usage : std::vector<std::vector<std::string>>{
             {"group"},
             {"group", "CrA"},
             {"group", "Kr", "x.res"},
             {"group", "CrA", "x.res", "--decimal", ";"},
             {"group", "CrA", "x.res", "--format", "xls"},
             {"group", "CrA", "x.res", "-o"},
             {"group", "CrA", "x.res", "--fast"},
         }) {
        std::vector<std::string> argv{Cli};
        argv.insert(argv.end(), usage.begin(), usage.end());
        EXPECT_EQ(RunProcess(argv).ExitCode, 1) << usage.back();
    }

    const ProcessResult missing = RunProcess({Cli, "group", "CrA", dir.File("none.res")});
    EXPECT_EQ(missing.ExitCode, 3);
    EXPECT_EQ(missing.Err, "kestramo-cli: The file \"" + dir.File("none.res") +
                               "\"could not be opened. It may be damaged or in use by another program. (No such file or directory)\n");
    EXPECT_EQ(missing.Out, "");

    const ProcessResult words = RunProcess({Cli, "group", "CrA", dir.File("words.res")});
    EXPECT_EQ(words.ExitCode, 3);
    EXPECT_NE(words.Err.find("holds no time-step records"), std::string::npos);

    // The readable steps are still written although the exit code is 3: 12 steps counted from 0
    // make step 11 the last row.
    const ProcessResult cut = RunProcess({Cli, "group", "CrA", dir.File("cut.res"), "-o", dir.File("cut.prn")});
    EXPECT_EQ(cut.ExitCode, 3);
    EXPECT_EQ(cut.Err, "kestramo-cli: The result file \"" + dir.File("cut.res") +
                           "\" ends early: only 12 of its 13 time steps could be read.\n");
    const std::string saved = ReadFile(dir.File("cut.prn"));
    EXPECT_NE(saved.find("\r\n 11    "), std::string::npos);
    EXPECT_EQ(saved.find("\r\n 12    "), std::string::npos);

    EXPECT_EQ(RunProcess({Cli, "group", "CrA", Data("month-13.res"), "-o", dir.File("no/such/g.prn")}).ExitCode, 3);
}

TEST(CliFreq, PrintsTheFrequencyFileOfAResultFile)
{
    // The command takes the result file's name and prints the .frq file beside it, so the second
    // run fails on month-13.frq although month-13.res exists.
    const ProcessResult r = RunProcess({Cli, "freq", Data("day-3.res")});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(r.Out, ReadFile(Data("day-3.frq")));

    const ProcessResult missing = RunProcess({Cli, "freq", Data("month-13.res")});
    EXPECT_EQ(missing.ExitCode, 3);
    EXPECT_NE(missing.Err.find("month-13.frq\"could not be opened"), std::string::npos);
    EXPECT_EQ(RunProcess({Cli, "freq"}).ExitCode, 1);
}
