/*
 * Pins down the scenario input file: the exact text a record is written as, and what reading such
 * text gives back. Most tests start from the page defaults, change a few fields or one line, and
 * pass the result through InputFileText, ReadInputText or both. The text is compared byte for
 * byte, because column widths, short forms and line ends are part of the format. Messages raised
 * while reading collect in a ScriptedPrompts, while refused values and file failures come as
 * exceptions. The later tests use real files in a temporary folder, then check that rounding a
 * record in memory agrees with writing it and reading it back.
 */
#include "common/Errors.h"
#include "scenario/InputFile.h"
#include "scenario/ScenarioFields.h"
#include "common/NumberText.h"
#include "common/Messages.h"
#include "common/TextLines.h"
#include "support/CommaLocale.h"
#include "support/ScriptedPrompts.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <random>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kestramo;
using kestramo::test::CrLfLines;
using kestramo::test::FileErrorOf;
using kestramo::test::ScriptedPrompts;
using kestramo::test::TempDir;

namespace {

// The page defaults under two titles, exactly as the program writes them.
const std::vector<std::string> PageDefaultLines = {
    "Example scenario",
    "Page defaults",
    "1.      Area    Nm      Kd      Tst",
    "       100.0    12       1       Month",
    "2.      A       B   ",
    "        0.50    0.30",
    "3.      RcA     RcB ",
    "        0       0",
    "4.      Lc      Io  ",
    "        0.200 0.00000",
    "5.      IaA     EpA ",
    "      0.80000  1.20000",
    "6.      IaB     EpB ",
    "      0.70000  1.10000",
    "7.      Pp      EpU ",
    "      0.60000  0.90000",
    "8.      FsA     FsB     FsU",
    "        0.70    0.80    0.90",
    "9.      Gi      Go  ",
    "      0.00000 0.10000",
    "10.     SiU     SoU ",
    "      0.00000  0.00000",
    "11.     SoA     SoB ",
    "      0.00000 0.00000",
    "12.     Gw      Fw  ",
    "      0.10000   0.000",
    "13.     Dr      Ptr     Dx      Ptx     Dq      Ptq",
    "        0.60    0.50    3.00    0.45    10.00   0.55",
    "14.     Per     Flr     Pex     Flx     Peq     Flq",
    "        0.050   0.80    0.050   0.90    0.060   1.00",
    "15.     Cx0     Cq0     Cic     Ch      Cp",
    "      7.000   9.000   2.000   0.000   0.000",
    "16.     CA0     CB0     CU0     Dw0     Dc",
    "      4.000   5.000   6.000     0.80    1.50",
    "17.     Dd      QH1     QH2     Gu  ",
    "        1.00    0.0020  0.0010  0.000",
    "18.     Cxa0    Cxb0    Frd ",
    "      6.000   8.000   0.000",
    "",
    "If the value -1 occurs it means: not applicable in this case.",
};

// The titles are set after ApplyPageDefaults so that they stand whatever it does to them; they are
// the first two lines of PageDefaultLines, and the byte comparisons depend on them.
TScenario Defaults()
{
    TScenario d;
    ApplyPageDefaults(d);
    d.Title1 = "Example scenario";
    d.Title2 = "Page defaults";
    return d;
}

// The scenario read from text over d; lines gets the number of lines the reader counted.
TScenario ReadText(const std::string& text, ScriptedPrompts& prompts, int* lines = nullptr, TScenario d = {})
{
    // d is a by-value copy, so the caller's record stays as it was and the filled copy is
    // returned. When the reader throws, lines is not assigned.
    const int count = ReadInputText(d, text, "run1.inp", prompts);
    if (lines) *lines = count;
    return d;
}

// The example file with line 4 replaced.
std::string WithLine(size_t index, const std::string& line)
{
    std::vector<std::string> lines = PageDefaultLines;
    lines[index] = line;
    return CrLfLines(lines);
}

}  // namespace

// Forty lines are 2 titles, 18 groups of a heading and a value line, a blank line and the closing
// note. The value line of group g therefore has index 2g + 1, which the tests below use: group 13
// is at index 27, group 18 at index 37.
TEST(InputFile, PageDefaultsGiveTheFortyLineExampleByteForByte)
{
    EXPECT_EQ(InputFileText(Defaults()), CrLfLines(PageDefaultLines));
}

