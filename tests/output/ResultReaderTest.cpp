/*
 * Checks how result files are split into records and how a damaged or shortened file is told from
 * a whole one. Many texts are made from the monthly fixture by cutting or replacing a few bytes or
 * lines, so the expected record and line numbers follow from its layout. The same damaged texts go
 * through three readers: DamagedRecordMessage returns the fault, ReadResultRecords throws it, and
 * the group extraction reports it through the prompts and keeps the rows before it. A file that
 * merely stops is a separate matter from a damaged one.
 */
#include "output/ResultReader.h"

#include "OutputFixtures.h"
#include "common/Errors.h"

#include "common/FileMessages.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kestramo;
using namespace kestramo::test;

namespace {

// The two counts depend on each other: a result file has 13 lines of heading and 22 for each
// record, so 13 monthly records give 13 + 22 * 13 = 299 lines, and 3 daily ones 13 + 66 = 79.
struct KindCase {
    const char* File;
    const char* Tst;
    int Lines;
    int Records;
};
const KindCase Kinds[] = {
    {"month-13.res", "Month", 299, 13},
    {"week-4.res", "Week", 101, 4},
    {"day-3.res", "Day", 79, 3},
};

}  // namespace

TEST(ReadTextFile, ReadsEveryLineAndTheTimeStepKindOfAResultFile)
{
    for (const KindCase& k : Kinds) {
        const TTextFile file = ReadTextFile(Fixture(k.File));
        EXPECT_EQ(file.Kind, k.Tst) << k.File;
        // The size is asserted, not just expected, because the next check reads the first line.
        ASSERT_EQ(file.Lines.size(), static_cast<size_t>(k.Lines)) << k.File;
        EXPECT_EQ(file.Lines[0], " TESSMIR: A predictive computation method for soil and groundwater,");
    }
}

TEST(ReadTextFile, GivesNoKindForOtherFilesAndTellsWhenTheFileIsMissing)
{
    const TTextFile file = ReadTextFile(Fixture("day-3.frq"));
    // The fourth line of this file speaks of a day, yet the kind stays empty: it is given for
    // result files only. The lines are returned all the same.
    EXPECT_EQ(file.Kind, "");
    ASSERT_EQ(file.Lines.size(), 21u);
    EXPECT_EQ(file.Lines[3].substr(0, 13), "\" DAY:     0\"");

    const std::string missing = Fixture("none.res");
    EXPECT_EQ(std::string(FileErrorOf([&] { ReadTextFile(missing); }).what()),
              "The file \"" + missing + "\"could not be opened. It may be damaged or in use by another program. (No such file or directory)");
}

TEST(ExtractGroup, CountsTheRecordsOfTheFileNotOfTheScenario)
{
    for (const KindCase& k : Kinds) {
        TOutputGroup d;
        ScriptedPrompts prompts;
        // The scenario's step count of 40 fits none of the three files, so a row count taken from
        // it would show at once.
        EXPECT_EQ(ExtractGroup(Fixture(k.File), "Gd", 40, d, prompts), TExtractOutcome::Complete) << k.File;
        EXPECT_EQ(d.Tst, k.Tst) << k.File;
        EXPECT_EQ(d.FileName, Fixture(k.File)) << k.File;
        EXPECT_EQ(d.Nm, k.Records) << k.File;
        EXPECT_EQ(d.GroupRowCount, k.Records) << k.File;
        EXPECT_EQ(d.GroupColumnCount, 6);
        for (int c = 1; c <= 6; ++c) EXPECT_EQ(d.GroupData[c].size(), static_cast<size_t>(k.Records));
        EXPECT_TRUE(prompts.Messages.empty());
    }
}

TEST(ExtractGroup, ReadsTheResultFileBesideTheFileNamed)
{
    TempDir dir;
    WriteFile(dir.File("run.res"), ReadFile(Fixture("week-4.res")));
    TOutputGroup d;
    ScriptedPrompts prompts;
    // Only run.res exists in the folder. The name ending in .inp is turned into the path of the
    // result file, and FileName must give the file really read.
    const TGoResult r = RunOutputCategory(dir.File("run.inp"), 0, *FindCategory("A"), d, prompts, '.');
    EXPECT_EQ(r.Extraction, TExtractOutcome::Complete);
    EXPECT_EQ(r.FileName, dir.File("run.res"));
    EXPECT_EQ(d.GroupRowCount, 4);
}

