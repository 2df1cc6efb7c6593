// One call of the engine: the start and continuation of a series, the carried state, the
// files of a call and the calls that cannot be completed.
#include "EngineFixture.h"

#include "engine/Series.h"
#include "engine/WaterBalance.h"
#include "common/NumberText.h"
#include "common/Errors.h"
#include "common/FileMessages.h"
#include "common/FileRead.h"
#include "common/TextLines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>

namespace kestramo::test {
namespace {

// A number that is not finite, as a formatter would write it.
bool HasNonFinite(const std::string& text)
{
    // The leading blank or minus and the word boundary keep ordinary words out: " -inf" matches, "
    // information" does not.
    return std::regex_search(text, std::regex("[ -](inf|nan)\\b"));
}

std::vector<std::string> Lines(const std::string& text)
{
    return SplitLines(text);
}

// The value after "label = " on every record line that has it.
std::vector<std::string> Column(const std::string& result, const std::string& label)
{
    std::vector<std::string> values;
    for (const std::string& line : Lines(result)) {
        const size_t at = line.find(label + " = ");
        // Labels are passed with their padding, so "A  " looks for "A   = ". The 3 skips " = ",
        // and the 10 characters after it are the whole number field, such as " 5.00E-001". Values
        // come in record order, so front() is the earliest record and back() the latest.
        if (at != std::string::npos) values.push_back(line.substr(at + label.size() + 3, 10));
    }
    return values;
}

// The first call of a series writes record 0, the starting state, as well as record 1, so
// StepsDone is 2 after one step. The file is 13 heading lines and 22 lines for each record.
TEST(CalcTimeStep, FirstCallWritesBannerAndTwoRecords)
{
    TEngineRun r;
    r.Step();
    EXPECT_EQ(r.s.StepsDone, 2);
    EXPECT_EQ(r.p.FirstStep, 0);
    EXPECT_EQ(r.FileName, r.Dir.File("run.frq"));
    const std::vector<std::string> lines = Lines(r.Result());
    ASSERT_EQ(lines.size(), 13u + 2 * 22);
    EXPECT_EQ(lines[10], " Name of this output (result) file: " + r.Dir.File("run.RES"));
    EXPECT_EQ(lines[11], " Name of input (data) file used   : " + r.Dir.File("run.INP"));
    // The marker is the second line of a record: 13 + 1 = 14 for record 0, and 14 + 22 = 36 for
    // record 1.
    EXPECT_EQ(lines[14], "  MONTH:    0   Name of input (data) file used:" + r.Dir.File("run.INP"));
    EXPECT_EQ(lines[36], "  MONTH:    1   Name of input (data) file used:" + r.Dir.File("run.INP"));
    EXPECT_EQ(lines[3].substr(0, 16), " Kestramo 1.0.0:");
    EXPECT_EQ(r.Warnings(), " THE FOLLOWING RUNTIME WARNINGS ARE GIVEN:\r\n");
    // The first line feed comes directly after the first carriage return, so lines end in CR LF.
    EXPECT_EQ(r.Result().find('\n') - 1, r.Result().find('\r'));

    r.Step();  // a continuation appends one record
    EXPECT_EQ(Lines(r.Result()).size(), 13u + 3 * 22);
    EXPECT_EQ(r.s.StepsDone, 3);
}

// Two runs take the same first step, then one has its inputs edited. The carried values must win
// over the edits, while the other inputs take effect.
TEST(CalcTimeStep, ContinuationKeepsFractionsButTakesNewInputs)
{
    TEngineRun base, changed;
    base.Step();
    changed.Step();
    changed.d.A[1] = 0.7;    // carried: stays 0.5
    changed.d.Pp[1] = 0.9;   // used from the next step on
    changed.d.Kd = 0;        // carried: the drains stay
    base.Step();
    changed.Step();
    EXPECT_EQ(Column(changed.Result(), "A  ").back(), " 5.00E-001");
    // The step writes the carried value back into the scenario, so the edit to 0 is undone there
    // and not merely ignored.
    EXPECT_EQ(changed.d.Kd, 1);
    EXPECT_NE(Column(changed.Result(), "CrA"), Column(base.Result(), "CrA"));
}

// The expected 0.1 is 1 - 0.6 - 0.3, and it must not drift from record to record.
TEST(CalcTimeStep, UnirrigatedFractionInEveryRecord)
{
    TEngineRun r;
    r.d.A[1] = 0.6;
    r.d.B[1] = 0.3;
    r.Steps(3);
    for (const std::string& u : Column(r.Result(), "U  ")) EXPECT_EQ(u, " 1.00E-001");
}

// With Kd at 0 the step overwrites Dd with Dr, both in the scenario and in the state carried to
// the next step.
TEST(CalcTimeStep, WithoutDrainsTheDrainDepthIsTheRootZone)
{
    TEngineRun r;
    r.d.Kd = 0;
    r.Step();
    EXPECT_EQ(r.d.Dd, r.d.Dr);
    EXPECT_EQ(r.s.Carried.Dd, r.d.Dr);
}

TEST(CalcTimeStep, SeriesStartedAgainReportsTheFinalState)
{
    TEngineRun r;
    r.Steps(3);
    // Both values are taken before the restart, because the new series replaces the result file.
    const std::string lastDw = Column(r.Result(), "Dw ").back();
    const std::string lastCrA = Column(r.Result(), "CrA").back();
    EndSeries(r.p, r.s);
    r.Step();  // FirstStep is 0: the carried state of the ended series
    const std::vector<std::string> lines = Lines(r.Result());
    ASSERT_EQ(lines.size(), 13u + 2 * 22);
    EXPECT_EQ(Column(r.Result(), "Dw ").front(), lastDw);
    EXPECT_EQ(Column(r.Result(), "CrA").front(), lastCrA);
}

// The first step gives records 0 and 1 and the other 364 give one each, so 366 in all. A record
// number kept in one byte would start again from 0 at record 256.
TEST(CalcTimeStep, DailySeriesNumbersItsRecordsPast255)
{
    TEngineRun r;
    r.d.Tst = "Day";
    r.d.Nm = 365;
    for (int i = 0; i < 365; ++i) r.Step();
    const std::vector<std::string> lines = Lines(r.Result());
    ASSERT_EQ(lines.size(), 13u + 366 * 22);
    for (int k = 0; k <= 365; ++k) {
        const std::string& marker = lines[14 + 22 * static_cast<size_t>(k)];
        // The label takes 8 characters and the number is padded to 4, which makes the 12 compared.
        ASSERT_EQ(marker.substr(0, 12), "   DAY: " + IntText(k, 4)) << k;
    }
    EXPECT_EQ(r.s.Carried.StepsDone, 366);
}

TEST(CalcTimeStep, WaterTableBelowTheAquifer)
{
    TEngineRun r;
    r.d.Dq = 0.5;
    r.d.Go[1] = 0.5;
    r.d.Gi[1] = 0;
    // The loop stops as soon as the flag is set; the limit of 12 steps makes a flag that never
    // comes a failure rather than an endless loop.
    for (int i = 0; i < 12 && !r.s.BottomReached; ++i) r.Step();
    ASSERT_TRUE(r.s.BottomReached);
    EXPECT_GT(r.s.Dw, r.d.Dr + r.d.Dx + r.d.Dq);
}

// With A and B both 0, a division by the irrigated area would leave inf or nan in the files. IaA
// has to come out exactly as it was entered, with nothing added.
TEST(CalcTimeStep, NoIrrigatedLandGetsNoWellWater)
{
    TEngineRun r;
    r.d.A[1] = 0;
    r.d.B[1] = 0;
    r.d.Fw[1] = 0.5;
    r.d.Gu[1] = 0.01;
    r.Steps(2);
    EXPECT_EQ(r.s.IaA, r.d.IaA[1]);
    const std::string text = r.Result() + r.Frequency();
    EXPECT_FALSE(HasNonFinite(text));
}

TEST(CalcTimeStep, PondingAtTheFirstStepStartsFromCanalWater)
{
    // A ponding that drains away in step 1 hands its salinity to the irrigation mix: the
    // canal water's, whatever an earlier series left in the state.
    auto scenario = [](TEngineRun& r) {
        r.d.Dw0 = -0.05;
        r.d.SoA[1] = 0.4;
        r.d.SoB[1] = 0.4;
        r.d.SoU[1] = 0.4;
        r.d.Go[1] = 0.6;
    };
    TEngineRun fresh;
    scenario(fresh);
    fresh.Step();

    TEngineRun reused;
    // This first series uses quite different inputs, so that anything it leaves in the state would
    // change the second series visibly.
    reused.d.Dw0 = -0.5;
    reused.d.Cic = 30;
    reused.d.Gi[1] = 2;
    reused.Steps(2);
    EndSeries(reused.p, reused.s);
    // Puts the inputs back to those of the fresh run, leaving the used state as the only
    // difference between the two.
    ApplyPageDefaults(reused.d);
    scenario(reused);
    // Asks for a new series from the inputs; with FirstStep left at 0 the step would go on from
    // the carried state.
    reused.p.FirstStep = 1;
    reused.p.StepNo = 1;
    reused.Step();
    // Record 0 reports what the fluxes held; the step itself is the same.
    const std::string reusedText = reused.ResultInAnyFolder(), freshText = fresh.ResultInAnyFolder();
    const size_t record1 = freshText.find("  MONTH:    1");
    EXPECT_EQ(reusedText.substr(reusedText.find("  MONTH:    1")), freshText.substr(record1));
    // The run started at -0.05, so a positive last value confirms that the ponding did drain away
    // and the case was really exercised.
    EXPECT_GT(std::stod(Column(fresh.Result(), "Dw ").back()), 0);
}

TEST(CalcTimeStep, FileThatCannotBeOpenedLeavesTheStateAsItWas)
{
    TEngineRun r;
    r.s.ResultBaseName = r.Dir.File("missing/run.inp");
    try {
        r.Step();
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.what(), CouldNotOpenMessage(r.Dir.File("missing/run.res"), false, "No such file or directory").Text);
    }
    // FirstStep is still 1 and no step is counted, so the same call can be made again as the first
    // of its series.
    EXPECT_EQ(r.p.FirstStep, 1);
    EXPECT_EQ(r.s.StepsDone, 0);
    EXPECT_EQ(r.Warnings(), " THE FOLLOWING RUNTIME WARNINGS ARE GIVEN:\r\n");

