// The input page of the library's header: the desktop page's rules without a window, with the
// page's own decimal separator.
#include "kestramo/Kestramo.h"

#include "common/FileRead.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kestramo::test {
namespace {

// The folder comes from a macro set by the build, so name is a bare file name within it.
std::string Example(const std::string& name)
{
    return std::string(KESTRAMO_EXAMPLES) + "/" + name;
}

// Goes through a file on disk, so that the caller compares the very bytes WriteScenario puts
// there. What page.Save reports lands in problems, and the file is written whether or not there is
// any.
std::string SavedText(TInputPage& page, std::vector<std::string>& problems)
{
    TempDir dir;
    WriteScenario(page.Save(problems), dir.File("saved.inp"));
    return ReadWholeFile(dir.File("saved.inp"));
}

// Opened and saved unchanged, an example keeps its bytes but where the page's rules put -1: in
// Cx0 when there are drains, in Chi when no ground water flows in.
TEST(InputPage, AnExampleOpenedAndSavedUnchangedIsThePagesSave)
{
    // A null Line15 means the example must come back without a single change.
    const struct {
        const char* Name;
        const char* Line15;  // the values of Cx0, Cq0, Cic, Ch and Cp as the page saves them
    } cases[] = {
        {"page-defaults.inp", "     -1.000   9.000   2.000  -1.000   0.000"},
        {"weekly-no-drains.inp", nullptr},
        {"daily-wells-reuse.inp", "     -1.000   4.000   0.900   2.500   0.100"},
    };
    for (const auto& c : cases) {
        // The page works with a comma while the expected text has points, so the comparison also
        // shows that the page's separator stays out of the file.
        TInputPage page(',');
        page.Open(ReadScenario(Example(c.Name)));
        std::string expected = ReadWholeFile(Example(c.Name));
        if (c.Line15) {
            // The first find stops at the heading, the second at its line end, and 2 steps over
            // "\r\n" to the start of the values. The replaced length runs up to the next "\r\n",
            // which therefore stays.
            const size_t at = expected.find("\r\n", expected.find("15.     Cx0")) + 2;
            expected.replace(at, expected.find("\r\n", at) - at, c.Line15);
        }
        std::vector<std::string> problems;
        EXPECT_EQ(SavedText(page, problems), expected) << c.Name;
        EXPECT_TRUE(problems.empty()) << c.Name;
    }
}

TEST(InputPage, ShowsTheSeparatorOfThePageAndReadsBoth)
{
    TInputPage page(',');
    page.Open(ReadScenario(Example("page-defaults.inp")));
    EXPECT_EQ(page.Text("AreaA"), "0,5");
    // Typed with the separator the page does not show; once the field is left, its text has the
    // comma.
    page.SetText("AreaB", "0.25");
    EXPECT_EQ(page.Leave("AreaB").Message, "");
    EXPECT_EQ(page.Text("AreaB"), "0,25");
    std::vector<std::string> problems;
    EXPECT_EQ(page.Save(problems).B[1], 0.25);
}

TEST(InputPage, TheChecksOfTheFieldsAsTheyAreLeft)
{
    TInputPage page;
    page.SetText("AreaA", "x");
    const TInputPage::TCheck refused = page.Leave("AreaA");
    EXPECT_EQ(refused.Message, "x is not a valid real");
    EXPECT_TRUE(refused.Refused);
    EXPECT_EQ(page.Text("AreaA"), "0");

    page.SetText("AreaA", "1.2");
    EXPECT_EQ(page.Leave("AreaA").Message, "The irrigated area fraction cannot be greater than unity");
    EXPECT_EQ(page.Text("AreaA"), "1");
    // With area A cut back from 1.2 to 1, the rest is 1 - 1 = 0, so the fields that depend on a
    // rest are closed.
    for (const char* c : {"AreaB", "IrrB", "EvapB", "RiceB", "EvapU", "SurfInU"}) EXPECT_FALSE(page.Enabled(c)) << c;
    EXPECT_EQ(page.Text("AreaB"), "-1");

    // No Leave here: setting the text is enough to close the dependent field.
    page.SetText("WellsPump", "0");
    EXPECT_FALSE(page.Enabled("WellsUse"));
    EXPECT_EQ(page.Text("WellsUse"), "-1");
    page.Choose("Drainage", 0);
    EXPECT_FALSE(page.Enabled("Line14"));
    EXPECT_EQ(page.Text("QH1"), "-1");
}

TEST(InputPage, SaveReportsWhatKeepsThePageFromBeingSaved)
{
    TInputPage page;
    page.Open(ReadScenario(Example("page-defaults.inp")));
    // Each fraction is below 1 by itself; only the sum, 0.6 + 0.6 = 1.2, breaks the rule, and Save
    // reports it.
    page.SetText("AreaA", "0.6");
    page.Leave("AreaA");
    page.SetText("AreaB", "0.6");
    page.Leave("AreaB");
    std::vector<std::string> problems;
    page.Save(problems);
    EXPECT_EQ(problems, std::vector<std::string>{"The sum of areas A and B in season 1 must >= 0 and <= 1"});

    // Not left before saving, so Save itself meets the text. It throws instead of adding to
    // problems, and names the field by its label, not by the key used here.
    page.SetText("Rain", "abc");
    try {
        page.Save(problems);
        FAIL() << "a text that is not a number was saved";
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "\"abc\" in the field \"Pp (rain)\" is not a valid number");
    }
    // An unknown field, a choice out of range and an unsupported separator are errors of the
    // calling program, hence another exception type than for typed text.
    EXPECT_THROW(page.Text("Rainfall"), std::invalid_argument);
    EXPECT_THROW(page.Choose("Drainage", 2), std::invalid_argument);
    EXPECT_THROW(TInputPage(';'), std::invalid_argument);
}

}  // namespace
}  // namespace kestramo::test
