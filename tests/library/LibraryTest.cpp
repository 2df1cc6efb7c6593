// Kestramo as a library: the calls of its header, the example of its page, and two series on
// two threads at once.
#include "kestramo/Kestramo.h"

#include "common/Messages.h"
#include "common/TextLines.h"
#include "engine/RecordLayout.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <thread>

namespace kestramo::test {
namespace {

std::string Example(const std::string& name)
{
    return std::string(KESTRAMO_EXAMPLES) + "/" + name;
}

// The example of docs/library.md gives the files kestramo-cli gives for the same scenario.
TEST(Library, ThePagesExampleRuns)
{
    TempDir dir;
    TScenario changed = ReadScenario(Example("page-defaults.inp"));
    // The example program has to make this same change to the scenario it reads: the comparison of
    // the two .res files at the end holds only when both runs start from equal input.
    changed.Lc[1] = 0.1;
    WriteScenario(changed, dir.File("study.inp"));
    const ProcessResult cli = RunProcess({KESTRAMO_CLI, "run", dir.File("study.inp")});
    ASSERT_EQ(cli.ExitCode, 0) << cli.Err;
    // Both programs write study.res in the same folder, so the first result is moved aside before
    // the second run. Without the rename the example would write over it and there would be
    // nothing left to compare with.
    std::filesystem::rename(dir.File("study.res"), dir.File("cli.res"));

    const ProcessResult r = RunProcess({KESTRAMO_LIBRARY_EXAMPLE, Example("page-defaults.inp"), dir.Path().string()});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const std::vector<std::string> lines = SplitLines(r.Out);
    // Twelve monthly steps print thirteen lines because step 0, the starting state, has a line of
    // its own: lines[0] is step 0 and lines[12] is step 12.
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0], "0 4");
    EXPECT_EQ(lines[12].substr(0, 3), "12 ");
    EXPECT_EQ(ReadFile(dir.File("study.res")), ReadFile(dir.File("cli.res")));
}

// Two different series at once on two threads give each exactly the files it gives alone.
TEST(Library, TwoSeriesOnTwoThreads)
{
    const TScenario monthly = ReadScenario(Example("page-defaults.inp"));
    const TScenario daily = ReadScenario(Example("daily-wells-reuse.inp"));
    TempDir alone, together;
    // The lambda captures nothing, so two threads running it share only what the library itself
    // shares. The input path is used to name the result files; the scenario is passed in already
    // read.
    auto run = [](const TScenario& scenario, const std::string& folder, const char* name) {
        const std::string input = folder + "/" + name;
        WriteResultFiles(RunScenario(scenario, input).Records, input);
    };
    run(monthly, alone.Path().string(), "m.inp");
    run(daily, alone.Path().string(), "d.inp");
    for (int round = 0; round < 4; ++round) {
        // std::thread copies its arguments; std::cref hands over a reference to the scenario
        // instead. Both scenarios are const and outlive the threads, which are joined within the
        // round.
        std::thread a(run, std::cref(monthly), together.Path().string(), "m.inp");
        std::thread b(run, std::cref(daily), together.Path().string(), "d.inp");
        a.join();
        b.join();
        for (const char* file : {"m.res", "m.frq", "d.res", "d.frq"}) {
            std::string expected = ReadFile(alone.File(file));
            const std::string folder = alone.Path().string();
            // Wherever a file names the folder of its run, the expected text is changed from the
            // folder of the single runs to that of the paired ones. Otherwise equal results would
            // differ by their paths alone.
            for (size_t at = expected.find(folder); at != std::string::npos; at = expected.find(folder, at + 1))
                expected.replace(at, folder.size(), together.Path().string());
            ASSERT_EQ(ReadFile(together.File(file)), expected) << file << " round " << round;
        }
    }
}

