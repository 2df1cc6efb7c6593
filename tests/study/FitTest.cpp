// Observations and the goodness of fit: the two forms of the file, its faults with their line
// and column, the statistics and the objective against values worked out by hand, and the
// simulated values that a series' records give.
#include "study/FitStatistics.h"
#include "study/Observations.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kestramo::test {
namespace {

std::vector<std::tuple<int, TOut, double, double>> Points(const TObservations& o)
{
    std::vector<std::tuple<int, TOut, double, double>> out;
    for (const TObservation& p : o.Points) out.emplace_back(p.Step, p.Symbol, p.Value, p.Weight);
    return out;
}

TEST(Observations, LongAndWideFormsHoldTheSameMeasurements)
{
    const TObservations wide = ParseObservations("step,CrA,Dw\r\n3,4.5,0.8\r\n\r\n6,,\"0.85\"\r\n9,5.25\r\n", "wide.csv");
    const TObservations lng = ParseObservations("\xEF\xBB\xBFStep,Symbol,Value\n3,CrA,4.5\n3,Dw,0.8\n6,Dw,0.85\n9,CrA,5.25\n", "long.csv");
    EXPECT_EQ(Points(wide), Points(lng));
    EXPECT_EQ(wide.Symbols(), (std::vector<TOut>{TOut::Dw, TOut::CrA}));  // the result file's order
    EXPECT_EQ(wide.LastStep(), 9);
    EXPECT_EQ(wide.Points[2].Line, 4);  // after a blank line
    EXPECT_EQ(wide.Points[2].Column, 3);

    const TObservations weighted = ParseObservations("step,symbol,value,weight\n2,Gd,0.001,4\n5,Gd,0.002,\n", "w.csv");
    EXPECT_EQ(weighted.Points[0].Weight, 4);
    EXPECT_EQ(weighted.Points[1].Weight, 1);  // an empty weight is 1
}

TEST(Observations, FaultsNameTheFileLineAndColumn)
{
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "o.csv: the file is empty: it needs a header (step,symbol,value or step and output symbols) and a line per measurement"},
        {"step,CrA\n", "o.csv: the file has a header but no measurement"},
        {"time,CrA\n1,2\n", "o.csv, line 1, column 1: the first column must be \"step\", not \"time\""},
        {"step,CrA,Salt\n1,2,3\n", "o.csv, line 1, column 3: unknown output symbol \"Salt\""},
        {"step,CrA,CrA\n", "o.csv, line 1, column 3: CrA has two columns"},
        {"step,Cr4\n", "o.csv, line 1, column 2: Cr4 is never computed (the result file shows it as not applicable)"},
        {"step\n1\n", "o.csv, line 1: the header names no output symbol after \"step\" (the long form is step,symbol,value)"},
        {"step,symbol,value,weight,note\n", "o.csv, line 1, column 5: the long form's header is step,symbol,value[,weight], not \"note\" here"},
        {"step,symbol\n", "o.csv, line 1: the long form's header is step,symbol,value[,weight]"},
        {"step,CrA\n1,2,3\n", "o.csv, line 2, column 3: more cells than the header has columns"},
        {"step,CrA\nfirst,2\n", "o.csv, line 2, column 1: the step \"first\" is not a whole number"},
        {"step,CrA\n2.5,2\n", "o.csv, line 2, column 1: the step \"2.5\" is not a whole number"},
        {"step,CrA\n0,2\n", "o.csv, line 2, column 1: step 0 is not a computed time step: observations start at step 1"},
        {"step,CrA,Dw\n1,2,deep\n", "o.csv, line 2, column 3: \"deep\" is not a number (Dw)"},
        {"step,CrA\n1,NaN\n", "o.csv, line 2, column 2: \"NaN\" is not a number (CrA)"},
        {"step,CrA\n1,\"2\n", "o.csv, line 2: a quote is not closed"},
        {"step,symbol,value\n1,Dw,0.5\n\n1,Dw,0.6\n", "o.csv, line 4, column 3: Dw at step 1 is given twice (line 2)"},
        {"step,symbol,value\n1,Rain,0.5\n", "o.csv, line 2, column 2: unknown output symbol \"Rain\""},
        {"step,symbol,value\n1,Dw,\n", "o.csv, line 2, column 3: the value of Dw is missing"},
        {"step,symbol,value\n1,Dw\n", "o.csv, line 2, column 3: the value of Dw is missing"},
        {"step,symbol,value,weight\n1,Dw,0.5,0\n", "o.csv, line 2, column 4: the weight \"0\" is not a number above 0"},
        {"step,symbol,value,weight\n1,Dw,0.5,heavy\n", "o.csv, line 2, column 4: the weight \"heavy\" is not a number above 0"},
    };
    for (const auto& c : cases) {
        try {
            ParseObservations(c.text, "o.csv");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const StudyError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.text;
        }
    }
}

// Records 0 to 3 with CrA at every step and CrB only where B land is present.
std::vector<TStepRecord> Records()
{
    std::vector<TStepRecord> records(4);
    for (int n = 0; n < 4; ++n) {
        records[n].Number = n;
        records[n][TOut::CrA] = 10 + n;
        records[n].SetApplies(TOut::CrA, true);
        records[n].SetApplies(TOut::CrB, n != 2);
    }
    return records;
}