// A file whose only record follows no " #" line is counted from the scenario's step count.
TEST(ExtractGroup, AFileOfOneRecordIsCountedFromTheScenario)
{
    const std::string month = ReadFile(Fixture("month-13.res"));
    // Ending the text at the marker of record 1 leaves the heading and record 0. The blanks before
    // the 1 keep the search from matching records 10 to 12, whose numbers take up one blank fewer.
    const std::string first = month.substr(0, month.find("  MONTH:    1"));
    for (int scenarioNm : {0, 12}) {
        TOutputGroup d;
        ScriptedPrompts prompts;
        const TExtractOutcome outcome = ExtractGroupFromText(first, "/r/one.res", "A", scenarioNm, d, prompts);
        EXPECT_EQ(d.GroupRowCount, 1);
        // The one row is kept in both runs. With a step count of 0 that row is all there should
        // be; with 12 the file falls short, and the outcome says so.
        EXPECT_EQ(outcome, scenarioNm == 0 ? TExtractOutcome::Complete : TExtractOutcome::EndedEarly);
    }
}

TEST(ExtractGroup, CutsEachGroupsFieldsIntoItsColumns)
{
    struct Case {
        const char* Symbol;
        int Row;
        std::vector<double> Columns;
    };
    // Rows are counted from 0, so row 6 is the seventh record. A value that does not apply is
    // extracted as -1: the fourth column of CrA is Cr4, for which the saved group file shows
    // "n.a.".
    const Case cases[] = {
        {"CrA", 6, {5.86, 4.28, 11.1, -1}},
        {"Cxf", 6, {7.42, 6.42, 7.82, 8.93, 2.78, 7.74, 8.94}},
        {"Gd", 6, {0.0045, 0.0024, 0.0021, 0.1, 1.18, 0.0123}},
        {"FfA", 6, {0.71, 0.71, 0.71, 0.92, 0.82, 0.47}},
        {"LrA", 6, {0.138, 0, 0.004, 0.066}},
        {"RrA", 6, {0, 0.021, 0.126, 0.0366}},
        // The third column is Io, the fourth field of the line below It.
        {"It", 6, {1.2, 0.68, 0.015, 0.86, 0.7}},
        {"A", 6, {0.5, 0.3, 0.2}},
        {"Gd", 5, {0.0041, 0.0022, 0.0019, 0.1, 1.11, -1}},
    };
    for (const Case& c : cases) {
        TOutputGroup d;
        ScriptedPrompts prompts;
        ASSERT_EQ(ExtractGroup(Fixture("month-13.res"), c.Symbol, 0, d, prompts), TExtractOutcome::Complete);
        // The count has to match before the loop below, which uses it to index the expected
        // columns.
        ASSERT_EQ(d.GroupColumnCount, static_cast<int>(c.Columns.size())) << c.Symbol;
        for (int col = 1; col <= d.GroupColumnCount; ++col)
            EXPECT_DOUBLE_EQ(d.GroupData[col][static_cast<size_t>(c.Row)], c.Columns[static_cast<size_t>(col - 1)])
                << c.Symbol << " column " << col;
    }
}