TEST(InputFile, ACommaLocaleWritesTheSameBytes)
{
    // The locale has to stay in force for both the writing and the reading, so the object lives to
    // the end of the test. Number formatting that followed the locale would write 0,50 where the
    // file needs 0.50.
    const test::TCommaLocale comma;
    // Without an active comma locale the comparisons below would pass without proving anything, so
    // the test stops here.
    ASSERT_TRUE(comma.Active()) << test::CommaLocaleMissing();
    EXPECT_EQ(InputFileText(Defaults()), CrLfLines(PageDefaultLines));
    ScriptedPrompts prompts;
    EXPECT_EQ(InputFileText(ReadText(CrLfLines(PageDefaultLines), prompts)), CrLfLines(PageDefaultLines));
}

TEST(InputFile, TheExampleFileIsThePageDefaults)
{
    // Ties the example file on disk to the array above: a change to the format has to be made in
    // both places.
    EXPECT_EQ(test::ReadFile(std::string(KESTRAMO_EXAMPLES) + "/page-defaults.inp"), CrLfLines(PageDefaultLines));
}

TEST(InputFile, ReadingTheExampleAndWritingItAgainGivesTheSameBytes)
{
    ScriptedPrompts prompts;
    int lines = 0;
    const TScenario d = ReadText(CrLfLines(PageDefaultLines), prompts, &lines);
    EXPECT_TRUE(prompts.Messages.empty());
    // The count takes in the blank line and the closing note, although both come after the last
    // value.
    EXPECT_EQ(lines, 40);
    EXPECT_EQ(InputFileText(d), CrLfLines(PageDefaultLines));
}

// With Kd at 0 groups 17 and 18 are left out, heading and value line each, so 40 lines become 36.
// A value of -1 is written as a bare "-1" without the decimals of its column.
TEST(InputFile, WithoutDrainsTheFileHasThirtySixLinesAndShortForms)
{
    TScenario d = Defaults();
    d.A[1] = 1;
    d.B[1] = -1;
    d.Kd = 0;
    d.Dq = 5;
    d.Cx0 = 12.5;
    d.Cq0 = 10;
    d.Ch = 11;
    d.IaB[1] = d.EpB[1] = d.EpU[1] = d.FsB[1] = d.FsU[1] = d.SiU[1] = d.SoU[1] = d.SoB[1] = -1;
    const std::vector<std::string> lines = SplitLines(InputFileText(d));
    ASSERT_EQ(lines.size(), 36u);
    EXPECT_EQ(lines[13], "        -1      -1");
    EXPECT_EQ(lines[15], "      0.60000   -1");
    EXPECT_EQ(lines[21], "        -1      -1");
    EXPECT_EQ(lines[23], "      0.00000   -1");
    // A Dq of 5 takes the narrow form, "5.00" in 8 characters, where the default of 10 takes 9
    // characters and leaves 7 for Ptq.
    EXPECT_EQ(lines[27], "        0.60    0.50    3.00    0.45    5.00    0.55");
    EXPECT_EQ(lines[31], "      12.500  10.000  2.000   11.000  0.000");
    // The blank line and the note follow group 16 directly: its value line is at index 33, so they
    // are at 34 and 35.
    EXPECT_EQ(lines[34], "");
    EXPECT_EQ(lines[35], "If the value -1 occurs it means: not applicable in this case.");
}

TEST(InputFile, DqOfTenMovesToTheWideColumnsAndKeepsTheLineLength)
{
    TScenario d = Defaults();
    // The values lie on both sides of the limit. 9.999 also prints as 10.00 but keeps the narrow
    // column, so the choice depends on the value and not on its printed text.
    for (double dq : {9.5, 9.999, 10.0, 25.0}) {
        d.Dq = dq;
        const std::string line = SplitLines(InputFileText(d))[27];
        // The first four values fill 36 characters. Dq and Ptq then share 16, as 8 + 8 in the
        // narrow form or 9 + 7 in the wide one, which gives 52 either way.
        EXPECT_EQ(line.size(), 52u) << dq;
        EXPECT_EQ(line.substr(36), dq <= 9.999 ? FixedText(dq, 8, 2) + "    0.55" : FixedText(dq, 9, 2) + "   0.55");
    }
}