TEST(Observations, SimulatedValuesComeFromTheRecordsOfTheirSteps)
{
    const TObservations o = ParseObservations("step,symbol,value\n3,CrA,1\n1,CrA,2\n", "o.csv");
    EXPECT_EQ(SimulatedValues(o, Records(), "run.res"), (std::vector<double>{13, 11}));

    const struct {
        const char* text;
        const char* message;
    } faults[] = {
        {"step,CrA\n4,1\n", "o.csv, line 2, column 1: step 4 is beyond the 3 steps of run.res"},
        {"step,CrA,CrB\n1,1,\n2,1,5\n", "o.csv, line 3, column 3: CrB does not apply at step 2 of run.res (the result file shows a dash)"},
    };
    for (const auto& f : faults) {
        try {
            SimulatedValues(ParseObservations(f.text, "o.csv"), Records(), "run.res");
            ADD_FAILURE() << "accepted: " << f.text;
        } catch (const StudyError& e) {
            EXPECT_EQ(std::string(e.what()), f.message);
        }
    }
}

// Observed 1, 2, 3, 4 against simulated 1.5, 2, 2.5, 5: errors 0.5, 0, -0.5, 1.
TEST(FitStatistics, AgainstValuesWorkedOutByHand)
{
    const TObservations o = ParseObservations("step,CrA,Dw\n1,1,0.7\n2,2,\n3,3,\n4,4,\n", "o.csv");
    const std::vector<TFitStats> stats = FitStatistics(o, {1.5, 0.9, 2, 2.5, 5});
    ASSERT_EQ(stats.size(), 2u);
    const TFitStats& a = stats[1];
    EXPECT_EQ(a.Symbol, TOut::CrA);
    EXPECT_EQ(a.N, 4);
    EXPECT_DOUBLE_EQ(a.Rmse, std::sqrt(1.5 / 4));
    EXPECT_DOUBLE_EQ(a.Bias, 0.25);
    EXPECT_DOUBLE_EQ(a.Mae, 0.5);
    EXPECT_DOUBLE_EQ(a.Nse, 1 - 1.5 / 5);           // the observations' squares about their mean: 5
    EXPECT_DOUBLE_EQ(a.R2, 5.5 * 5.5 / (5 * 7.25));  // cross products 5.5, simulated squares 7.25
    // A single measurement: no efficiency and no correlation.
    const TFitStats& d = stats[0];
    EXPECT_EQ(d.N, 1);
    EXPECT_DOUBLE_EQ(d.Bias, 0.2);
    EXPECT_TRUE(std::isnan(d.Nse));
    EXPECT_TRUE(std::isnan(d.R2));

    EXPECT_EQ(FitStatisticsCsv(stats), "symbol,n,rmse,bias,mae,nse,r2\r\n"
                                       "Dw,1,0.20000000000000007,0.20000000000000007,0.20000000000000007,,\r\n"
                                       "CrA,4,0.6123724356957945,0.25,0.5,0.7,0.8344827586206897\r\n");
}

TEST(FitStatistics, TableForTheScreenWithTheUsersSeparator)
{
    const TObservations o = ParseObservations("step,CrA,Dw\n1,1,0.7\n2,2,\n3,3,\n4,4,\n", "o.csv");
    EXPECT_EQ(FitStatisticsLines(FitStatistics(o, {1.5, 0.9, 2, 2.5, 5}), ','),
              (std::vector<std::string>{
                  "symbol          n       RMSE       bias        MAE        NSE         R2",
                  "Dw              1        0,2        0,2        0,2       n.a.       n.a.",
                  "CrA             4     0,6124       0,25        0,5        0,7     0,8345",
              }));
}

TEST(FitStatistics, ObjectiveScalesEachSymbolByTheSpreadOfItsObservations)
{
    // CrA 1..4: standard deviation sqrt(1.25); Dw observed once: a tenth of its magnitude; Gd
    // only 0: a spread of 1; Cqf 10 and 10.1: a tenth of its magnitude, above its standard
    // deviation. Weights 2 for the first CrA.
    const TObservations o = ParseObservations(
        "step,symbol,value,weight\n1,CrA,1,2\n2,CrA,2,\n3,CrA,3,\n4,CrA,4,\n1,Dw,0.7,\n1,Gd,0,\n2,Gd,0,\n"
        "3,Cqf,10,\n4,Cqf,10.1,\n", "o.csv");
    const TFitObjective objective(o);
    EXPECT_DOUBLE_EQ(objective.Spread(TOut::CrA), std::sqrt(1.25));
    EXPECT_DOUBLE_EQ(objective.Spread(TOut::Dw), 0.07);
    EXPECT_DOUBLE_EQ(objective.Spread(TOut::Gd), 1);
    EXPECT_DOUBLE_EQ(objective.Spread(TOut::Cqf), 1.005);
    const double f = objective({1.5, 2, 2.5, 5, 0.84, 0.1, -0.2, 10, 11.105});
    EXPECT_DOUBLE_EQ(f, (2 * 0.25 + 0 + 0.25 + 1) / 1.25 + (0.14 * 0.14) / 0.0049 + 0.01 + 0.04 + 1);
    EXPECT_TRUE(std::isinf(objective({1.5, 2, NAN, 5, 0.84, 0.1, -0.2, 10, 10})));
}

}  // namespace
}  // namespace kestramo::test
