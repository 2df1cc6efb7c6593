#include "output/GroupFileFlow.h"
#include "common/FileRead.h"

#include "OutputFixtures.h"
#include "output/GroupFile.h"

#include <gtest/gtest.h>

#include <deque>

using namespace kestramo;
using namespace kestramo::test;

namespace {

// A dialogue that gives the names listed, one per call; nothing (a cancel) when none are left.
TFileDialog Choosing(std::deque<std::optional<std::string>> names)
{
    // The lambda owns its copy of the queue, and mutable lets a call shorten it, so the next call
    // gives the next name.
    return [names]() mutable -> std::optional<std::string> {
        if (names.empty()) return std::nullopt;
        std::optional<std::string> name = names.front();
        names.pop_front();
        return name;
    };
}

}  // namespace

TEST(SaveGroupAs, NamesAsksAndReportsAsTheDesktopDoes)
{
    TOutputGroup d;
    GoOn(d, "day-3.res", "Dw");
    TempDir dir;
    WriteFile(dir.File("old.prn"), "old");
    std::filesystem::create_directory(dir.Path() / "runs.2024");
    const std::string dotted = dir.File("runs.2024/group.prn");
    struct Case {
        const char* What;
        std::deque<std::optional<std::string>> Names;
        std::deque<bool> Answers;
        TGroupSaveOutcome Outcome;
        std::vector<std::string> Log;
        std::string Written;  // a file that must hold the group afterwards
    };
    // The cases share one folder and run in this order. Declining to overwrite old.prn comes
    // before agreeing to it, and the name with two full stops needs a second entry, the cancel,
    // because the dialogue is shown again after the complaint.
    const Case cases[] = {
        {"cancelled", {std::nullopt}, {}, TGroupSaveOutcome::NotSaved, {"The group data were not saved"}, ""},
        {"a plain name", {dir.File("group")}, {}, TGroupSaveOutcome::Saved,
         {"The group data are saved in " + dir.File("group.prn")}, dir.File("group.prn")},
        {"another extension", {dir.File("other.txt")}, {}, TGroupSaveOutcome::Saved,
         {"The group data are saved in " + dir.File("other.prn")}, dir.File("other.prn")},
        {"overwrite declined", {dir.File("old.prn")}, {false}, TGroupSaveOutcome::NotSaved,
         {"?: The file already exists, overwrite?", "The group data were not saved"}, ""},
        {"overwrite agreed", {dir.File("old.txt")}, {true}, TGroupSaveOutcome::Saved,
         {"?: The file already exists, overwrite?", "The group data are saved in " + dir.File("old.prn")}, dir.File("old.prn")},
        {"a folder with a full stop", {dotted}, {}, TGroupSaveOutcome::Saved,
         {"The group data are saved in " + dotted}, dotted},
        {"two full stops in the name", {dir.File("my.group.prn"), std::nullopt}, {}, TGroupSaveOutcome::NotSaved,
         {"The number of dots (.) in the file name should not be greater than 1. Please adjust.",
          "The group data were not saved"},
         ""},
        {"a folder that does not exist", {dir.File("no/such/g.prn")}, {}, TGroupSaveOutcome::WriteFailed,
         {"The file \"" + dir.File("no/such/g.prn") +
          "\"could not be opened. It may be damaged or in use by another program. (No such file or directory)"},
         ""},
    };
    for (const Case& c : cases) {
        ScriptedPrompts prompts;
        prompts.Answers = c.Answers;
        EXPECT_EQ(SaveGroupAs(d, {}, false, Choosing(c.Names), prompts), c.Outcome) << c.What;
        EXPECT_EQ(prompts.Log, c.Log) << c.What;
        if (!c.Written.empty()) {
            EXPECT_EQ(ReadFile(c.Written), GroupFileText(d)) << c.What;
        }
    }
    // The name chosen in the agreed case was old.txt. The extension is changed before the check
    // for an existing file, so the question and the overwriting both concern old.prn.
    EXPECT_EQ(ReadFile(dir.File("old.prn")), GroupFileText(d));
    // A name refused for its dots is not written.
    EXPECT_FALSE(FileExists(dir.File("my.group.prn")));
}

TEST(SaveGroupAs, SavesTheFrequencyViewsLines)
{
    TOutputGroup d;
    GoOn(d, "day-3.res", "A");
    const std::vector<std::string> lines = {"  FREQUENCY DISTRIBUTION OF SOIL SALINITY", "", "- #"};
    TempDir dir;
    ScriptedPrompts prompts;
    // With the flag set the given lines are written, each ended by CR LF, although the group
    // passed along is filled too.
    EXPECT_EQ(SaveGroupAs(d, lines, true, Choosing({dir.File("f")}), prompts), TGroupSaveOutcome::Saved);
    EXPECT_EQ(ReadFile(dir.File("f.prn")), CrLfLines(lines));
}