TEST(InputFile, TimeStepTokenRules)
{
    struct Case {
        const char* line4;
        const char* tst;
        bool olderMessage;
    };
    const Case cases[] = {
        {"       100.0    12       1", "Month", true},
        {"       100.0    12       1       Week", "Week", false},
        {"       100.0    12       1       week", "Month", false},
        {"       100.0    12       1       W e e k", "Week", false},
        {"       100.0    12       1       Day   ", "Day", false},
        {"       100.0    12       1       Fortnight", "Month", false},
    };
    for (const Case& c : cases) {
        ScriptedPrompts prompts;
        const TScenario d = ReadText(WithLine(3, c.line4), prompts);
        EXPECT_EQ(d.Tst, c.tst) << c.line4;
        // The count is checked before Messages[0] is read, and it also proves that an unknown word
        // raises no message.
        EXPECT_EQ(prompts.Messages.size(), c.olderMessage ? 1u : 0u) << c.line4;
        if (c.olderMessage) {
            EXPECT_EQ(prompts.Messages[0], " This is an older inputfile. Please check the time step");
        }
    }
}

// Groups 17 and 18 are still in this text, with other values such as 1.00 for Dd. The record
// keeping 1.7 shows that a Kd of 0 makes the reader pass them by instead of storing them or
// setting them to 0.
TEST(InputFile, WithoutDrainsTheDrainageFieldsKeepTheirValues)
{
    ScriptedPrompts prompts;
    TScenario before;
    before.Dd = 1.7;
    before.QH1 = 0.3;
    before.QH2 = 0.4;
    before.Gu[1] = 0.05;
    before.Frd[1] = 0.2;
    before.Cxa0 = 3;
    before.Cxb0 = 4;
    const TScenario d = ReadText(WithLine(3, "       100.0    12       0       Month"), prompts, nullptr, before);
    EXPECT_EQ(d.Kd, 0);
    EXPECT_EQ(d.Dd, 1.7);
    EXPECT_EQ(d.QH1, 0.3);
    EXPECT_EQ(d.QH2, 0.4);
    EXPECT_EQ(d.Gu[1], 0.05);
    EXPECT_EQ(d.Frd[1], 0.2);
    EXPECT_EQ(d.Cxa0, 3);
    EXPECT_EQ(d.Cxb0, 4);
}

TEST(InputFile, ExtraValuesAreSkippedAndMissingOnesAreLent)
{
    ScriptedPrompts prompts;
    // The fourth number on the last value line has no field to go to; it must neither be stored
    // nor cause an error.
    const TScenario extra = ReadText(WithLine(37, "      6.000   8.000   0.000   9.999"), prompts);
    EXPECT_EQ(InputFileText(extra), CrLfLines(PageDefaultLines));

    // A value line split over two lines lends its missing value from the next line.
    std::vector<std::string> lines = PageDefaultLines;
    // B is now missing from its line and stands alone on the next. The reader goes on over the
    // line end to find it, and the heading of group 3 must still be taken as a heading afterwards.
    lines[5] = "        0.50";
    lines.insert(lines.begin() + 6, "        0.30");
    int count = 0;
    const TScenario lent = ReadText(CrLfLines(lines), prompts, &count);
    // One line was inserted, so the count is 41: the reader counts real lines, not groups.
    EXPECT_EQ(count, 41);
    EXPECT_EQ(InputFileText(lent), CrLfLines(PageDefaultLines));
}

// Writing rounds to the decimals of the column, so a round trip can lose digits: Area has one
// decimal and turns 123.456 into 123.5, A has two, QH1 has four. The -1 comes back exactly.
TEST(InputFile, ValuesComeBackWithTheDecimalsOfTheirColumn)
{
    TScenario d = Defaults();
    d.Area = 123.456;
    d.A[1] = 0.4567;
    d.QH1 = 0.00123;
    d.SoB[1] = -1;
    d.B[1] = 0;
    ScriptedPrompts prompts;
    const TScenario back = ReadText(InputFileText(d), prompts);
    EXPECT_DOUBLE_EQ(back.Area, 123.5);
    EXPECT_DOUBLE_EQ(back.A[1], 0.46);
    EXPECT_DOUBLE_EQ(back.QH1, 0.0012);
    EXPECT_EQ(back.SoB[1], -1);
    EXPECT_EQ(back.A[2], 0);
}

