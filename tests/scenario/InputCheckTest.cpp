/*
 * Checks the two validations of a scenario and the error list written from the first.
 * InputViolations returns a line for each broken rule, while CheckBeforeSave covers the area
 * fractions and the drain depth, tells its message through the prompts and returns whether saving
 * may go on. The tests start from the page defaults, which pass both, and change a few fields. The
 * two checks differ at some limits, so a scenario can pass one and fail the other.
 */
#include "common/Errors.h"
#include "scenario/InputCheck.h"
#include "support/ScriptedPrompts.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kestramo;
using kestramo::test::ScriptedPrompts;

namespace {

// Returns a new record on each call, so a change made for one case cannot leak into the next.
TScenario Defaults()
{
    TScenario d;
    ApplyPageDefaults(d);
    return d;
}

// The lines are the complete expected result in order; an empty list means the change breaks no
// rule.
struct CheckCase {
    const char* name;
    std::function<void(TScenario&)> change;
    std::vector<std::string> lines;
};

}  // namespace

TEST(InputCheck, PageDefaultsPassBothChecks)
{
    test::TempDir dir;
    const TScenario d = Defaults();
    ScriptedPrompts prompts;
    EXPECT_TRUE(CheckBeforeSave(d, prompts));
    EXPECT_TRUE(prompts.Messages.empty());
    const std::string list = dir.File("Error.lst");
    WriteErrorList(list, InputViolations(d));
    // The heading and a blank line are written even when no rule is broken, so an existing list
    // file does not by itself mean errors.
    EXPECT_EQ(test::ReadFile(list), " THE FOLLOWING ERRORS WERE FOUND IN THE INPUT FILE:\r\n\r\n");
    EXPECT_EQ(ErrorListLines({}).size(), 2u);
}

