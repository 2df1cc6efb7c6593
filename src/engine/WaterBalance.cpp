// The water balance and the 1 mm water-table iteration, in the order of their steps.
#include "engine/WaterBalance.h"

#include "common/Errors.h"
#include "common/NumberText.h"
#include "common/TextLines.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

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
void WriteSurfaceWarning(int StepNo, TCalcState& s, std::string& warnings)
{
    const int season = s.Season;
    const bool a = s.SoAeff != s.SoA, b = s.SoBeff != s.SoB, u = s.SoUeff != s.SoU;
    const std::string when = YearAndSeason(StepNo, season) + " is reduced.";
    if (a) warnings += " The excessive surface drainage SDA in year :" + when + CrLf;
    if (b) warnings += " The excessive surface drainage SDB in year :" + when + CrLf;
    if (u) warnings += " The excessive surface runoff SRO in year :" + when + CrLf;
    warnings += CrLf;
    s.SurfaceWarned[season] = true;
}

inline void WarnSurfaceDrainage(int StepNo, TCalcState& s, std::string& warnings)
{
    const bool reduced = s.SoAeff != s.SoA || s.SoBeff != s.SoB || s.SoUeff != s.SoU;
    if (reduced && !s.SurfaceWarned[s.Season]) WriteSurfaceWarning(StepNo, s, warnings);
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
    // Below the surface and between those depths the capillary factor changes with the depth,
    // so that every pass is a full one: the partial capillary rise [PartialFrom, PartialTo).
    double PartialFrom = INFINITY, PartialTo = -INFINITY;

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
            if (anyShort) PartialFrom = std::max(0.0, FcapOneTo), PartialTo = FcapZeroFrom;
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

    bool PartialAt(double Dw) const { return Dw >= PartialFrom && Dw < PartialTo; }
};

// The depths [Lo, Hi).
struct TDepthRange {
    double Lo = -INFINITY, Hi = INFINITY;
    bool Holds(double Dw) const { return Dw >= Lo && Dw < Hi; }
    // Narrowed to the depths on the side of c that Dw is on, for a rule Dw < c.
    void SideOfBelow(double Dw, double c)
    {
        if (Dw < c) Hi = std::min(Hi, c);
        else Lo = std::max(Lo, c);
    }
    // The same for a rule Dw <= c (x <= c is x < the next number above c).
    void SideOfAtMost(double Dw, double c) { SideOfBelow(Dw, NextAbove(c)); }
    // std::nextafter(c, INFINITY) without the library call.
    static double NextAbove(double c)
    {
        if (!(c < INFINITY)) return c;  // +∞ and NaN
        if (c == 0) return std::numeric_limits<double>::denorm_min();
        std::int64_t bits;
        std::memcpy(&bits, &c, sizeof bits);
        bits += c > 0 ? 1 : -1;
        std::memcpy(&c, &bits, sizeof c);
        return c;
    }
};

// The depths around Dw at which the drainable porosity is that of Dw: Pe tests Dw <= c for
// each of its bounds c.
void SamePorosity(const TIterationInputs& in, double Dw, TDepthRange& r)
{
    for (const double c : {0.0, in.Dr, in.DrDx, in.PeqFrom}) r.SideOfAtMost(Dw, c);
}

// The numbers of the walk: the water table's depth, the storage change so far, the moves it
// may still make before it runs away, and the numbers of its last pass, which become the
// step's when it stops.
struct TWalk {
    double Dw = 0, Storage = 0;
    std::int64_t Left = MaxIterationPasses;
    bool Runaway = false;
    double LcEff = 0, Gu = 0, GuStart = 0;  // the drainage reuse after the pass, and at its start
    double LrA = 0, LrB = 0, LrU = 0, LrT = 0, RrT = 0;
    double BeforeGd = 0;  // the balance without the drainage
    double Ga = 0, Gb = 0, Gd = 0;
    double Balance() const { return BeforeGd - Gd; }  // evaluated left to right, Gd last
    std::int64_t Passes() const { return MaxIterationPasses - Left + 1; }
};