// Values as wide as the checks let them be: a value that fills its column gets one blank before
// it, the others stay byte for byte, and the file reads back to the values rounded to their
// columns.
TEST(InputFile, ValuesThatFillTheirColumnsReadBack)
{
    // Each case sets exactly one of the two member pointers and leaves the other null; the code
    // below picks the field by testing Scalar. For a seasonal field the value goes into element 1.
    struct Case {
        const char* Symbol;
        double TScenario::*Scalar;
        TSeasonReal TScenario::*Season;
        double Value;
        const char* Line;  // the value line as written
    };
    // Io shows the rule: its column is 8 wide, and " 0.00000" fits with a blank in front.
    // "10.00000" takes all 8 characters, so an extra blank is added and the line grows by one.
    // Without that blank it would run into the 0.200 before it and the two would read as one
    // token.
    const Case cases[] = {
        {"Io", nullptr, &TScenario::Io, 10, "        0.200 10.00000"},
        {"Go", nullptr, &TScenario::Go, 10, "      0.00000 10.00000"},
        {"Gi", nullptr, &TScenario::Gi, 100, "     100.00000 0.10000"},
        {"SoB", nullptr, &TScenario::SoB, 10, "      0.00000 10.00000"},
        {"EpA", nullptr, &TScenario::EpA, 100, "      0.80000 100.00000"},
        {"Cq0", &TScenario::Cq0, nullptr, 1000, "      7.000 1000.000  2.000   0.000   0.000"},
        {"QH2", &TScenario::QH2, nullptr, 100, "        1.00    0.0020 100.0000  0.000"},
        {"Gu", nullptr, &TScenario::Gu, 100, "        1.00    0.0020  0.0010 100.000"},
        {"Fw", nullptr, &TScenario::Fw, 1, "      0.10000   1.000"},
        {"Area", &TScenario::Area, nullptr, 1234567.8, "    1234567.8    12       1       Month"},
        {"Dw0", &TScenario::Dw0, nullptr, 123456.78, "      4.000   5.000   6.000 123456.78    1.50"},
    };
    for (const Case& c : cases) {
        TScenario d = Defaults();
        d.Dq = 1e6;  // the water table stays above the aquifer's bottom
        if (c.Scalar) d.*c.Scalar = c.Value;
        else (d.*c.Season)[1] = c.Value;
        const std::string text = InputFileText(d);
        // The line is searched for with its line ends on both sides, so a match covers the whole
        // line and not just a part of a longer one.
        EXPECT_NE(text.find(std::string("\r\n") + c.Line + "\r\n"), std::string::npos) << c.Symbol << "\n" << text;
        ScriptedPrompts prompts;
        const TScenario back = ReadText(text, prompts);
        // Exact equality is intended: these values have no more decimals than their columns, so
        // nothing may be lost.
        EXPECT_EQ(c.Scalar ? back.*c.Scalar : (back.*c.Season)[1], c.Value) << c.Symbol;
        // Writing the record that was read must give the same text again, so repeated opening and
        // saving does not shift columns or values.
        EXPECT_EQ(InputFileText(back), text) << c.Symbol;
    }
}

// A number whose text would be longer than the 64 characters a reader takes is refused when the
// file is made, naming the field, so that no file is written that cannot be read back.
TEST(InputFile, AValueTooLongToReadBackIsNotWritten)
{
    TScenario d = Defaults();
    d.Go[1] = 1e59;  // five decimals: 59 digits, a point and 5 more, 65 characters
    try {
        // The refusal comes while the text is being made, before any file is involved.
        InputFileText(d);
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Go = 1e+59 cannot be written to an input file: written with its decimals it is longer than 64 "
                  "characters, and no reader takes it back.");
    }
    d.Go[1] = 1e58;  // 64 characters (just below 10^58): written, and read back
    ScriptedPrompts prompts;
    EXPECT_EQ(ReadText(InputFileText(d), prompts).Go[1], 1e58);
}

TEST(InputFile, LineEndsMayBeLfOrCrAlone)
{
    // Bare LF and bare CR each count as one line end, so the count stays 40. The writer still
    // produces CR LF, whatever the text that was read used.
    for (const char* end : {"\n", "\r"}) {
        std::string text;
        for (const std::string& l : PageDefaultLines) text += l + end;
        ScriptedPrompts prompts;
        int lines = 0;
        const TScenario d = ReadText(text, prompts, &lines);
        EXPECT_EQ(lines, 40);
        EXPECT_EQ(InputFileText(d), CrLfLines(PageDefaultLines));
    }
}

