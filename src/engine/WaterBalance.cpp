// The water balance and the 1 mm water-table iteration, in the order of their steps.
#include "engine/WaterBalance.h"

#include "common/Errors.h"
#include "common/NumberText.h"
#include "common/TextFile.h"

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

// Step 1 for one land type: the surface drainage cannot exceed the water at hand.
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

// Step 3: one warning line per reduced surface drainage, then an empty line.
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

void WarnReuse(int StepNo, int season, std::string& warnings)
{
    warnings += " The total drainage in year :" + YearAndSeason(StepNo, season) +
                " is less than the amount of drainage." + CrLf;
    warnings += std::string(" The drainage re-use (DRR) is reduced to equal the drainage.") + CrLf;
    warnings += CrLf;
}

double DaysPerStep(const std::string& Tst)
{
    if (Tst == "Week") return 7;
    if (Tst == "Day") return 1;
    return 30;
}

// Step 7: the drain discharges Ga and Gb and their sum Gd at depth Dw, h = Dd − Dw above
// the drains; perHH and perH are (1 − Frd)·QH2 and (1 − Frd)·QH1.
struct TDrainage {
    double Ga = 0, Gb = 0, Gd = 0;
};

TDrainage Drainage(int Kd, double perHH, double perH, double days, double h, double Dw)
{
    TDrainage g;
    if (h <= 0 || Kd == 0) return g;
    g.Ga = perHH * (h * h) * days;
    g.Gb = perH * h * days;
    if (Dw <= -0.1) g.Ga = 2 * g.Ga;
    g.Gd = g.Ga + g.Gb;
    return g;
}

