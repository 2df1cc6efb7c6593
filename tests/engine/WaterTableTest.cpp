// The 1 mm water-table iteration against a plain loop that computes every pass in full, as the
// rules give it: the engine's iteration, with its steady and drain passes, must give the same
// numbers to the bit.
#include "common/Errors.h"
#include "engine/StepInputs.h"
#include "engine/WaterBalance.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

namespace kestramo {
namespace {

// The iteration pass by pass, every quantity computed anew at every depth.
void ReferenceIteration(const TScenario& d, int StepNo, TCalcState& s, std::string& warnings)
{
    const int season = s.Season;
    const double days = d.Tst == "Week" ? 7 : d.Tst == "Day" ? 1 : 30;
    double LcEff = s.Lc, Storage = 0;
    bool up = false, down = false;
    for (std::int64_t passes = 1;; ++passes) {
        ASSERT_LT(passes, MaxIterationPasses);
        // The capillary factor.
        const double R = s.Dc - 0.5 * d.Dr;
        double Fcap = 1;
        if (R > 0) {
            Fcap = (s.Dc - s.Dw) / R;
            if (Fcap < 0) Fcap = 0;
            if (Fcap > 1) Fcap = 1;
        }
        // The canal loss reaching the subsoil.
        if (s.Dw < d.Dr) {
            LcEff = 0.5 * s.Lc;
            if (s.Dw < -0.2) LcEff = 0;
        }
        // The root zones, in the order U, A, B.
        const auto land = [&](double f, double Ep, double Fs, double& So, double I, double& Ea, double& Lr, double& Rr) {
            if (f < 0.001) {
                Ea = 0, Lr = 0, Rr = 0, So = 0;
                return;
            }
            LandWater(s.Pp, s.Dw, Fcap, Ep, Fs, So, I, Ea, Rr);
        };
        land(s.U, d.EpU[season], s.FsU, s.SoUeff, s.SiU, s.EaU, s.LrU, s.RrU);
        land(s.A, d.EpA[season], s.FsA, s.SoAeff, s.IaA, s.EaA, s.LrA, s.RrA);
        land(s.B, d.EpB[season], s.FsB, s.SoBeff, s.IaB, s.EaB, s.LrB, s.RrB);
        // Percolation.
        [&] {
            s.LrA = s.Pp + s.IaA - s.EaA - s.SoAeff;
            if (s.A < 0.001) s.LrA = 0;
            if (s.A > 0.999) {
                s.LrB = 0, s.LrU = 0;
                return;
            }
            s.LrB = s.Pp + s.IaB - s.EaB - s.SoBeff;
            if (s.B < 0.001) s.LrB = 0;
            if (s.B > 0.999) {
                s.LrA = 0, s.LrU = 0;
                return;
            }
            s.LrU = s.Pp - s.EaU + s.SiU - s.SoUeff;
            if (s.U < 0.001) s.LrU = 0;
            if (s.U > 0.999) s.LrA = 0, s.LrB = 0;
        }();
        // Irrigation totals.
        s.It = s.IaA * s.A + s.Lc + s.IaB * s.B;
        s.Is = s.It - s.Gu - s.Fw * s.Gw;
        // Subsurface drainage.
        const double h = s.Dd - s.Dw;
        if (h <= 0 || s.Kd == 0) {
            s.Ga = 0, s.Gb = 0, s.Gd = 0;
        } else {
            s.Ga = (1 - s.Frd) * d.QH2 * (h * h) * days;
            s.Gb = (1 - s.Frd) * d.QH1 * h * days;
            if (s.Dw <= -0.1) s.Ga = 2 * s.Ga;
            s.Gd = s.Ga + s.Gb;
        }
        // Drainage reuse.
        if (!s.ReuseWarned[season] && s.Gd < s.Gu) {
            warnings += " The total drainage in year :" + std::string(StepNo < 10 ? "  " : " ") + std::to_string(StepNo) +
                        ", season : " + std::to_string(season) + " is less than the amount of drainage.\r\n"
                        " The drainage re-use (DRR) is reduced to equal the drainage.\r\n\r\n";
            s.Gu = s.Gd;
            s.ReuseWarned[season] = true;
        } else if (s.ReuseWarned[season] && s.Gd < s.Gu) {
            s.Gu = s.Gd;
        }
        // Totals, balance, direction, the end, the move.
        s.RrT = s.RrA * s.A + s.RrB * s.B + s.RrU * s.U;
        s.LrT = s.LrA * s.A + s.LrB * s.B + s.LrU * s.U;
        const double Balance = LcEff + s.LrT + s.Gi - s.Go - s.Gw - s.RrT - s.Gd;
        double dir;
        if (Balance > Storage) {
            up = true;
            dir = +1;
        } else {
            down = true;
            dir = -1;
        }
        if ((up && down) || std::abs(Balance - Storage) < 0.001) {
            s.IterationPasses += passes;
            return;
        }
        s.Dw = s.Dw - 0.001 * dir;
        double Pe = d.Peq;
        if (s.Dw <= 0) Pe = 1;
        else if (s.Dw <= d.Dr) Pe = d.Per;
        else if (s.Dw <= d.Dr + d.Dx) Pe = d.Pex;
        Storage = Storage + 0.001 * dir * Pe;
    }
}

struct TIterationCase {
    const char* name;
    void (*change)(TScenario&);
};

class WaterTableIteration : public ::testing::TestWithParam<TIterationCase> {};

std::uint64_t Bits(double x) { return std::bit_cast<std::uint64_t>(x); }

// The engine's iteration and the plain loop from the same start; false with a message naming
// the first number that differs.
::testing::AssertionResult SameIteration(const TScenario& d)
{
    TCalcState start;
    LoadInputs(d, start);
    start.Season = 1;
    start.EaA = 0.3, start.RrA = 0.02;  // what a land type without storage efficiency keeps
    PrepareIrrigation(d, start);
    start.DwPrev = start.Dw;
    std::string startWarnings;
    LimitSurfaceDrainage(7, start, startWarnings);

    TCalcState fast = start, plain = start;
    std::string fastWarnings = startWarnings, plainWarnings = startWarnings;
    IterateWaterTable(d, 7, fast, fastWarnings);
    ReferenceIteration(d, 7, plain, plainWarnings);

    if (fast.IterationPasses != plain.IterationPasses)
        return ::testing::AssertionFailure() << fast.IterationPasses << " passes, not " << plain.IterationPasses;
    if (fastWarnings != plainWarnings) return ::testing::AssertionFailure() << "warnings " << fastWarnings;
    if (fast.ReuseWarned[1] != plain.ReuseWarned[1]) return ::testing::AssertionFailure() << "ReuseWarned";
    const struct {
        const char* name;
        double TCalcState::*field;
    } fields[] = {
        {"Dw", &TCalcState::Dw},   {"EaA", &TCalcState::EaA}, {"EaB", &TCalcState::EaB}, {"EaU", &TCalcState::EaU},
        {"RrA", &TCalcState::RrA}, {"RrB", &TCalcState::RrB}, {"RrU", &TCalcState::RrU}, {"LrA", &TCalcState::LrA},
        {"LrB", &TCalcState::LrB}, {"LrU", &TCalcState::LrU}, {"LrT", &TCalcState::LrT}, {"RrT", &TCalcState::RrT},
        {"It", &TCalcState::It},   {"Is", &TCalcState::Is},   {"Ga", &TCalcState::Ga},   {"Gb", &TCalcState::Gb},
        {"Gd", &TCalcState::Gd},   {"Gu", &TCalcState::Gu},   {"SoAeff", &TCalcState::SoAeff},
        {"SoBeff", &TCalcState::SoBeff}, {"SoUeff", &TCalcState::SoUeff},
    };
    for (const auto& f : fields) {
        if (Bits(fast.*f.field) != Bits(plain.*f.field))
            return ::testing::AssertionFailure() << f.name << " " << fast.*f.field << ", not " << plain.*f.field;
    }
    return ::testing::AssertionSuccess() << plain.IterationPasses << " passes to " << plain.Dw;
}

// Each case with net lateral flows from 2 m out to 2 m in, 5 mm apart, so that the water table comes to
// rest at every depth: where a range of the engine's shortcuts ends, a stop there shows it.
TEST_P(WaterTableIteration, GivesThePlainLoopsNumbersToTheBit)
{
    const TIterationCase& c = GetParam();
    for (int k = -400; k <= 400; ++k) {
        TScenario d;
        ApplyPageDefaults(d);
        c.change(d);
        const double flow = 0.005 * k;
        d.Gi[1] = flow > 0 ? flow : 0;
        d.Go[1] = flow < 0 ? -flow : 0;
        EXPECT_TRUE(SameIteration(d)) << c.name << ", lateral flow " << flow;
    }
}

// A net inflow out of range ends the iteration at once.
TEST(WaterTableIteration, RunsAwayFromABalanceOutOfRange)
{
    TScenario d;
    ApplyPageDefaults(d);
    d.Gi[1] = INFINITY, d.Go[1] = INFINITY;
    TCalcState s;
    LoadInputs(d, s);
    s.Season = 1;
    std::string warnings;
    try {
        IterateWaterTable(d, 7, s, warnings);
        FAIL() << "no error";
    } catch (const KestramoError& e) {
        EXPECT_EQ(e.what(), WaterTableRunawayMessage(7));
    }
}

// Depths of the page defaults: the root zone to 0.6 m, the transition zone to 3.6 m, the
// aquifer to 13.6 m; drains at 1 m; capillary rise from 1.5 m up, full from 0.3 m up.
INSTANTIATE_TEST_SUITE_P(
    Cases, WaterTableIteration,
    ::testing::Values(
        TIterationCase{"page_defaults", [](TScenario&) {}},
        TIterationCase{"without_drains", [](TScenario& d) { d.Kd = 0; }},
        TIterationCase{"from_the_aquifer_without_drains", [](TScenario& d) { d.Kd = 0, d.Dw0 = 8; }},
        TIterationCase{"bottom_of_a_thin_aquifer", [](TScenario& d) { d.Kd = 0, d.Dq = 0.5, d.Dw0 = 3; }},
        TIterationCase{"drains_below_capillary_rise", [](TScenario& d) { d.Dx = 4, d.Dd = 3.5, d.Dw0 = 3; }},
        TIterationCase{"from_below_deep_drains", [](TScenario& d) { d.Dx = 4, d.Dd = 3.5, d.Dw0 = 4.2; }},
        TIterationCase{"drains_and_partial_capillary_rise", [](TScenario& d) { d.Dx = 4, d.Dd = 3.5, d.Dc = 5, d.Dw0 = 3; }},
        TIterationCase{"full_capillary_rise", [](TScenario& d) { d.Dc = 0.3; }},
        TIterationCase{"from_full_capillary_rise", [](TScenario& d) { d.Dw0 = 0.1; }},
        TIterationCase{"no_capillary_rise", [](TScenario& d) { d.Dc = 0.2; }},
        TIterationCase{"drainage_reuse", [](TScenario& d) { d.Gu[1] = 0.3; }},
        TIterationCase{"drainage_reuse_full_capillary_rise", [](TScenario& d) { d.Gu[1] = 0.3, d.Dc = 0.3; }},
        TIterationCase{"drainage_reuse_from_below_the_drains", [](TScenario& d) { d.Gu[1] = 0.3, d.Dw0 = 2; }},
        TIterationCase{"drainage_reuse_drains_below_capillary_rise",
                       [](TScenario& d) { d.Gu[1] = 0.3, d.Dx = 4, d.Dd = 3.5, d.Dw0 = 3; }},
        TIterationCase{"ponding", [](TScenario& d) { d.Dw0 = -0.15; }},
        TIterationCase{"deep_ponding_with_surface_drainage", [](TScenario& d) { d.Dw0 = -0.3, d.SoA[1] = 0.05; }},
        TIterationCase{"enough_water_everywhere", [](TScenario& d) { d.IaA[1] = 3, d.IaB[1] = 3, d.Pp[1] = 3; }},
        TIterationCase{"A_land_only", [](TScenario& d) { d.A[1] = 1, d.B[1] = 0; }},
        TIterationCase{"B_land_only", [](TScenario& d) { d.A[1] = 0, d.B[1] = 1; }},
        TIterationCase{"U_land_only", [](TScenario& d) { d.A[1] = 0, d.B[1] = 0; }},
        TIterationCase{"no_storage_efficiency_on_A", [](TScenario& d) { d.FsA[1] = 0; }},
        TIterationCase{"A_and_U_short_of_water", [](TScenario& d) { d.IaB[1] = 3; }},
        TIterationCase{"A_and_B_short_of_water", [](TScenario& d) { d.SiU[1] = 1; }},
        TIterationCase{"partial_capillary_rise_with_reuse", [](TScenario& d) { d.Gu[1] = 0.05, d.Dc = 3; }},
        TIterationCase{"weekly_steps", [](TScenario& d) { d.Tst = "Week"; }},
        TIterationCase{"daily_steps_with_wells", [](TScenario& d) {
                           d.Tst = "Day", d.Dw0 = 0.5, d.Gw[1] = 0.02, d.Fw[1] = 0.5, d.Lc[1] = 0.001;
                           d.IaA[1] = 0.004, d.IaB[1] = 0.003, d.Pp[1] = 0.001;
                       }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestramo
