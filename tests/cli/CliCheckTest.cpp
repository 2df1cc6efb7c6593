/*
 * Runs the built kestramo-cli as a separate process and checks the exit codes, output text and
 * files of its check, normalize and --help commands. The faulty and untidy inputs are written into
 * a TempDir, most of them by editing the page-defaults example in memory, so the example itself
 * stays unchanged and can serve as the expected text. The edits search for exact pieces of the
 * example, so a change to that file's layout means a change here.
 */
#include "support/TestFiles.h"

#include <gtest/gtest.h>

using namespace kestramo::test;

namespace {

const std::string Cli = KESTRAMO_CLI;
const std::string Example = std::string(KESTRAMO_EXAMPLES) + "/page-defaults.inp";

}  // namespace

TEST(CliCheck, ExitCodesFollowTheOutcome)
{
    TempDir dir;
    const std::string bad = dir.File("bad.inp");
    std::string text = ReadFile(Example);
    // Both strings are 14 characters long, so the later columns stay in place while 12 becomes 0.
    // If the text is not found, replace throws.
    text.replace(text.find("    12       1"), 14, "     0       1");
    WriteFile(bad, text);
    const std::string words = dir.File("words.inp");
    WriteFile(words, "a\r\nb\r\nc\r\n100 twelve 1 Month\r\n");

    const ProcessResult ok = RunProcess({Cli, "check", Example}, dir.Path());
    EXPECT_EQ(ok.ExitCode, 0);
    EXPECT_EQ(ok.Out, std::string(Example) + ": no input errors\n");

    const ProcessResult errors = RunProcess({Cli, "check", bad}, dir.Path());
    EXPECT_EQ(errors.ExitCode, 2);
    EXPECT_NE(errors.Out.find("\n Number of months must be > 1 and < 120.\n"), std::string::npos);

    const ProcessResult notNumber = RunProcess({Cli, "check", words}, dir.Path());
    EXPECT_EQ(notNumber.ExitCode, 3);
    EXPECT_NE(notNumber.Err.find("words.inp, line 4: \"twelve\" is not a whole number (Nm)"), std::string::npos);

    const ProcessResult missing = RunProcess({Cli, "check", dir.File("none.inp")}, dir.Path());
    EXPECT_EQ(missing.ExitCode, 3);
    EXPECT_NE(missing.Err.find("could not be opened"), std::string::npos);

    EXPECT_EQ(RunProcess({Cli, "check"}).ExitCode, 1);
    EXPECT_EQ(RunProcess({Cli, "frobnicate"}).ExitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "Error.lst"));
}

TEST(CliNormalize, RewritesAFileInTheProgramsLayout)
{
    TempDir dir;
    const std::string messy = dir.File("messy.inp");
    std::string text = ReadFile(Example);
    for (size_t p; (p = text.find("\r\n")) != std::string::npos;) text.replace(p, 2, "\n");
    // Unix line ends, other spacing and an added 0.9 must leave no trace, since the output is
    // compared with the example byte for byte.
    text.replace(text.find("0.50    0.30"), 12, "0.5 0.3 0.9");
    WriteFile(messy, text);
    const std::string out = dir.File("out.inp");
    const ProcessResult r = RunProcess({Cli, "normalize", messy, out});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(ReadFile(out), ReadFile(Example));

    EXPECT_EQ(RunProcess({Cli, "normalize", messy, dir.File("no/such/dir/x.inp")}).ExitCode, 3);
}

TEST(CliHelp, ListsEveryCommand)
{
    const ProcessResult r = RunProcess({Cli, "--help"});
    EXPECT_EQ(r.ExitCode, 0);
    for (const char* c : {"check FILE.inp", "normalize IN.inp OUT.inp",
                          "group KEY FILE.res [-o OUT.prn] [--decimal ,] [--format csv]", "freq FILE.res"})
        EXPECT_NE(r.Out.find(c), std::string::npos) << c;
}