// The walk's direction, fixed by its first pass: Up moves the water table up 1 mm a pass (the
// depth less 0.001, the storage change plus 0.001·Pe), else down. Each pass goes on while the
// inflow still to be stored lies 1 mm or more ahead: Dir·(Balance − Storage) >= 0.001.
template <bool Up>
struct TDirection {
    static bool GoesOn(double ahead) { return Up ? ahead >= 0.001 : ahead <= -0.001; }
    // ahead beyond the largest number in the walk's direction: the Balance may be infinite.
    static bool Beyond(double ahead) { return Up ? ahead > DBL_MAX : ahead < -DBL_MAX; }
    static double Moved(double Dw) { return Up ? Dw - 0.001 : Dw + 0.001; }
    static double Stored(double Storage, double step) { return Up ? Storage + step : Storage - step; }
    // The bound of r that a walk from a depth within r reaches first, and whether a depth
    // reached is still within it.
    static double Bound(const TDepthRange& r) { return Up ? r.Lo : r.Hi; }
    static bool WithinBound(double bound, double Dw) { return Up ? Dw >= bound : Dw < bound; }
};

bool RunAway(TWalk& w)
{
    w.Runaway = true;
    return false;
}

// After a move: the walk runs away at its MaxIterationPasses-th pass.
inline bool CountMove(TWalk& w) { return --w.Left != 0 || RunAway(w); }

// The end of a pass with its own Balance: a Balance out of range runs away; a pass that goes on
// moves the water table and adds the storage of the new depth. True when the walk goes on.
template <bool Up>
bool EndPass(const TIterationInputs& in, double Balance, TWalk& w)
{
    using D = TDirection<Up>;
    if (!std::isfinite(Balance)) return RunAway(w);
    if (!D::GoesOn(Balance - w.Storage)) return false;
    w.Dw = D::Moved(w.Dw);
    w.Storage = D::Stored(w.Storage, 0.001 * in.Pe(w.Dw));
    return CountMove(w);
}

// The drain discharges at depth Dw.
inline void Drainage(const TIterationInputs& in, double Dw, TWalk& w)
{
    w.Ga = 0, w.Gb = 0, w.Gd = 0;
    const double h = in.Dd - Dw;  // the water table's height above the drains
    if (h <= 0 || in.Kd == 0) return;
    w.Ga = in.perHH * (h * h) * in.days;
    w.Gb = in.perH * h * in.days;
    if (Dw <= -0.1) w.Ga = 2 * w.Ga;
    w.Gd = w.Ga + w.Gb;
}

// Drainage reuse cannot exceed the drainage (the first reduction is reported after the walk).
inline void LimitReuse(double Gd, double& Gu, double& GuStart)
{
    GuStart = Gu;
    if (Gd < Gu) Gu = Gd;
}

// The percolation from the root zones, and the totals over the area.
inline void Totals(const TIterationInputs& in, const TRootZone& u, const TRootZone& a, const TRootZone& b,
                   TWalk& w)
{
    w.LrA = in.percolatesA ? in.PpIaA - a.Ea - in.SoAeff : 0;
    w.LrB = in.percolatesB ? in.PpIaB - b.Ea - in.SoBeff : 0;
    w.LrU = in.percolatesU ? in.Pp - u.Ea + in.SiU - in.SoUeff : 0;
    w.RrT = a.Rr * in.A + b.Rr * in.B + u.Rr * in.U;
    w.LrT = w.LrA * in.A + w.LrB * in.B + w.LrU * in.U;
    w.BeforeGd = w.LcEff + w.LrT + in.Gi - in.Go - in.Gw - w.RrT;
}