// Step 8: the first reduction of the drainage reuse in a time step is reported.
void ReportReuseReduced(int StepNo, TCalcState& s, std::string& warnings)
{
    if (s.ReuseWarned[s.Season]) return;
    WarnReuse(StepNo, s.Season, warnings);
    s.ReuseWarned[s.Season] = true;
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

// Step 4: moves the water table 1 mm per pass until the net inflow into the subsoil
// (Balance) meets the storage change, stopping at the first reversal of direction.
//
// Only Storage and Dw carry over from one pass to the next; all other quantities of a pass
// follow from Dw, Gu and LcEff. Over wide ranges of depth they do not depend on Dw at all:
// below the critical depth (no capillary rise) or within full capillary rise, below the
// drains or without drains, within one of the ranges in which LcEff is fixed, and on one
// side of the surface. In such a range the passes after a full one only move Dw, add to
// Storage and test for the end (steady passes); where the drains discharge, they also
// recompute the drainage and the reuse (drain passes). They go back to full passes as soon
// as Dw leaves the range. Every number is computed from the same operands in the same order
// as in a full pass, so the results are the same to the bit.
void IterateWaterTable(const TScenario& d, int StepNo, TCalcState& s, std::string& warnings)
{
    const int season = s.Season;
    const double Dr = d.Dr, DrDx = d.Dr + d.Dx, Dd = d.Dd;
    const int Kd = d.Kd;
    const double A = s.A, B = s.B, U = s.U, Pp = s.Pp;
    const double Gi = s.Gi, Go = s.Go, Gw = s.Gw, Lc = s.Lc;
    const double Dc = s.Dc, R = Dc - 0.5 * Dr;
    const double days = DaysPerStep(d.Tst);
    // The drain discharges per unit of h·h and of h: (1 − Frd)·QH2·(h·h)·days is evaluated
    // left to right.
    const double perHH = (1 - s.Frd) * d.QH2, perH = (1 - s.Frd) * d.QH1;
    // 14. The drainable porosity at depth Dw, and 0.001·Pe: a pass changes Storage by
    // 0.001·dir·Pe, which is ±(0.001·Pe).
    const double Per = d.Per, Pex = d.Pex, Peq = d.Peq;
    auto porosity = [=](double Dw) {
        if (Dw <= 0) return 1.0;
        if (Dw <= Dr) return Per;
        if (Dw <= DrDx) return Pex;
        return Peq;
    };
    const double step1 = 0.001 * 1.0, stepPer = 0.001 * Per, stepPex = 0.001 * Pex, stepPeq = 0.001 * Peq;
    const double PeqFrom = std::max({0.0, Dr, DrDx});  // Pe is Peq at every depth beyond it
    auto storageStep = [=](double Dw) {
        if (Dw <= 0) return step1;
        if (Dw <= Dr) return stepPer;
        if (Dw <= DrDx) return stepPex;
        return stepPeq;
    };

    // 3. Root zones: a land type that does not exist keeps Ea, Lr, Rr and SoEff at 0.
    if (U < 0.001) s.SoUeff = 0;
    if (A < 0.001) s.SoAeff = 0;
    if (B < 0.001) s.SoBeff = 0;
    TRootZone u(U, Pp, d.EpU[season], s.FsU, s.SoUeff, s.SiU, s.EaU, s.RrU);
    TRootZone a(A, Pp, d.EpA[season], s.FsA, s.SoAeff, s.IaA, s.EaA, s.RrA);
    TRootZone b(B, Pp, d.EpB[season], s.FsB, s.SoBeff, s.IaB, s.EaB, s.RrB);
    const bool anyShort = u.Short || a.Short || b.Short;
    // 4. Which land types percolate: the others have Lr = 0.
    bool percolatesA = !(A < 0.001), percolatesB = false, percolatesU = false;
    if (!(A > 0.999)) {
        percolatesB = !(B < 0.001);
        if (B > 0.999) {
            percolatesA = false;
        } else {
            percolatesU = !(U < 0.001);
            if (U > 0.999) percolatesA = false, percolatesB = false;
        }
    }
    const double PpIaA = Pp + s.IaA, PpIaB = Pp + s.IaB;
    const double SiU = s.SiU, SoAeff = s.SoAeff, SoBeff = s.SoBeff, SoUeff = s.SoUeff;
    // 5. Irrigation totals; Is takes Gu as it is at the start of the last pass.
    const double It = s.IaA * A + s.Lc + s.IaB * B;
    const double wellWater = s.Fw * Gw;

    // The capillary factor is 0 from FcapZeroFrom down and 1 from FcapOneTo up: (Dc − Dw)/R
    // does not increase as Dw grows, so its value at these depths bounds it beyond them.
    double FcapZeroFrom = INFINITY, FcapOneTo = -INFINITY;
    if (R > 0) {
        const double zero = Dc + 1e-6, one = (Dc - R) - 1e-6;
        if ((Dc - zero) / R < 0) FcapZeroFrom = zero;
        if ((Dc - one) / R >= 1) FcapOneTo = one;
    }

    double Dw = s.Dw, Gu = s.Gu, GuStart = Gu;
    double LcEff = Lc;
    double LrA = 0, LrB = 0, LrU = 0, LrT = 0, RrT = 0, Ga = 0, Gb = 0, Gd = 0;
    double Storage = 0;
    bool up = false, down = false;
    std::int64_t passes = 0;

    auto drainage = [=](double Dw) { return Drainage(Kd, perHH, perH, days, Dd - Dw, Dw); };

    // A pass with numbers out of range, or one too many, ends the iteration with the numbers
    // of that pass in the state.
    bool runaway = false;

    for (;;) {
        // A full pass at depth Dw.
        ++passes;
        GuStart = Gu;
        const double DwPass = Dw;
        // 1. Capillary factor.
        double Fcap = 1;
        if (anyShort && R > 0) {  // (only a land type short of water uses it)
            Fcap = (Dc - Dw) / R;
            if (Fcap < 0) Fcap = 0;
            if (Fcap > 1) Fcap = 1;
        }
        // 2. Canal loss reaching the subsoil.
        if (Dw < Dr) {
            LcEff = 0.5 * Lc;
            if (Dw < -0.2) LcEff = 0;
        }
        // 3. Root-zone water.
        if (u.Short) u.Update(Dw, Fcap);
        if (a.Short) a.Update(Dw, Fcap);
        if (b.Short) b.Update(Dw, Fcap);
        // 4. Percolation from the root zone.
        LrA = percolatesA ? PpIaA - a.Ea - SoAeff : 0;
        LrB = percolatesB ? PpIaB - b.Ea - SoBeff : 0;
        LrU = percolatesU ? Pp - u.Ea + SiU - SoUeff : 0;
        // 7. Subsurface drainage.
        const TDrainage g = drainage(Dw);
        Ga = g.Ga, Gb = g.Gb, Gd = g.Gd;
        // 8. Drainage reuse cannot exceed the drainage.
        if (Gd < Gu) {
            ReportReuseReduced(StepNo, s, warnings);
            Gu = Gd;
        }
        // 9. Totals over the area.
        RrT = a.Rr * A + b.Rr * B + u.Rr * U;
        LrT = LrA * A + LrB * B + LrU * U;
        // 10. (Balance is evaluated left to right, Gd last.)
        const double BeforeGd = LcEff + LrT + Gi - Go - Gw - RrT;
        const double Balance = BeforeGd - Gd;
        if (!std::isfinite(Balance)) {
            runaway = true;
            break;
        }
        // 11.
        double dir;
        if (Balance > Storage) {
            up = true;
            dir = +1;
        } else {
            down = true;
            dir = -1;
        }
        // 12.
        if ((up && down) || std::abs(Balance - Storage) < 0.001) break;
        // 13.
        Dw = Dw - 0.001 * dir;
        // 14, 15.
        Storage = Storage + 0.001 * dir * porosity(Dw);
        if (passes >= MaxIterationPasses) {
            runaway = true;
            break;
        }

        // The range of depths [Lo, Hi) in which a pass gives the same numbers as this one,
        // but for the drainage while the drains discharge.
        double Lo = -INFINITY, Hi = INFINITY;
        const bool drainsFlow = Kd != 0 && !(DwPass >= Dd);
        if (Kd != 0 && !drainsFlow) Lo = Dd;  // no discharge from Dd down
        if (anyShort) {
            if (DwPass < 0) {
                Hi = std::min(Hi, 0.0);  // Ea = Ep, Rr = 0 above the surface
            } else {
                Lo = std::max(Lo, 0.0);
                if (R > 0) {
                    if (DwPass >= FcapZeroFrom) Lo = std::max(Lo, FcapZeroFrom);
                    else if (DwPass < FcapOneTo) Hi = std::min(Hi, FcapOneTo);
                    else continue;
                }
            }
        }
        if (!(DwPass < Dr)) {  // LcEff keeps its value from Dr down
            Lo = std::max(Lo, Dr);
        } else if (DwPass < -0.2) {
            Hi = std::min(Hi, -0.2);
        } else {
            Lo = std::max(Lo, -0.2);
            Hi = std::min(Hi, Dr);
        }

        bool finished = false;
        if (drainsFlow) {
            // Drain passes: only the drainage and what follows from it change.
            while (Dw >= Lo && Dw < Hi) {
                ++passes;
                GuStart = Gu;
                const TDrainage g = drainage(Dw);
                Ga = g.Ga, Gb = g.Gb, Gd = g.Gd;
                if (Gd < Gu) {
                    ReportReuseReduced(StepNo, s, warnings);
                    Gu = Gd;
                }
                const double Balance = BeforeGd - Gd;
                if (!std::isfinite(Balance)) {
                    runaway = finished = true;
                    break;
                }
                double dir;
                if (Balance > Storage) {
                    up = true;
                    dir = +1;
                } else {
                    down = true;
                    dir = -1;
                }
                if ((up && down) || std::abs(Balance - Storage) < 0.001) {
                    finished = true;
                    break;
                }
                Dw = Dw - 0.001 * dir;
                Storage = Storage + 0.001 * dir * porosity(Dw);
                if (passes >= MaxIterationPasses) {
                    runaway = finished = true;
                    break;
                }
            }
            if (finished) break;
            continue;
        }

        // Steady passes, in the direction of this pass (a reversal ends the iteration).
        // After this pass Gd < Gu no longer holds for the same Gd, so Gu stays as it is.
        // Balance is fixed, so a pass ends the iteration when the difference between
        // Storage and Balance in the direction of the movement falls below 1 mm or turns:
        // |Balance − Storage| equals Storage − Balance when Balance <= Storage.
        GuStart = Gu;
        if (dir < 0) {  // falling: Dw grows, up to Hi
            // Down to the aquifer the porosity is chosen pass by pass; in it, Pe is Peq.
            while (Dw < Hi && !(Dw > PeqFrom)) {
                ++passes;
                if (!(Storage - Balance >= 0.001)) {
                    finished = true;
                    break;
                }
                Dw = Dw + 0.001;
                Storage = Storage - storageStep(Dw);
                if (passes >= MaxIterationPasses) {
                    runaway = finished = true;
                    break;
                }
            }
            while (!finished && Dw < Hi) {
                ++passes;
                if (!(Storage - Balance >= 0.001)) {
                    finished = true;
                    break;
                }
                Dw = Dw + 0.001;
                Storage = Storage - stepPeq;
                if (passes >= MaxIterationPasses) {
                    runaway = finished = true;
                    break;
                }
            }
        } else {  // rising: Dw falls, down to Lo
            while (Dw >= Lo) {
                ++passes;
                if (!(Balance - Storage >= 0.001)) {
                    finished = true;
                    break;
                }
                Dw = Dw - 0.001;
                Storage = Storage + storageStep(Dw);
                if (passes >= MaxIterationPasses) {
                    runaway = finished = true;
                    break;
                }
            }
        }
        if (finished) break;
    }
    s.Dw = Dw;
    s.EaU = u.Ea, s.RrU = u.Rr, s.LrU = LrU;
    s.EaA = a.Ea, s.RrA = a.Rr, s.LrA = LrA;
    s.EaB = b.Ea, s.RrB = b.Rr, s.LrB = LrB;
    s.It = It;
    s.Is = It - GuStart - wellWater;
    s.Ga = Ga, s.Gb = Gb, s.Gd = Gd;
    s.Gu = Gu;
    s.RrT = RrT, s.LrT = LrT;
    if (runaway) throw KestramoError(WaterTableRunawayMessage(StepNo));
    s.IterationPasses += passes;
}

// Step 5: percolation and capillary rise netted against each other.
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

}  // namespace

void WaterBalance(const TScenario& d, int StepNo, TCalcState& s, std::string& warnings)
{
    // 1. Surface drainage limits.
    s.SoAeff = s.SoA;
    s.SoBeff = s.SoB;
    s.SoUeff = s.SoU;
    LimitSurfaceDrainage(s.Pp, s.Dw, s.SoA, s.IaA, s.SoAeff);
    LimitSurfaceDrainage(s.Pp, s.Dw, s.SoB, s.IaB, s.SoBeff);
    LimitSurfaceDrainage(s.Pp, s.Dw, s.SoU, s.SiU, s.SoUeff);
    // 2. Ponding drained away.
    if (s.Dw < 0) s.Dw = s.Dw + s.A * s.SoAeff + s.B * s.SoBeff + (1 - s.A - s.B) * s.SoUeff;
    // 3.
    WarnSurfaceDrainage(StepNo, s, warnings);
    // 4.
    IterateWaterTable(d, StepNo, s, warnings);
    // 5.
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
