// The water balance: land water, surface drainage limits, drainage and its reuse, the 1 mm
// iteration and the efficiencies.
#include "engine/StepInputs.h"
#include "engine/WaterBalance.h"
#include "common/Errors.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kestramo {
namespace {

// The page defaults at step 7, loaded as a call of the engine loads them.
struct TBalance {
    TScenario d;
    int StepNo = 7;
    TCalcState s;
    std::string warnings;
    TBalance() { ApplyPageDefaults(d); }
    void Run()
    {
        LoadInputs(d, s);
        s.Season = 1;
        PrepareIrrigation(d, s);
        s.DwPrev = s.Dw;
        WaterBalance(d, StepNo, s, warnings);
    }
};

TEST(LandWater, Cases)
{
    const struct {
        const char* name;
        double Pp, Dw, Fcap, Ep, Fs, So, I, Ea, Rr;
    } cases[] = {
        {"enough water", 0.6, 1.0, 0.5, 0.7, 0.7, 0, 0.8, 0.7, 0},
        {"ponding", 0.1, -0.1, 0.5, 1.0, 0.5, 0, 0, 1.0, 0},
        {"short, no capillary rise", 0.6, 1.5, 0, 1.2, 0.7, 0, 0.8, 0.7 * 1.4, 0},
        {"short, capillary rise", 0.1, 1.0, 0.5, 1.0, 0.5, 0, 0, 0.05 + 0.95 * 0.5, 0.525 - 0.1},
        {"short after surface drainage", 0.6, 1.0, 1.0, 1.2, 0.7, 0.4, 0.2, 1.2, 1.2 - 0.4},
    };
    for (const auto& c : cases) {
        double Ea = -9, Rr = -9;
        LandWater(c.Pp, c.Dw, c.Fcap, c.Ep, c.Fs, c.So, c.I, Ea, Rr);
        EXPECT_NEAR(Ea, c.Ea, 1e-12) << c.name;
        EXPECT_NEAR(Rr, c.Rr, 1e-12) << c.name;
    }
    double Ea = 0.3, Rr = 0.2;  // without storage efficiency the old values stay
    LandWater(0.6, 1.0, 0.5, 1.2, 0, 0, 0.8, Ea, Rr);
    EXPECT_EQ(Ea, 0.3);
    EXPECT_EQ(Rr, 0.2);
}

TEST(WaterBalance, LimitsSurfaceDrainageAndWarnsOnce)
{
    TBalance b;
    b.d.SoA[1] = 0.5;
    b.d.Pp[1] = 0.1;
    b.d.IaA[1] = 0.3;
    b.d.SoU[1] = 0.05;  // within the limit
    b.d.Dw0 = 1;
    b.Run();
    EXPECT_DOUBLE_EQ(b.s.SoAeff, 0.75 * 0.4);
    EXPECT_EQ(b.s.SoUeff, 0.05);
    EXPECT_EQ(b.warnings, " The excessive surface drainage SDA in year :  7, season : 1 is reduced.\r\n\r\n");
    EXPECT_TRUE(b.s.SurfaceWarned[1]);

    TBalance all;  // A, B and U reduced: three lines in that order, then one empty line
    all.d.SoA[1] = 5, all.d.SoB[1] = 5, all.d.SoU[1] = 5;
    all.StepNo = 12;
    all.Run();
    EXPECT_EQ(all.warnings,
              " The excessive surface drainage SDA in year : 12, season : 1 is reduced.\r\n"
              " The excessive surface drainage SDB in year : 12, season : 1 is reduced.\r\n"
              " The excessive surface runoff SRO in year : 12, season : 1 is reduced.\r\n\r\n");
}

TEST(WaterBalance, ReducesReuseToTheDrainageWithOneWarning)
{
    // With Dc = 0.3 the capillary factor is 1 at every depth: in a fall towards the drains
    // only the drainage changes from pass to pass, and the reuse with it.
    const struct {
        double Dc, Go;
    } cases[] = {{1.5, 0.1}, {0.3, 0.65}};
    for (const auto [Dc, Go] : cases) {
        TBalance b;
        b.d.Gu[1] = 0.5;
        b.d.Dc = Dc;
        b.d.Go[1] = Go;
        b.Run();
        EXPECT_EQ(b.warnings,
                  " The total drainage in year :  7, season : 1 is less than the amount of drainage.\r\n"
                  " The drainage re-use (DRR) is reduced to equal the drainage.\r\n\r\n")
            << Dc;
        EXPECT_LT(b.s.Gu, 0.5) << Dc;  // cut to the drainage of the pass that found it short
        EXPECT_LE(b.s.Gu, b.s.Gd) << Dc;
        EXPECT_TRUE(b.s.ReuseWarned[1]) << Dc;
        EXPECT_GT(b.s.IterationPasses, 2) << Dc;  // reduced again in later passes, without a message
        // The irrigation keeps the reuse water it was given before the reduction.
        EXPECT_DOUBLE_EQ(b.s.IaA, 0.8 + 0.5 / 0.8) << Dc;
    }
}

TEST(WaterBalance, DrainageFollowsTheFinalWaterTable)
{
    for (const double Gi : {0.0, 0.6, 2.0}) {
        TBalance b;
        b.d.Gi[1] = Gi;
        b.Run();
        const double h = b.d.Dd - b.s.Dw;
        const double Ga = (1 - 0.0) * 0.001 * (h * h) * 30;
        EXPECT_DOUBLE_EQ(b.s.Ga, (b.s.Dw <= -0.1 ? 2 : 1) * Ga) << Gi;
        EXPECT_DOUBLE_EQ(b.s.Gb, 0.002 * h * 30) << Gi;
        EXPECT_EQ(b.s.Gd, b.s.Ga + b.s.Gb) << Gi;
    }
    TBalance none;
    none.d.Kd = 0;
    none.d.Gi[1] = 0.6;
    none.Run();
    EXPECT_LT(none.s.Dw, none.d.Dd);
    EXPECT_EQ(none.s.Ga, 0);
    EXPECT_EQ(none.s.Gb, 0);
    EXPECT_EQ(none.s.Gd, 0);
}

TEST(WaterBalance, StopsAtTheFirstReversal)
{
    for (const double Go : {0.0, 0.1, 0.5}) {
        TBalance b;
        b.d.Go[1] = Go;
        b.Run();
        // One pass per millimetre moved, and the pass that turns back.
        const double moved = std::abs(b.s.Dw - b.d.Dw0);
        EXPECT_EQ(b.s.IterationPasses, std::llround(moved / 0.001) + 1) << Go;
    }
}

// Drains that carry no water (no conductance, far below the water table) leave every number
// of the iteration as it is without drains, over deep falls and rises, through the ranges of
// the capillary factor, of the canal loss and of the drainable porosities, and above the surface.
TEST(WaterBalance, DrainsWithoutConductanceChangeNothing)
{
    const struct {
        const char* name;
        double Dw0, Gi, Go, Dc;
    } cases[] = {
        {"fall into the aquifer", 2.0, 0, 3.0, 1.5},
        {"rise from the aquifer to ponding", 20, 4.0, 0, 1.5},
        {"rise that ends where capillary rise begins", 5, 0, 0, 1.5},
        {"fall from full into partial capillary rise", 0.1, 0, 0.1, 1.5},
        {"fall from ponding into the root zone", -0.1, 0, 0.2, 1.5},
        {"fall from ponding above 0.2 m", -0.3, 0, 0.4, 1.5},
        {"full capillary rise everywhere, rise into the root zone", 5, 0.2, 0, 0.3},
        {"full capillary rise everywhere, rise to ponding above 0.2 m", 0.5, 0.5, 0, 0.3},
    };
    for (const auto& c : cases) {
        TBalance none, idle;
        for (TBalance* b : {&none, &idle}) {
            b->d.Dw0 = c.Dw0, b->d.Gi[1] = c.Gi, b->d.Go[1] = c.Go, b->d.Dc = c.Dc;
        }
        none.d.Kd = 0;
        idle.d.Kd = 1, idle.d.QH1 = 0, idle.d.QH2 = 0, idle.d.Dd = 2000;
        none.Run();
        idle.Run();
        EXPECT_GT(none.s.IterationPasses, 100) << c.name;
        EXPECT_EQ(none.s.IterationPasses, idle.s.IterationPasses) << c.name;
        const double TCalcState::*fields[] = {
            &TCalcState::Dw,  &TCalcState::It,  &TCalcState::Is,  &TCalcState::EaA, &TCalcState::EaB,
            &TCalcState::EaU, &TCalcState::LrA, &TCalcState::LrB, &TCalcState::LrU, &TCalcState::LrT,
            &TCalcState::RrA, &TCalcState::RrB, &TCalcState::RrU, &TCalcState::RrT, &TCalcState::Gd,
        };
        for (const auto field : fields) EXPECT_EQ(none.s.*field, idle.s.*field) << c.name;
    }
}

TEST(WaterBalance, OnlyLandTypesThatExistPercolate)
{
    TBalance b;
    b.d.A[1] = 1;
    b.d.B[1] = 0;
    b.Run();
    EXPECT_EQ(b.s.LrB, 0);
    EXPECT_EQ(b.s.LrU, 0);
    EXPECT_EQ(b.s.RrU, 0);
    EXPECT_EQ(b.s.EaU, 0);
    EXPECT_GT(b.s.EaA, 0);
}

TEST(WaterBalance, StopsAWaterTableThatRunsAway)
{
    TBalance b;
    b.d.Kd = 0;
    b.d.Gi[1] = 1e6;
    try {
        b.Run();
        FAIL() << "no error";
    } catch (const KestramoError& e) {
        EXPECT_EQ(e.what(), WaterTableRunawayMessage(7));
    }
    EXPECT_EQ(WaterTableRunawayMessage(7),
              "The water balance of time step 7 has no solution within reach: the watertable would move "
              "more than 10000 m or the flows are out of range. The calculations are stopped. Please "
              "adjust the input.");
}

TEST(Efficiencies, Cases)
{
    TScenario d;
    d.EpA[1] = 1.2;
    d.EpB[1] = 0.0005;
    TCalcState s;
    s.Season = 1;
    s.A = 0.5, s.B = 0.3, s.Pp = 0.1;
    s.IaA = 0.9, s.EaA = 1.1, s.RrA = 0.1;
    s.IaB = 0.001, s.EaB = 0.5, s.RrB = 0;
    s.It = 0.2;
    Efficiencies(d, s);
    EXPECT_DOUBLE_EQ(s.FfA, 1.0 / 1.0);
    EXPECT_EQ(s.FfB, 0);                                  // IaB not above 0.001
    EXPECT_EQ(s.Fft, 1);                                  // above 1 becomes 1
    EXPECT_DOUBLE_EQ(s.JsA, 1.1 / 1.2);
    EXPECT_EQ(s.JsB, 0);                                  // EpB not above 0.001
}

}  // namespace
}  // namespace kestramo
