// Observations and the goodness of fit: the two forms of the file, its faults with their line
// and column, the statistics and the objective against values worked out by hand, and the
// simulated values that a series' records give.
#include "study/FitStatistics.h"
#include "study/Observations.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kestramo::test {
namespace {

// Flattens the points into tuples so that EXPECT_EQ can compare two whole sets with one call. The
// tuples keep the order of o.Points, so a comparison fails on a changed order as well as on a
// changed value. Line and Column are left out, because the same measurement sits elsewhere in
// another form of the file.
std::vector<std::tuple<int, TOut, double, double>> Points(const TObservations& o)
{
    std::vector<std::tuple<int, TOut, double, double>> out;
    for (const TObservation& p : o.Points) out.emplace_back(p.Step, p.Symbol, p.Value, p.Weight);
    return out;
}

TEST(Observations, LongAndWideFormsHoldTheSameMeasurements)
{
    // Packs the odd shapes of the wide form into one text: CRLF line ends, a blank line, an empty
    // cell, a quoted number and a last row that stops before the Dw column. Missing and empty
    // cells give no point, so three rows of two symbols yield four points.
    const TObservations wide = ParseObservations("step,CrA,Dw\r\n3,4.5,0.8\r\n\r\n6,,\"0.85\"\r\n9,5.25\r\n", "wide.csv");
    // Here the text has a byte order mark, capitalised column names and bare LF ends. The escape
    // \xBF stops at the S of Step because S is no hex digit; a header starting with a letter from
    // a to f would be swallowed into the escape, and the literal would have to be split there.
    const TObservations lng = ParseObservations("\xEF\xBB\xBFStep,Symbol,Value\n3,CrA,4.5\n3,Dw,0.8\n6,Dw,0.85\n9,CrA,5.25\n", "long.csv");
    EXPECT_EQ(Points(wide), Points(lng));
    // CrA is the first column of the wide text, yet Dw is expected first: Symbols() does not
    // follow the columns.
    EXPECT_EQ(wide.Symbols(), (std::vector<TOut>{TOut::Dw, TOut::CrA}));  // the result file's order
    EXPECT_EQ(wide.LastStep(), 9);
    // Points run row by row and, within a row, column by column: (3, CrA), (3, Dw), (6, Dw), (9,
    // CrA). Index 2 is therefore Dw at step 6. Blank lines give no point but still count, so that
    // an error message leads to the right place in an editor.
    EXPECT_EQ(wide.Points[2].Line, 4);  // after a blank line
    EXPECT_EQ(wide.Points[2].Column, 3);

    const TObservations weighted = ParseObservations("step,symbol,value,weight\n2,Gd,0.001,4\n5,Gd,0.002,\n", "w.csv");
    EXPECT_EQ(weighted.Points[0].Weight, 4);
    EXPECT_EQ(weighted.Points[1].Weight, 1);  // an empty weight is 1
}

TEST(Observations, FaultsNameTheFileLineAndColumn)
{
    // Several of these texts end after a faulty header and still expect the header's fault, not
    // "no measurement". The header has to be judged before the parser looks for data lines. Line
    // and column count from 1, and the column is left out of the message where the fault belongs
    // to no single cell.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "o.csv: the file is empty: it needs a header (step,symbol,value or step and output symbols) and a line per measurement"},
        {"step,CrA\n", "o.csv: the file has a header but no measurement"},
        {"time,CrA\n1,2\n", "o.csv, line 1: the header has no \"step\" column (or \"date\"): it is step,symbol,value[,weight] or step and output symbols"},
        {"step,date,CrA\n", "o.csv, line 1, column 2: the file gives both steps and dates: keep one of the columns"},
        {"step,CrA,step\n", "o.csv, line 1, column 3: the file has two \"step\" columns"},
        {"step,CrA,CrA\n", "o.csv, line 1, column 3: CrA has two columns"},
        {"step,Cr4\n", "o.csv, line 1, column 2: Cr4 is never computed (the result file shows it as not applicable)"},
        {"step\n1\n", "o.csv, line 1: the header names no output symbol after \"step\" (the long form is step,symbol,value)"},
        {"step,site\n1,a\n", "o.csv, line 1: the header names no output symbol after \"step\" (the long form is step,symbol,value)"},
        {"step,CrA,\n", "o.csv, line 1, column 3: the column has no name"},
        // Likely typos are refused: a symbol in another case, or a letter off.
        {"step,CrA,DW\n", "o.csv, line 1, column 3: \"DW\" is not an output symbol but looks like a typo of Dw: name the column Dw, or something that is not close to a symbol"},
        {"step,CrAA\n", "o.csv, line 1, column 2: \"CrAA\" is not an output symbol but looks like a typo of CrA: name the column CrA, or something that is not close to a symbol"},
        {"step,Cxfa,Dw\n", "o.csv, line 1, column 2: \"Cxfa\" is not an output symbol but looks like a typo of Cxf: name the column Cxf, or something that is not close to a symbol"},
        {"step,rCA\n", "o.csv, line 1, column 2: \"rCA\" is not an output symbol but looks like a typo of CrA: name the column CrA, or something that is not close to a symbol"},
        {"step,Dw,w_CrAA\n", "o.csv, line 1, column 3: \"w_CrAA\" is the weight of no output symbol (is it w_CrA?)"},
        {"step,Dw,w_CrA\n", "o.csv, line 1, column 3: \"w_CrA\" weighs CrA, which has no column"},
        {"step,symbol,value,w_Dw\n", "o.csv, line 1, column 4: w_SYMBOL columns belong to the wide form; the long form has a \"weight\" column"},
        {"step,symbol,value,CrA\n", "o.csv, line 1, column 4: a column of a symbol (CrA) belongs to the wide form, and the file has a \"symbol\" column (the long form)"},
        {"step,CrA,value\n", "o.csv, line 1, column 3: a \"value\" column needs a \"symbol\" column (the long form is step,symbol,value)"},
        {"step,symbol\n", "o.csv, line 1: the long form's header is step,symbol,value[,weight]: it has no \"value\" column"},
        {"step,CrA\n1,2,3\n", "o.csv, line 2, column 3: more cells than the header has columns"},
        {"step,CrA\nfirst,2\n", "o.csv, line 2, column 1: the step \"first\" is not a whole number"},
        {"step,CrA\n2.5,2\n", "o.csv, line 2, column 1: the step \"2.5\" is not a whole number"},
        {"step,CrA\n0,2\n", "o.csv, line 2, column 1: step 0 is not a computed time step: observations start at step 1"},
        {"step,CrA,Dw\n1,2,deep\n", "o.csv, line 2, column 3: \"deep\" is not a number (Dw)"},
        {"step,CrA\n1,\"2\n", "o.csv, line 2: a quote is not closed"},
        {"step,symbol,value\n1,Dw,0.5\n\n1,Dw,0.6\n", "o.csv, line 4, column 3: Dw at step 1 is given twice (line 2)"},
        {"step,symbol,value\n1,Rain,0.5\n", "o.csv, line 2, column 2: unknown output symbol \"Rain\""},
        // NA, NaN and empty cells are not measured; weight 0 leaves a value out.
        {"step,symbol,value\n1,Dw,\n2,Dw,NA\n3,CrA,nan\n4,Dw\n", "o.csv: the file has a header but no measurement"},
        {"step,symbol,value,weight\n1,Dw,0.5,0\n", "o.csv: every measurement of the file has weight 0 (1): nothing is left to compare"},
        {"step,symbol,value,weight\n1,Dw,0.5,heavy\n", "o.csv, line 2, column 4: the weight \"heavy\" is not a number of 0 or more (0 leaves the measurement out)"},
        {"step,CrA,w_CrA\n1,2,-1\n", "o.csv, line 2, column 3: the weight \"-1\" is not a number of 0 or more (0 leaves the measurement out)"},
        // Beyond 1e12 no salinity, depth or flow comes near: the statistics would leave the
        // range of numbers (an RMSE of inf, a bias of 0).
        {"step,CrA\n1,1e200\n", "o.csv, line 2, column 2: \"1e200\" is beyond 1e12 in magnitude (CrA): no measured CrA comes near it"},
        {"step,symbol,value\n1,Dw,-1e308\n", "o.csv, line 2, column 3: \"-1e308\" is beyond 1e12 in magnitude (Dw): no measured Dw comes near it"},
        {"step,symbol,value,weight\n1,Dw,0.5,1e308\n", "o.csv, line 2, column 4: the weight \"1e308\" is beyond 1e12, where the statistics of a fit lose their sense"},
        {"date,CrA\n2020-02-30,1\n", "o.csv, line 2, column 1: the date \"2020-02-30\" is not a date of the form YYYY-MM-DD"},
        {"date,CrA\n3/1/2020,1\n", "o.csv, line 2, column 1: the date \"3/1/2020\" is not a date of the form YYYY-MM-DD"},
    };
    // Runs the whole table even when a case fails: neither ADD_FAILURE nor EXPECT_EQ ends the
    // loop, and the text streamed after them tells which case it was.
    for (const auto& c : cases) {
        try {
            ParseObservations(c.text, "o.csv");
            // Reached only if the parser threw nothing; without this line an accepted faulty file
            // would pass unnoticed.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const StudyError& e) {
            // The std::string makes this a comparison of characters; two const char pointers would
            // be compared by address. The full message is matched, so a change of wording in the
            // parser has to be made in the table too.
            EXPECT_EQ(std::string(e.what()), c.message) << c.text;
        }
    }
}