TEST(InputFile, ANonNumberNamesFileLineTextAndField)
{
    struct Case {
        size_t index;
        std::string line;
        std::string message;
    };
    // The quoted token is cut after 40 characters and marked with dots: "0." and 38 zeros are
    // shown of a token of 66 characters, while 33 digits are quoted whole. A character that cannot
    // be printed appears as an escape such as \x7f. "nan" is refused, although the C library's own
    // number parsing accepts it.
    const Case cases[] = {
        {11, "      0,8x  1.20000", "run1.inp, line 12: \"0,8x\" is not a number (IaA)"},
        {3, "       100.0    12.5       1       Month", "run1.inp, line 4: \"12.5\" is not a whole number (Nm)"},
        {7, "        0       yes", "run1.inp, line 8: \"yes\" is not a whole number (RcB)"},
        {35, "        1.00    nan  0.0010  0.000", "run1.inp, line 36: \"nan\" is not a number (QH1)"},
        // A token longer than a number may be is not cut into two values.
        {9, "        0.200 0." + std::string(63, '0') + "5", "run1.inp, line 10: \"0." + std::string(38, '0') + "...\" is not a number (Io)"},
        {3, "       100.0    " + std::string(33, '1') + "       1       Month",
         "run1.inp, line 4: \"" + std::string(33, '1') + "\" is not a whole number (Nm)"},
        {31, "      7.000   9.000   2.000   0.000   " + std::string(1 << 20, '0'),
         "run1.inp, line 32: \"" + std::string(40, '0') + "...\" is not a number (Cp)"},
        {11, "      0.8\x7f  1.20000", "run1.inp, line 12: \"0.8\\x7f\" is not a number (IaA)"},
    };
    for (const Case& c : cases) {
        ScriptedPrompts prompts;
        TScenario d;
        // Cxa0 stands in group 18, after the line of each case, and the example holds 6.000 for
        // it. If 42 survives, the reader stopped at the error.
        d.Cxa0 = 42;
        try {
            ReadInputText(d, WithLine(c.index, c.line), "run1.inp", prompts);
            ADD_FAILURE() << "no error for " << c.line;
        } catch (const ConversionError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
        // Fields are stored while reading goes on, so after a ConversionError the record holds a
        // mix of new and old values. A caller that needs the old record intact has to read into a
        // copy.
        EXPECT_DOUBLE_EQ(d.Area, 100);  // read before the error
        EXPECT_EQ(d.Cxa0, 42);          // after it: unchanged
    }
}

TEST(InputFile, BadFilesEndWithAClearResultNeverAHang)
{
    struct Case {
        const char* name;
        std::string text;
        bool throws;
    };
    const Case cases[] = {
        {"empty", "", false},
        {"truncated after line 10", CrLfLines({PageDefaultLines.begin(), PageDefaultLines.begin() + 10}), false},
        {"no line ends", "Title one two three 100 12 1 Month 0.5 0.3", false},
        {"binary", std::string("\x01\x02\x00\x7f\xff\xfe abc\x00\r\n", 14), false},
        {"long token", "t\r\nt\r\nl\r\n" + std::string(5000, '7') + "\r\n", true},
        {"words", "a\r\nb\r\nc\r\nhundred twelve one\r\n", true},
    };
    for (const Case& c : cases) {
        ScriptedPrompts prompts;
        TScenario d;
        bool threw = false;
        try {
            ReadInputText(d, c.text, "bad.inp", prompts);
        } catch (const ConversionError&) {
            // Only ConversionError is caught, so an exception of another type fails the test.
            threw = true;
        }
        EXPECT_EQ(threw, c.throws) << c.name;
    }
}

TEST(InputFile, ATruncatedFileReadsMissingNumbersAsZero)
{
    ScriptedPrompts prompts;
    TScenario d;
    // A nonzero start value shows that a missing number is stored as 0 and does not leave the
    // field alone.
    d.Dc = 5;
    EXPECT_EQ(ReadInputText(d, CrLfLines({PageDefaultLines.begin(), PageDefaultLines.begin() + 10}), "cut.inp", prompts), 10);
    EXPECT_DOUBLE_EQ(d.Lc[1], 0.2);
    EXPECT_EQ(d.IaA[1], 0);
    EXPECT_EQ(d.Dc, 0);
    EXPECT_EQ(d.Kd, 1);
    EXPECT_EQ(prompts.Messages, std::vector<std::string>{
        "The input file \"cut.inp\" ends early, after line 10: the values that should follow read as 0."});
}

// The message that a file ends early comes after reading, after the older-file message; a
// file that holds every value the reader wants gives none, whatever follows them.
TEST(InputFile, WhereATruncatedFileEnded)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> messages;
    };
    // Builds the opening n lines of the example; cases add an unfinished line to it to end the
    // text in the middle of a line.
    const auto first = [](size_t n) { return CrLfLines({PageDefaultLines.begin(), PageDefaultLines.begin() + n}); };
    std::vector<std::string> withoutDrains = PageDefaultLines;
    withoutDrains[3] = "       100.0    12       0       Month";
    const Case cases[] = {
        {"empty", "", {Message(TMessageId::OlderInputFile).Text, "The input file \"x.inp\" is empty: the values that should follow read as 0."}},
        {"line 4 without the time step",
         first(3) + "       100.0    12       1",
         {Message(TMessageId::OlderInputFile).Text, "The input file \"x.inp\" ends early, after line 4: the values that should follow read as 0."}},
        {"the last value missing, no line end",
         first(37) + "      6.000   8.000",
         {"The input file \"x.inp\" ends early, after line 38: the values that should follow read as 0."}},
        {"every value, without the closing lines", first(38), {}},
        {"without drains, after group 16", CrLfLines({withoutDrains.begin(), withoutDrains.begin() + 34}), {}},
    };
    for (const Case& c : cases) {
        ScriptedPrompts prompts;
        TScenario d;
        ReadInputText(d, c.text, "x.inp", prompts);
        EXPECT_EQ(prompts.Messages, c.messages) << c.name;
    }
}

