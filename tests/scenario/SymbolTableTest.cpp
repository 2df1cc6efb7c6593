// The symbol table and what is read from it: the record's fields, the input page's controls and
// defaults, the result file's record layout and the input file's layout give exactly the lists
// the program had before they were read from the table (tests/data/symbols holds those lists).
#include "common/Prompts.h"
#include "engine/RecordLayout.h"
#include "scenario/InputFile.h"
#include "scenario/PageControls.h"
#include "scenario/ScenarioFields.h"
#include "scenario/SymbolTable.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>

namespace kestramo::test {
namespace {

// The file is compared as one string, so a change of order, tabs or line ends fails as surely as a
// changed value.
std::string Golden(const std::string& name)
{
    return ReadFile(std::string(KESTRAMO_TEST_DATA) + "/symbols/" + name);
}

// The words are indexed by the enum's value: they must stay in the order of TControlKind, and a
// new kind needs its word here or the lookup reads past the array.
std::string KindWord(TControlKind k)
{
    static const char* const words[] = {"Text", "Real", "Integer", "List", "Heading"};
    return words[static_cast<int>(k)];
}

// Indexed by the enum's value like KindWord, so the order of the words must follow TApplies.
std::string RuleWord(TApplies r)
{
    static const char* const words[] = {"Always", "ALand", "BLand", "ULand", "ALandOrB",
                                        "Drains", "NoDrains", "Ponding", "Wells", "Never"};
    return words[static_cast<int>(r)];
}

TEST(SymbolTable, TheListsReadFromItAreThoseTheProgramHad)
{
    std::ostringstream controls, defaults, fields, layout;
    for (const TPageControlInfo& c : PageControls())
        controls << static_cast<int>(c.Id) << '\t' << c.Symbol << '\t' << c.ControlName << '\t' << c.LabelName << '\t'
                 << c.Caption << '\t' << KindWord(c.Kind) << '\n';
    for (const TPageDefault& p : PageDefaults()) defaults << p.Symbol << '\t' << p.Text << '\n';
    for (const TScenarioField& f : ScenarioFields())
        fields << f.Symbol << '\t' << TypeName(f.Kind) << (f.PerSeason() ? "\tseason" : "") << '\n';
    // Lines are numbered from FirstValueLine, so index 0 prints as FirstValueLine itself, while
    // the fields within a line count from 0. Count, not the size of Fields, says how many fields
    // of a line are in use.
    for (size_t l = 0; l < RecordValueLines.size(); ++l) {
        const TRecordLine& line = RecordValueLines[l];
        for (int f = 0; f < line.Count; ++f) {
            const TRecordField& x = line.Fields[static_cast<size_t>(f)];
            layout << FirstValueLine + l << '\t' << f << "\t\"" << x.Label << "\"\t" << SymbolName(x.Symbol) << '\t'
                   << RuleWord(x.Rule) << '\n';
        }
    }
    EXPECT_EQ(controls.str(), Golden("page-controls.txt"));
    EXPECT_EQ(defaults.str(), Golden("page-defaults.txt"));
    EXPECT_EQ(fields.str(), Golden("scenario-fields.txt"));
    EXPECT_EQ(layout.str(), Golden("record-layout.txt"));
}

// A scenario for every column the input file's writer chooses, and how the reader reads it back.
struct TFormCase {
    const char* Name;
    // A plain function pointer, so the lambdas below cannot capture. It is called on a scenario
    // that already holds the page defaults, and so states just the differences.
    void (*Change)(TScenario&);
};

// Season values are indexed from 1. In the case without U land, A and B add up to 1 (0.6 + 0.4)
// and leave no area over. The two cases of wide numbers lie on either side of 10; 9.999 is the
// delicate one, as it becomes 10.00 when rounded to two decimals.
const TFormCase FormCases[] = {
    {"no A land", [](TScenario& d) { d.A[1] = 0; d.IaA[1] = -1; d.EpA[1] = -1; d.SoA[1] = -1; }},
    {"B land with a negative EpB", [](TScenario& d) { d.B[1] = 0.4; d.EpB[1] = -1; d.IaB[1] = -1; }},
    {"no U land", [](TScenario& d) { d.A[1] = 0.6; d.B[1] = 0.4; d.EpU[1] = -1; d.SiU[1] = -1; d.SoU[1] = -1; }},
    {"negative SoA and SoB", [](TScenario& d) { d.SoA[1] = -1; d.SoB[1] = -1; }},
    {"wide numbers", [](TScenario& d) { d.Dq = 12; d.Cx0 = 10; d.Cq0 = 10; d.Ch = 10; d.Cp = 1.5; }},
    {"wide numbers but Dq 9.999", [](TScenario& d) { d.Dq = 9.999; d.Cx0 = 9.99; d.Cq0 = 9.99; d.Ch = 9.99; }},
    {"two seasons", [](TScenario& d) {
         // Season 2 is derived from season 1 so that the two differ: 0.5 gives 0.5 / 2 + 0.01 =
         // 0.26. Gu[1] and Frd[1] are set after the loop, so their second season still comes from
         // the defaults.
         d.NS = 2;
         for (TSeasonReal* f : {&d.A, &d.B, &d.Lc, &d.Io, &d.IaA, &d.EpA, &d.IaB, &d.EpB, &d.Pp, &d.EpU, &d.FsA, &d.FsB,
                                &d.FsU, &d.Gi, &d.Go, &d.SiU, &d.SoU, &d.SoA, &d.SoB, &d.Gw, &d.Fw, &d.Gu, &d.Frd})
             (*f)[2] = (*f)[1] / 2 + 0.01;
         d.RcA[2] = 1;
         d.Gu[1] = 0.1;
         d.Frd[1] = 0.2;
     }},
};

// Prints two seasons of a seasonal field even when the scenario has one, so what the reader leaves
// in the second season is compared too.
std::string FieldsText(const TScenario& d)
{
    std::string s;
    for (const TScenarioField& f : ScenarioFields()) {
        for (int i = 1; i <= (f.PerSeason() ? 2 : 1); ++i) {
            // snprintf bounds the text to this buffer, so a text field contributes at most its
            // first 63 characters.
            char value[64];
            // Seventeen significant digits tell any two doubles apart, so even a change in the
            // last bit shows.
            if (f.Kind == TFieldKind::Real) std::snprintf(value, sizeof value, "%.17g", f.RealIn(d, i));
            else if (f.Kind == TFieldKind::Integer) std::snprintf(value, sizeof value, "%d", f.IntegerIn(d, i));
            else std::snprintf(value, sizeof value, "%s", (d.*f.Text).c_str());
            s += std::string(f.Symbol) + (f.PerSeason() ? "[" + std::to_string(i) + "]" : "") + "=" + value + " ";
        }
    }
    return s;
}

TEST(SymbolTable, TheInputFileWritesAndReadsEveryFormAsBefore)
{
    std::string all;
    for (const TFormCase& c : FormCases) {
        TScenario d;
        ApplyPageDefaults(d);
        c.Change(d);
        const std::string text = InputFileText(d);
        TScenario back;
        // The season count is handed over before reading; the other fields start from a new
        // scenario and not from d, so a value lost in the file cannot go unnoticed.
        back.NS = d.NS;
        SilentPrompts prompts;
        ReadInputText(back, text, "x.inp", prompts);
        all += std::string("=== ") + c.Name + "\r\n" + text + "--- read back\r\n" + FieldsText(back) + "\r\n";
    }
    EXPECT_EQ(all, Golden("input-file-forms.txt"));
}

// Each input names its own field and each output its own value, once.
TEST(SymbolTable, EverySymbolHasItsPlace)
{
    std::set<std::string_view> inputs;
    std::set<std::pair<int, int>> places;
    for (const TSymbol& s : InputSymbolRows()) {
        EXPECT_TRUE(inputs.insert(s.Symbol).second) << s.Symbol;
        // Compares addresses: the lookup must return this very row, not an equal one or an earlier
        // row of the same name.
        EXPECT_EQ(FindInputSymbol(s.Symbol), &s);
        // A row whose group is 0 or less is left out of this check, so such rows may share a
        // position. For the others the pair of group and position must be unique.
        if (s.Inp.Group > 0) EXPECT_TRUE(places.insert({s.Inp.Group, s.Inp.Position}).second) << s.Symbol;
        if (s.Type == TValueType::Real) EXPECT_FALSE(s.Unit.empty()) << s.Symbol;
        EXPECT_FALSE(s.Description.empty()) << s.Symbol;
    }
    for (const TSymbol& s : OutputSymbolRows()) {
        // Finding the row by its TOut value must lead back to the same row, which fails if the
        // rows and the enum get out of step.
        EXPECT_EQ(&OutputSymbolRow(s.Out), &s);
        EXPECT_EQ(FieldPosition(s.Out).Line, s.Res.Line) << s.Symbol;
        EXPECT_FALSE(s.Unit.empty()) << s.Symbol;
        EXPECT_FALSE(s.Description.empty()) << s.Symbol;
    }
    // The loops above check just the rows that exist; the counts catch a row that is missing
    // altogether.
    EXPECT_EQ(InputSymbolRows().size(), static_cast<size_t>(InputCount));
    EXPECT_EQ(OutputSymbolRows().size(), static_cast<size_t>(OutputCount));
    // Ca0 is not found as an input symbol here, although a scenario table accepts a column of that
    // name.
    EXPECT_EQ(FindInputSymbol("Ca0"), nullptr);
    EXPECT_EQ(AppliesText(OutputSymbolRow(TOut::Cd)), "Kd = 1");
    EXPECT_EQ(AppliesText(*FindInputSymbol("IaB")), "B > 0 and A < 1");
}

}  // namespace
}  // namespace kestramo::test
