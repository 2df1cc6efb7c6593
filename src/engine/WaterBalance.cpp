// The water balance and the 1 mm water-table iteration, in the order of their steps.
#include "engine/WaterBalance.h"

#include "common/Errors.h"
#include "common/NumberText.h"
#include "common/TextFile.h"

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

// Step 4: moves the water table 1 mm per pass until the net inflow into the subsoil
// (Balance) meets the storage change, stopping at the first reversal of direction.
void IterateWaterTable(const TScenario& d, int StepNo, TCalcState& s, std::string& warnings)
{
    const int season = s.Season;
    const double EpA = d.EpA[season], EpB = d.EpB[season], EpU = d.EpU[season];
    const double Dr = d.Dr, Dx = d.Dx, Per = d.Per, Pex = d.Pex, Peq = d.Peq;
    const double Dd = d.Dd, QH1 = d.QH1, QH2 = d.QH2;
    const int Kd = d.Kd;
    const double R = s.Dc - 0.5 * Dr;
    const double days = DaysPerStep(d.Tst);

    double LcEff = s.Lc;
    double Storage = 0;
    bool up = false, down = false;
    std::int64_t passes = 0;
    for (;;) {
        ++passes;
        // 1. Capillary factor.
        double Fcap = 1;
        if (R > 0) {
            Fcap = (s.Dc - s.Dw) / R;
            if (Fcap < 0) Fcap = 0;
            if (Fcap > 1) Fcap = 1;
        }
        // 2. Canal loss reaching the subsoil.
        if (s.Dw < Dr) {
            LcEff = 0.5 * s.Lc;
            if (s.Dw < -0.2) LcEff = 0;
        }
        // 3. Root-zone water of U, A and B land.
        if (s.U < 0.001) {
            s.EaU = 0, s.LrU = 0, s.RrU = 0, s.SoUeff = 0;
        } else {
            LandWater(s.Pp, s.Dw, Fcap, EpU, s.FsU, s.SoUeff, s.SiU, s.EaU, s.RrU);
        }
        if (s.A < 0.001) {
            s.EaA = 0, s.LrA = 0, s.RrA = 0, s.SoAeff = 0;
        } else {
            LandWater(s.Pp, s.Dw, Fcap, EpA, s.FsA, s.SoAeff, s.IaA, s.EaA, s.RrA);
        }
        if (s.B < 0.001) {
            s.EaB = 0, s.LrB = 0, s.RrB = 0, s.SoBeff = 0;
        } else {
            LandWater(s.Pp, s.Dw, Fcap, EpB, s.FsB, s.SoBeff, s.IaB, s.EaB, s.RrB);
        }
        // 4. Percolation from the root zone.
        s.LrA = s.Pp + s.IaA - s.EaA - s.SoAeff;
        if (s.A < 0.001) s.LrA = 0;
        if (s.A > 0.999) {
            s.LrB = 0, s.LrU = 0;
        } else {
            s.LrB = s.Pp + s.IaB - s.EaB - s.SoBeff;
            if (s.B < 0.001) s.LrB = 0;
            if (s.B > 0.999) {
                s.LrA = 0, s.LrU = 0;
            } else {
                s.LrU = s.Pp - s.EaU + s.SiU - s.SoUeff;
                if (s.U < 0.001) s.LrU = 0;
                if (s.U > 0.999) s.LrA = 0, s.LrB = 0;
            }
        }
        // 5. Irrigation totals.
        s.It = s.IaA * s.A + s.Lc + s.IaB * s.B;
        s.Is = s.It - s.Gu - s.Fw * s.Gw;
        // 6. (days per step, above) 7. Subsurface drainage.
        const double h = Dd - s.Dw;
        if (h <= 0 || Kd == 0) {
            s.Ga = 0, s.Gb = 0, s.Gd = 0;
        } else {
            s.Ga = (1 - s.Frd) * QH2 * (h * h) * days;
            s.Gb = (1 - s.Frd) * QH1 * h * days;
            if (s.Dw <= -0.1) s.Ga = 2 * s.Ga;
            s.Gd = s.Ga + s.Gb;
        }
        // 8. Drainage reuse cannot exceed the drainage.
        if (!s.ReuseWarned[season] && s.Gd < s.Gu) {
            WarnReuse(StepNo, season, warnings);
            s.Gu = s.Gd;
            s.ReuseWarned[season] = true;
        } else if (s.ReuseWarned[season] && s.Gd < s.Gu) {
            s.Gu = s.Gd;
        }
        // 9. Totals over the area.
        s.RrT = s.RrA * s.A + s.RrB * s.B + s.RrU * s.U;
        s.LrT = s.LrA * s.A + s.LrB * s.B + s.LrU * s.U;
        // 10.
        const double Balance = LcEff + s.LrT + s.Gi - s.Go - s.Gw - s.RrT - s.Gd;
        if (!std::isfinite(Balance)) throw KestramoError(WaterTableRunawayMessage(StepNo));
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
        s.Dw = s.Dw - 0.001 * dir;
        // 14. Drainable porosity at the new depth.
        double Pe;
        if (s.Dw <= 0) Pe = 1;
        else if (s.Dw <= Dr) Pe = Per;
        else if (s.Dw <= Dr + Dx) Pe = Pex;
        else Pe = Peq;
        // 15.
        Storage = Storage + 0.001 * dir * Pe;
        if (passes >= MaxIterationPasses) throw KestramoError(WaterTableRunawayMessage(StepNo));
    }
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