TEST(InputFile, OpenFailuresGiveTheirTwoMessages)
{
    TempDir dir;
    ScriptedPrompts prompts;
    TScenario d = Defaults();
    const std::string missing = dir.File("missing.inp");
    // FileErrorOf hands back the exception, so that the text, the path, the reason and the error
    // number of one failure can each be checked.
    const FileError read = FileErrorOf([&] { ReadInputFile(d, missing, prompts); });
    EXPECT_EQ(std::string(read.what()),
              "The file \"" + missing + "\"could not be opened. It may be dameged or in use by another program. (No such file or directory)");
    EXPECT_EQ(read.Path, missing);
    EXPECT_EQ(read.Reason, "No such file or directory");
    EXPECT_EQ(read.ErrorNumber, ENOENT);
    // The folders on this path do not exist, and the writer reports that instead of creating them.
    const std::string nowhere = dir.File("no/such/folder/x.inp");
    const FileError written = FileErrorOf([&] { WriteInputFile(d, nowhere); });
    EXPECT_EQ(std::string(written.what()),
              "The file \"" + nowhere + "\"could not be opened. It may be damaged or in use by another program. (No such file or directory)");
    EXPECT_EQ(written.Path, nowhere);
    EXPECT_EQ(written.ErrorNumber, ENOENT);
    // A failure to open is told by the exception alone, so a caller that shows the exception does
    // not tell the user twice.
    EXPECT_TRUE(prompts.Messages.empty());
}

TEST(InputFile, WritingReplacesTheFileWholeAndLeavesNoTemporaryFiles)
{
    TempDir dir;
    ScriptedPrompts prompts;
    TScenario d = Defaults();
    const std::string path = dir.File("run.inp");
    test::WriteFile(path, "old contents");
    ASSERT_NO_THROW(WriteInputFile(d, path));
    EXPECT_EQ(test::ReadFile(path), CrLfLines(PageDefaultLines));
    // Exactly one regular file may remain: a temporary file left behind would make it two.
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) files += e.is_regular_file();
    EXPECT_EQ(files, 1u);

    TScenario back;
    ASSERT_NO_THROW(ReadInputFile(back, path, prompts));
    EXPECT_EQ(InputFileText(back), InputFileText(d));
}