// A full pass at the walk's depth: every quantity of the pass from the water table's depth.
void FullPass(const TIterationInputs& in, TRootZone& u, TRootZone& a, TRootZone& b, TWalk& w)
{
    const double Dw = w.Dw;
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
        w.LcEff = 0.5 * in.Lc;
        if (Dw < -0.2) w.LcEff = 0;
    }
    // The root zones' evapotranspiration and capillary rise.
    if (u.Short) u.Update(Dw, Fcap);
    if (a.Short) a.Update(Dw, Fcap);
    if (b.Short) b.Update(Dw, Fcap);
    // Subsurface drainage, and the reuse it allows; the totals and the net inflow.
    Drainage(in, Dw, w);
    LimitReuse(w.Gd, w.Gu, w.GuStart);
    Totals(in, u, a, b, w);
}

// x below 0 becomes 0; x above 1 becomes 1.
inline double NotBelowZero(double x) { return x < 0 ? 0 : x; }
inline double NotAboveOne(double x) { return x > 1 ? 1 : x; }

// The land types short of water, one bit each.
constexpr unsigned ShortU = 1, ShortA = 2, ShortB = 4;

// The root zone of a land type in the partial capillary rise: when it is short of water its
// Ea and Rr follow the capillary factor, else they stay as they are, with its percolation Lr.
template <bool Short>
struct TPartialZone {
    double FsW, Deficit, W;
    double Ea, Rr, Lr;
    TPartialZone(const TRootZone& z, double Lr) : FsW(z.FsW), Deficit(z.Deficit), W(z.W), Ea(z.Ea), Rr(z.Rr), Lr(Lr) {}
    // Rr = Ea − W, or 0 when that is below 0: the greater of Ea and W, less W (the same number
    // for a finite W).
    void Update(double Fcap, double& ea, double& rr) const
    {
        ea = FsW + Deficit * Fcap;
        rr = std::max(ea, W) - W;
    }
};

// Full passes within the partial capillary rise, from the walk's depth for as long as the
// canal loss, the drains' discharge and the drainable porosity stay as they are at it: the
// numbers of FullPass, with what these fix taken out of the passes and the land types that are
// short of water (Short) known. The passes keep only what decides the walk (the depth, the
// storage change and the drainage reuse); where the walk stops, FullPass makes its last pass
// once more for all its numbers. True when the walk goes on beyond these depths (with the next
// pass due at its depth).
template <bool Up, unsigned Short>
bool PartialRisePasses(const TIterationInputs& in, TRootZone& u, TRootZone& a, TRootZone& b, TWalk& w)
{
    using D = TDirection<Up>;
    double Dw = w.Dw;
    TDepthRange zone{in.PartialFrom, in.PartialTo};
    zone.SideOfBelow(Dw, in.Dr);
    const bool drains = in.Kd != 0 && Dw < in.Dd;
    if (in.Kd != 0) zone.SideOfBelow(Dw, in.Dd);
    SamePorosity(in, Dw, zone);
    const double bound = D::Bound(zone), step = 0.001 * in.Pe(Dw);
    if (Dw < in.Dr) w.LcEff = 0.5 * in.Lc;  // the zone lies below the surface
    // The percolation of a land type that is not short of water is that of the last pass.
    const TPartialZone<(Short & ShortU) != 0> zu(u, w.LrU);
    const TPartialZone<(Short & ShortA) != 0> za(a, w.LrA);
    const TPartialZone<(Short & ShortB) != 0> zb(b, w.LrB);
    const double LcEff = w.LcEff, Dc = in.Dc, R = in.R, Dd = in.Dd, perHH = in.perHH, perH = in.perH;
    const double days = in.days, A = in.A, B = in.B, U = in.U, Pp = in.Pp, PpIaA = in.PpIaA, PpIaB = in.PpIaB;
    const double SiU = in.SiU, SoAeff = in.SoAeff, SoBeff = in.SoBeff, SoUeff = in.SoUeff;
    const double Gi = in.Gi, Go = in.Go, Gw = in.Gw;
    double Storage = w.Storage, Gu = w.Gu, GuStart = Gu;
    std::int64_t Left = w.Left;
    for (;;) {
        const double Fcap = NotAboveOne(NotBelowZero((Dc - Dw) / R));
        double EaU = zu.Ea, RrU = zu.Rr, LrU = zu.Lr, EaA = za.Ea, RrA = za.Rr, LrA = za.Lr;
        double EaB = zb.Ea, RrB = zb.Rr, LrB = zb.Lr;
        if constexpr ((Short & ShortU) != 0) {
            zu.Update(Fcap, EaU, RrU);
            LrU = Pp - EaU + SiU - SoUeff;
        }
        if constexpr ((Short & ShortA) != 0) {
            za.Update(Fcap, EaA, RrA);
            LrA = PpIaA - EaA - SoAeff;
        }
        if constexpr ((Short & ShortB) != 0) {
            zb.Update(Fcap, EaB, RrB);
            LrB = PpIaB - EaB - SoBeff;
        }
        double Gd = 0;
        if (drains) {
            const double h = Dd - Dw;
            Gd = perHH * (h * h) * days + perH * h * days;
        }
        GuStart = Gu;
        if (Gd < Gu) Gu = Gd;
        const double RrT = RrA * A + RrB * B + RrU * U;
        const double LrT = LrA * A + LrB * B + LrU * U;
        const double Balance = LcEff + LrT + Gi - Go - Gw - RrT - Gd;
        const double ahead = Balance - Storage;
        if (!D::GoesOn(ahead) || D::Beyond(ahead)) {
            if (!std::isfinite(Balance)) return RunAway(w);
            if (!D::GoesOn(ahead)) break;
        }
        Dw = D::Moved(Dw);
        if (!D::WithinBound(bound, Dw)) {  // beyond the zone: the next pass is a full one
            w.Dw = Dw, w.Gu = Gu, w.Left = Left;
            w.Storage = D::Stored(Storage, 0.001 * in.Pe(Dw));
            return CountMove(w);
        }
        Storage = D::Stored(Storage, step);
        if (--Left == 0) return RunAway(w);
    }
    // The last pass, with all its numbers.
    w.Dw = Dw, w.Storage = Storage, w.Left = Left, w.Gu = GuStart;
    FullPass(in, u, a, b, w);
    return false;
}

// The same for the land types short of water at hand: false when one of them does not
// percolate or has no finite water W (then FullPass makes the passes).
template <bool Up>
bool PartialRisePasses(const TIterationInputs& in, TRootZone& u, TRootZone& a, TRootZone& b, TWalk& w, bool& goesOn)
{
    const auto plain = [](const TRootZone& z, bool percolates) { return !z.Short || (percolates && std::isfinite(z.W)); };
    if (!plain(u, in.percolatesU) || !plain(a, in.percolatesA) || !plain(b, in.percolatesB)) return false;
    switch ((u.Short ? ShortU : 0) | (a.Short ? ShortA : 0) | (b.Short ? ShortB : 0)) {
    case 1: goesOn = PartialRisePasses<Up, 1>(in, u, a, b, w); break;
    case 2: goesOn = PartialRisePasses<Up, 2>(in, u, a, b, w); break;
    case 3: goesOn = PartialRisePasses<Up, 3>(in, u, a, b, w); break;
    case 4: goesOn = PartialRisePasses<Up, 4>(in, u, a, b, w); break;
    case 5: goesOn = PartialRisePasses<Up, 5>(in, u, a, b, w); break;
    case 6: goesOn = PartialRisePasses<Up, 6>(in, u, a, b, w); break;
    case 7: goesOn = PartialRisePasses<Up, 7>(in, u, a, b, w); break;
    default: return false;  // none is short of water: there is no partial capillary rise
    }
    return true;
}

