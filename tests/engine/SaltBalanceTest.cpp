// The salt balance: irrigation mix, ponding water, the root zones' special cases and the
// reported salinities of drainage, well and irrigation water.
#include "engine/SaltBalance.h"

#include <gtest/gtest.h>

namespace kestramo {
namespace {

// A step of the page defaults after its water balance, water table at 0.8 m.
struct TSalt {
    TScenario d;
    TCalcState s;
    TSalt()
    {
        ApplyPageDefaults(d);
        s.A = 0.5, s.B = 0.3, s.U = 0.2;
        s.CrA = s.CrAprev = 4, s.CrB = s.CrBprev = 5, s.CrU = s.CrUprev = 6;
        s.Cxa = 6, s.Cxb = 8, s.Cxf = 7, s.Cqf = 9;
        s.Cic = 2, s.Dw = 0.8, s.DwPrev = 0.8;
        s.IaA = 0.8, s.IaB = 0.7, s.Pp = 0.6, s.Lc = 0.2, s.It = 0.81;
        s.Gw = 0.1, s.Go = 0.1, s.Fw = 0;
        s.LrA = 0.25, s.LrB = 0.2, s.RrU = 0.2, s.LrT = 0.185, s.RrT = 0.04;
        s.Ga = 0.005, s.Gb = 0.024, s.Gd = 0.029;
    }
    void Run()
    {
        s.Kd = d.Kd, s.Dd = d.Dd;  // the step's drainage is the record's
        SaltBalance(d, s);
    }
};

TEST(SaltBalance, IrrigationMix)
{
    TCalcState s;
    s.Cic = 2, s.Cw = 5, s.It = 0.5, s.Fw = 0.5, s.Gw = 0.2;
    EXPECT_DOUBLE_EQ(IrrigationMix(s), (0.4 * 2 + 0.1 * 5) / 0.5);  // 2.6
    s.Fw = 0, s.Gw = 0;
    EXPECT_EQ(IrrigationMix(s), 2);
    s.Gu = 0.1, s.Cd = 4;
    EXPECT_DOUBLE_EQ(IrrigationMix(s), (0.4 * 2 + 0.1 * 4) / 0.5);
    s.It = 0.001;  // no water to mix: the canal water's salinity
    EXPECT_EQ(IrrigationMix(s), 2);
}

TEST(SaltBalance, ReportedWaterSalinities)
{
    TSalt t;
    t.Run();
    EXPECT_EQ(t.s.Ci, 2);
    EXPECT_DOUBLE_EQ(t.s.Cw, 1.0 * 9);
    EXPECT_GT(t.s.Cd, 0);
    EXPECT_EQ(t.s.Zs, 0);

    TSalt small;  // Gd = 0.0005 and Gw below 0.001
    small.s.Ga = 0.0002, small.s.Gb = 0.0003, small.s.Gd = 0.0005, small.s.Gw = 0.0009;
    small.Run();
    EXPECT_EQ(small.s.Cd, 0);
    EXPECT_EQ(small.s.Cw, 0);
}

// Ponding 0.3 m deep, all outflow downwards: Cpond = (0.3·CpondPrev + CrU − 1)/0.3 + CpondPrev.
struct TPonding : TSalt {
    explicit TPonding(double CrU, double SoUeff = 0)
    {
        s.Dw = -0.3, s.DwPrev = -0.3;
        s.It = 0, s.Gw = 0, s.Gd = 0, s.Go = 1, s.Gi = 0;
        s.CrU = s.CrUprev = CrU;
        s.SoUeff = SoUeff;
        s.CpondPrev = 1, s.Cpond = 1;
    }
};

TEST(SaltBalance, PondingSalinityStaysWithin0And50)
{
    TPonding high(100);
    high.Run();
    EXPECT_EQ(high.s.Cpond, 50);
    EXPECT_EQ(high.s.CpondPrev, 50);
    EXPECT_DOUBLE_EQ(high.s.Zs, 15);

    TPonding low(0);  // computed -1.33: no negative salinity
    low.Run();
    EXPECT_EQ(low.s.Cpond, 0);
    EXPECT_EQ(low.s.Zs, 0);

    TPonding middle(2);
    middle.Run();
    EXPECT_NEAR(middle.s.Cpond, (0.3 * 1 + (2 - 1.0)) / 0.3 + 1, 1e-12);

    TPonding balanced(6, 0.25);  // the denominator is 0: the salinity stays
    balanced.s.Dw = balanced.s.DwPrev = -0.25;
    balanced.Run();
    EXPECT_EQ(balanced.s.Cpond, 1);
}

TEST(SaltBalance, PondingEndedFeedsTheIrrigationMix)
{
    // The A root zone takes the ponding water as its irrigation water.
    TSalt ended;
    ended.s.Dw = 0.5, ended.s.DwPrev = -0.1, ended.s.Cpond = 7;
    ended.Run();
    TSalt canal;
    canal.s.Dw = 0.5, canal.s.DwPrev = 0.5, canal.s.Cic = 7;
    canal.Run();
    EXPECT_NEAR(ended.s.CrA, canal.s.CrA, 1e-12);
    TSalt other;
    other.s.Dw = 0.5, other.s.DwPrev = -0.1, other.s.Cpond = 2;
    other.Run();
    EXPECT_LT(other.s.CrA, ended.s.CrA - 1);
    EXPECT_EQ(ended.s.Cpond, 0);
    EXPECT_EQ(ended.s.CpondPrev, 0);
}

TEST(SaltBalance, RootZonesOfBAndUGetNoSaltRightAfterPonding)
{
    // B and U land without outflow: a root zone with no input keeps its salinity.
    const struct {
        double Dw, DwPrev;
        bool bKeeps, uKeeps;
    } cases[] = {
        {0.5, -0.1, true, true},
        {0.0, -0.1, false, true},   // U already at Dw = 0, B only above it
        {0.5, 0.0, true, false},    // B after DwPrev = 0 too, U only after ponding
        {0.5, 0.5, false, false},
    };
    for (const auto& c : cases) {
        TSalt t;
        t.s.Dw = c.Dw, t.s.DwPrev = c.DwPrev;
        t.s.LrB = 0, t.s.LrU = 0, t.s.SoBeff = 0, t.s.SoUeff = 0, t.s.SiU = 0.3;
        t.Run();
        EXPECT_EQ(t.s.CrB == 5, c.bKeeps) << c.Dw << " " << c.DwPrev;
        EXPECT_EQ(t.s.CrU == 6, c.uKeeps) << c.Dw << " " << c.DwPrev;
    }
}

TEST(SaltBalance, TransitionZoneWithAndWithoutDrains)
{
    TSalt drained;
    drained.Run();
    EXPECT_EQ(drained.s.Cxf, 7);  // the whole zone is left to the report
    EXPECT_NE(drained.s.Cxa, 6);
    EXPECT_NE(drained.s.Cxb, 8);

    TSalt open;
    open.d.Kd = 0;
    open.Run();
    EXPECT_NE(open.s.Cxf, 7);
    EXPECT_EQ(open.s.Cxa, 6);
    EXPECT_EQ(open.s.Cxb, 8);
    EXPECT_EQ(open.s.Cd, 0);
}

}  // namespace
}  // namespace kestramo