// Field data as they come: columns in any order, a site and a note ignored with one note, NA
// for not measured, weights per line and per symbol, weight 0 left out and counted.
TEST(Observations, FieldDataAsTheyCome)
{
    // Row by row: CrA 4.5 has an empty line weight and gets 1. Dw 0.85 has its own weight 2 beside
    // a line weight of 0.5 and keeps 2, so the symbol's weight replaces the line's and is not
    // multiplied by it. CrA 5.25 has no weight column of its own and takes the line's 3.
    const TObservations wide = ParseObservations(
        "site,CrA,step,Dw,w_Dw,note,weight\n"
        "north,4.5,3,NA,,first,\n"
        "north,NaN,6,0.85,2,,0.5\n"
        "north,5.25,9,0.9,0,,3\n",
        "wide.csv");
    EXPECT_EQ(Points(wide), (std::vector<std::tuple<int, TOut, double, double>>{
                                {3, TOut::CrA, 4.5, 1}, {6, TOut::Dw, 0.85, 2}, {9, TOut::CrA, 5.25, 3}}));
    // Counts Dw 0.9, whose own weight of 0 wins over the line weight 3. The NA and NaN cells are
    // not counted, since they were never measurements.
    EXPECT_EQ(wide.Excluded, 1u);
    // Counted from 1, as the columns in the messages are: step is the third column.
    EXPECT_EQ(wide.StepColumn, 3);
    EXPECT_EQ(wide.Notes, (std::vector<std::string>{
                              "wide.csv: the columns \"site\" and \"note\" are not an output symbol, step, date, weight or "
                              "w_SYMBOL, and ignored",
                              "wide.csv: 1 measurement has weight 0 and is left out"}));

    // The long form takes its columns in any order too. The NA value drops the first row, while
    // "na" as a weight acts like an empty one and gives 1.
    const TObservations lng = ParseObservations("id,step,value,symbol,weight\n7,2,NA,Dw,\n7,4,1.5,CrA,na\n", "long.csv");
    EXPECT_EQ(Points(lng), (std::vector<std::tuple<int, TOut, double, double>>{{4, TOut::CrA, 1.5, 1}}));
    // The one note is about the ignored id column; the row dropped for its NA value adds none.
    EXPECT_EQ(lng.Notes.size(), 1u);
    // Short names near a symbol are no typo: "ID" is not "Io", "x" is not "A".
    EXPECT_EQ(ParseObservations("ID,x,lat,step,CrA\n1,2,3,4,5\n", "o.csv").Notes.size(), 1u);
}