// Drain passes: within the range r of depths in which only the drainage and the reuse change
// (SteadyRange), from the walk's depth for as long as the drainable porosity and the doubling
// of the drainage under ponding water stay as they are at it. Where the walk stops, the
// drainage of its last pass is computed once more. True when the walk goes on beyond these
// depths (with a full pass due at its depth).
//
// With drain discharges that grow with the height above the drains, a Balance that is finite
// at the full pass before stays finite on the way down and can only fall to −∞ on the way up,
// where the walk stops: these passes test the end alone.
template <bool Up>
bool DrainPasses(const TIterationInputs& in, TDepthRange r, TWalk& w)
{
    using D = TDirection<Up>;
    double Dw = w.Dw;
    if (!(Dw < in.Dd) || !(in.perHH >= 0 && in.perH >= 0)) return true;
    r.SideOfBelow(Dw, in.Dd);  // the drains discharge above their depth
    r.SideOfAtMost(Dw, -0.1);
    SamePorosity(in, Dw, r);
    const double bound = D::Bound(r), step = 0.001 * in.Pe(Dw), ponded = Dw <= -0.1 ? 2 : 1;
    const double Dd = in.Dd, perHH = in.perHH, perH = in.perH, days = in.days, BeforeGd = w.BeforeGd;
    double Storage = w.Storage, Gu = w.Gu, GuStart = Gu;
    std::int64_t Left = w.Left;
    for (;;) {
        const double h = Dd - Dw;
        const double Gd = perHH * (h * h) * days * ponded + perH * h * days;  // 2·Ga under ponding water
        GuStart = Gu;
        if (Gd < Gu) Gu = Gd;
        const double ahead = BeforeGd - Gd - Storage;
        if (!D::GoesOn(ahead)) break;
        Dw = D::Moved(Dw);
        if (!D::WithinBound(bound, Dw)) {
            w.Dw = Dw, w.Gu = Gu, w.Left = Left;
            w.Storage = D::Stored(Storage, 0.001 * in.Pe(Dw));
            return CountMove(w);
        }
        Storage = D::Stored(Storage, step);
        if (--Left == 0) return RunAway(w);
    }
    w.Dw = Dw, w.Storage = Storage, w.Left = Left, w.Gu = GuStart;
    Drainage(in, Dw, w);
    LimitReuse(w.Gd, w.Gu, w.GuStart);
    if (!std::isfinite(w.Balance())) return RunAway(w);
    return false;
}

// Steady passes: within the range r of depths in which no quantity of the pass changes, from
// the walk's depth for as long as the drainable porosity stays as it is at it, with the
// Balance of the last full pass. True when the walk goes on beyond them.
template <bool Up>
bool SteadyPasses(const TIterationInputs& in, TDepthRange r, double Balance, TWalk& w)
{
    using D = TDirection<Up>;
    w.GuStart = w.Gu;  // the reuse stays as the full pass left it
    double Dw = w.Dw;
    SamePorosity(in, Dw, r);
    const double bound = D::Bound(r), step = 0.001 * in.Pe(Dw);
    double Storage = w.Storage;
    std::int64_t Left = w.Left;
    bool goesOn;
    for (;;) {
        if (!D::GoesOn(Balance - Storage)) {
            goesOn = false;
            break;
        }
        Dw = D::Moved(Dw);
        if (!D::WithinBound(bound, Dw)) {
            Storage = D::Stored(Storage, 0.001 * in.Pe(Dw));
            goesOn = --Left != 0;
            w.Runaway = !goesOn;
            break;
        }
        Storage = D::Stored(Storage, step);
        if (--Left == 0) {
            w.Runaway = true;
            goesOn = false;
            break;
        }
    }
    w.Dw = Dw, w.Storage = Storage, w.Left = Left;
    return goesOn;
}

// The depths [Lo, Hi) at which a pass gives the numbers of a full pass at DwPass, but for
// the drainage while the drains discharge. Below the critical depth (no capillary rise) or
// within full capillary rise, without discharge from the drains, within one of the ranges in
// which the canal loss is fixed, and on one side of the surface the quantities of a pass do
// not depend on the water table's depth; where the capillary factor changes with it the
// range is empty.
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

