// kestramo-cli compare and calibrate: their tables and pictures, and bad input that stops them
// with one message before anything is written.
#include "cli/StudyFolder.h"
#include "common/TextFile.h"
#include "output/ResultReader.h"
#include "study/Sweep.h"

#include <gtest/gtest.h>

namespace kestramo::test {
namespace {

// The base's own run as base.res, and observations taken from it at steps 3, 6, 9 and 12.
struct TFitFolder : TStudyFolder {
    TFitFolder()
    {
        EXPECT_EQ(Run({"run", "base.inp"}).ExitCode, 0);
        const std::vector<TStepRecord> records = ReadResultRecords(ReadFile(Dir.File("base.res")), "base.res");
        std::string own = "step,symbol,value\n";
        for (int n : {3, 6, 9, 12}) {
            own += std::to_string(n) + ",CrA," + ValueText(records[n][TOut::CrA]) + "\n";
            own += std::to_string(n) + ",Dw," + ValueText(records[n][TOut::Dw]) + "\n";
        }
        Write("own.csv", own);
    }
};

TEST(CliFit, CompareARunWithItsOwnValues)
{
    TFitFolder f;
    const ProcessResult r = f.Run({"compare", "base.res", "own.csv"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(r.Out, "symbol,n,rmse,bias,mae,nse,r2\r\nDw,4,0,0,0,1,1\r\nCrA,4,0,0,0,1,1\r\n");

    f.Write("off.csv", "step,CrA\n12,0\n");
    const ProcessResult toFiles = f.Run({"compare", "base.res", "off.csv", "-o", "stats.csv", "--plot", "fit.svg"});
    ASSERT_EQ(toFiles.ExitCode, 0) << toFiles.Err;
    EXPECT_EQ(toFiles.Out, "");
    const std::vector<std::string> lines = SplitLines(ReadFile(f.Dir.File("stats.csv")));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].substr(0, 6), "CrA,1,");
    EXPECT_EQ(lines[1].substr(lines[1].size() - 2), ",,");  // no efficiency or correlation of one value
    const std::string svg = ReadFile(f.Dir.File("fit.svg"));
    EXPECT_NE(svg.find(">CrA simulated</text>"), std::string::npos);
    EXPECT_NE(svg.find(">CrA observed</text>"), std::string::npos);
}

#ifdef KESTRAMO_DESKTOP
TEST(CliFit, ComparePlotAsPng)
{
    TFitFolder f;
    const ProcessResult r = f.Run({"compare", "base.res", "own.csv", "--plot", "fit.png"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(ReadFile(f.Dir.File("fit.png")).substr(0, 8), "\x89PNG\r\n\x1a\n");
}
#endif

TEST(CliFit, BadInputIsRefusedBeforeAnythingIsWritten)
{
    TFitFolder f;
    f.Write("late.csv", "step,CrA\n13,4\n");
    f.Write("word.csv", "step,symbol,value\n3,CrA,salty\n");
    f.Write("dash.csv", "step,Cxf\n3,4\n");  // Cxf is shown only without drains
    f.Write("empty.csv", "");
    ExpectRefusals(f, {
        {{"compare", "base.res"}, 1, "compare takes a result file and an observation file"},
        {{"compare", "base.res", "own.csv", "--plot", "fit.bmp"}, 1, "--plot fit.bmp: the picture's extension must be"},
        {{"compare", "base.res", "own.csv", "-o", "own.csv"}, 1, "-o own.csv would overwrite the observation file own.csv"},
        {{"compare", "base.res", "own.csv", "-o", "fit.svg", "--plot", "./fit.svg"}, 1, "--plot ./fit.svg would overwrite -o fit.svg"},
        {{"compare", "missing.res", "own.csv", "-o", "s.csv"}, 3, "\"missing.res\"could not be opened"},
        {{"compare", "base.inp", "own.csv", "-o", "s.csv"}, 3, "The file \"base.inp\" holds no time-step records; it is not a result file."},
        {{"compare", "base.res", "missing.csv", "-o", "s.csv"}, 3, "\"missing.csv\"could not be opened"},
        {{"compare", "base.res", "empty.csv", "-o", "s.csv"}, 3, "empty.csv: the file is empty"},
        {{"compare", "base.res", "word.csv", "-o", "s.csv"}, 3, "word.csv, line 2, column 3: \"salty\" is not a number (CrA)"},
        {{"compare", "base.res", "late.csv", "-o", "s.csv"}, 3, "late.csv, line 2, column 1: step 13 is beyond the 12 steps of base.res"},
        {{"compare", "base.res", "dash.csv", "-o", "s.csv"}, 3,
         "dash.csv, line 2, column 2: Cxf does not apply at step 3 of base.res (the result file shows a dash)"},
    });
}

}  // namespace
}  // namespace kestramo::test
