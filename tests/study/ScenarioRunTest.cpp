// Running a scenario: the outcome of every kind of run, classified once, with what refused it
// and the files named once.
#include "engine/ResultText.h"
#include "scenario/InputCheck.h"
#include "study/ScenarioRun.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace kestramo::test {
namespace {

TScenario Defaults()
{
    TScenario d;
    ApplyPageDefaults(d);
    return d;
}

struct TRunCase {
    const char* Name;
    void (*Change)(TScenario& d);
    const char* Schedule;        // CSV, or nullptr
    const char* Typed;           // "Symbol=text" typed on the page before the run, or nullptr
    TRunOutcome Outcome;
    TRefusingCheck RefusedBy;
    int RefusedStep;
    int StepsRun;
    const char* Message;  // the start of the report's one line
    bool Heading;          // the problem lines start with the error list's heading
    bool RefusedUnchanged = false;  // the refused step has no change of its own
};

class ScenarioRun : public testing::TestWithParam<TRunCase> {};

TEST_P(ScenarioRun, ClassifiesTheOutcome)
{
    const TRunCase& c = GetParam();
    TScenario d = Defaults();
    if (c.Change) c.Change(d);
    std::optional<TSchedule> schedule;
    if (c.Schedule) schedule = ParseSchedule(c.Schedule, "s.csv");
    // A page only for the values typed: a scenario such as the failing step's, which no input
    // file can hold, cannot be opened on one.
    TPageModel page;
    if (c.Typed) page.Open(d);
    std::vector<TTypedValue> typed;
    if (c.Typed) {
        const std::string t = c.Typed;
        typed.push_back({FindStudyField(t.substr(0, t.find('='))), t.substr(t.find('=') + 1), 0});
    }
    TRunRequest request(d, "/runs/case.inp", schedule ? *schedule : NoChanges());
    if (!typed.empty()) request.Typed.emplace(TTypedInput{page, typed});
    request.KeepRecords = true;
    TScenarioRunner runner;
    const TRunReport& r = runner.Run(request);
    EXPECT_EQ(r.Outcome, c.Outcome);
    EXPECT_EQ(r.RefusedBy, c.RefusedBy);
    EXPECT_EQ(r.RefusedStep, c.RefusedStep);
    EXPECT_EQ(r.RefusedUnchanged, c.RefusedUnchanged);
    EXPECT_EQ(r.StepsRun, c.StepsRun);
    EXPECT_EQ(r.Message().rfind(c.Message, 0), 0u) << r.Message();
    EXPECT_EQ(r.Records.size(), c.StepsRun == 0 ? 0u : static_cast<size_t>(c.StepsRun) + 1);
    if (c.Outcome == TRunOutcome::InputErrors) {
        ASSERT_FALSE(r.ProblemLines().empty());
        EXPECT_EQ(r.ProblemLines().front() == ErrorListHeading, c.Heading);
        EXPECT_EQ(r.ProblemLines().size(), r.Errors.size() + (c.Heading ? 1 : 0));
    }
    EXPECT_EQ(static_cast<bool>(r.Failure), c.Outcome == TRunOutcome::StepFailed);
}

using O = TRunOutcome;
using R = TRefusingCheck;

INSTANTIATE_TEST_SUITE_P(
    Cases, ScenarioRun,
    testing::Values(
        TRunCase{"ok", nullptr, nullptr, nullptr, O::Ok, R::None, 0, 12, "", false},
        TRunCase{"ok_with_changes", nullptr, "step,Pp\n3,0.4\n", "IaA=0.9", O::Ok, R::None, 0, 12, "", false},
        TRunCase{"quick_check", [](TScenario& d) { d.A[1] = 0.6; d.B[1] = 0.5; }, nullptr, nullptr, O::InputErrors,
                 R::Quick, 0, 0, "The sum of areas A and B in season 1 must >= 0 and <= 1", false},
        TRunCase{"full_check", [](TScenario& d) { d.Dr = 0.05; }, nullptr, nullptr, O::InputErrors, R::Full, 0, 0,
                 "Rootzone thickness Dr must be greater than 0.1 m.", true},
        TRunCase{"typed_value", nullptr, nullptr, "Gi=-0.1", O::InputErrors, R::Field, 0, 0,
                 "The ground water inflow cannot be negative", false},
        TRunCase{"typed_value_the_quick_check_refuses", nullptr, nullptr, "B=0.8", O::InputErrors, R::Quick, 0, 0,
                 "The sum of areas", false},
        TRunCase{"field_at_a_change", nullptr, "step,Gi\n3,-0.1\n", nullptr, O::InputErrors, R::Field, 3, 2,
                 "step 3: The ground water inflow cannot be negative", true},
        TRunCase{"quick_check_at_a_change", nullptr, "step,B\n4,0.8\n", nullptr, O::InputErrors, R::Quick, 4, 3,
                 "step 4: The sum of areas", true},
        TRunCase{"full_check_at_a_change", nullptr, "step,Ptr\n5,1.5\n", nullptr, O::InputErrors, R::Full, 5, 4,
                 "step 5: The porespace Ptr", true},
        // Drains from step 2 in a series without them: the series keeps Kd = 0, and the page
        // set Cx0 to -1, so step 3, which changes nothing, fails the full check.
        TRunCase{"full_check_after_a_change", [](TScenario& d) { d.Kd = 0; },
                 "step,Kd,Dd,QH1,QH2,Frd,Gu,Cxa0,Cxb0\n2,1,1.5,0.002,0.001,0,0,6,8\n", nullptr, O::InputErrors, R::Full,
                 3, 2, "step 3: Salinity of the transition zone must be > 0", true, true},
        TRunCase{"bottom", [](TScenario& d) { d.Dq = 1; d.Go[1] = 0.9; }, nullptr, nullptr, O::BottomReached, R::None,
                 0, 1, "the water table reached the bottom of the aquifer in step 1", false},
        TRunCase{"step_failed", [](TScenario& d) { d.Pp[1] = 1e308; d.EpA[1] = 1e308; }, nullptr, nullptr,
                 O::StepFailed, R::None, 0, 0, "", false}),
    [](const testing::TestParamInfo<TRunCase>& info) { return std::string(info.param.Name); });

// No schedule is an empty one: the records are those of the series without changes, and the
// runner's buffers carry nothing from one run to the next.
TEST(ScenarioRun, NoScheduleIsAnEmptyOne)
{
    const TScenario d = Defaults();
    TCalcState s;
    TScenario copy = d;
    const TSeriesResult plain = RunSeries(copy, s, "/runs/case.inp");
    const TSchedule empty;
    TScenarioRunner runner;
    for (const TSchedule* schedule : {&NoChanges(), &empty}) {
        TRunRequest request(d, "/runs/case.inp", *schedule);
        request.KeepRecords = true;
        const TRunReport& r = runner.Run(request);
        ASSERT_EQ(r.Records.size(), plain.Records.size());
        for (size_t i = 0; i < r.Records.size(); ++i) EXPECT_EQ(r.Records[i].Values, plain.Records[i].Values) << i;
    }
}

// The banner names the result file where it is written, and it shares the written files' stem.
TEST(ScenarioRun, TheFilesAndTheBannerShareTheirStem)
{
    TempDir dir;
    const std::string input = dir.File("a.b.inp");
    for (const std::string folder : {std::string(), dir.File("out")}) {
        const TRunFileNames files = RunFileNames(input, folder);
        const std::string stem = (folder.empty() ? dir.Path().string() : folder) + "/a.b";
        EXPECT_EQ(files.Result, stem + ".res");
        EXPECT_EQ(files.Frequency, stem + ".frq");
        EXPECT_EQ(files.Banner, stem + ".RES");
    }
    const TRunFileNames at = RunFileNamesAt(dir.File("x.out"), dir.File("y.txt"));
    EXPECT_EQ(at.Banner, dir.File("x.RES"));

    std::filesystem::create_directory(dir.File("out"));
    const TScenario d = Defaults();
    const TRunFileNames files = RunFileNames(input, dir.File("out"));
    TRunRequest request(d, input);
    request.Files = files;
    TScenarioRunner runner;
    EXPECT_EQ(runner.Run(request).Outcome, TRunOutcome::Ok);
    const std::string result = ReadFile(files.Result);
    EXPECT_NE(result.find(" Name of this output (result) file: " + dir.File("out") + "/a.b.RES\r\n"), std::string::npos);
    EXPECT_NE(result.find(" Name of input (data) file used   : " + dir.File("a.b.INP") + "\r\n"), std::string::npos);
    EXPECT_FALSE(ReadFile(files.Frequency).empty());

    // A refused scenario writes nothing.
    TScenario refused = d;
    refused.Dr = 0.05;
    TRunRequest refusedRequest(refused, input);
    const TRunFileNames other = RunFileNames(dir.File("refused.inp"));
    refusedRequest.Files = other;
    EXPECT_EQ(runner.Run(refusedRequest).Outcome, TRunOutcome::InputErrors);
    EXPECT_FALSE(std::filesystem::exists(other.Result));
}

TEST(ScenarioRun, AChangeBeyondTheSeriesIsAStudyError)
{
    const TScenario d = Defaults();
    const TSchedule schedule = ParseSchedule("step,Pp\n13,0.2\n", "s.csv");
    TRunRequest request(d, "/runs/case.inp", schedule);
    request.Name = "case.inp";
    TScenarioRunner runner;
    try {
        runner.Run(request);
        FAIL() << "no error";
    } catch (const StudyError& e) {
        EXPECT_NE(std::string(e.what()).find("step 13 is beyond the 12 steps of case.inp"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace kestramo::test