// The walk after its first pass, in its direction, to its end.
template <bool Up>
void Walk(const TIterationInputs& in, TRootZone& u, TRootZone& a, TRootZone& b, TWalk& w)
{
    double Balance = w.Balance(), DwPass = w.Dw;
    for (;;) {
        if (!EndPass<Up>(in, Balance, w)) return;
        // The passes after a full pass at DwPass: while the depth stays in the range in which
        // it holds, drain passes or steady passes; within the partial capillary rise the range
        // is empty.
        if (!in.PartialAt(DwPass)) {
            const TDepthRange steady = SteadyRange(in, DwPass);
            if (steady.Holds(w.Dw)) {
                const bool goesOn = in.Kd != 0 && !(DwPass >= in.Dd) ? DrainPasses<Up>(in, steady, w)
                                                                      : SteadyPasses<Up>(in, steady, Balance, w);
                if (!goesOn) return;
            }
        }
        // A full pass.
        bool goesOn = true;
        while (in.PartialAt(w.Dw) && PartialRisePasses<Up>(in, u, a, b, w, goesOn))
            if (!goesOn) return;
        DwPass = w.Dw;
        FullPass(in, u, a, b, w);
        Balance = w.Balance();
    }
}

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
// Within the partial capillary rise every pass is a full one, made without what the depth
// leaves as it is there. Every number is computed from the same operands in the same order as
// in a full pass, so the results are those of a full pass at every depth, to the bit.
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
    TWalk w;
    w.Dw = s.Dw;
    w.LcEff = in.Lc;
    w.Gu = s.Gu;
    // The first pass is a full one, and it chooses the direction of the walk: up when its net
    // inflow exceeds the storage change, which is still 0.
    FullPass(in, u, a, b, w);
    if (w.Balance() > 0) Walk<true>(in, u, a, b, w);
    else Walk<false>(in, u, a, b, w);
    s.Dw = w.Dw;
    s.EaU = u.Ea, s.RrU = u.Rr, s.LrU = w.LrU;
    s.EaA = a.Ea, s.RrA = a.Rr, s.LrA = w.LrA;
    s.EaB = b.Ea, s.RrB = b.Rr, s.LrB = w.LrB;
    // The irrigation totals: the drainage reuse as it stood at the start of the last pass.
    s.It = s.IaA * in.A + s.Lc + s.IaB * in.B;
    s.Is = s.It - w.GuStart - s.Fw * in.Gw;
    s.Ga = w.Ga, s.Gb = w.Gb, s.Gd = w.Gd;
    if (w.Gu < s.Gu) ReportReuseReduced(StepNo, s, warnings);  // every reduction lowers it
    s.Gu = w.Gu;
    s.RrT = w.RrT, s.LrT = w.LrT;
    if (w.Runaway) throw KestramoError(WaterTableRunawayMessage(StepNo));
    s.IterationPasses += w.Passes();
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

namespace {

// Percolation against capillary rise of one land type, after both are at least 0.
inline void NetLand(double& Lr, double& Rr, double fraction)
{
    if (Lr > Rr) {
        Lr = Lr - Rr;
        Rr = 0;
    }
    if (Rr > Lr) {
        Rr = Rr - Lr;
        Lr = 0;
    }
    if (fraction < 0.001) Lr = 0, Rr = 0;
}

inline void NotNegative(double& x)
{
    if (x < 0) x = 0;
}

}  // namespace

void NetPercolation(TCalcState& s)
{
    NotNegative(s.LrA), NotNegative(s.LrB), NotNegative(s.LrU), NotNegative(s.LrT);
    NotNegative(s.RrA), NotNegative(s.RrB), NotNegative(s.RrU), NotNegative(s.RrT);
    NetLand(s.LrA, s.RrA, s.A);
    NetLand(s.LrB, s.RrB, s.B);
    NetLand(s.LrU, s.RrU, s.U);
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
