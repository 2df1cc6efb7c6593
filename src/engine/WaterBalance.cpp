// The water balance and the 1 mm water-table iteration, in the order of their steps.
#include "engine/WaterBalance.h"

#include "common/Errors.h"
#include "common/NumberText.h"
#include "common/TextLines.h"

#include <algorithm>
#include <cmath>

namespace kestramo {

std::string WaterTableRunawayMessage(int stepNo)
{
    return "The water balance of time step " + std::to_string(stepNo) +
           " has no solution within reach: the watertable would move more than 10000 m or the "
           "flows are out of range. The calculations are stopped. Please adjust the input.";
}

namespace {

std::string YearAndSeason(int stepNo, int season)
{
    return IntText(stepNo, 3) + ", season :" + IntText(season, 2);
}

// The surface drainage of one land type cannot exceed the water at hand.
void LimitSurfaceDrainage(double Pp, double Dw, double So, double I, double& SoEff)
{
    if (Dw < 0 && So > 0) {
        if (0.9 * (Pp + I - Dw) < So) SoEff = 0.9 * (Pp + I - Dw);
        if (SoEff < 0) SoEff = -0.9 * Dw;
    } else if (Dw >= 0 && So > 0) {
        if (0.75 * (Pp + I) < So) SoEff = 0.75 * (Pp + I);
        if (SoEff < 0) SoEff = 0;
    }
}

// One warning line per reduced surface drainage, then an empty line.
void WarnSurfaceDrainage(int StepNo, TCalcState& s, std::string& warnings)
{
    const int season = s.Season;
    const bool a = s.SoAeff != s.SoA, b = s.SoBeff != s.SoB, u = s.SoUeff != s.SoU;
    if (s.SurfaceWarned[season] || !(a || b || u)) return;
    const std::string when = YearAndSeason(StepNo, season) + " is reduced.";
    if (a) warnings += " The excessive surface drainage SDA in year :" + when + CrLf;
    if (b) warnings += " The excessive surface drainage SDB in year :" + when + CrLf;
    if (u) warnings += " The excessive surface runoff SRO in year :" + when + CrLf;
    warnings += CrLf;
    s.SurfaceWarned[season] = true;
}

double DaysPerStep(const std::string& Tst)
{
    if (Tst == "Week") return 7;
    if (Tst == "Day") return 1;
    return 30;
}

// The root zone of one land type during the iteration. Its water W, Fs·W and whether Ep/Fs
// is within W do not change from pass to pass, so Ea and Rr are fixed for the whole iteration
// unless the land type is short of water: then they follow the capillary factor and whether
// the water table stands above the surface.
struct TRootZone {
    bool Short = false;
    double Ep = 0, W = 0, FsW = 0, Deficit = 0;  // Deficit: Ep − Fs·W
    double Ea = 0, Rr = 0;

    // As LandWater for the land type with fraction f, its Ea and Rr as the state holds them.
    TRootZone(double f, double Pp, double Ep, double Fs, double So, double I, double Ea0, double Rr0)
    {
        if (f < 0.001) return;  // a land type that does not exist: Ea and Rr are 0
        Ea = Ea0;
        Rr = Rr0;
        W = Pp + I - So;
        if (Fs <= 0) return;  // stale Ea and Rr
        if (Ep / Fs <= W) {
            Ea = Ep;
            Rr = 0;
            return;
        }
        Short = true;
        this->Ep = Ep;
        FsW = Fs * W;
        Deficit = Ep - Fs * W;
    }

    // LandWater of a land type short of water at depth Dw.
    void Update(double Dw, double Fcap)
    {
        if (Dw < 0) {
            Ea = Ep;
            Rr = 0;
        } else {
            Ea = FsW + Deficit * Fcap;
            Rr = Ea - W;
            if (Rr < 0) Rr = 0;
        }
    }
};

// What stays the same in every pass of the iteration: the inputs, which land types percolate
// and the depths at which the capillary factor reaches 0 and 1.
struct TIterationInputs {
    double Dr, DrDx, Dd;
    int Kd;
    double A, B, U, Pp, Gi, Go, Gw, Lc, Dc, R;
    double days;
    // The drain discharges per unit of h·h and of h, so that (1 − Frd)·QH2·(h·h)·days is
    // evaluated left to right.
    double perHH, perH;
    double Per, Pex, Peq, PeqFrom;
    bool anyShort;  // a land type is short of water: its Ea and Rr follow the water table
    bool percolatesA = false, percolatesB = false, percolatesU = false;
    double PpIaA, PpIaB, SiU, SoAeff, SoBeff, SoUeff;
    // The capillary factor is 0 from FcapZeroFrom down and 1 from FcapOneTo up: (Dc − Dw)/R
    // does not increase as Dw grows, so its value at these depths bounds it beyond them.
    double FcapZeroFrom = INFINITY, FcapOneTo = -INFINITY;