TEST(ExtractGroup, EndsOnAnyFileKeepingTheRowsReadAndTellingWhy)
{
    const std::string month = ReadFile(Fixture("month-13.res"));
    const std::string lastMarker = "  MONTH:   12";
    const size_t last = month.find(lastMarker);
    // The 16 characters are the eight of the label "  CrA = " and eight more, so the text stops
    // inside the number.
    const std::string afterLastCr = month.substr(0, month.find("  CrA = ", last) + 16);
    std::string badCell = month;
    // The position is found in badCell while it is still an exact copy of month, so it also holds
    // for month in the lambdas below.
    const size_t row5 = badCell.find("  CrB", badCell.find("  MONTH:    5"));
    // Ten characters replace ten, which leaves the layout whole: the outcome is a bad number, not
    // a damaged record.
    badCell.replace(row5 + 8, 10, "   abc    ");
    const std::string noEnds = month.substr(0, month.find(" #"));
    // CrB of record 5 (" 4.40E+000") with one character blanked: it would read as another
    // number.
    const auto blanked = [&](size_t at) {
        std::string text = month;
        text[row5 + 8 + at] = ' ';
        return text;
    };
    const auto damaged = [&](size_t at, const std::string& value) {
        // The message quotes the whole line around the cell, so the line is cut out between the LF
        // before it and its own CR, then passed through ShownText as the reader's message is.
        const std::string text = blanked(at);
        const size_t start = text.rfind('\n', row5) + 1;
        const std::string line = text.substr(start, text.find('\r', start) - start);
        return "The result file \"/runs/cut.res\" is damaged at record 5 (line 135: \"" + ShownText(line) + "\"): \"" +
               value + "\" is not one whole number (CrB). Only the first 5 time steps were read.";
    };

    const std::string name = "/runs/cut.res";
    const std::string early12 = "The result file \"/runs/cut.res\" ends early: only 12 of its 13 time steps could be read.";
    struct Case {
        const char* What;
        std::string Text;
        TExtractOutcome Outcome;
        int Rows;
        std::string Message;
    };
    // Where the last record is cut, its marker line is still there, so the file counts 13 time
    // steps of which 12 are whole. Losing the last line, or the line end before it, costs no value
    // and the read is complete; one character more cuts into a number, and the whole record is
    // dropped. Blanks inside or at the edge of a number must be refused, since "4.40E+00" would
    // still convert.
    const Case cases[] = {
        {"cut after the last marker line", month.substr(0, month.find('\n', last) + 1), TExtractOutcome::EndedEarly, 12, early12},
        {"cut inside the last value line read", afterLastCr, TExtractOutcome::EndedEarly, 12, early12},
        {"cut before the last record's end line", month.substr(0, month.rfind(" #")), TExtractOutcome::EndedEarly, 12, early12},
        {"without its last line", month.substr(0, month.size() - 2), TExtractOutcome::Complete, 13, ""},
        {"without the end of its last value line", month.substr(0, month.size() - 4), TExtractOutcome::Complete, 13, ""},
        {"cut inside the last number of its last line", month.substr(0, month.size() - 5), TExtractOutcome::EndedEarly,
         12, early12},
        {"a digit blanked", blanked(4), TExtractOutcome::Damaged, 5, damaged(4, "4.4 E+000")},
        {"the point blanked", blanked(2), TExtractOutcome::Damaged, 5, damaged(2, "4 40E+000")},
        {"the exponent's last digit blanked", blanked(9), TExtractOutcome::Damaged, 5, damaged(9, "4.40E+00")},
        {"the first digit blanked", blanked(1), TExtractOutcome::Damaged, 5, damaged(1, ".40E+000")},
        {"a cell that is not a number", badCell, TExtractOutcome::BadNumber, 5,
         "/runs/cut.res, line 135: \"abc\" is not a number (CrB). Only the first 5 time steps were read."},
        {"no record end at all", noEnds, TExtractOutcome::EndedEarly, 0,
         "The result file \"/runs/cut.res\" ends early: only 0 of its 1 time steps could be read."},
        {"garbage", "hello\r\n #\r\nworld", TExtractOutcome::NoRecords, 2,
         "The file \"/runs/cut.res\" holds no time-step records; it is not a result file."},
        {"an empty file", "", TExtractOutcome::NoRecords, 2,
         "The file \"/runs/cut.res\" holds no time-step records; it is not a result file."},
    };
    for (const Case& c : cases) {
        TOutputGroup d;
        // Texts without any record must leave this count at 2. The others replace it by the number
        // of rows read, even when that is 0.
        d.GroupRowCount = 2;  // a group shown before
        d.GroupColumnCount = 4;
        ScriptedPrompts prompts;
        EXPECT_EQ(ExtractGroupFromText(c.Text, name, "CrA", 0, d, prompts), c.Outcome) << c.What;
        EXPECT_EQ(d.GroupRowCount, c.Rows) << c.What;
        // Column 1 was never filled for the earlier group, so it is still empty when the text
        // holds no records.
        EXPECT_EQ(d.GroupData[1].size(), c.Outcome == TExtractOutcome::NoRecords ? 0u : static_cast<size_t>(c.Rows)) << c.What;
        EXPECT_EQ(prompts.Messages, c.Message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.Message})
            << c.What;
    }
}