// One step at a time: without changes the series of RunScenario; a change of the rainfall
// counts from the next step on, a change of the area fractions does not.
TEST(Library, StepsWithChangesInBetween)
{
    const TScenario scenario = ReadScenario(Example("page-defaults.inp"));
    const TSeriesResult whole = RunScenario(scenario);
    TSeriesSteps steps(scenario);
    // Records() holds just what the latest Next() added, so the records are gathered here after
    // each step. The first call gives two records, steps 0 and 1; the second gives one.
    std::vector<TStepRecord> records;
    while (steps.Next()) records.insert(records.end(), steps.Records().begin(), steps.Records().end());
    EXPECT_EQ(steps.Stop(), TSeriesStop::Ended);
    ASSERT_EQ(records.size(), whole.Records.size());
    for (size_t i = 0; i < records.size(); ++i) EXPECT_EQ(records[i].Values, whole.Records[i].Values) << i;
    EXPECT_FALSE(steps.Next());

    TSeriesSteps changed(scenario);
    ASSERT_TRUE(changed.Next());
    EXPECT_EQ(changed.Records().size(), 2u);
    changed.Scenario().Pp[1] = 0.1;
    changed.Scenario().A[1] = 0.7;
    ASSERT_TRUE(changed.Next());
    ASSERT_EQ(changed.Records().size(), 1u);
    const TStepRecord& step2 = changed.Records()[0];
    EXPECT_EQ(step2.Number, 2);
    // A stays at 0.5 although 0.7 was set before this step, while Dw moves away from the unchanged
    // series because the new rainfall already counts. Index 2 of the whole series is step 2, since
    // index 0 is step 0.
    EXPECT_EQ(step2[TOut::A], 0.5);
    EXPECT_NE(step2[TOut::Dw], whole.Records[2][TOut::Dw]);
}

// As on the desktop, a series goes on once its input is mended: after the water table reached
// the bottom of the aquifer with the step after it, under the same number, and after a change
// that the full check refused at a later step with that step, computed as if the refused
// change had never been typed.
TEST(Library, PageStepsGoOnOnceTheInputIsMended)
{
    TScenario scenario = ReadScenario(Example("page-defaults.inp"));
    scenario.Nm = 3;
    TScenario dry = scenario;
    dry.Dq = 1;
    dry.Gw[1] = 2;
    std::vector<std::string> notes;
    TPageSteps bottom(dry, "dry.inp", "dry.inp");
    ASSERT_TRUE(bottom.Next(dry, notes));
    EXPECT_EQ(bottom.Report().Stop, TSeriesStop::BottomReached);
    EXPECT_TRUE(bottom.Over());
    EXPECT_FALSE(bottom.Next(dry, notes));
    ASSERT_TRUE(bottom.GoOn());
    EXPECT_EQ(bottom.Report().Outcome, TRunOutcome::Ok);
    TScenario mended = dry;  // a deeper aquifer, pumped less
    mended.Dq = 60;
    mended.Gw[1] = 0.1;
    std::vector<int> shown;
    while (bottom.Next(mended, notes)) shown.push_back(bottom.LastStepNo());
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(bottom.Report().Stop, TSeriesStop::Ended);
    ASSERT_EQ(bottom.Report().Records.size(), 5u);
    EXPECT_EQ(bottom.Report().Records.back().Number, 4);
    // The step after the bottom starts from where that step left the water table.
    TSeriesSteps same(dry);
    ASSERT_TRUE(same.Next());
    ASSERT_FALSE(same.Next());
    ASSERT_TRUE(same.GoOn());
    same.Scenario() = mended;
    ASSERT_TRUE(same.Next());
    EXPECT_EQ(same.Records()[0].Values, bottom.Report().Records[2].Values);
    EXPECT_FALSE(bottom.GoOn());

    const TSeriesResult whole = RunScenario(scenario);
    TPageSteps refused(scenario, "field.inp", "field.inp");
    ASSERT_TRUE(refused.Next(scenario, notes));
    TScenario bad = scenario;
    bad.Per = 1.5;
    bad.Pp[1] = 0.1;
    EXPECT_FALSE(refused.Next(bad, notes));
    EXPECT_EQ(refused.Report().Outcome, TRunOutcome::InputErrors);
    EXPECT_EQ(refused.Report().RefusedStep, 2);
    ASSERT_TRUE(refused.GoOn());
    EXPECT_FALSE(refused.Over());
    // The porosity mended and the rainfall typed back: the refused change left nothing behind.
    while (refused.Next(scenario, notes)) {
    }
    EXPECT_EQ(refused.Report().Stop, TSeriesStop::Ended);
    ASSERT_EQ(refused.Report().Records.size(), whole.Records.size());
    for (size_t i = 0; i < whole.Records.size(); ++i) EXPECT_EQ(refused.Report().Records[i].Values, whole.Records[i].Values) << i;
    EXPECT_FALSE(refused.GoOn());

    TScenario broken = scenario;
    broken.Per = 1.5;
    TPageSteps first(broken, "bad.inp", "bad.inp");
    EXPECT_TRUE(first.Over());
    EXPECT_FALSE(first.GoOn());
}