TEST(InputCheck, EachRuleWritesItsLine)
{
    // Limits on the step count include both ends: 1 and 120 months pass, 0 and 121 do not. A
    // fraction of -1 means not applicable and adds nothing to A+B, so A = 1.2 with B = -1 still
    // exceeds 1, whereas B = -0.5 is an error. Rules tied to an area are skipped when it is 0.001
    // or smaller, and drain rules when Kd is 0. Cx0 works the other way round: -1 is reported just
    // when there are no drains.
    const CheckCase cases[] = {
        {"Nm 1 month", [](TScenario& d) { d.Nm = 1; }, {}},
        {"Nm 120 month", [](TScenario& d) { d.Nm = 120; }, {}},
        {"Nm 121 month", [](TScenario& d) { d.Nm = 121; }, {" Number of months must be > 1 and < 120."}},
        {"Nm 0 month", [](TScenario& d) { d.Nm = 0; }, {" Number of months must be > 1 and < 120."}},
        {"Nm 132 week", [](TScenario& d) { d.Tst = "Week", d.Nm = 132; }, {}},
        {"Nm 133 week", [](TScenario& d) { d.Tst = "Week", d.Nm = 133; }, {" Number of weeks must be > 1 and < 132."}},
        {"Nm 365 day", [](TScenario& d) { d.Tst = "Day", d.Nm = 365; }, {}},
        {"Nm 366 day", [](TScenario& d) { d.Tst = "Day", d.Nm = 366; }, {" Number of days must be > 1 and < 365."}},
        {"A+B > 1", [](TScenario& d) { d.A[1] = 0.6, d.B[1] = 0.5; },
         {" Sum of area fractions A+B in season 1 must not be greater than 1."}},
        {"A 1.2", [](TScenario& d) { d.A[1] = 1.2, d.B[1] = -1; },
         {" Irrigated area fraction A in season 1 must be between 0 and 1.",
          " Sum of area fractions A+B in season 1 must not be greater than 1."}},
        {"B negative", [](TScenario& d) { d.B[1] = -0.5; },
         {" Irrigated area fraction B in season 1 must be between 0 and 1."}},
        {"A 1 B -1", [](TScenario& d) { d.A[1] = 1, d.B[1] = -1; }, {}},
        {"RcA 2", [](TScenario& d) { d.RcA[1] = 2; }, {" The rice crop index RcA in season 1 must be 0 or 1."}},
        {"RcB 2 no B", [](TScenario& d) { d.RcB[1] = 2, d.B[1] = 0.001; }, {}},
        {"Lc negative", [](TScenario& d) { d.Lc[1] = -0.1; }, {" Irrigation data Lc and Io in season 1 must be >= 0"}},
        {"IaA EpA negative", [](TScenario& d) { d.IaA[1] = -2, d.EpA[1] = -2; },
         {" Irrigation application IaA in season 1 must be >= 0.", " Potential evaporation EpA in season 1 must be >= 0."}},
        {"IaB EpB negative", [](TScenario& d) { d.IaB[1] = -2, d.EpB[1] = -2; },
         {" Irrigation application IaB in season 1 must be >= 0.", " Potential evaporation EpB in season 1 must be >= 0."}},
        {"rain negative", [](TScenario& d) { d.Pp[1] = -1; }, {" Rainfall in season 1 must be >= 0."}},
        {"EpU 0", [](TScenario& d) { d.EpU[1] = 0; }, {}},
        {"EpU -0.1", [](TScenario& d) { d.EpU[1] = -0.1; }, {" Potential evaporation EpU in season 1 must be >= 0."}},
        {"FsA 1", [](TScenario& d) { d.FsA[1] = 1; }, {}},
        {"FsA 0", [](TScenario& d) { d.FsA[1] = 0; }, {" Storage efficiency FsA in season  1 must be > 0 and < 1."}},
        {"FsA 0 tiny A", [](TScenario& d) { d.FsA[1] = 0, d.A[1] = 0.0005; }, {}},
        {"FsA 0 A at threshold", [](TScenario& d) { d.FsA[1] = 0, d.A[1] = 0.001; }, {}},
        {"FsB FsU 2", [](TScenario& d) { d.FsB[1] = 2, d.FsU[1] = 2; },
         {" Storage efficiency FsB in season  1 must be > 0 and < 1.",
          " Storage efficiency FsU in season  1 must be > 0 and < 1."}},
        {"Gi Go negative", [](TScenario& d) { d.Gi[1] = -1, d.Go[1] = -1; },
         {" Incoming groundwater flow Gi in season 1 must be >= 0.",
          " Outgoing groundwater flow Go in season 1 must be >= 0."}},
        {"SiU SoU negative", [](TScenario& d) { d.SiU[1] = -1, d.SoU[1] = -1; },
         {" Incoming surface flow SiU in season 1 must be >= 0.",
          " Outgoing surface runoff SoU in season 1 must be >= 0."}},
        {"SoA SoB negative", [](TScenario& d) { d.SoA[1] = -1, d.SoB[1] = -1; },
         {" Outgoing surface runoff SoA in season 1 must be >= 0.",
          " Outgoing surface runoff SoB in season 1 must be >= 0."}},
        {"Fw 1.5", [](TScenario& d) { d.Fw[1] = 1.5; },
         {" Fraction Fw for use of well water in season 1 must be >= 0 and =< 1."}},
        {"Fw -1 no wells", [](TScenario& d) { d.Fw[1] = -1, d.Gw[1] = 0; }, {}},
        {"Dr 0.1", [](TScenario& d) { d.Dr = 0.1, d.Dc = 1, d.Dd = 0.5; }, {}},
        {"Dr 0.05", [](TScenario& d) { d.Dr = 0.05; }, {" Rootzone thickness Dr must be greater than 0.1 m."}},
        {"porosities", [](TScenario& d) { d.Ptr = 0, d.Ptx = 1.1, d.Ptq = -1; },
         {" The porespace Ptr must be > 0 and < 1.", " The porespace Ptx must be > 0 and < 1.",
          " The porespace Ptq must be > 0 and < 1.",
          " Drainable porosity Per must be < total pore space Ptr and > 0.",
          " Drainable porosity Peq must be < total pore space Ptq and > 0."}},
        {"Dx Dq thin", [](TScenario& d) { d.Dx = 0.05, d.Dq = 0.05, d.Dd = 0.62, d.Go[1] = 0, d.Dw0 = 0.5; },
         {" Transition zone thickness Dx must be > 0.1.", " Aquifer thickness Dq must be > 0.1."}},
        {"Dq 0.5 Gi 0.02", [](TScenario& d) { d.Dq = 0.5, d.Gi[1] = 0.02, d.Go[1] = 0; },
         {" Aquifer thickness Dq and ground water flow Gi and/or Go in season 1 are not in proportion."}},
        {"Dq 0.5 flows 0.005", [](TScenario& d) { d.Dq = 0.5, d.Gi[1] = 0.005, d.Go[1] = 0.005; }, {}},
        {"Dq 0.5 flows at 0.01", [](TScenario& d) { d.Dq = 0.5, d.Gi[1] = 0.01, d.Go[1] = 0.01; }, {}},
        {"Dq 1 Gi 0.02", [](TScenario& d) { d.Dq = 1, d.Gi[1] = 0.02, d.Go[1] = 0; }, {}},
        {"drainable porosities", [](TScenario& d) { d.Per = 0, d.Pex = 0.5, d.Peq = -1; },
         {" Drainable porosity Per must be < total pore space Ptr and > 0.",
          " Drainable porosity Pex must be < total pore space Ptx and > 0.",
          " Drainable porosity Peq must be < total pore space Ptq and > 0."}},
        {"leaching", [](TScenario& d) { d.Flx = 0; }, {" Leaching efficiencies Flr, Flt, and Flq must be > 0."}},
        {"water table below aquifer", [](TScenario& d) { d.Dw0 = 14; }, {" The watertable must be above bottom of aquifer."}},
        {"Dc at Dr", [](TScenario& d) { d.Dc = 0.6; }, {" Critical depth Dc must be > rootzone depth Dr."}},
        {"Cx0 -1 no drains", [](TScenario& d) { d.Kd = 0, d.Cx0 = -1; }, {" Salinity of the transition zone must be > 0"}},
        {"Cx0 -1 drains", [](TScenario& d) { d.Cx0 = -1; }, {}},
        {"Cxa0 negative", [](TScenario& d) { d.Cxa0 = -1; }, {" Salinities in the transition zone must be > 0"}},
        {"Dd at Dr+Dx", [](TScenario& d) { d.Dd = 3.6; }, {}},
        {"Dd at Dr", [](TScenario& d) { d.Dd = 0.6; }, {" Drains must be in the transition zone: Dr < Dd < Dr+Dx"}},
        {"QH2 negative", [](TScenario& d) { d.QH2 = -1; }, {" QH1 and/or QH2 values must be > 0"}},
        {"Frd 2", [](TScenario& d) { d.Frd[1] = 2; },
         {" The drainage control factor Frd in season 1 must be between 0 and 1."}},
        {"Frd -1 no drains", [](TScenario& d) { d.Kd = 0, d.Frd[1] = -1, d.Dd = -1, d.QH1 = -1; }, {}},
    };
    // Some cases change extra fields to keep other rules quiet. With Dx and Dq at 0.05 the aquifer
    // bottom is at 0.6 + 0.05 + 0.05 = 0.7, so Dw0 moves from 0.8 to 0.5 and Dd to 0.62, between
    // 0.6 and 0.65. Go becomes 0 because a thin aquifer with a large flow has a rule of its own:
    // at Dq = 0.5 a flow of 0.01 passes and 0.02 does not.
    for (const CheckCase& c : cases) {
        TScenario d = Defaults();
        c.change(d);
        // Whole lists are compared, so a rule that wrongly adds a line fails the case just as a
        // missing one does. A single change may rightly give several lines: Ptr = 0 also leaves
        // Per = 0.05 no longer below it.
        EXPECT_EQ(InputViolations(d), c.lines) << c.name;
    }
}

