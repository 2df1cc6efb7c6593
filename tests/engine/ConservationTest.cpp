// Water and salt are conserved. For a table of scenarios every time step is checked: the water
// balance of the area closes, and so does the salt balance of every soil layer, within the
// resolution of the engine's iterations and with the residuals that the rules themselves
// explain, each stated where it is allowed for. A violation names the step and the balance,
// with its terms. The test checks the engine; it leaves every rule as it is.
#include "common/Prompts.h"
#include "engine/Series.h"
#include "scenario/InputFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace kestramo {
namespace {

// One time step: the scenario, the record before it (the state it starts from) and its own,
// and the engine state after it, which holds the step's water flows.
struct TStep {
    int No;
    const TScenario& d;
    const TStepRecord& before;
    const TStepRecord& after;
    const TCalcState& s;
    const TCalcState& previous;  // the state before the step (for the ponding water's salinity)
};

// The water stored above depth z relative to the surface, per m² of area: the drainable
// porosity integrated from z up to 0 (1 above the surface).
double StoredAbove(const TScenario& d, double z)
{
    const double Dr = d.Dr, DrDx = d.Dr + d.Dx;
    if (z <= 0) return -z;
    double stored = -std::min(z, Dr) * d.Per;
    if (z > Dr) stored -= (std::min(z, DrDx) - Dr) * d.Pex;
    if (z > DrDx) stored -= (z - DrDx) * d.Peq;
    return stored;
}

// The layer boundaries of the drainable porosity between two depths.
int BoundariesBetween(const TScenario& d, double z1, double z2)
{
    const double lo = std::min(z1, z2), hi = std::max(z1, z2);
    int n = 0;
    for (double b : {0.0, d.Dr, d.Dr + d.Dx})
        if (lo < b && b < hi) ++n;
    return n;
}

std::string Terms(std::initializer_list<std::pair<const char*, double>> terms)
{
    std::ostringstream out;
    out.precision(6);
    for (const auto& [name, value] : terms) out << " " << name << " " << value;
    return out.str();
}

// The water of the whole area. In: rain, the water applied to the land (canal, well and reused
// drainage water: the pumped and drained water leave again as Gw and Gd), the canal loss that
// reaches the subsoil and the lateral inflow. Out: evapotranspiration, surface drainage, the
// lateral outflow, pumping and drainage. Stored: the water table's rise times the drainable
// porosity of the layers it passes (1 above the surface).
void CheckWater(const TStep& t, std::vector<std::string>& violations)
{
    const TScenario& d = t.d;
    const TCalcState& s = t.s;
    const double A = s.A, B = s.B, U = s.U;
    const double Dw0 = t.before[TOut::Dw], Dw1 = t.after[TOut::Dw];

    // Each land type's root zone closes by itself: rain and water applied, with capillary rise
    // from below, go up as evapotranspiration, off as surface drainage or down as
    // percolation. Under ponding water a land type evaporates its full potential; what it does
    // not have comes from the ponding water, yet its percolation is not taken below 0.
    const struct {
        const char* name;
        double f, I, Ep, Ea, So, Lr, Rr;
    } lands[] = {
        {"A", A, s.IaA, d.EpA[1], s.EaA, s.SoAeff, s.LrA, s.RrA},
        {"B", B, s.IaB, d.EpB[1], s.EaB, s.SoBeff, s.LrB, s.RrB},
        {"U", U, s.SiU, d.EpU[1], s.EaU, s.SoUeff, s.LrU, s.RrU},
    };
    // The well water used for irrigation and the reused drainage water are spread over the
    // irrigated land, with the reuse as the step began: a reuse that the step then cuts to the
    // drainage still irrigates in full.
    const double F = A + B;
    const double recycled = s.Fw * s.Gw + (s.Kd == 1 ? d.Gu[1] : 0);
    const double added = (A > 0.001 ? A * (s.IaA - d.IaA[1]) : 0) + (B > 0.001 ? B * (s.IaB - d.IaB[1]) : 0);
    if (F > 0 && std::abs(added - recycled) > 1e-9 * (1 + recycled)) {
        violations.push_back("step " + std::to_string(t.No) + ", irrigation from wells and drainage: " +
                             std::to_string(added) + Terms({{"FwGw", s.Fw * s.Gw}, {"Gu", d.Gu[1]}}));
    }

    double applied = 0, evaporated = 0, drainedOff = 0;
    for (const auto& x : lands) {
        if (!(x.f > 0.001)) continue;
        applied += x.f * x.I, evaporated += x.f * x.Ea, drainedOff += x.f * x.So;
        const double residual = s.Pp + x.I + x.Rr - x.Ea - x.So - x.Lr;
        const double allowed = Dw1 < 0 ? std::min(s.Pp + x.I - x.So - x.Ea, 0.0) : 0.0;
        if (std::abs(residual - allowed) > 1e-9 * (1 + std::abs(s.Pp) + std::abs(x.I) + std::abs(x.Ea))) {
            violations.push_back("step " + std::to_string(t.No) + ", root-zone water of " + x.name + ": residual " +
                                 std::to_string(residual) +
                                 Terms({{"Pp", s.Pp}, {"I", x.I}, {"Rr", x.Rr}, {"Ea", x.Ea}, {"So", x.So}, {"Lr", x.Lr}}));
        }
    }

    // The canal loss reaching the subsoil: half of it above the bottom of the root zone, none
    // under more than 0.2 m of ponding water, and below the root zone what it was in the last
    // pass above it (all of it when the water table stayed below).
    const double start = Dw0 < 0 ? Dw0 + A * s.SoAeff + B * s.SoBeff + (1 - A - B) * s.SoUeff : Dw0;
    double LcEff = start < d.Dr ? 0.5 * s.Lc : s.Lc;
    if (Dw1 < d.Dr) LcEff = Dw1 < -0.2 ? 0 : 0.5 * s.Lc;

    const double in = s.Pp + applied + LcEff + s.Gi;
    const double out = evaporated + drainedOff + s.Go + s.Gw + s.Gd;
    const double stored = StoredAbove(d, Dw1) - StoredAbove(d, Dw0);

    // What the rules take out of the balance:
    // - the capillary rise, which the root zones evaporate, is drawn from the subsoil once more
    //   as RrT in the net inflow that moves the water table;
    // - ponding water drained away by surface drainage lowers the water table before the
    //   1 mm iteration (start, as if all of it stood above the surface), while the root zones
    //   lose that surface drainage as well.
    const double explained = -s.RrT + StoredAbove(d, start) - StoredAbove(d, Dw0);

    // The resolution of the iteration: it stops when the storage change meets the net inflow
    // within 1 mm, or at the first reversal, one pass of 1 mm of storage beyond it, where the
    // net inflow itself changed over that millimetre (drainage, capillary rise, and the steps
    // of the canal loss at Dr and -0.2 m, of the doubled drainage at -0.1 m and of the
    // evapotranspiration at the surface). Storage is added pass by pass at the porosity of the
    // new depth, so each layer boundary passed may add 1 mm at the larger porosity; the water
    // table kept out of the band between -1 mm and 1 mm moves up to 1 mm more.
    const double days = d.Tst == "Week" ? 7 : d.Tst == "Day" ? 1 : 30;
    const double h = std::max(s.Dd - Dw1, 0.0) + 0.002;
    double perMm = s.Kd == 1 ? (1 - s.Frd) * days * (4 * d.QH2 * h + d.QH1) * 0.001 : 0;
    const double R = s.Dc - 0.5 * d.Dr;
    if (R > 0)
        for (const auto& x : lands)
            if (x.f > 0.001) perMm += 2 * x.f * x.Ep / R * 0.001;
    const auto near = [&](double depth) { return std::abs(Dw1 - depth) <= 0.0025; };  // the last 1 mm, and the band
    double steps = 0;
    if (near(d.Dr) || near(-0.2)) steps += 0.5 * s.Lc;
    if (near(-0.1)) steps += s.Ga;
    if (near(0))
        for (const auto& x : lands)
            if (x.f > 0.001) steps += 2 * x.f * x.Ep;
    const double maxPe = std::max({1.0, d.Per, d.Pex, d.Peq});
    const double tolerance = 0.001 + 0.001 * maxPe + perMm + steps +
                             0.001 * maxPe * BoundariesBetween(d, start, Dw1) +
                             (std::abs(Dw1) == 0.001 ? 0.001 : 0) + 1e-9 * (1 + std::abs(in) + std::abs(out));

    const double residual = stored - (in - out);
    if (std::abs(residual - explained) > tolerance) {
        violations.push_back("step " + std::to_string(t.No) + ", water: stored " + std::to_string(stored) +
                             ", in - out " + std::to_string(in - out) + ", explained " + std::to_string(explained) +
                             ", beyond " + std::to_string(tolerance) +
                             Terms({{"Pp", s.Pp}, {"applied", applied}, {"LcEff", LcEff}, {"Gi", s.Gi},
                                    {"Ea", evaporated}, {"So", drainedOff}, {"Go", s.Go}, {"Gw", s.Gw},
                                    {"Gd", s.Gd}, {"RrT", s.RrT}, {"Dw0", Dw0}, {"Dw1", Dw1}}));
    }
}

// A soil layer's salt over the step: its change P·D·(C1 − C0) against the salt coming in and
// the salt going out at the layer's mean salinity, which the layers below receive. The engine
// evaluates the outflow at a trial concentration that falls by 1 % of C0 per pass towards the
// mean, or, when the salinity rises, once at C0: the difference is the resolution allowed.
struct TLayer {
    const char* name;
    double D, P, C0, C1;
    double In;   // salt in, fixed over the step
    double Out;  // water carrying salt out at the layer's salinity (salt out = Out·C)
    bool Aquifer = false;
};

// The layer's mean salinity over the step, as the next layer receives it.
double Mean(double C0, double C1)
{
    if (C1 == 0 || C0 == 0) return 0;
    if (C1 >= C0) return (C0 + C1) / 2;
    return std::sqrt(C0 * C1);
}

void CheckLayer(const TStep& t, const TLayer& l, std::vector<std::string>& violations)
{
    const double PD = l.P * l.D;
    if (PD == 0) return;
    const double change = PD * (l.C1 - l.C0);
    const double mean = l.Aquifer ? (l.C1 >= l.C0 ? (l.C0 + l.C1) / 2 : std::sqrt(l.C0 * std::max(l.C1, 0.0))) : Mean(l.C0, l.C1);
    const double flux = l.In - l.Out * mean;
    const double Out = std::abs(l.Out);
    double tolerance = 1e-9 * (1 + std::abs(l.In) + Out * std::abs(l.C0) + PD * std::abs(l.C1));
    std::string rule;
    if (l.C1 >= l.C0) {
        tolerance += Out * (l.C1 - l.C0) / 2;  // the one pass at C0
    } else {
        tolerance += Out * 0.01 * l.C0 * std::max(1.0, 1.6 * Out / PD);  // the 1 % steps
    }
    if (!l.Aquifer && (l.C1 == 0 || l.C0 == 0)) {
        // A layer without salt passes on none (its mean is 0), though its trial concentration
        // took salt out at C0 and root-zone salinities below 0.001 are reported as 0.
        tolerance += Out * l.C0 + PD * 0.001;
    }
    if (l.C1 == 0.1 * l.C0 && l.C0 > 0) {
        // A layer that would lose more salt than it holds keeps a tenth of it: the balance
        // would have taken it below nothing.
        if (flux > -PD * l.C0 + tolerance + Out * l.C0)
            violations.push_back("step " + std::to_string(t.No) + ", salt of " + l.name +
                                 ": kept a tenth of its salinity, but the flows leave " + std::to_string(flux));
        return;
    }
    if (std::abs(change - flux) > tolerance) {
        violations.push_back("step " + std::to_string(t.No) + ", salt of " + l.name + ": change " +
                             std::to_string(change) + ", in - out " + std::to_string(flux) + ", beyond " +
                             std::to_string(tolerance) +
                             Terms({{"C0", l.C0}, {"C1", l.C1}, {"In", l.In}, {"Out", l.Out}, {"mean", mean}}));
    }
}

void CheckSalt(const TStep& t, std::vector<std::string>& violations)
{
    const TScenario& d = t.d;
    const TCalcState& s = t.s;
    const TStepRecord &r0 = t.before, &r1 = t.after;
    const double Dw0 = r0[TOut::Dw], Dw1 = r1[TOut::Dw];
    const double Flr = d.Flr, Flx = d.Flx, Flq = d.Flq;
    const double CrA0 = r0[TOut::CrA], CrB0 = r0[TOut::CrB], CrU0 = r0[TOut::CrU];
    const double Cxf0 = r0[TOut::Cxf], Cxa0 = r0[TOut::Cxa], Cxb0 = r0[TOut::Cxb], Cqf0 = r0[TOut::Cqf];

    // The irrigation water: canal, well and reused drainage water (drainage at the salinity of
    // the transition zone at the start of the step), or the ponding water where it is saltier.
    const double It = s.IaA * s.A + s.Lc + s.IaB * s.B;
    const double Cd0 = s.Kd == 1 && s.Gd > 0.001 ? (s.Ga * Cxa0 + s.Gb * Cxb0) * Flx / s.Gd : 0;
    double Cimix = s.Cic;
    if (It > 0.001) Cimix = ((It - s.Gu - s.Fw * s.Gw) * s.Cic + s.Fw * s.Gw * s.Cw + s.Gu * Cd0) / It;
    const bool ponding = Dw1 < 0;
    if (ponding && s.Cpond > Cimix) Cimix = s.Cpond;
    if (Dw1 > 0 && Dw0 < 0) Cimix = t.No == 1 ? s.Cic : t.previous.Cpond;  // the ponding water's
    const double QDown = std::max(s.Go + s.Gw + s.Gd - s.Gi, 0.0), QUp = std::max(s.Gi - s.Go - s.Gw - s.Gd, 0.0);
    const double LcSalt = Dw1 < d.Dr ? 0.5 * s.Lc : s.Lc;
    const double Cx = s.Kd == 1 ? Cxa0 : Cxf0;

    // The root zones. Surface drainage carries (C + 10)/100 of the salt, with C the salinity
    // at the start of the step. Under ponding water the land takes the downward flow as
    // irrigation and loses salt with it; right after ponding B and U land receive none.
    const struct {
        const char* name;
        double f, C0, C1, I, So, Lr, Rr;
        bool isA, noInputAfterPonding;
    } roots[] = {
        {"root zone A", s.A, CrA0, r1[TOut::CrA], s.IaA, s.SoAeff, s.LrA, s.RrA, true, false},
        {"root zone B", s.B, CrB0, r1[TOut::CrB], s.IaB, s.SoBeff, s.LrB, s.RrB, false, Dw1 > 0 && Dw0 <= 0},
        {"root zone U", s.U, CrU0, r1[TOut::CrU], s.SiU, s.SoUeff, s.LrU, s.RrU, false, Dw1 >= 0 && Dw0 < 0},
    };
    double leached = 0;
    for (const auto& x : roots) {
        TLayer l{x.name, d.Dr, d.Ptr, x.C0, x.C1, 0, 0};
        const double k = (x.C0 + 10) / 100;
        const double water = ponding ? QDown : x.I;
        l.In = water * Cimix + s.Pp * s.Cp + x.Rr * Flx * Cx;
        l.Out = k * x.So + Flr * x.Lr;
        if (ponding && !x.isA) {
            l.In = QDown * Cimix + QUp * Flr * Cx;
            l.Out = Flr * QDown + k * x.So;
        }
        if (x.noInputAfterPonding) l.In = 0;
        if (x.f > 0.001) CheckLayer(t, l, violations);
        leached += x.Lr * Mean(x.C0, x.C1) * x.f;
    }
    leached *= Flr;

    // The transition zone, and the aquifer below it.
    const double N = s.Gi - s.Go - s.Gw;
    const double GnIn = std::max(N, 0.0), GnOut = std::max(-N, 0.0);
    const bool belowTransition = Dw1 >= d.Dr + d.Dx;
    double Cx2 = 0;
    if (s.Kd == 0) {
        TLayer l{"transition zone", d.Dx, d.Ptx, Cxf0, r1[TOut::Cxf], 0, 0};
        l.In = LcSalt * Cimix + leached + GnIn * Flq * Cqf0;
        l.Out = (s.RrT + GnOut) * Flx;
        if (belowTransition) {
            l.In = leached + Flq * Cqf0 * s.RrT;
            l.Out = (s.LrT + s.RrT) * Flx;
        }
        CheckLayer(t, l, violations);
        Cx2 = Mean(l.C0, l.C1);
    } else {
        const double V1 = std::max(GnIn - s.Gb, 0.0), V2 = std::max(s.LrT - s.Ga, 0.0);
        TLayer above{"transition zone above the drains", s.Dd - d.Dr, d.Ptx, Cxa0, r1[TOut::Cxa], 0, 0};
        above.In = V1 * Flx * Cxb0 + leached;
        above.Out = (s.RrT + V2 + s.Ga) * Flx;
        CheckLayer(t, above, violations);
        const double Cxam = Mean(above.C0, above.C1);
        TLayer below{"transition zone below the drains", d.Dr + d.Dx - s.Dd, d.Ptx, Cxb0, r1[TOut::Cxb], 0, 0};
        below.In = V2 * Flx * Cxam + LcSalt * Cimix + GnIn * Flq * Cqf0;
        below.Out = (V1 + GnOut + s.Gb) * Flx;
        if (belowTransition) {
            below.In = s.LrT * Flx * Cxam + Flq * Cqf0 * s.RrT;
            below.Out = (s.LrT + s.RrT) * Flx;
        }
        CheckLayer(t, below, violations);
        Cx2 = Mean(below.C0, below.C1);
    }
    TLayer aquifer{"aquifer", d.Dq, d.Ptq, Cqf0, r1[TOut::Cqf], 0, 0, true};
    aquifer.In = s.Gi * s.Ch + GnOut * Flx * Cx2;
    aquifer.Out = s.Gw * Flq + s.Go + GnIn * Flq;
    if (Dw1 > d.Dr + d.Dx) {
        aquifer.In = s.LrT * Flx * Cx2 + s.Gi * s.Ch + LcSalt * Cimix;
        aquifer.Out = s.Gw * Flq + s.Go + s.RrT * Flq;
    }
    CheckLayer(t, aquifer, violations);
}

struct TConservationCase {
    const char* name;
    void (*change)(TScenario&);
};

class Conservation : public ::testing::TestWithParam<TConservationCase> {};

TEST_P(Conservation, WaterAndSaltBalancesCloseEveryStep)
{
    const TConservationCase& c = GetParam();
    TScenario d;
    ApplyPageDefaults(d);
    c.change(d);
    TSeriesProgress p;
    p.FirstStep = 1;
    p.StepNo = 1;
    TCalcState s;
    std::vector<TStepRecord> records;
    std::vector<std::string> violations;
    int steps = 0;
    for (; p.StepNo <= d.Nm && !s.BottomReached; ++p.StepNo) {
        const TCalcState previous = s;
        const size_t first = records.size();
        CalcStep(d, p, s, records);
        TakeSeriesDrainage(d, s);
        ASSERT_GE(records.size(), first + 1);
        const TStepRecord& before = records[records.size() - 2];
        const TStep t{p.StepNo, d, before, records.back(), s, previous};
        CheckWater(t, violations);
        CheckSalt(t, violations);
        ++steps;
    }
    EXPECT_GE(steps, 5) << c.name;
    for (const std::string& v : violations) ADD_FAILURE() << c.name << ": " << v;
}

// The page defaults: A 0.5, B 0.3, U 0.2; drains at 1 m; twelve months.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, Conservation,
    ::testing::Values(
        TConservationCase{"page_defaults", [](TScenario&) {}},
        TConservationCase{"without_drains", [](TScenario& d) { d.Kd = 0; }},
        TConservationCase{"A_land_only", [](TScenario& d) { d.A[1] = 1, d.B[1] = 0; }},
        TConservationCase{"B_land_only", [](TScenario& d) { d.A[1] = 0, d.B[1] = 1; }},
        TConservationCase{"U_land_only", [](TScenario& d) { d.A[1] = 0, d.B[1] = 0, d.Pp[1] = 1.2; }},
        TConservationCase{"wells_and_reuse", [](TScenario& d) { d.Gw[1] = 0.3, d.Fw[1] = 0.6, d.Gu[1] = 0.05; }},
        TConservationCase{"reuse_beyond_the_drainage", [](TScenario& d) { d.Gu[1] = 0.5; }},
        TConservationCase{"capillary_rise", [](TScenario& d) { d.IaA[1] = 0.2, d.IaB[1] = 0.2, d.Pp[1] = 0.1, d.Dc = 3; }},
        TConservationCase{"rising_to_ponding",
                          [](TScenario& d) { d.Gi[1] = 0.4, d.Kd = 0, d.SoA[1] = 0.02, d.Per = 0.04, d.Pex = 0.07; }},
        TConservationCase{"ponding_that_drains_away",
                          [](TScenario& d) { d.Dw0 = -0.2, d.SoA[1] = 0.1, d.SoB[1] = 0.1, d.SoU[1] = 0.1; }},
        TConservationCase{"falling_into_the_aquifer",
                          [](TScenario& d) { d.Kd = 0, d.Go[1] = 0.6, d.IaA[1] = 0.3, d.Dq = 40, d.Per = 0.04, d.Peq = 0.08; }},
        TConservationCase{"weekly_without_drains", [](TScenario& d) {
                              d.Tst = "Week", d.Nm = 52, d.Kd = 0;
                              for (TSeasonReal* x : {&d.IaA, &d.IaB, &d.Pp, &d.EpA, &d.EpB, &d.EpU, &d.Lc, &d.Go}) (*x)[1] /= 4;
                          }},
        TConservationCase{"daily_wells_reuse_and_ponding", [](TScenario& d) {
                              SilentPrompts prompts;
                              ASSERT_NO_THROW(ReadInputFile(d, std::string(KESTRAMO_EXAMPLES) + "/daily-wells-reuse.inp", prompts));
                          }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestramo
