// Calibration: the twin experiment (observations made by a known scenario are recovered from a
// base moved away from it), the fitted file that reproduces the reported fit, the same report
// with any number of jobs, and arguments that cannot be calibrated.
#include "common/Prompts.h"
#include "common/TextLines.h"
#include "engine/RecordLayout.h"
#include "engine/ResultText.h"
#include "output/ResultReader.h"
#include "scenario/InputFile.h"
#include "scenario/ScenarioFields.h"
#include "study/CalibrationReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include <atomic>

namespace kestramo::test {
namespace {

const std::string BasePath = std::string(KESTRAMO_EXAMPLES) + "/page-defaults.inp";

TScenario Example(int steps)
{
    TScenario d;
    SilentPrompts prompts;
    EXPECT_NO_THROW(ReadInputFile(d, BasePath, prompts));
    d.Nm = steps;
    return d;
}

void Set(TScenario& d, const char* symbol, double v)
{
    FindScenarioField(symbol)->RealIn(d) = v;
}

// Observations of CrA, CrB, Cxa and Dw every third step of the scenario's own series, as its
// result file holds them.
TObservations ObservedFrom(const TScenario& truth)
{
    TScenario d = truth;
    TCalcState s;
    TRunTexts texts;
    const std::vector<TStepRecord> records = RunSeries(d, s, "truth.inp").Records;
    AppendRecords(texts, records.data(), records.size(), "truth.inp");
    std::string csv = "step,symbol,value\n";
    for (const TStepRecord& rec : ReadResultRecords(texts.Result, "truth.res")) {
        if (rec.Number == 0 || rec.Number % 3 != 0) continue;
        for (TOut o : {TOut::CrA, TOut::CrB, TOut::Cxa, TOut::Dw})
            csv += std::to_string(rec.Number) + "," + std::string(SymbolName(o)) + "," + ValueText(rec[o]) + "\n";
    }
    return ParseObservations(csv, "truth.csv");
}

// The page-defaults example of 24 steps observed as it is, and a base with Flr and Flx moved
// away from it.
TFitProblem Twin()
{
    TFitProblem p;
    const TScenario truth = Example(24);
    p.Observed = ObservedFrom(truth);
    p.Base = truth;
    Set(p.Base, "Flr", 0.4);
    Set(p.Base, "Flx", 0.5);
    p.BasePath = "base.inp";
    p.Parameters = FitParametersOf({{"Flr", 0.2, 1}, {"Flx", 0.2, 1}});
    return p;
}

std::string StatisticsOfFile(const TFitProblem& p, const std::string& text)
{
    TScenario d;
    SilentPrompts prompts;
    ReadInputText(d, text, "fitted.inp", prompts);
    TCalcState s;
    return FitStatisticsCsv(FitStatisticsOfRun(p.Observed, RunSeries(d, s, "fitted.inp").Records, "fitted.inp"));
}

TEST(Calibration, TwinExperimentRecoversTheFitAndItsFileReproducesIt)
{
    const TFitProblem p = Twin();
    TCalibrationOptions options;
    options.Jobs = 2;
    TCalibration calibration(p, options);
    const TCalibrationResult r = calibration.Finish();
    EXPECT_GT(r.BaseObjective, 0);
    EXPECT_LE(r.FittedObjective, 0.1 * r.BaseObjective);
    EXPECT_FALSE(r.Stopped);
    EXPECT_LE(static_cast<long long>(r.RunCount()) + 1, DefaultMaxRuns(2));
    // The profiles: ProfilePoints points of each parameter, from its low bound to its high one,
    // each the least objective of a search of the other parameter with this one held.
    ASSERT_EQ(r.Profiles.size(), 2u);
    ASSERT_EQ(r.ProfileCurves.size(), 2u);
    for (size_t k = 0; k < 2; ++k) {
        ASSERT_EQ(r.ProfileCurves[k].size(), ProfilePoints);
        EXPECT_EQ(r.ProfileCurves[k].front().Value, p.Parameters[k].Lo);
        EXPECT_EQ(r.ProfileCurves[k].back().Value, p.Parameters[k].Hi);
        EXPECT_GT(r.Profiles[k].size(), ProfilePoints);  // the other parameter searched at each point
        for (const TFitRun& run : r.Profiles[k]) EXPECT_EQ(run.Stage, TFitStage::Profile);
        for (const TProfilePoint& point : r.ProfileCurves[k]) {
            EXPECT_GE(point.Objective, r.BestRun().Objective);
            EXPECT_EQ(point.Others[k], point.Value);
            const auto made = std::find_if(r.Profiles[k].begin(), r.Profiles[k].end(),
                                           [&](const TFitRun& run) { return run.Typed == point.Others; });
            ASSERT_NE(made, r.Profiles[k].end());
            EXPECT_EQ(made->Objective, point.Objective);
        }
    }
    EXPECT_EQ(&r.Run(r.Runs.size()), &r.Profiles[0][0]);
    // One run of differences per parameter after the profiles, and at most one more (the
    // Gauss-Newton step); the uncertainty from them.
    ASSERT_GE(r.JacobianRuns.size(), 2u);
    ASSERT_LE(r.JacobianRuns.size(), 3u);
    EXPECT_EQ(&r.Run(r.RunCount() - 1), &r.JacobianRuns.back());
    for (const TFitRun& run : r.JacobianRuns) EXPECT_EQ(run.Stage, TFitStage::Jacobian);
    ASSERT_TRUE(r.Uncertainty.Computed) << r.Uncertainty.Why;
    EXPECT_EQ(r.Uncertainty.Step[0], r.JacobianRuns[0].Values[0] - r.BestRun().Values[0]);
    EXPECT_GE(std::abs(r.Uncertainty.Step[0]), 0.01 - 1e-12);  // the file holds Flr to two decimals
    EXPECT_TRUE(r.FTest);
    EXPECT_DOUBLE_EQ(r.BehaviouralFactor, FTestFactor(2, p.Observed.Points.size()));

    // The fitted file holds the best run's values, and running it gives the reported statistics.
    const TFitRun& best = r.BestRun();
    EXPECT_EQ(FindScenarioField("Flr")->RealIn(r.Fitted), best.Values[0]);
    EXPECT_EQ(FindScenarioField("Flx")->RealIn(r.Fitted), best.Values[1]);
    EXPECT_EQ(InputFileText(r.Fitted), r.FittedText);
    EXPECT_EQ(StatisticsOfFile(p, r.FittedText), FitStatisticsCsv(r.FittedStats));
    EXPECT_EQ(r.FittedObjective, best.Objective);
    EXPECT_EQ(r.Runs.front().Stage, TFitStage::Base);
    EXPECT_EQ(r.BaseValues, (std::vector<double>{0.4, 0.5}));
}

// The twin experiment of the worked example: ten years of months with their wet and dry
// seasons made by a known field (Flr 0.65, QH1 0.0025, Go 0.12), observed twice a year with
// noise, 20 times over. The 95 % intervals of the identifiable parameters hold the truth in
// nearly every replicate, as 95 % intervals should.
TEST(Calibration, IntervalsOfTheIdentifiableParametersHoldTheTruth)
{
    const std::string examples = KESTRAMO_EXAMPLES;
    TScenario truth;
    SilentPrompts prompts;
    ReadInputFile(truth, examples + "/ten-year-field.inp", prompts);
    const TSchedule seasons = ReadSchedule(examples + "/wet-and-dry-seasons.csv");
    TScenario base = truth;
    Set(truth, "Flr", 0.65);
    Set(truth, "QH1", 0.0025);
    Set(truth, "Go", 0.12);
    TScenario d = truth;
    TCalcState s;
    const std::vector<TStepRecord> records = RunScheduledSeries(d, s, "truth.inp", seasons).Records;
    const std::vector<std::pair<TOut, double>> noise = {{TOut::CrA, 0.4}, {TOut::Dw, 0.03}};
    const std::vector<double> values = {0.65, 0.0025, 0.12};
    int held[3] = {}, identifiable[3] = {};
    for (std::uint64_t replicate = 1; replicate <= 20; ++replicate) {
        std::mt19937_64 random(replicate);
        std::string csv = "step,symbol,value\n";
        for (const TStepRecord& r : records) {
            if (r.Number % 6 != 3) continue;
            for (const auto& [o, sd] : noise) {
                const double v = r[o] + std::normal_distribution<double>(0, sd)(random);
                csv += std::to_string(r.Number) + "," + std::string(SymbolName(o)) + "," + ValueText(v) + "\n";
            }
        }
        TFitProblem p;
        p.Base = base;
        p.BasePath = "field.inp";
        p.Observed = ParseObservations(csv, "field.csv");
        p.Schedule = seasons;
        p.Parameters = FitParametersOf({{"Flr", 0.2, 1}, {"QH1", 0.0005, 0.005}, {"Go", 0, 0.3}});
        TCalibrationOptions options;
        options.Jobs = 4;
        options.Seed = replicate;
        TCalibration calibration(p, options);
        const TCalibrationResult r = calibration.Finish();
        ASSERT_TRUE(r.Uncertainty.Computed) << r.Uncertainty.Why;
        for (size_t k = 0; k < 3; ++k) {
            const bool flagged = std::any_of(r.Warnings.begin(), r.Warnings.end(), [&](const TParameterWarning& w) {
                return w.Parameter == k && w.Kind == TFitWarning::NotIdentifiable;
            });
            if (flagged) continue;
            ++identifiable[k];
            if (r.Uncertainty.Low[k] <= values[k] && values[k] <= r.Uncertainty.High[k]) ++held[k];
        }
    }
    // Flr and Go are identifiable from these observations in every replicate.
    EXPECT_EQ(identifiable[0], 20);
    EXPECT_EQ(identifiable[2], 20);
    for (size_t k = 0; k < 3; ++k) {
        if (identifiable[k] > 0) EXPECT_GE(held[k], identifiable[k] - 2) << "parameter " << k << ": " << held[k] << " of " << identifiable[k];
    }
}

TEST(Calibration, TheSameSeedGivesTheSameReportWithAnyJobs)
{
    const TFitProblem p = Twin();
    std::vector<std::string> reports, runs;
    for (int jobs : {1, 4}) {
        TCalibrationOptions options;
        options.Jobs = jobs;
        options.Seed = 3;
        TCalibration calibration(p, options);
        const TCalibrationResult r = calibration.Finish();
        reports.push_back(CalibrationReportCsv(p, r));
        runs.push_back(CalibrationRunsCsv(p, r));
    }
    EXPECT_EQ(reports[0], reports[1]);
    EXPECT_EQ(runs[0], runs[1]);
}

// The base is what was observed: its own run fits exactly, and being the first of the best it
// is the fitted run, so the report is known but for its counts of runs.
TEST(Calibration, ReportOfAFitThatIsKnown)
{
    TFitProblem p;
    p.Base = Example(12);
    p.Observed = ObservedFrom(p.Base);
    p.BasePath = "base.inp";
    p.Parameters = FitParametersOf({{"Flr", 0.7, 0.9}});
    TCalibration calibration(p, {});
    const TCalibrationResult r = calibration.Finish();
    ASSERT_EQ(r.Best, 0u);
    // An exact fit: no residual, so no spread about the fitted value; the difference of one
    // step of the file's column (Flr to two decimals) moves the fit.
    std::string expected =
        "section,symbol,run,quantity,value\r\n"
        "parameter,Flr,,lo,0.7\r\n"
        "parameter,Flr,,hi,0.9\r\n"
        "parameter,Flr,base,value,0.8\r\n"
        "parameter,Flr,search,value,0.8\r\n"
        "parameter,Flr,fitted,value,0.8\r\n"
        "parameter,Flr,behavioural,min,0.8\r\n"
        "parameter,Flr,behavioural,max,0.8\r\n"
        "uncertainty,Flr,fitted,standard_error,0\r\n"
        "uncertainty,Flr,fitted,low_95,0.8\r\n"
        "uncertainty,Flr,fitted,high_95,0.8\r\n"
        "uncertainty,Flr,fitted,identifiability,1\r\n"
        "uncertainty,Flr,fitted,step," + ValueText(r.Uncertainty.Step[0]) + "\r\n"
        "correlation,Flr,,Flr,\r\n"
        "covariance,Flr,,Flr,0\r\n";
    EXPECT_NEAR(r.Uncertainty.Step[0], 0.01, 1e-12);
    ASSERT_EQ(r.ProfileCurves.size(), 1u);
    for (size_t j = 0; j < ProfilePoints; ++j) {
        const std::string at = "profile,Flr," + std::to_string(j + 1) + ",";
        EXPECT_NEAR(r.ProfileCurves[0][j].Value, 0.7 + 0.05 * static_cast<double>(j), 1e-12);
        expected += at + "value," + ValueText(r.ProfileCurves[0][j].Value) + "\r\n" + at + "objective," +
                    ValueText(r.ProfileCurves[0][j].Objective) + "\r\n";
    }
    EXPECT_EQ(r.ProfileCurves[0][2].Objective, 0);
    for (const char* run : {"base", "fitted"}) {
        for (const char* symbol : {"Dw", "CrA", "CrB", "Cxa"}) {
            const std::string at = std::string("statistic,") + symbol + "," + run + ",";
            expected += at + "n,4\r\n" + at + "rmse,0\r\n" + at + "bias,0\r\n" + at + "mae,0\r\n" + at + "nse,1\r\n" +
                        at + "r2,1\r\n" + at + "kge,1\r\n" + at + "log_nse,1\r\n";
        }
    }
    expected += "objective,,base,value,0\r\n"
                "objective,,fitted,value,0\r\n";
    for (const char* run : {"base", "fitted"})
        for (const char* symbol : {"Dw", "CrA", "CrB", "Cxa"}) expected += std::string("objective,") + symbol + "," + run + ",value,0\r\n";
    expected += "calibration,,,runs," + std::to_string(r.RunCount()) + "\r\n"
                "calibration,,,failed_runs,0\r\n"
                "calibration,,,behavioural_runs," + std::to_string(r.BehaviouralCount) + "\r\n"
                "calibration,,,behavioural_factor," + ValueText(1 + 1.0 / 15 * FisherFQuantile(0.95, 1, 15)) + "\r\n"
                "calibration,,,behavioural_rule,f_test\r\n"
                "calibration,,,behavioural_threshold,0\r\n"
                "calibration,,,observations,16\r\n"
                "calibration,,,excluded_observations,0\r\n"
                "calibration,,,residual_variance,0\r\n"
                "calibration,,,jacobian_runs,1\r\n"
                "calibration,,,seed,1\r\n"
                "calibration,,,stopped,0\r\n";
    EXPECT_EQ(CalibrationReportCsv(p, r), expected);
    const std::vector<std::string> runs = SplitLines(CalibrationRunsCsv(p, r));
    EXPECT_EQ(runs[0], "run,stage,search,Flr,Flr_typed,status,objective,message");
    EXPECT_EQ(runs[1], "1,base,,0.8,0.8,ok,0,");
    EXPECT_EQ(runs.size(), r.RunCount() + 1);
}

TEST(Calibration, WarnsOfAParameterOnABoundOrWithoutEffect)
{
    TFitProblem p = Twin();
    // The observations do not see the leaching of the deep aquifer; the truth's Flr is 0.8.
    p.Parameters = FitParametersOf({{"Flr", 0.2, 0.6}, {"Flx", 0.2, 1}, {"Flq", 0.2, 1}});
    TCalibration calibration(p, {});
    const TCalibrationResult r = calibration.Finish();
    std::vector<std::string> warnings;
    for (const TParameterWarning& w : r.Warnings) warnings.push_back(w.Text);
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "Flr sits on its bound 0.6: the best fit may lie beyond it",
                            "Flq is not identifiable: its identifiability is 0, below 0.5, and its profile stays "
                            "behavioural from 0.2 to 1 with the other parameters searched anew",
                        }));
}

