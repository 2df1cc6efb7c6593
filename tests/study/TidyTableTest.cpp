// A result file as a tidy table.
#include "common/TextLines.h"
#include "output/ResultReader.h"
#include "study/TidyTable.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace kestramo::test {
namespace {

// Turns a stored result file into a table and compares the header and the row of step 0 as exact
// text, which pins column order and number format; of step 1 only the start is checked.
TEST(TidyTable, EveryOutputSymbolOfEveryStep)
{
    const std::string path = std::string(KESTRAMO_TEST_DATA) + "/month-2.res";
    const std::vector<std::string> lines = SplitLines(TidyTableCsv(ReadResultRecords(ReadFile(path), path)));
    ASSERT_EQ(lines.size(), 3u);  // the header and steps 0 and 1
    EXPECT_EQ(lines[0], "step,It,Is,IaA,IaB,FfA,FfB,FfT,Io,JsA,JsB,EaU,LrA,LrB,LrU,LrT,RrA,RrB,RrU,RrT,Gd,Ga,Gb,"
                        "Gw,Dw,Zs,A,B,U,CrA,CrB,CrU,Cr4,Cxf,Cxa,Cxb,Cqf,Ci,Cd,Cw");
    // Zs and Cr4 have empty cells here, which keeps the later values under their headings.
    EXPECT_EQ(lines[1], "0,0.84,0.62,0.8,0.7,0.65,0.71,0.68,0,0.92,0.88,0.35,0.12,0,0.004,0.06,0,0.021,0.15,0.0366,"
                        "0.0021,0.0012,9e-04,0.1,1.5,,0.5,0.3,0.2,4,5,6,,7.12,6,8,9,2,7.5,9");
    EXPECT_EQ(lines[2].substr(0, 2), "1,");
}

}  // namespace
}  // namespace kestramo::test