    TIterationInputs(const TScenario& d, const TCalcState& s, bool anyShort)
        : Dr(d.Dr), DrDx(d.Dr + d.Dx), Dd(s.Dd), Kd(s.Kd), A(s.A), B(s.B), U(s.U), Pp(s.Pp), Gi(s.Gi),
          Go(s.Go), Gw(s.Gw), Lc(s.Lc), Dc(s.Dc), R(s.Dc - 0.5 * d.Dr), days(DaysPerStep(d.Tst)),
          perHH((1 - s.Frd) * d.QH2), perH((1 - s.Frd) * d.QH1), Per(d.Per), Pex(d.Pex), Peq(d.Peq),
          PeqFrom(std::max({0.0, Dr, DrDx})), anyShort(anyShort), PpIaA(Pp + s.IaA), PpIaB(Pp + s.IaB), SiU(s.SiU), SoAeff(s.SoAeff),
          SoBeff(s.SoBeff), SoUeff(s.SoUeff)
    {
        // A land type that covers the whole area leaves no percolation to the others, and one
        // that does not exist percolates nothing.
        percolatesA = !(A < 0.001);
        if (!(A > 0.999)) {
            percolatesB = !(B < 0.001);
            if (B > 0.999) {
                percolatesA = false;
            } else {
                percolatesU = !(U < 0.001);
                if (U > 0.999) percolatesA = false, percolatesB = false;
            }
        }
        if (R > 0) {
            const double zero = Dc + 1e-6, one = (Dc - R) - 1e-6;
            if ((Dc - zero) / R < 0) FcapZeroFrom = zero;
            if ((Dc - one) / R >= 1) FcapOneTo = one;
        }
    }