// A group file opened as "Group file" opens it shows the table of its group and draws its
// graph as the result file it was saved from does, whatever the separator; a frequency text is
// refused with the desktop's message.
TEST(Library, GroupFilesShowTheirTablesAndGraphs)
{
    for (const char* example : {"page-defaults.inp", "weekly-no-drains.inp", "daily-wells-reuse.inp"}) {
        const TScenario scenario = ReadScenario(Example(example));
        const TResultTexts texts = ResultTexts(RunScenario(scenario).Records, "/data/run.inp");
        for (const TOutputGroupInfo& group : OutputGroupList()) {
            for (const char sep : {'.', ','}) {
                const std::string where = std::string(example) + " " + group.Key + " " + sep;
                const std::string prn = OutputGroupText(texts.Result, "/data/run.res", group.Key, sep).Text;
                const TGroupFileView file = GroupFileView(prn, "run-" + group.Key + ".prn", sep == '.' ? ',' : '.');
                const TGroupView view = OutputGroupView(texts.Result, "/data/run.res", group.Key, sep == '.' ? ',' : '.');
                ASSERT_TRUE(file.Complete) << where;
                EXPECT_EQ(file.Key, group.Key) << where;
                EXPECT_TRUE(file.Grid == view.Grid) << where;
                EXPECT_EQ(file.Clipboard, view.Clipboard) << where;
                EXPECT_EQ(file.Lines.size(), view.Lines.size() + 1) << where;  // and "#"
                std::string drawn, fromFile;
                try {
                    drawn = GraphSvg(texts.Result, "/data/run.res", group.Key, sep).Text;
                } catch (const KestramoError& e) {
                    drawn = e.what();
                }
                try {
                    // Named as the result file, so that the graphs' last lines name the same file.
                    fromFile = GroupFileGraphSvg(prn, "/data/run.res", sep).Text;
                } catch (const KestramoError& e) {
                    fromFile = e.what();
                }
                EXPECT_TRUE(fromFile == drawn) << where;
            }
        }
        const TGroupFileView frequency = GroupFileView(texts.Frequency, "run.prn", '.');
        EXPECT_FALSE(frequency.Complete);
        EXPECT_EQ(frequency.Messages, std::vector<std::string>{"This frequency group file is only meant for spreadsheet use. Graph cannot be made"});
        EXPECT_TRUE(frequency.Grid.empty());
        EXPECT_FALSE(frequency.Lines.empty());
        EXPECT_THROW(GroupFileGraphSvg(texts.Frequency, "run.prn", '.'), KestramoError);
    }
}