    // A warning list that cannot be opened must stop the call before a result file is created.
    TEngineRun noList;
    noList.WarningList = noList.Dir.File("missing/Warning.lst");
    EXPECT_THROW(noList.Step(), FileError);
    EXPECT_FALSE(FileExists(noList.Dir.File("run.res")));
}

TEST(CalcTimeStep, NumbersOutOfRangeStopTheCallBeforeAnyRecord)
{
    TEngineRun r;
    r.Step();
    const std::string before = r.Result();
    const TCarriedState carried = r.s.Carried;
    r.d.Pp[1] = 1e308;  // evapotranspiration and percolation overflow
    r.d.EpA[1] = 1e308;
    try {
        r.Step();
        FAIL() << "no error";
    } catch (const KestramoError& e) {
        // The overflow may be caught by either of two checks, so both messages are accepted.
        EXPECT_TRUE(std::string(e.what()) == OutOfRangeMessage(2) || std::string(e.what()) == WaterTableRunawayMessage(2))
            << e.what();
    }
    // File, step count and carried state all stay at the last good step, so the series is not left
    // half advanced.
    EXPECT_EQ(r.Result(), before);
    EXPECT_EQ(r.s.StepsDone, 2);
    EXPECT_EQ(r.s.Carried.Dw, carried.Dw);
    EXPECT_EQ(OutOfRangeMessage(2),
              "The calculations of time step 2 give numbers out of range. The calculations are "
              "stopped. Please adjust the input.");
}

// A number out of range stops the step wherever it is: in a field the step does not use, in
// a frequency of the record, in the transition zone's salinities as the record reports them or
// as the next step starts from them.
TEST(CalcTimeStep, NumbersOutOfRangeAnywhereStopTheStep)
{
    // Finite in itself, but close to the largest double, about 1.797e308: adding two of them gives
    // infinity. A case can therefore start from finite inputs and go out of range only within the
    // step.
    static constexpr double huge = 1.7e308;
    const struct {
        const char* name;
        void (*change)(TScenario&);
    } cases[] = {
        {"unused input", [](TScenario& d) { d.Kd = 0, d.Frd[1] = std::nan(""); }},
        {"frequency", [](TScenario& d) { d.CA0 = huge; }},
        {"transition zone mean", [](TScenario& d) { d.Cxa0 = huge, d.Cxb0 = huge; }},
        {"transition zone before its mean", [](TScenario& d) { d.Cx0 = std::nan(""); }},
        {"transition zone before it is one", [](TScenario& d) { d.Kd = 0, d.Cxa0 = std::nan(""); }},
    };
    for (const auto& c : cases) {
        TScenario d;
        ApplyPageDefaults(d);
        c.change(d);
        TSeriesProgress p;
        // CalcStep is called directly, without files, so the start of a series is set by hand and
        // the refused record is looked for in the vector.
        p.FirstStep = p.StepNo = 1;
        TCalcState s;
        std::vector<TStepRecord> records;
        try {
            CalcStep(d, p, s, records);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const KestramoError& e) {
            EXPECT_EQ(e.what(), OutOfRangeMessage(1)) << c.name;
        }
        EXPECT_TRUE(records.empty()) << c.name;
        EXPECT_EQ(s.StepsDone, 0) << c.name;
    }
}

// Scenarios that pass the input check but are extreme: each finishes with finite numbers or
// stops with a message.
TEST(CalcTimeStep, ExtremeScenariosFinishOrStopWithAMessage)
{
    // No results are expected here, only one of two endings. An exception of another kind is not
    // caught and fails the test.
    const struct {
        const char* name;
        void (*change)(TScenario&);
    } cases[] = {
        {"huge inflow", [](TScenario& d) { d.Gi[1] = 1e6; }},
        {"huge outflow", [](TScenario& d) { d.Go[1] = 1e6; }},
        {"huge irrigation", [](TScenario& d) { d.IaA[1] = 1e12, d.IaB[1] = 1e12; }},
        {"porosities near 0", [](TScenario& d) { d.Per = 1e-9, d.Pex = 1e-9, d.Peq = 1e-9; }},
        {"total pores near 0", [](TScenario& d) { d.Ptr = 1e-9, d.Ptx = 1e-9, d.Ptq = 1e-9, d.Per = 1e-9, d.Pex = 1e-9, d.Peq = 1e-9; }},
        {"thick layers", [](TScenario& d) { d.Dx = 1e5, d.Dq = 1e6, d.Dc = 1e4; }},
        {"huge drains", [](TScenario& d) { d.QH1 = 1e9, d.QH2 = 1e9; }},
        {"huge salinities", [](TScenario& d) { d.Cic = 1e300, d.CA0 = 1e300, d.Cq0 = 1e300; }},
        {"salinities at the top of the range", [](TScenario& d) { d.CA0 = 1.7e308, d.CB0 = 1.7e308; }},
        {"leaching near 0", [](TScenario& d) { d.Flr = 1e-12, d.Flx = 1e-12, d.Flq = 1e-12; }},
    };
    for (const auto& c : cases) {
        TEngineRun r;
        c.change(r.d);
        try {
            r.Steps(3);
        } catch (const KestramoError& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find("Please adjust the input."), std::string::npos) << c.name;
        }
        // Checked after a stop as well, since records written before the failing step remain in
        // the files.
        const std::string text = r.Result() + r.Frequency();
        EXPECT_FALSE(HasNonFinite(text)) << c.name;
    }
}

TEST(CalcTimeStep, SeriesSideBySide)
{
    // The three runs take turns within one process. State shared between them would let b's
    // changed input reach the others, and a would no longer match alone.
    TEngineRun a, b, alone;
    b.d.Pp[1] = 0.2;
    for (int i = 0; i < 3; ++i) {
        a.Step();
        b.Step();
        alone.Step();
    }
    EXPECT_EQ(a.ResultInAnyFolder(), alone.ResultInAnyFolder());
    // Shows that the change in b does alter the result, without which the equality above would
    // prove little.
    EXPECT_NE(a.ResultInAnyFolder(), b.ResultInAnyFolder());
}

}  // namespace
}  // namespace kestramo::test