// Dates fall in the steps that hold them; before the start, after the series and twice in one
// step are refused with their line.
TEST(Observations, DatesArePlacedOnTheStepsOfTheCalendar)
{
    TObservations o = ParseObservations("date,CrA,Dw\n2020-01-31,1,\n2020-02-29,2,0.5\n2020-03-01,3,\n", "o.csv");
    // After parsing, dated observations have no steps yet: that takes a calendar, which the file
    // does not hold.
    EXPECT_TRUE(o.Unplaced());
    // Asked for before PlaceDates has run, the simulated values are refused with an exception.
    EXPECT_THROW(SimulatedValues(o, {}, "run.res"), StudyError);
    // The series starts in mid-month, and the steps are still calendar months. Counted from the
    // 15th, step 2 would run to 14 March and hold both 29 February and 1 March; the expected
    // points put them in steps 2 and 3.
    PlaceDates(o, TSeriesCalendar({2020, 1, 15}, TStepKind::Month));
    EXPECT_EQ(Points(o), (std::vector<std::tuple<int, TOut, double, double>>{
                             {1, TOut::CrA, 1, 1}, {2, TOut::CrA, 2, 1}, {2, TOut::Dw, 0.5, 1}, {3, TOut::CrA, 3, 1}}));

    const struct {
        const char* text;
        TDate start;
        TStepKind kind;
        const char* message;
    } faults[] = {
        {"date,CrA\n2019-12-31,1\n", {2020, 1, 1}, TStepKind::Month,
         "o.csv, line 2, column 1: 2019-12-31 is before the series, which starts on 2020-01-01"},
        {"date,CrA\n2020-01-31,1\n2020-01-15,2\n", {2020, 1, 1}, TStepKind::Month,
         "o.csv, line 3, column 2: CrA of 2020-01-15 falls in step 1, as that of 2020-01-31 (line 2) does: a symbol is measured once per step"},
        {"Dw,date\n0.5,2020-01-08\n", {2020, 1, 1}, TStepKind::Day,
         "o.csv, line 2, column 2: 2020-01-08 is after the series: the 3 steps of run.res end on 2020-01-03"},
    };
    // The calls keep the order that dated files need: parse, place the dates, then check the steps
    // against the length of the run. PlaceDates is not told how many steps there are, so a date
    // after the series can only be found by CheckObservationSteps. In the last case 2020-01-08 is
    // day 8 of a run of 3.
    for (const auto& f : faults) {
        try {
            // A named variable is needed here, because PlaceDates changes the observations it is
            // given.
            TObservations d = ParseObservations(f.text, "o.csv");
            PlaceDates(d, TSeriesCalendar(f.start, f.kind));
            CheckObservationSteps(d, 3, "run.res");
            ADD_FAILURE() << "accepted: " << f.text;
        } catch (const StudyError& e) {
            EXPECT_EQ(std::string(e.what()), f.message);
        }
    }
}