TEST(Library, ChecksAndErrorsTellWhy)
{
    TScenario bad = ReadScenario(Example("page-defaults.inp"));
    bad.Dr = 0.05;
    bad.A[1] = 0.9;
    const std::vector<std::string> problems = CheckScenario(bad);
    // Two wrong values give three problems here, yet the same scenario stops the steps below with
    // two errors, so the two lists cannot stand in for each other.
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0], "The sum of areas A and B in season 1 must >= 0 and <= 1");
    EXPECT_EQ(problems[2], " Rootzone thickness Dr must be greater than 0.1 m.");
    TSeriesSteps steps(bad);
    EXPECT_FALSE(steps.Next());
    EXPECT_EQ(steps.Stop(), TSeriesStop::InputErrors);
    EXPECT_EQ(steps.Errors().size(), 2u);

    TempDir dir;
    EXPECT_THROW(ReadScenario(dir.File("none.inp")), FileError);
    WriteFile(dir.File("bad.inp"), "t1\r\nt2\r\nheader\r\n100 x 1 Month\r\n");
    try {
        ReadScenario(dir.File("bad.inp"));
        FAIL() << "no error";
    } catch (const ConversionError& e) {
        EXPECT_EQ(std::string(e.what()), "bad.inp, line 4: \"x\" is not a whole number (Nm)");
    }
    EXPECT_THROW(ReadResultFile(dir.File("none.res")), FileError);
}

// The symbol table as the header gives it: the inputs in the record's order, then the outputs
// in the order of TOut, with their units and places.
TEST(Library, SymbolsWithTheirUnitsAndPlaces)
{
    const std::vector<TSymbolInfo> symbols = Symbols();
    ASSERT_EQ(symbols.size(), static_cast<size_t>(InputCount + OutputCount));
    EXPECT_EQ(symbols.front().Symbol, "Title1");
    const TSymbolInfo& qh1 = symbols[55];
    EXPECT_EQ(qh1.Symbol, "QH1");
    EXPECT_EQ(qh1.Kind, "input");
    EXPECT_EQ(qh1.Unit, "m/day per m");
    EXPECT_EQ(qh1.Default, "0.002");
    EXPECT_EQ(qh1.Applies, "Kd = 1");
    EXPECT_EQ(qh1.InputGroup, 17);
    for (int o = 0; o < OutputCount; ++o) {
        const TSymbolInfo& s = symbols[static_cast<size_t>(InputCount + o)];
        EXPECT_EQ(s.Symbol, SymbolName(static_cast<TOut>(o)));
        EXPECT_EQ(s.Kind, "output");
        EXPECT_EQ(s.ResultLine, FieldPosition(static_cast<TOut>(o)).Line);
    }
    const TSymbolInfo& cw = symbols[static_cast<size_t>(InputCount) + static_cast<size_t>(TOut::Cw)];
    EXPECT_EQ(cw.Applies, "Gw > 0.001");
    EXPECT_EQ(cw.Unit, "dS/m");
}

}  // namespace
}  // namespace kestramo::test