TEST(InputFile, AWriteThatFailsHalfWayLeavesTheOldFile)
{
    TempDir dir;
    const std::string path = dir.File("kept.inp");
    test::WriteFile(path, "precious");
    // A file-size limit makes the write fail part of the way, as a full disk would.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // A write past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write fail with an error that the writer can report. The child leaves through _exit, so
    // that the test framework's exit work and buffered output are not run a second time.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // 100 bytes are far less than the forty lines need, so the write is bound to fail partway.
        const struct rlimit limit = {100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            WriteInputFile(Defaults(), path);
        } catch (const FileError&) {
            ::_exit(0);
        }
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child exits with 0 only after catching a FileError; 1 means that the write claimed
    // success.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the failed write was not reported";
    EXPECT_EQ(test::ReadFile(path), "precious");
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) files += e.is_regular_file();
    // The partly written output must be gone too, leaving just the old file.
    EXPECT_EQ(files, 1u);
}

// A save writes the file the next Open and run will read: the ".INP" name, or the one file
// whose name differs from it only in the case of its extension; with several, the name chosen
// when it is one of them.
TEST(InputFile, TheNameASaveWrites)
{
    // A name in Existing that ends in a slash is created as a folder, the others as empty files.
    struct Case {
        const char* What;
        std::vector<std::string> Existing;
        std::string Chosen;
        std::string Written;
    };
    // Only the extension is compared without regard to case, so "MyField.inp" is not a match for
    // "myfield". A folder does not count as an existing file. The cases with both spellings need a
    // file system that tells upper and lower case apart.
    const Case cases[] = {
        {"no file yet", {}, "myfield.inp", "myfield.INP"},
        {"another extension", {}, "myfield.txt", "myfield.INP"},
        {"the file opened", {"myfield.inp"}, "myfield.inp", "myfield.inp"},
        {"chosen without the extension", {"myfield.inp"}, "myfield", "myfield.inp"},
        {"any case", {"myfield.Inp"}, "myfield.inp", "myfield.Inp"},
        {"the program's own", {"myfield.INP"}, "myfield.inp", "myfield.INP"},
        {"the name differs", {"MyField.inp"}, "myfield.inp", "myfield.INP"},
        {"several, the chosen among them", {"myfield.inp", "myfield.INP"}, "myfield.inp", "myfield.inp"},
        {"several, none chosen", {"myfield.inp", "myfield.INP"}, "myfield", "myfield.INP"},
        {"a folder of that name", {"myfield.inp/"}, "myfield.inp", "myfield.INP"},
    };
    for (const Case& c : cases) {
        // Each case gets its own folder, since files left from an earlier case would change which
        // name is chosen.
        TempDir dir;
        for (const std::string& name : c.Existing) {
            if (name.back() == '/') std::filesystem::create_directory(dir.File(name.substr(0, name.size() - 1)));
            else test::WriteFile(dir.File(name), "");
        }
        EXPECT_EQ(InputFileNameFor(dir.File(c.Chosen)), dir.File(c.Written)) << c.What;
    }
}

