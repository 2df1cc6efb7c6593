// Records of the result file and blocks of the frequency file, line by line.
#include "common/NumberText.h"
#include "engine/ResultText.h"
#include "engine/StepReport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kestramo {
namespace {

// A step reported and formatted, as the engine's writer does it.
struct TRecord {
    TScenario d;
    TSeriesProgress p;
    TCalcState s;
    std::string Result, Frequency;
    // A reported state with all three land types present: the area fractions add up to 1, and each
    // has a salinity. StepsDone is left at its initial value, so a test that doesn't set it writes
    // record 0.
    TRecord()
    {
        ApplyPageDefaults(d);
        s.ResultBaseName = "/x/run.inp";
        s.Season = 1;
        s.A = 0.5, s.B = 0.3, s.U = 0.2;
        s.CrA = 4, s.CrB = 5, s.CrU = 6;
    }
    // The step's drainage is the record's, and the record takes it back, as in a step.
    void Write()
    {
        // Copied on each call, so a test switches the drains off through d.Kd; a value put into
        // s.Kd beforehand would be overwritten here.
        s.Kd = d.Kd, s.Dd = d.Dd;
        // ReportStep also adjusts s to the values it reports and counts the step, which is why the
        // tests read s after Write. The record keeps the step's own number: with StepsDone 3 it
        // says 3, and s goes on to 4.
        const TStepRecord record = ReportStep(d, p, s);
        TakeSeriesDrainage(d, s);
        AppendResultRecord(Result, record, "/x/run.INP");
        AppendFrequencyBlock(Frequency, record, "/x/run.INP");
    }
};

// Kd = 0 and B = 0 put dashes in the drain and B columns even where the state holds a number, such
// as Gd = 0.2 or CrB = 5.
TEST(ResultFile, RecordWithAbsentLandAndNoDrains)
{
    TRecord r;
    r.d.Kd = 0;
    r.s.StepsDone = 3;
    r.s.A = 0.5, r.s.B = 0, r.s.U = 0.5;
    r.s.It = 0.4, r.s.Is = 0.3, r.s.IaA = 0.8, r.s.IaB = -1;
    r.s.FfA = 0.5, r.s.Fft = 0.45, r.s.JsA = 0.9, r.s.EaU = 0.6;
    // Percolation and capillary rise are reported net per land type: A gives Lr 0.3 - 0.1 = 0.2
    // and Rr 0, U gives Lr 0 and Rr 0.15 - 0.05 = 0.1. The totals weight these by area: LrT = 0.5
    // · 0.2 = 0.1 and RrT = 0.5 · 0.1 = 0.05; LrB counts for nothing as B is 0.
    r.s.LrA = 0.3, r.s.RrA = 0.1, r.s.LrB = 0.1, r.s.LrU = 0.05, r.s.RrU = 0.15;
    r.s.Gd = 0.2;
    r.s.Gw = 0.1, r.s.Dw = 0.0004, r.s.Zs = 0.001;
    r.s.CrU = 0.0005;
    r.s.Cxf = 7, r.s.Cxa = 6, r.s.Cxb = 8, r.s.Cqf = 9, r.s.Ci = 2, r.s.Cw = 9;
    r.Write();
    EXPECT_EQ(r.Result,
              "\r\n"
              "  MONTH:    3   Name of input (data) file used:/x/run.INP\r\n"
              "  **********\r\n"
              "  It  =  4.00E-001    Is  =  3.00E-001    IaA =  8.00E-001    IaB =      -    \r\n"
              "  FfA =  5.00E-001    FfB =      -        FfT =  4.50E-001    Io  =  0.00E+000\r\n"
              "  JsA =  9.00E-001    JsB =      -        EaU =  6.00E-001\r\n"
              "  LrA =  2.00E-001    LrB =      -        LrU =  0.00E+000    LrT =  1.00E-001\r\n"
              "  RrA =  0.00E+000    RrB =      -        RrU =  1.00E-001    RrT =  5.00E-002\r\n"
              "  Gd  =      -        Ga  =      -        Gb  =      -    \r\n"
              "  Gw  =  1.00E-001    Dw  =  1.00E-003    Zs  =      -    \r\n"
              "  A   =  5.00E-001    B   =  0.00E+000    U   =  5.00E-001\r\n"
              "  CrA =  4.00E+000    CrB =      -        CrU =  0.00E+000    Cr4 =      -    \r\n"
              "  Cxf =  7.00E+000    Cxa =      -        Cxb =      -        Cqf =  9.00E+000\r\n"
              "  Ci  =  2.00E+000    Cd  =      -        Cw  =  9.00E+000\r\n"
              " #\r\n"
              "Cumulative frequency distribution of CrA\r\n"
              "  20%    2.88E+000  40%    3.45E+000  60%    4.03E+000  80%    4.86E+000\r\n"
              "\r\n\r\n"
              "\r\n\r\n"
              "\r\n");
    EXPECT_EQ(r.Frequency,
              "\"Month:     3\"\r\n"
              "- - -            Cumulative \"frequency of\" \"soil salinity\"\r\n"
              "- Salinity    -    20%       40%       60%       80%    \r\n"
              "-  CrA        - 2.88E+000 3.45E+000 4.03E+000 4.86E+000\r\n"
              " #\r\n"
              "\r\n");
    // The state the next step starts from.
    EXPECT_EQ(r.s.StepsDone, 4);
    EXPECT_EQ(r.s.Dw, 0.001);
    EXPECT_EQ(r.d.Dd, r.d.Dr);
    // Without drains the salinity of the whole transition zone replaces those of its two parts, 6
    // and 8, although the record shows dashes for them.
    EXPECT_EQ(r.s.Cxa, 7);
    EXPECT_EQ(r.s.Cxb, 7);
    // Carried holds the adjusted values, not those set above: Dw was 0.0004 and CrU 0.0005.
    EXPECT_EQ(r.s.Carried.Dw, 0.001);
    EXPECT_EQ(r.s.Carried.StepsDone, 4);
    EXPECT_EQ(r.s.Carried.CrU, 0);
}

TEST(ResultFile, MarkersAndFrequencyTitles)
{
    const struct {
        const char* Tst;
        int k;
        const char* marker;
        const char* title;
    } cases[] = {
        {"Week", 3, "   WEEK:    3   Name of input (data) file used:/x/run.INP", "\" Week:     3\""},
        {"Day", 12, "   DAY:   12   Name of input (data) file used:/x/run.INP", "\" Day:    12\""},
        {"Month", 1234, "  MONTH: 1234   Name of input (data) file used:/x/run.INP", "\"Month:  1234\""},
        {"Week", 0, "   WEEK:    0   Name of input (data) file used:/x/run.INP",
         "\" WEEK:     0\" -  -  \"Name of\"  \"input\"  \"file:\" /x/run.INP"},
        {"Day", 0, "   DAY:    0   Name of input (data) file used:/x/run.INP",
         "\" DAY:     0\" -  -  \"Name of\"  \"input\"  \"file:\" /x/run.INP"},
    };
    for (const auto& c : cases) {
        TRecord r;
        r.d.Tst = c.Tst;
        r.s.StepsDone = c.k;
        r.Write();
        // A record opens with an empty line, so the marker line starts after its two characters
        // and ends at the next line break.
        EXPECT_EQ(r.Result.substr(2, r.Result.find("\r\n", 2) - 2), c.marker);
        const std::string& f = r.Frequency;
        // Step 0 puts the file's heading before its title; the heading ends at the first empty
        // line, four characters before the title.
        const std::string title = c.k == 0 ? f.substr(f.find("\r\n\r\n") + 4) : f;
        EXPECT_EQ(title.substr(0, title.find("\r\n")), c.title) << c.Tst << c.k;
        if (c.k == 0) {
            EXPECT_EQ(f.substr(0, f.find("\r\n\r\n") + 4),
                      "  FREQUENCY DISTRIBUTION OF SOIL SALINITY\r\n  \"(meant for\" spreadsheet use)\r\n\r\n");
        }
    }
}

TEST(ResultFile, Record0ReportsTheScenarioIrrigation)
{
    TRecord r;
    r.s.IaA = 0.8, r.s.IaB = 0.7, r.s.Lc = 0.2, r.s.It = 5;
    r.Write();
    // The 5 set above is replaced: 0.4 + 0.2 + 0.21 = 0.81.
    EXPECT_DOUBLE_EQ(r.s.It, 0.8 * 0.5 + 0.2 + 0.7 * 0.3);

    TRecord none;  // no irrigated land: no irrigation totals
    none.s.StepsDone = 2;
    // An A of 0.0004 is reported as 0, which leaves no irrigated land, so the It and Is set below
    // are cleared too.
    none.s.A = 0.0004, none.s.B = 0, none.s.U = 1;
    none.s.It = 0.3, none.s.Is = 0.2, none.s.IaA = 0.8;
    none.Write();
    EXPECT_EQ(none.s.A, 0);
    EXPECT_EQ(none.s.It, 0);
    EXPECT_EQ(none.s.Is, 0);
    EXPECT_NE(none.Result.find(
                  "  It  =      -        Is  =      -        IaA =      -        IaB =      -    \r\n"
                  "  FfA =      -        FfB =      -        FfT =      -        Io  =  0.00E+000\r\n"),
              std::string::npos);
}

// A nonzero Dw closer to 0 than 0.001 moves out to 0.001 with its sign kept, since a negative Dw
// means ponding; exactly 0 stays.
TEST(ResultFile, WaterTableBandAndTransitionMean)
{
    const struct {
        double in, out;
    } cases[] = {{0.0004, 0.001}, {-0.0004, -0.001}, {0, 0}, {0.001, 0.001}, {-0.0011, -0.0011}};
    for (const auto& c : cases) {
        TRecord r;
        r.s.Dw = c.in;
        r.Write();
        EXPECT_EQ(r.s.Dw, c.out) << c.in;
    }
    TRecord drained;  // Dd 1, Dr 0.6, Dx 3: 0.4 m above and 2.6 m below the drains
    drained.s.Cxa = 6, drained.s.Cxb = 8;
    drained.Write();
    // With drains the whole zone's salinity follows from its parts, weighted by thickness: (0.4 ·
    // 6 + 2.6 · 8) / 3 = 7.73.
    EXPECT_DOUBLE_EQ(drained.s.Cxf, ((1.0 - 0.6) * 6 + (3 + 0.6 - 1.0) * 8) / 3);
    EXPECT_EQ(drained.s.Carried.Cxf, drained.s.Cxf);
}

TEST(FrequencyFile, CoefficientsByArea)
{
    auto row = [](double Area) {
        std::string s;
        for (double p : {0.2, 0.4, 0.6, 0.8}) s += ResultNumber(FrequencySalinity(4, p, Area));
        return s;
    };
    EXPECT_EQ(row(100), " 2.88E+000 3.45E+000 4.03E+000 4.86E+000");
    EXPECT_EQ(row(5000), " 1.77E+000 2.94E+000 4.16E+000 5.88E+000");
    // The areas 100.5 and 1000 share one pair of coefficients, while 100 and 1000.5 do not: each
    // upper limit belongs to the band below it.
    EXPECT_EQ(FrequencySalinity(4, 0.2, 100.5), 4 * (0.81 - 0.32 * std::log(-std::log(0.2))));
    EXPECT_EQ(FrequencySalinity(4, 0.2, 1000), 4 * (0.81 - 0.32 * std::log(-std::log(0.2))));
    EXPECT_EQ(FrequencySalinity(4, 0.2, 1000.5), 4 * (0.69 - 0.52 * std::log(-std::log(0.2))));
}

TEST(FrequencyFile, OnlyLandWithSalinityGetsADistribution)
{
    TRecord r;  // B present without salinity, no U land
    r.s.StepsDone = 2;
    r.s.A = 0.6, r.s.B = 0.4, r.s.U = 0;
    r.s.CrB = 0;
    r.Write();
    EXPECT_NE(r.Result.find(" #\r\nCumulative frequency distribution of CrA\r\n"), std::string::npos);
    // The distributions missing for B and U leave two empty lines each, so the record keeps its
    // length and the next marker stays the ninth line after " #", where the reader expects it.
    EXPECT_NE(r.Result.find("4.86E+000\r\n\r\n\r\n\r\n\r\n\r\n"), std::string::npos);
    EXPECT_EQ(r.Frequency.find("CrB"), std::string::npos);
    EXPECT_EQ(r.Frequency.find("CrU"), std::string::npos);
    EXPECT_NE(r.Frequency.find("-  CrA        - "), std::string::npos);
}

}  // namespace
}  // namespace kestramo