TEST(InputCheck, AllRulesAreAppliedInTheirOrder)
{
    TScenario d = Defaults();
    d.Nm = 0;
    // Frd is set second but reported last, since the order of the lines follows the rules and not
    // the assignments.
    d.Frd[1] = 5;
    d.Pp[1] = -1;
    // A thickness of 0 breaks just the Dr rule here: Dc = 1.5 is still deeper, and Dd = 1 still
    // lies between 0 and 0 + 3.
    d.Dr = 0;
    const std::vector<std::string> lines = InputViolations(d);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines.front(), " Number of months must be > 1 and < 120.");
    EXPECT_EQ(lines[1], " Rainfall in season 1 must be >= 0.");
    EXPECT_EQ(lines[2], " Rootzone thickness Dr must be greater than 0.1 m.");
    EXPECT_EQ(lines.back(), " The drainage control factor Frd in season 1 must be between 0 and 1.");
}

TEST(InputCheck, CheckBeforeSaveGuardsFractionsAndDrains)
{
    // Both results are given because they must agree: a refusal comes with its message, and a pass
    // tells nothing.
    struct Case {
        const char* name;
        std::function<void(TScenario&)> change;
        bool passes;
        std::vector<std::string> messages;
    };
    // The plain sums of the three A and B pairs are 1.1, 0 and -0.5, and just the middle one lies
    // within 0 to 1. Thus B = -1 is accepted beside A = 1 but refused beside A = 0.5. The drain
    // depth must lie strictly inside the zone: 0.6 + 3 = 3.6 is refused here, though
    // InputViolations lets that value pass. With Kd = 0 the depth is not looked at.
    const Case cases[] = {
        {"sum above one", [](TScenario& d) { d.A[1] = 0.6, d.B[1] = 0.5; }, false,
         {"The sum of areas A and B in season 1 must >= 0 and <= 1"}},
        {"A 1 B -1", [](TScenario& d) { d.A[1] = 1, d.B[1] = -1; }, true, {}},
        {"A 0.5 B -1", [](TScenario& d) { d.A[1] = 0.5, d.B[1] = -1; }, false,
         {"The sum of areas A and B in season 1 must >= 0 and <= 1"}},
        {"Dd at Dr+Dx", [](TScenario& d) { d.Dd = 3.6; }, false,
         {"The drains must be in the transition zone:  Dr < Dd < Dr + Dx"}},
        {"Dd at Dr", [](TScenario& d) { d.Dd = 0.6; }, false,
         {"The drains must be in the transition zone:  Dr < Dd < Dr + Dx"}},
        {"Dd ignored without drains", [](TScenario& d) { d.Kd = 0, d.Dd = -1; }, true, {}},
    };
    for (const Case& c : cases) {
        TScenario d = Defaults();
        c.change(d);
        // New prompts for each case keep the messages of an earlier refusal out of the comparison.
        ScriptedPrompts prompts;
        EXPECT_EQ(CheckBeforeSave(d, prompts), c.passes) << c.name;
        EXPECT_EQ(prompts.Messages, c.messages) << c.name;
    }
}

TEST(InputCheck, ErrorListWithThreeLinesHoldsErrors)
{
    test::TempDir dir;
    TScenario d = Defaults();
    // The sum is 1.1 while both fractions are valid alone, so exactly one line is expected.
    d.A[1] = 0.6;
    d.B[1] = 0.5;
    const std::string list = dir.File("Error.lst");
    WriteErrorList(list, InputViolations(d));
    EXPECT_EQ(test::ReadFile(list), " THE FOLLOWING ERRORS WERE FOUND IN THE INPUT FILE:\r\n\r\n"
                                    " Sum of area fractions A+B in season 1 must not be greater than 1.\r\n");
    const std::vector<std::string> lines = ErrorListLines(InputViolations(d));
    // One error makes three lines, against two for a valid scenario, so the count alone tells
    // whether there are errors.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], " THE FOLLOWING ERRORS WERE FOUND IN THE INPUT FILE:");
    EXPECT_EQ(lines[1], "");
    // The parent folder does not exist. WriteErrorList takes no prompts, so the failure reaches
    // the caller as an exception.
    EXPECT_THROW(WriteErrorList(dir.File("no/such/Error.lst"), {}), FileError);
}