// Records 0 to 3 with CrA at every step and CrB only where B land is present.
std::vector<TStepRecord> Records()
{
    // Four records numbered from 0 make a run of 3 steps, and the index of a record equals its
    // step number.
    std::vector<TStepRecord> records(4);
    for (int n = 0; n < 4; ++n) {
        records[n].Number = n;
        // The value tells which record it came from: 13 can only be step 3.
        records[n][TOut::CrA] = 10 + n;
        records[n].SetApplies(TOut::CrA, true);
        // CrB applies at steps 0, 1 and 3 but not at 2, which gives the tests a symbol that is
        // missing at a single step. Its value is not set here.
        records[n].SetApplies(TOut::CrB, n != 2);
    }
    return records;
}

TEST(Observations, SimulatedValuesComeFromTheRecordsOfTheirSteps)
{
    // The steps are given out of order on purpose: the result has to follow the observations, 10 +
    // 3 and then 10 + 1, not the order of the records. The statistics pair the two lists by
    // position.
    const TObservations o = ParseObservations("step,symbol,value\n3,CrA,1\n1,CrA,2\n", "o.csv");
    EXPECT_EQ(SimulatedValues(o, Records(), "run.res"), (std::vector<double>{13, 11}));

    // Step 4 is refused although there are four records, since the first has number 0. In the
    // second text CrB is empty at step 1 and so not asked for; the fault is its value at step 2,
    // where CrB does not apply.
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

// A drain water salinity measured where the run's drains are dry (Cd shown as 0) is noted.
TEST(Observations, CdMeasuredWhereTheDrainsRunDryIsNoted)
{
    std::vector<TStepRecord> records = Records();
    for (TStepRecord& r : records) {
        r.SetApplies(TOut::Cd, true);
        r.SetApplies(TOut::Gd, true);
        // Step 2 lies below the limit of 0.001 that the note quotes, and the other steps lie well
        // above it.
        r[TOut::Gd] = r.Number == 2 ? 0.0005 : 0.01;
        r[TOut::Cd] = r.Number == 2 ? 0 : 3;
    }
    const TObservations o = ParseObservations("step,Cd,CrA\n1,2.5,1\n2,2.7,1\n3,2.9,\n", "o.csv");
    // Cd is measured at three steps, but the note counts and names only step 2, where Gd is
    // 0.0005. It is a note and not an exception: the measurement stays in the comparison.
    EXPECT_EQ(MeasurementNotes(o, records, "run.res"),
              (std::vector<std::string>{"o.csv: Cd is measured at 1 step where the drains of run.res run dry (Gd at most 0.001 "
                                        "at step 2): nothing flows, so the result shows Cd as 0, and that measurement is "
                                        "compared with 0"}));
    // The same records with Cd measured only at step 1, where Gd is 0.01, give no note: a dry step
    // matters only if Cd was measured there.
    EXPECT_TRUE(MeasurementNotes(ParseObservations("step,Cd\n1,2.5\n", "o.csv"), records, "run.res").empty());
}

// Observed 1, 2, 3, 4 against simulated 1.5, 2, 2.5, 5: errors 0.5, 0, -0.5, 1.
TEST(FitStatistics, AgainstValuesWorkedOutByHand)
{
    const TObservations o = ParseObservations("step,CrA,Dw\n1,1,0.7\n2,2,\n3,3,\n4,4,\n", "o.csv");
    // The simulated values stand in the order of the points, row by row: CrA and Dw of step 1,
    // then CrA of steps 2 to 4. The 0.9 in second place therefore belongs to Dw.
    const std::vector<TFitStats> stats = FitStatistics(o, {1.5, 0.9, 2, 2.5, 5});
    // ASSERT rather than EXPECT, because the lines below index into stats and must not run on a
    // shorter vector. Dw comes first and CrA second, as in Symbols().
    ASSERT_EQ(stats.size(), 2u);
    const TFitStats& a = stats[1];
    EXPECT_EQ(a.Symbol, TOut::CrA);
    EXPECT_EQ(a.N, 4);
    // The squared errors are 0.25, 0, 0.25 and 1, together 1.5, divided by n and not by n - 1.
    EXPECT_DOUBLE_EQ(a.Rmse, std::sqrt(1.5 / 4));
    // The sign is simulated minus observed: (0.5 + 0 - 0.5 + 1) / 4. A positive bias means that
    // the run lies too high.
    EXPECT_DOUBLE_EQ(a.Bias, 0.25);
    EXPECT_DOUBLE_EQ(a.Mae, 0.5);
    EXPECT_DOUBLE_EQ(a.Nse, 1 - 1.5 / 5);           // the observations' squares about their mean: 5
    // The simulated mean is 2.75, so the deviations are -1.25, -0.75, -0.25 and 2.25, against
    // -1.5, -0.5, 0.5 and 1.5 for the observations.
    EXPECT_DOUBLE_EQ(a.R2, 5.5 * 5.5 / (5 * 7.25));  // cross products 5.5, simulated squares 7.25
    // A single measurement: no efficiency and no correlation.
    const TFitStats& d = stats[0];
    EXPECT_EQ(d.N, 1);
    EXPECT_DOUBLE_EQ(d.Bias, 0.2);
    // One value has no squares about its own mean, so the efficiency and the correlation would
    // divide by 0. NaN marks them as undefined.
    EXPECT_TRUE(std::isnan(d.Nse));
    EXPECT_TRUE(std::isnan(d.R2));

    // Kling-Gupta from the correlation, the ratio of the spreads and of the means.
    const double r = 5.5 / std::sqrt(5 * 7.25), alpha = std::sqrt(7.25 / 5), beta = 2.75 / 2.5;
    EXPECT_DOUBLE_EQ(a.Kge, 1 - std::sqrt((r - 1) * (r - 1) + (alpha - 1) * (alpha - 1) + (beta - 1) * (beta - 1)));
    // The efficiency of the logarithms.
    const double lo[] = {0, std::log(2.0), std::log(3.0), std::log(4.0)};
    const double ls[] = {std::log(1.5), std::log(2.0), std::log(2.5), std::log(5.0)};
    const double lm = (lo[0] + lo[1] + lo[2] + lo[3]) / 4;
    double num = 0, den = 0;
    for (int i = 0; i < 4; ++i) num += (ls[i] - lo[i]) * (ls[i] - lo[i]), den += (lo[i] - lm) * (lo[i] - lm);
    // A small tolerance instead of EXPECT_DOUBLE_EQ, as sums of logarithms may round differently
    // when they are added up in another order.
    EXPECT_NEAR(a.LogNse, 1 - num / den, 1e-15);
    EXPECT_TRUE(std::isnan(d.Kge) && std::isnan(d.LogNse));

    // The file carries full precision, so the 0.9 - 0.7 of Dw shows its rounding as
    // 0.20000000000000007. The four undefined statistics of Dw become empty cells, not the text
    // nan.
    EXPECT_EQ(FitStatisticsCsv(stats), "symbol,n,rmse,bias,mae,nse,r2,kge,log_nse\r\n"
                                       "Dw,1,0.20000000000000007,0.20000000000000007,0.20000000000000007,,,,\r\n"
                                       "CrA,4,0.6123724356957945,0.25,0.5,0.7,0.8344827586206897,0.75676495713004,0.7717815547327462\r\n");
    // Dw has no log-NSE either, but for want of a second measurement, and that brings no note.
    EXPECT_TRUE(FitStatisticsNotes(stats).empty());
    // A value not above 0 has no logarithm: no log-NSE, and a note says why.
    const TObservations zero = ParseObservations("step,Gd\n1,0\n2,0.002\n", "o.csv");
    // One observed 0 is enough to drop the log-NSE of the symbol, even though both simulated
    // values are above 0.
    const std::vector<TFitStats> dry = FitStatistics(zero, {0.001, 0.002});
    EXPECT_TRUE(dry[0].NotPositive && std::isnan(dry[0].LogNse));
    EXPECT_EQ(FitStatisticsNotes(dry), (std::vector<std::string>{
                                           "Gd: log_nse is left empty: an observed or simulated value is not above 0, "
                                           "which has no logarithm"}));
}

TEST(FitStatistics, TableForTheScreenWithTheUsersSeparator)
{
    const TObservations o = ParseObservations("step,CrA,Dw\n1,1,0.7\n2,2,\n3,3,\n4,4,\n", "o.csv");
    // The same statistics as in the CSV, rounded for reading, with the comma as decimal separator.
    // Undefined values show as n.a. here, where the CSV leaves the cell empty.
    EXPECT_EQ(FitStatisticsLines(FitStatistics(o, {1.5, 0.9, 2, 2.5, 5}), ','),
              (std::vector<std::string>{
                  "symbol          n       RMSE       bias        MAE        NSE         R2        KGE    log-NSE",
                  "Dw              1        0,2        0,2        0,2       n.a.       n.a.       n.a.       n.a.",
                  "CrA             4     0,6124       0,25        0,5        0,7     0,8345     0,7568     0,7718",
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
    // The spreads depend on the observations alone, so they are the same for any simulated values
    // passed in later.
    const TFitObjective objective(o);
    // The weight 2 of the first CrA does not enter the spread: with it the variance would be 1.36
    // instead of 1.25. A tenth of the mean, 0.25, is smaller than the standard deviation, so the
    // latter is used.
    EXPECT_DOUBLE_EQ(objective.Spread(TOut::CrA), std::sqrt(1.25));
    EXPECT_DOUBLE_EQ(objective.Spread(TOut::Dw), 0.07);
    EXPECT_DOUBLE_EQ(objective.Spread(TOut::Gd), 1);
    // A tenth of the mean 10.05. The standard deviation is only 0.05, and dividing by it would let
    // two nearly equal observations outweigh the other symbols.
    EXPECT_DOUBLE_EQ(objective.Spread(TOut::Cqf), 1.005);
    const double f = objective({1.5, 2, 2.5, 5, 0.84, 0.1, -0.2, 10, 11.105});
    // Sum of weight times squared error over squared spread, not divided by the number of points:
    // CrA gives 1.4, Dw 4 (twice its spread of 0.07, squared), Gd 0.05 and Cqf 1, in total 6.45.
    EXPECT_DOUBLE_EQ(f, (2 * 0.25 + 0 + 0.25 + 1) / 1.25 + (0.14 * 0.14) / 0.0049 + 0.01 + 0.04 + 1);
    // A NaN among the simulated values makes the objective infinite. NaN itself compares false
    // with any number, whereas infinity ranks behind every finite result.
    EXPECT_TRUE(std::isinf(objective({1.5, 2, NAN, 5, 0.84, 0.1, -0.2, 10, 10})));
}

}  // namespace
}  // namespace kestramo::test