TEST(ExtractGroup, LeavesTheGroupAsItWasWhenTheFileCannotBeOpened)
{
    TempDir dir;
    TOutputGroup d;
    // A missing file is found out before anything is stored, so the counts, the values and the
    // time step kind of the earlier group must all survive.
    d.GroupRowCount = 3;
    d.GroupData[1] = {1, 2, 3};
    d.Tst = "Day";
    ScriptedPrompts prompts;
    EXPECT_EQ(ExtractGroup(dir.File("gone.res"), "CrA", 0, d, prompts), TExtractOutcome::NotOpened);
    EXPECT_EQ(prompts.Messages, std::vector<std::string>{"The file \"" + dir.File("gone.res") +
                                                         "\"could not be opened. It may be damaged or in use by another program. (No such file or directory)"});
    EXPECT_EQ(d.GroupRowCount, 3);
    EXPECT_EQ(d.GroupData[1], (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(d.Tst, "Day");
}

TEST(ParseNumber, AcceptsEitherSeparator)
{
    struct Case {
        const char* Text;
        char Sep;
        double Value;
    };
    // The separator passed in does not decide what is accepted: a comma is read when '.' is asked
    // for, and a full stop when ',' is.
    const Case cases[] = {
        {" 1.23E-002", '.', 0.0123}, {"1,5", '.', 1.5}, {"1.5", ',', 1.5},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(ParseNumber(c.Text, c.Sep), c.Value) << c.Text;
    for (const char* bad : {"abc", ""}) EXPECT_THROW(ParseNumber(bad, '.'), ConversionError) << bad;
}

namespace {

// The lines of the 13-record monthly fixture, each with its CR LF; record k's marker line is
// line 15 + 22 k (counted from 1).
std::vector<std::string> MonthLines()
{
    const std::string text = ReadFile(Fixture("month-13.res"));
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        // The LF stays with its line, so Joined gives the file back byte for byte. The fixture has
        // to end with an LF, because the end of a line is found by it.
        const size_t end = text.find('\n', at) + 1;
        lines.push_back(text.substr(at, end - at));
        at = end;
    }
    return lines;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines) text += l;
    return text;
}

// The fixture with line `line` (from 1) replaced by texts (none: removed).
std::string Edited(size_t line, const std::vector<std::string>& texts)
{
    // Lines are counted from 1 and the vector from 0. Giving two texts for one line moves
    // everything after it down by one, and giving none moves it up, which the expected line
    // numbers in Damages allow for.
    std::vector<std::string> lines = MonthLines();
    lines.erase(lines.begin() + static_cast<long>(line - 1));
    lines.insert(lines.begin() + static_cast<long>(line - 1), texts.begin(), texts.end());
    return Joined(lines);
}

// Builds the message common to the readers; the group extraction adds its sentence about the rows
// read after it.
std::string Damaged(int record, int line, const std::string& text, const std::string& why)
{
    return "The result file \"/runs/r.res\" is damaged at record " + std::to_string(record) + " (line " +
           std::to_string(line) + ": \"" + text + "\"): " + why + ".";
}

const std::string Layout = "it does not have the lines of a result record";
const std::string Numbering = "its time steps are not numbered 0, 1, 2 ... one after the other";

struct TDamage {
    const char* What;
    std::string Text;
    std::string Message;  // of every reader; ReadResultRecords throws it
    int Rows;             // the group's rows read before it
};

std::vector<TDamage> Damages()
{
    const std::vector<std::string> lines = MonthLines();
    std::vector<std::string> recordCut = lines;  // from line 5 of record 4 to line 3 of record 5
    recordCut.erase(recordCut.begin() + 14 + 22 * 4 + 4, recordCut.begin() + 14 + 22 * 5 + 2);
    std::vector<std::string> recordGone = lines;  // record 4 is gone whole
    recordGone.erase(recordGone.begin() + 13 + 22 * 4, recordGone.begin() + 13 + 22 * 5);
    // The row count equals the number of the damaged record, since records count from 0 and those
    // before it are kept. Long lines are quoted by their first 40 characters, even one of a
    // megabyte. The NUL case gives the string its length of 8, as the text would otherwise end at
    // the NUL, and the message shows that byte as \x00.
    return {
        {"an extra line inside a record", Edited(132, {lines[131], "\r\n"}), Damaged(5, 133, "", Layout), 5},
        {"a value line missing", Edited(132, {}), Damaged(5, 132, "  Gw  =  1.00E-001    Dw  =  1.11E+000  ...", Layout), 5},
        {"a step twice", Edited(81, {"  MONTH:    2\r\n"}), Damaged(3, 81, "  MONTH:    2", Numbering), 3},
        {"a record cut out", Joined(recordGone), Damaged(4, 103, "  MONTH:    5   Name of input (data) fil...", Numbering), 4},
        {"parts of two records cut out", Joined(recordCut),
         Damaged(4, 107, lines[14 + 22 * 5 + 2].substr(0, 40) + "...", Layout), 4},
        {"an absurd step number", Edited(59, {"  MONTH: 99999999999\r\n"}), Damaged(2, 59, "  MONTH: 99999999999", Numbering), 2},
        {"a week among months", Edited(59, {"   WEEK:    2\r\n"}), Damaged(2, 59, "   WEEK:    2", Numbering), 2},
        {"a lost step marker", Edited(125, {"\r\n"}), Damaged(5, 126, "  **********", "its step marker is missing"), 5},
        {"a blank line between records", Edited(124, {"\r\n", "\r\n"}),
         Damaged(5, 126, "  MONTH:    5   Name of input (data) fil...", "its step marker belongs at line 125"), 5},
        {"a line of a megabyte", Edited(126, {std::string(1 << 20, '*') + "\r\n"}),
         Damaged(5, 126, std::string(40, '*') + "...", Layout), 5},
        {"a NUL byte in a label", Edited(127, {std::string("  It \0= ", 8) + lines[126].substr(8)}),
         Damaged(5, 127, "  It \\x00= " + lines[126].substr(8, 32) + "...", Layout), 5},
        {"text after the last record", Joined(lines) + "hello\r\n", Damaged(13, 300, "hello", "its step marker is missing"), 13},
    };
}

}  // namespace

TEST(ResultRecords, EveryReaderRefusesARecordThatDoesNotFitTheLayout)
{
    for (const TDamage& c : Damages()) {
        EXPECT_EQ(DamagedRecordMessage(c.Text, "/runs/r.res"), c.Message) << c.What;
        try {
            ReadResultRecords(c.Text, "/runs/r.res");
            // Reached only when nothing was thrown, which would mean that the damaged text was
            // accepted.
            ADD_FAILURE() << c.What << " was read";
        } catch (const FileError& e) {
            EXPECT_EQ(std::string(e.what()), c.Message) << c.What;
        }
        TOutputGroup g;
        ScriptedPrompts prompts;
        // The group asked for is Gd, yet damage in lines of other groups, such as the label It, is
        // refused too: the layout of the whole record is checked.
        EXPECT_EQ(ExtractGroupFromText(c.Text, "/runs/r.res", "Gd", 0, g, prompts), TExtractOutcome::Damaged) << c.What;
        EXPECT_EQ(g.GroupRowCount, c.Rows) << c.What;
        EXPECT_EQ(prompts.Messages, std::vector<std::string>{c.Message + " Only the first " + std::to_string(c.Rows) +
                                                             " time steps were read."})
            << c.What;
    }
}

TEST(ResultRecords, ASeriesThatStoppedEarlyIsWholeAFileCutInsideARecordIsNot)
{
    const std::vector<std::string> lines = MonthLines();
    // The first 13 + 22 * 8 = 189 lines are the heading and records 0 to 7, so the text ends
    // exactly between two records and counts as whole.
    const std::string eight = Joined({lines.begin(), lines.begin() + 13 + 22 * 8});
    EXPECT_EQ(DamagedRecordMessage(eight, "/runs/r.res"), "");
    const std::vector<TStepRecord> records = ReadResultRecords(eight, "/runs/r.res");
    ASSERT_EQ(records.size(), 8u);
    EXPECT_EQ(records[7].Number, 7);
    EXPECT_DOUBLE_EQ(records[5][TOut::Dw], 1.11);

    const std::string cut = eight + lines[13 + 22 * 8] + lines[14 + 22 * 8] + lines[15 + 22 * 8].substr(0, 20);
    // An empty message means no damage, not that the file is complete: the same text makes
    // ReadResultRecords throw, because the marker of record 8 announces a ninth time step that is
    // not there.
    EXPECT_EQ(DamagedRecordMessage(cut, "/runs/r.res"), "");
    try {
        ReadResultRecords(cut, "/runs/r.res");
        ADD_FAILURE() << "read";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()), "The result file \"/runs/r.res\" ends early: only 8 of its 9 time steps could "
                                         "be read (record 8 is cut off after line 192).");
    }
}

TEST(ResultRecords, ReadTheCellFormsOfTheGroupReader)
{
    std::vector<std::string> lines = MonthLines();
    lines[15 + 22 * 5 + 6].replace(28, 10, " 1,11     ");    // Dw with a decimal comma
    lines[15 + 22 * 5 + 6].replace(48, 10, "   -      ");    // Zs, a dash off its place
    const std::vector<TStepRecord> records = ReadResultRecords(Joined(lines), "/runs/r.res");
    EXPECT_DOUBLE_EQ(records[5][TOut::Dw], 1.11);
    EXPECT_FALSE(records[5].Applies(TOut::Zs));
    lines[15 + 22 * 5 + 6].replace(28, 10, " 1.1x     ");
    // The exception expected here is a ConversionError, whereas a record whose lines or numbering
    // do not fit gives a FileError.
    EXPECT_THROW(ReadResultRecords(Joined(lines), "/runs/r.res"), ConversionError);
}