TEST(OpenGroupFile, LoadsAGroupFileForTheGraphs)
{
    TOutputGroup d;
    ScriptedPrompts prompts;
    const std::string path = Fixture("day-3-Dw.prn");
    const TGroupOpenResult r = OpenGroupFile(path, d, prompts, ',');
    EXPECT_EQ(r.Outcome, TGroupOpenOutcome::Loaded);
    EXPECT_TRUE(prompts.Messages.empty());
    EXPECT_EQ(r.FileLines.size(), 8u);
    EXPECT_EQ(r.FileLines[0], "\"Data from: /home/user/runs/day.res\"");
    EXPECT_EQ(d.FileName, path);
    EXPECT_EQ(d.GroupKey, "Dw");
    // The file has a single value column, but a Dw group is drawn from column 5, so opening must
    // also move the values there.
    EXPECT_EQ(d.GroupData[5], (std::vector<double>{-0.45, 0.001, 0}));
    EXPECT_TRUE(d.ColumnApplicable[5]);

    // Saving the opened group gives the same file again.
    TempDir dir;
    // The first line still names the result file the group came from, not the path it was opened
    // from; otherwise the two files would differ.
    EXPECT_EQ(SaveGroupAs(d, {}, false, Choosing({dir.File("again.prn")}), prompts), TGroupSaveOutcome::Saved);
    EXPECT_EQ(ReadFile(dir.File("again.prn")), ReadFile(path));
}

TEST(OpenGroupFile, TellsWhyNoGroupWasLoaded)
{
    TempDir dir;
    WriteFile(dir.File("freq.prn"), ReadFile(Fixture("day-3.frq")));
    std::string bad = ReadFile(Fixture("day-3-Dw.prn"));
    // The replacement has the same length, so the cells after it keep their places and only this
    // number is at fault.
    bad.replace(bad.find("0,001"), 5, "0;001");
    WriteFile(dir.File("bad.prn"), bad);
    struct Case {
        std::optional<std::string> Chosen;
        TGroupOpenOutcome Outcome;
        std::string Message;
        size_t FileLines;
    };
    // The lines of a refused file are still handed back, 21 and 8 here; without a file there are
    // none. The frequency text bears the extension .prn, so it is its content that gets it
    // refused. Column 1 in the last message counts the file's columns, not the graphs' column 5.
    const Case cases[] = {
        {std::nullopt, TGroupOpenOutcome::Cancelled, "No output group was selected", 0},
        {dir.File("none.prn"), TGroupOpenOutcome::Missing, "File does not exist, please select another one,", 0},
        {dir.File("freq.prn"), TGroupOpenOutcome::NotAGroupFile, Message(TMessageId::FrequencyGroupFile).Text, 21},
        {dir.File("bad.prn"), TGroupOpenOutcome::NotRead,
         dir.File("bad.prn") + ", line 6: \"0;001\" is not a number (column 1).", 8},
    };
    for (const Case& c : cases) {
        TOutputGroup d;
        d.GroupKey = "CrA";
        ScriptedPrompts prompts;
        const TGroupOpenResult r = OpenGroupFile(c.Chosen, d, prompts, ',');
        EXPECT_EQ(r.Outcome, c.Outcome) << c.Message;
        EXPECT_EQ(prompts.Messages, std::vector<std::string>{c.Message});
        EXPECT_EQ(r.FileLines.size(), c.FileLines) << c.Message;
        EXPECT_EQ(d.GroupKey, "CrA");
    }
}

TEST(GroupFileName, TakesTheExtensionPrnAndCountsDots)
{
    // Only full stops after the last slash count, both for replacing the extension and for the
    // limit of one: "/data.v2/group" gets .prn added, and "runs.2024" does not make a name
    // invalid.
    EXPECT_EQ(GroupFileName("/data/group"), "/data/group.prn");
    EXPECT_EQ(GroupFileName("/data/group.txt"), "/data/group.prn");
    EXPECT_EQ(GroupFileName("/data.v2/group"), "/data.v2/group.prn");
    EXPECT_FALSE(TooManyDots("/data/group.prn"));
    EXPECT_FALSE(TooManyDots("/data/runs.2024/group.prn"));
    EXPECT_FALSE(TooManyDots("/home/me/.local/v1.2/group.prn"));
    EXPECT_TRUE(TooManyDots("/data/my.group.prn"));
    EXPECT_TRUE(TooManyDots("my.group.prn"));
}