namespace kestramo::test {
namespace {

// A run with its checks and a schedule: the report says what refused a change, for which step,
// with the records before it; the values by symbol keep the record's rules.
TEST(Library, RunsReportTheirOutcome)
{
    const TScenario scenario = ReadScenario(Example("page-defaults.inp"));
    TRunOptions options;
    const TChangeSchedule changes = TChangeSchedule::Parse("step,Gi\n3,-0.1\n", "s.csv");
    options.Changes = &changes;
    const TRunReport refused = RunChecked(scenario, "/runs/a.inp", options);
    EXPECT_EQ(refused.Outcome, TRunOutcome::InputErrors);
    EXPECT_EQ(refused.RefusedBy, TRefusingCheck::Field);
    EXPECT_EQ(refused.RefusedStep, 3);
    EXPECT_EQ(refused.Records.size(), 3u);
    EXPECT_EQ(refused.Message(), "step 3: The ground water inflow cannot be negative");
    EXPECT_EQ(refused.ProblemLines(),
              (std::vector<std::string>{" THE FOLLOWING ERRORS WERE FOUND IN THE INPUT FILE:",
                                        "The ground water inflow cannot be negative"}));

    TScenario deep = scenario;
    deep.Dq = 1;
    deep.Go[1] = 0.9;
    const TRunReport bottom = RunChecked(deep, "/runs/deep.inp");
    EXPECT_EQ(bottom.Outcome, TRunOutcome::BottomReached);
    EXPECT_STREQ(OutcomeText(bottom.Outcome), "bottom reached");

    TScenario d = scenario;
    const TInputSymbol& tst = *InputSymbolOf("Tst");
    const TInputSymbol& pp = *InputSymbolOf("Pp");
    SetText(d, tst, "Week", "'Week'");
    SetReal(d, pp, 0.25, "0.25");
    EXPECT_EQ(d.Tst, "Week");
    EXPECT_EQ(RealOf(d, pp), 0.25);
    EXPECT_THROW(SetText(d, tst, "Weekly", "'Weekly'"), std::invalid_argument);
    EXPECT_THROW(SetReal(d, pp, std::numeric_limits<double>::infinity(), "inf"), std::invalid_argument);
    EXPECT_THROW(SetInteger(d, *InputSymbolOf("NS"), 2, "2"), std::invalid_argument);
    EXPECT_EQ(InputSymbolOf("Rain"), nullptr);

    TempDir dir;
    const std::string same = dir.File("a.res");
    EXPECT_THROW(WriteResultFilesTo(RunScenario(scenario).Records, "/runs/a.inp", same, same), FileError);
}

// A calibration whose samples run elsewhere (CalibrationRuns, as a cluster's workers run them)
// reports as one that runs them itself, and its fitted run's statistics are compare's.
TEST(Library, CalibrationWithItsSamplesRunElsewhere)
{
    const TScenario base = ReadScenario(Example("ten-year-field.inp"));
    const std::string path = Example("ten-year-field.inp");
    const TFieldObservations observed = TFieldObservations::Read(Example("field-observations.csv"));
    const TChangeSchedule seasons = TChangeSchedule::Read(Example("wet-and-dry-seasons.csv"));
    TCalibrationRequest request;
    request.Fitted = {{"Flr", 0.2, 1}, {"Go", 0, 0.3}};
    request.Changes = &seasons;
    request.Seed = 9;
    TCalibrationJob here(base, path, observed, request);
    const TCalibrationReport local = here.Finish();

    TCalibrationJob there(base, path, observed, request);
    std::vector<std::vector<double>> samples;
    for (size_t i = 0; i < there.SampleCount(); ++i) samples.push_back(there.Sample(i));
    const std::vector<TCalibrationRun> runs = CalibrationRuns(base, path, observed, request.Fitted, &seasons, samples);
    for (size_t i = 0; i < runs.size(); ++i) there.SetSample(i, runs[i]);
    const TCalibrationReport remote = there.Finish();
    EXPECT_EQ(remote.ReportCsv, local.ReportCsv);
    EXPECT_EQ(remote.RunsCsv, local.RunsCsv);

    TRunOptions options;
    options.Changes = &seasons;
    const TRunReport fitted = RunChecked(local.Fitted, path, options);
    const std::vector<TGoodnessOfFit> stats = CompareRecords(fitted.Records, observed, "fitted.res");
    ASSERT_EQ(stats.size(), local.FittedStats.size());
    for (size_t i = 0; i < stats.size(); ++i) {
        EXPECT_EQ(stats[i].Symbol, local.FittedStats[i].Symbol);
        EXPECT_EQ(stats[i].Rmse, local.FittedStats[i].Rmse);
        EXPECT_EQ(stats[i].Nse, local.FittedStats[i].Nse);
    }
    EXPECT_LT(local.FittedObjective, local.BaseObjective);
}

}  // namespace
}  // namespace kestramo::test