// What runs is what the input file holds: rounding the record as the file holds it gives, for
// any record, exactly the record that writing the file and reading it back gives, the short
// and wide forms included.
TEST(InputFile, RoundedAsTheFileHoldsItIsTheRecordReadBack)
{
    // The fixed seed gives the same records on each run, so a failure reported for record n can be
    // repeated.
    std::mt19937_64 random(27);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int n = 0; n < 400; ++n) {
        TScenario d;
        ApplyPageDefaults(d);
        // The three remainders combine in different ways: record 0, and each 105th after it, has
        // no drains, no A land and a B of -1 all at once.
        d.Kd = n % 3 == 0 ? 0 : 1;
        for (const TScenarioField& f : ScenarioFields()) {
            if (f.Kind != TFieldKind::Real) continue;
            // Values with many decimals, some negative (-1 and others), some at or beyond the
            // limits that choose another form (Dq above 9.999, Cx0, Cq0 and Ch from 10).
            const double u = unit(random);
            // This gives -1, values from -0.2 to -0.1, values from 14 to 17 for the wide forms,
            // and otherwise about 0.6 to 1.7. The small amount added next supplies decimals beyond
            // those of the columns, and it also moves the -1 slightly, so an exact -1 comes from
            // the line for B below.
            double v = u < 0.1 ? -1 : u < 0.2 ? -u : u < 0.35 ? 10 + 20 * u : u * 1.7;
            f.RealIn(d) = v + unit(random) * 1e-4;
        }
        // These settings come after the loop, which would otherwise overwrite them with random
        // values.
        if (n % 5 == 0) d.A[1] = 0;  // IaA, EpA, FsA, SoA in their short forms
        if (n % 7 == 0) d.B[1] = -1;

        // Reading starts from a copy of d because the file may lack fields: without drains those
        // keep their old values, just as rounding leaves them alone. An empty record would differ
        // there.
        TScenario read = d;
        SilentPrompts silent;
        ReadInputText(read, InputFileText(d), "r.inp", silent);
        TScenario rounded = d;
        const std::vector<TRoundedValue> changed = RoundAsInputFileHolds(rounded);
        for (const TScenarioField& f : ScenarioFields()) {
            if (f.Kind != TFieldKind::Real) continue;
            // The comparison is exact, since rounding in memory must yield the very double that
            // parsing the written text yields.
            ASSERT_EQ(f.RealIn(rounded), f.RealIn(read)) << f.Symbol << " in record " << n;
        }
        // Typed is the value before rounding and Kept the one after it, so both can be looked up
        // by symbol in the two records.
        for (const TRoundedValue& r : changed) {
            EXPECT_EQ(FindScenarioField(r.Symbol)->RealIn(d), r.Typed);
            EXPECT_EQ(FindScenarioField(r.Symbol)->RealIn(rounded), r.Kept);
        }
    }
}

TEST(InputFile, ValuesRoundedAsTheFileHoldsThem)
{
    TScenario d;
    ApplyPageDefaults(d);
    d.Flr = 0.6312;
    d.Per = 0.0004;
    d.Pp[1] = 0.25;
    EXPECT_EQ(InputFileDecimals(d, "Flr"), 2);
    EXPECT_EQ(InputFileDecimals(d, "Per"), 3);
    // -1 means that the file holds no decimals for this name, be it a text field or a name that
    // does not exist.
    EXPECT_EQ(InputFileDecimals(d, "Title1"), -1);
    EXPECT_EQ(InputFileDecimals(d, "nope"), -1);
    std::vector<std::string> notes;
    for (const TRoundedValue& r : RoundAsInputFileHolds(d)) notes.push_back(RoundedValueNote(r));
    // Per has three decimals, so 0.0004 becomes 0; Flr has two and becomes 0.63. Pp at 0.25 fits
    // its column and gets no note. Per is listed first although Flr was set first, so the order
    // does not follow the assignments.
    EXPECT_EQ(notes, (std::vector<std::string>{"Per = 0.0004 is run as the input file holds it: 0",
                                               "Flr = 0.6312 is run as the input file holds it: 0.63"}));
    EXPECT_EQ(d.Flr, 0.63);
    EXPECT_EQ(d.Per, 0);
    EXPECT_EQ(d.Pp[1], 0.25);

    // Where there is no A land the file holds IaA without decimals.
    TScenario noA;
    ApplyPageDefaults(noA);
    noA.A[1] = 0;
    noA.IaA[1] = 0.8;
    // The number of decimals depends on the record and not on the symbol alone: with A at 0 the
    // short form is used and 0.8 is held as 1.
    EXPECT_EQ(InputFileDecimals(noA, "IaA"), 0);
    RoundAsInputFileHolds(noA);
    EXPECT_EQ(noA.IaA[1], 1);
    // Without drains the file holds no drainage field: they stay as they are.
    TScenario noDrains;
    ApplyPageDefaults(noDrains);
    noDrains.Kd = 0;
    noDrains.QH1 = 0.0012345;
    // The same field has four decimals when there are drains, so callers have to ask again after
    // Kd changes.
    EXPECT_EQ(InputFileDecimals(noDrains, "QH1"), -1);
    RoundAsInputFileHolds(noDrains);
    EXPECT_EQ(noDrains.QH1, 0.0012345);
    // A value no reader takes back is refused as the writer refuses it.
    noDrains.Pp[1] = 1e300;
    // Written out, 1e300 takes some 300 characters, far over the 64 a reader accepts. Rounding
    // therefore can throw, and callers have to be ready for it.
    EXPECT_THROW(RoundAsInputFileHolds(noDrains), FileError);
}