    // The drainable porosity at depth Dw. (Beyond the deepest of 0, Dr and Dr + Dx it is Peq,
    // which the iteration asks for most when the water table falls far.)
    double Pe(double Dw) const
    {
        if (Dw > PeqFrom) return Peq;
        if (Dw <= 0) return 1.0;
        if (Dw <= Dr) return Per;
        if (Dw <= DrDx) return Pex;
        return Peq;
    }
};

// The drain discharges Ga and Gb and their sum Gd at depth Dw.
struct TDrainage {
    double Ga = 0, Gb = 0, Gd = 0;
};

TDrainage Drainage(const TIterationInputs& in, double Dw)
{
    TDrainage g;
    const double h = in.Dd - Dw;  // the water table's height above the drains
    if (h <= 0 || in.Kd == 0) return g;
    g.Ga = in.perHH * (h * h) * in.days;
    g.Gb = in.perH * h * in.days;
    if (Dw <= -0.1) g.Ga = 2 * g.Ga;
    g.Gd = g.Ga + g.Gb;
    return g;
}

// The numbers of the last pass, which become the step's when the iteration stops.
struct TPass {
    double LcEff = 0;
    double LrA = 0, LrB = 0, LrU = 0, LrT = 0, RrT = 0;
    TDrainage g;
    double Gu = 0, GuStart = 0;  // the drainage reuse after the pass, and at its start
    double BeforeGd = 0;         // the balance without the drainage
    double Balance() const { return BeforeGd - g.Gd; }  // evaluated left to right, Gd last
};

// The first reduction of the drainage reuse in a time step is reported.
void ReportReuseReduced(int StepNo, TCalcState& s, std::string& warnings)
{
    if (s.ReuseWarned[s.Season]) return;
    warnings += " The total drainage in year :" + YearAndSeason(StepNo, s.Season) +
                " is less than the amount of drainage." + CrLf;
    warnings += std::string(" The drainage re-use (DRR) is reduced to equal the drainage.") + CrLf;
    warnings += CrLf;
    s.ReuseWarned[s.Season] = true;
}

// Drainage reuse cannot exceed the drainage.
inline void LimitReuse(int StepNo, TCalcState& s, TPass& pass, std::string& warnings)
{
    pass.GuStart = pass.Gu;
    if (pass.g.Gd < pass.Gu) {
        ReportReuseReduced(StepNo, s, warnings);
        pass.Gu = pass.g.Gd;
    }
}

// A full pass at depth Dw: every quantity of the pass from the water table's depth.
void FullPass(const TIterationInputs& in, double Dw, int StepNo, TCalcState& s, TRootZone& u, TRootZone& a,
              TRootZone& b, TPass& pass, std::string& warnings)
{
    // The capillary factor (only a land type short of water uses it).
    double Fcap = 1;
    if (in.anyShort && in.R > 0) {
        Fcap = (in.Dc - Dw) / in.R;
        if (Fcap < 0) Fcap = 0;
        if (Fcap > 1) Fcap = 1;
    }
    // The canal loss reaching the subsoil: half of it above the bottom of the root zone, none
    // under more than 0.2 m of ponding water; below the root zone it keeps its last value.
    if (Dw < in.Dr) {
        pass.LcEff = 0.5 * in.Lc;
        if (Dw < -0.2) pass.LcEff = 0;
    }
    // The root zones' evapotranspiration and capillary rise.
    if (u.Short) u.Update(Dw, Fcap);
    if (a.Short) a.Update(Dw, Fcap);
    if (b.Short) b.Update(Dw, Fcap);
    // Percolation from the root zones.
    pass.LrA = in.percolatesA ? in.PpIaA - a.Ea - in.SoAeff : 0;
    pass.LrB = in.percolatesB ? in.PpIaB - b.Ea - in.SoBeff : 0;
    pass.LrU = in.percolatesU ? in.Pp - u.Ea + in.SiU - in.SoUeff : 0;
    // Subsurface drainage, and the reuse it allows.
    pass.g = Drainage(in, Dw);
    LimitReuse(StepNo, s, pass, warnings);
    // Totals over the area, and the net inflow into the subsoil.
    pass.RrT = a.Rr * in.A + b.Rr * in.B + u.Rr * in.U;
    pass.LrT = pass.LrA * in.A + pass.LrB * in.B + pass.LrU * in.U;
    pass.BeforeGd = pass.LcEff + pass.LrT + in.Gi - in.Go - in.Gw - pass.RrT;
}

// The water table's walk: its depth, the storage change so far, its direction (+1 up, −1
// down) and the move of one pass (Step = 0.001·Dir, taken off the depth), and the passes made.
struct TWalk {
    double Dw = 0;
    double Storage = 0;
    double Dir = 0, Step = 0;
    std::int64_t Passes = 0;
    bool Runaway = false;