TEST(Calibration, StopsAndReportsTheBestSoFar)
{
    const TFitProblem p = Twin();
    std::atomic<bool> stop{false};
    TCalibrationOptions options;
    options.Stop = &stop;
    options.Progress = [&](size_t done, size_t) { stop = stop || done >= 12; };
    TCalibration calibration(p, options);
    const TCalibrationResult r = calibration.Finish();
    EXPECT_TRUE(r.Stopped);
    EXPECT_EQ(r.RunCount(), 12u);  // the base and 11 samples
    EXPECT_TRUE(r.Profiles.empty());
    EXPECT_EQ(r.FittedObjective, r.BestRun().Objective);
    EXPECT_NE(CalibrationReportCsv(p, r).find("calibration,,,stopped,1\r\n"), std::string::npos);
}

// The study's own words name the field and the value; the error says which range it is about.
TEST(Calibration, RangesThatCannotBeCalibrated)
{
    const struct {
        std::vector<TFittedRange> fit;
        size_t index;
        const char* message;
    } cases[] = {
        {{{"Rain", 0, 1}}, 0, "unknown input symbol \"Rain\""},
        {{{"CrA", 1, 5}}, 0, "CrA is an output symbol; only input symbols are fitted"},
        {{{"Nm", 1, 5}}, 0, "Nm cannot change: the titles, Tst and Nm belong to the whole series"},
        {{{"Kd", 0, 1}}, 0, "Kd is a list (0 or 1) and cannot be fitted"},
        {{{"Flr", 0.9, 0.5}}, 0, "the low bound 0.9 must be below the high bound 0.5"},
        {{{"Flr", std::nan(""), 0.5}}, 0, "\"nan\" is not a number"},
        {{{"Flr", 0.2, 1}, {"Flr", 0.3, 0.9}}, 1, "Flr is already fitted"},
        {{{"Flr", 0, 1}}, 0, "the checks refuse Flr = 0: Leaching efficiencies Flr, Flt, and Flq must be > 0."},
        {{{"IaA", -0.5, 1}}, 0, "the checks refuse IaA = -0.5: "},
        {{{"Flr", 0.2, 1}, {"A", 0.5, 0.9}}, 1, "the checks refuse A = 0.9: "},
        {{{"Chi", 1, 5}}, 0, "Ch does not apply in base.inp: the input page greys it"},  // no inflow: Gi = 0
        // The input file holds Flr with two decimals: no value of it lies within the range.
        {{{"Flr", 0.601, 0.604}}, 0, "the input file holds Flr with 2 decimals, and no such value lies from 0.601 to 0.604"},
        {{{"Flr", 0.2, 1e308}}, 0, "Flr = 1e+308 cannot be written to an input file: "},
    };
    for (const auto& c : cases) {
        try {
            TFitProblem p = Twin();
            p.Parameters = FitParametersOf(c.fit);
            CheckCalibration(p);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const StudyInputError& e) {
            EXPECT_EQ(std::string(e.what()).substr(0, std::string(c.message).size()), c.message);
            EXPECT_EQ(e.Input, TStudyInput::Fitted) << c.message;
            EXPECT_EQ(e.Index, c.index) << c.message;
        }
    }
}

// The fit lies within its ranges as the input file holds it: a base outside them is reported
// but neither a start nor the fit, and a value that rounding takes out of its range at a bound
// is moved inward.
TEST(Calibration, TheFitLiesWithinItsRangesAsTheFileHoldsIt)
{
    for (const TFittedRange& range : {TFittedRange{"Flr", 0.2, 0.35}, TFittedRange{"Flr", 0.601, 0.7}}) {
        TFitProblem p = Twin();
        Set(p.Base, "Flr", 0.8);
        p.Parameters = FitParametersOf({range});
        TCalibrationOptions options;
        options.MaxRuns = MinimumRuns(1) + 10;
        TCalibration calibration(p, options);
        const TCalibrationResult r = calibration.Finish();
        EXPECT_EQ(r.BaseValues[0], 0.8);
        EXPECT_TRUE(std::isfinite(r.BaseObjective));
        const double fitted = r.BestRun().Values[0];
        EXPECT_GE(fitted, range.Lo) << range.Lo;
        EXPECT_LE(fitted, range.Hi) << range.Lo;
        EXPECT_EQ(FindScenarioField("Flr")->RealIn(r.Fitted), fitted);
        EXPECT_GE(r.BehaviouralRange[0].first, range.Lo);
        EXPECT_LE(r.BehaviouralRange[0].second, range.Hi);
        for (size_t i = 0; i < r.RunCount(); ++i) {
            const TFitRun& run = r.Run(i);
            if (run.Stage == TFitStage::Base || run.Values.empty()) continue;
            EXPECT_TRUE(WithinRanges(p, run)) << StageText(run.Stage) << " " << run.Typed[0] << " as " << run.Values[0];
        }
        const std::vector<std::string> summary = CalibrationSummary(p, r);
        EXPECT_NE(summary[1].find("base 0.8, outside the range"), std::string::npos) << summary[1];
    }
    EXPECT_EQ(HeldWithin(0.6012, 0.601, 0.7, 2), 0.61);
    EXPECT_EQ(HeldWithin(0.6998, 0.6, 0.699, 2), 0.69);
    EXPECT_EQ(HeldWithin(0.65, 0.6, 0.7, 2), 0.65);
}

// A base that its file holds as the checks want it, but the input page (on which every run is
// typed) holds otherwise: A below 1 with B = 0, which the page shows as -1.
TEST(Calibration, ABaseThatThePageCannotSaveIsRefusedSo)
{
    TFitProblem p = Twin();
    Set(p.Base, "B", 0);
    p.Parameters = FitParametersOf({{"Flr", 0.1, 1}});
    try {
        CheckCalibration(p);
        ADD_FAILURE() << "accepted";
    } catch (const PageRefusesBase& e) {
        EXPECT_EQ(std::string(e.what()), "base.inp: the base scenario as the input page holds it has input errors");
        ASSERT_GE(e.Errors.size(), 2u);
        EXPECT_EQ(e.Errors[0].rfind("The sum of areas A and B in season 1", 0), 0u) << e.Errors[0];
        EXPECT_EQ(e.Errors[1], "the input page holds B = -1 where the file has 0");
    }
}

// A fitted field that the schedule sets from a step on is fitted for the steps before it alone:
// the calibration says so.
TEST(Calibration, WarnsOfAFieldTheScheduleSets)
{
    TFitProblem p = Twin();
    p.Parameters = FitParametersOf({{"IaA", 0.5, 1.2}});
    p.Schedule = ParseSchedule("step,IaA\n5,0.9\n", "seasons.csv");
    TCalibrationOptions options;
    options.MaxRuns = MinimumRuns(1);
    TCalibration calibration(p, options);
    const TCalibrationResult r = calibration.Finish();
    const auto w = std::find_if(r.Warnings.begin(), r.Warnings.end(),
                                [](const TParameterWarning& x) { return x.Kind == TFitWarning::SetBySchedule; });
    ASSERT_NE(w, r.Warnings.end());
    EXPECT_EQ(w->Text, "IaA is fitted for steps 1 to 4 only: the schedule seasons.csv sets it from step 5 on");
    EXPECT_NE(CalibrationReportCsv(p, r).find("warning,IaA,,set_by_schedule,5"), std::string::npos);
}

}  // namespace
}  // namespace kestramo::test