    // The first pass chooses the direction: up when its net inflow exceeds the storage
    // change, which is still 0, else down.
    void Choose(double Balance)
    {
        Dir = Balance - Storage > 0 ? +1 : -1;
        Step = 0.001 * Dir;
    }
};

// The end of every pass, with the pass's Balance. A pass goes on only while the inflow still
// to be stored lies 1 mm or more ahead in the walk's direction, so the walk stops at the first
// reversal or where the two meet within 1 mm. Going on moves the water table 1 mm and adds the
// storage of the new depth. A Balance out of range, or one pass too many, runs away (fresh:
// the Balance is the pass's own, not one that an earlier pass found in range). True when the
// walk goes on.
inline bool AdvanceOrStop(const TIterationInputs& in, double Balance, bool fresh, TWalk& w)
{
    ++w.Passes;
    if (fresh && !std::isfinite(Balance)) {
        w.Runaway = true;
        return false;
    }
    if (!(w.Dir * (Balance - w.Storage) >= 0.001)) return false;
    w.Dw = w.Dw - w.Step;
    w.Storage = w.Storage + w.Step * in.Pe(w.Dw);
    if (w.Passes >= MaxIterationPasses) {
        w.Runaway = true;
        return false;
    }
    return true;
}

// The depths [Lo, Hi) at which a pass gives the numbers of a full pass at DwPass, but for
// the drainage while the drains discharge. Below the critical depth (no capillary rise) or
// within full capillary rise, without discharge from the drains, within one of the ranges in
// which the canal loss is fixed, and on one side of the surface the quantities of a pass do
// not depend on the water table's depth; where the capillary factor changes with it the
// range is empty.
struct TDepthRange {
    double Lo = -INFINITY, Hi = INFINITY;
    bool Holds(double Dw) const { return Dw >= Lo && Dw < Hi; }
};

TDepthRange SteadyRange(const TIterationInputs& in, double DwPass)
{
    TDepthRange r;
    if (in.Kd != 0 && DwPass >= in.Dd) r.Lo = in.Dd;  // no discharge from Dd down
    if (in.anyShort) {
        if (DwPass < 0) {
            r.Hi = std::min(r.Hi, 0.0);  // Ea = Ep, Rr = 0 above the surface
        } else {
            r.Lo = std::max(r.Lo, 0.0);
            if (in.R > 0) {
                if (DwPass >= in.FcapZeroFrom) r.Lo = std::max(r.Lo, in.FcapZeroFrom);
                else if (DwPass < in.FcapOneTo) r.Hi = std::min(r.Hi, in.FcapOneTo);
                else return {INFINITY, -INFINITY};
            }
        }
    }
    if (!(DwPass < in.Dr)) {
        r.Lo = std::max(r.Lo, in.Dr);  // the canal loss keeps its value
    } else if (DwPass < -0.2) {
        r.Hi = std::min(r.Hi, -0.2);
    } else {
        r.Lo = std::max(r.Lo, -0.2);
        r.Hi = std::min(r.Hi, in.Dr);
    }
    return r;
}

}  // namespace

// Moves the water table 1 mm per pass until the net inflow into the subsoil (Balance) meets
// the storage change, stopping at the first reversal of direction.
//
// Only the storage change and the depth carry over from one pass to the next; all other
// quantities of a pass follow from the depth, the drainage reuse and the canal loss. A full
// pass computes them. Within the range of depths in which they stay as they are (SteadyRange),
// the passes after it only move the water table, add to the storage change and test for the
// end (steady passes); where the drains discharge, they also recompute the drainage and the
// reuse (drain passes). They go back to full passes as soon as the depth leaves the range.
// Every number is computed from the same operands in the same order as in a full pass, so the
// results are those of a full pass at every depth, to the bit.
void IterateWaterTable(const TScenario& d, int StepNo, TCalcState& s, std::string& warnings)
{
    // The root zones; a land type that does not exist keeps Ea, Lr, Rr and SoEff at 0.
    const int season = s.Season;
    if (s.U < 0.001) s.SoUeff = 0;
    if (s.A < 0.001) s.SoAeff = 0;
    if (s.B < 0.001) s.SoBeff = 0;
    TRootZone u(s.U, s.Pp, d.EpU[season], s.FsU, s.SoUeff, s.SiU, s.EaU, s.RrU);
    TRootZone a(s.A, s.Pp, d.EpA[season], s.FsA, s.SoAeff, s.IaA, s.EaA, s.RrA);
    TRootZone b(s.B, s.Pp, d.EpB[season], s.FsB, s.SoBeff, s.IaB, s.EaB, s.RrB);
    const TIterationInputs in(d, s, u.Short || a.Short || b.Short);
    TPass pass;
    pass.LcEff = in.Lc;
    pass.Gu = s.Gu;
    TWalk w;
    w.Dw = s.Dw;
    // The first pass is a full one, and it chooses the direction of the walk. Then, pass after
    // pass: while the depth stays in the range in which the last full pass holds, drain
    // passes or steady passes, and a full pass where it leaves the range.
    double DwPass = w.Dw;
    FullPass(in, DwPass, StepNo, s, u, a, b, pass, warnings);
    w.Choose(pass.Balance());
    for (;;) {
        const double Balance = pass.Balance();
        bool goesOn = AdvanceOrStop(in, Balance, true, w);
        if (!goesOn) break;
        const TDepthRange steady = SteadyRange(in, DwPass);
        if (in.Kd != 0 && !(DwPass >= in.Dd)) {  // the drains discharge: drain passes
            while (goesOn && steady.Holds(w.Dw)) {
                pass.g = Drainage(in, w.Dw);
                LimitReuse(StepNo, s, pass, warnings);
                goesOn = AdvanceOrStop(in, pass.Balance(), true, w);
            }
        } else {  // steady passes: the reuse stays as the full pass left it
            pass.GuStart = pass.Gu;
            while (goesOn && steady.Holds(w.Dw)) goesOn = AdvanceOrStop(in, Balance, false, w);
        }
        if (!goesOn) break;
        DwPass = w.Dw;
        FullPass(in, DwPass, StepNo, s, u, a, b, pass, warnings);
    }
    s.Dw = w.Dw;
    s.EaU = u.Ea, s.RrU = u.Rr, s.LrU = pass.LrU;
    s.EaA = a.Ea, s.RrA = a.Rr, s.LrA = pass.LrA;
    s.EaB = b.Ea, s.RrB = b.Rr, s.LrB = pass.LrB;
    // The irrigation totals: the drainage reuse as it stood at the start of the last pass.
    s.It = s.IaA * in.A + s.Lc + s.IaB * in.B;
    s.Is = s.It - pass.GuStart - s.Fw * in.Gw;
    s.Ga = pass.g.Ga, s.Gb = pass.g.Gb, s.Gd = pass.g.Gd;
    s.Gu = pass.Gu;
    s.RrT = pass.RrT, s.LrT = pass.LrT;
    if (w.Runaway) throw KestramoError(WaterTableRunawayMessage(StepNo));
    s.IterationPasses += w.Passes;
}

void LimitSurfaceDrainage(int StepNo, TCalcState& s, std::string& warnings)
{
    s.SoAeff = s.SoA;
    s.SoBeff = s.SoB;
    s.SoUeff = s.SoU;
    LimitSurfaceDrainage(s.Pp, s.Dw, s.SoA, s.IaA, s.SoAeff);
    LimitSurfaceDrainage(s.Pp, s.Dw, s.SoB, s.IaB, s.SoBeff);
    LimitSurfaceDrainage(s.Pp, s.Dw, s.SoU, s.SiU, s.SoUeff);
    // Ponding water drained away.
    if (s.Dw < 0) s.Dw = s.Dw + s.A * s.SoAeff + s.B * s.SoBeff + (1 - s.A - s.B) * s.SoUeff;
    WarnSurfaceDrainage(StepNo, s, warnings);
}

void NetPercolation(TCalcState& s)
{
    for (double* v : {&s.LrA, &s.LrB, &s.LrU, &s.LrT, &s.RrA, &s.RrB, &s.RrU, &s.RrT})
        if (*v < 0) *v = 0;
    struct TLand {
        double& Lr;
        double& Rr;
        double fraction;
    };
    for (TLand x : {TLand{s.LrA, s.RrA, s.A}, TLand{s.LrB, s.RrB, s.B}, TLand{s.LrU, s.RrU, s.U}}) {
        if (x.Lr > x.Rr) {
            x.Lr = x.Lr - x.Rr;
            x.Rr = 0;
        }
        if (x.Rr > x.Lr) {
            x.Rr = x.Rr - x.Lr;
            x.Lr = 0;
        }
        if (x.fraction < 0.001) x.Lr = 0, x.Rr = 0;
    }
    s.RrT = s.RrA * s.A + s.RrB * s.B + s.RrU * s.U;
    s.LrT = s.LrA * s.A + s.LrB * s.B + s.LrU * s.U;
}

void WaterBalance(const TScenario& d, int StepNo, TCalcState& s, std::string& warnings)
{
    LimitSurfaceDrainage(StepNo, s, warnings);
    IterateWaterTable(d, StepNo, s, warnings);
    NetPercolation(s);
}

void Efficiencies(const TScenario& d, TCalcState& s)
{
    const int season = s.Season;
    s.FfA = s.IaA > 0.001 ? (s.EaA - s.RrA) / (s.IaA + s.Pp) : 0;
    if (s.FfA > 1) s.FfA = 1;
    s.FfB = s.IaB > 0.001 ? (s.EaB - s.RrB) / (s.IaB + s.Pp) : 0;
    if (s.FfB > 1) s.FfB = 1;
    s.Fft = s.It > 0.001 ? ((s.EaA - s.RrA) * s.A + (s.EaB - s.RrB) * s.B) / (s.It + s.Pp) : 0;
    if (s.Fft > 1) s.Fft = 1;
    const double EpA = d.EpA[season], EpB = d.EpB[season];
    s.JsA = s.EaA > 0.001 && EpA > 0.001 ? s.EaA / EpA : 0;
    s.JsB = s.EaB > 0.001 && EpB > 0.001 ? s.EaB / EpB : 0;
}

}  // namespace kestramo
