// The salt balances of one time step, in the order of their steps.
#include "engine/SaltBalance.h"

#include "engine/LayerSalt.h"

#include <algorithm>

namespace kestramo {

namespace {

// Step 7: water ponding on the surface (Dw < 0).
void PondingSalt(const TScenario& d, TCalcState& s, TSaltLocals& l, double Vt)
{
    const double Cavg = s.A * s.CrA + s.B * s.CrB + s.U * s.CrU;
    double N = Vt * l.Cimix + (l.SiU - s.SoUeff) * s.CrU + l.QUp * d.Flr * Cavg - l.QDown * s.CpondPrev;
    if (s.DwPrev > 0) N = -s.Dw * (Vt * l.Cimix + (l.SiU - s.SoUeff) * s.CrU) / s.DwPrev;
    const double denominator = Vt + l.SiU - s.SoUeff + l.QUp - l.QDown - s.Dw;
    if (denominator == 0) s.Cpond = s.CpondPrev;
    else s.Cpond = (-s.Dw * s.CpondPrev + N) / denominator + s.CpondPrev;
    if (s.Cpond > 50) s.Cpond = 50;
    if (s.Cpond < 0) s.Cpond = 0;
    if (s.Cpond > l.Cimix) l.Cimix = s.Cpond;
    s.CpondPrev = s.Cpond;
    s.Zs = -s.Dw * s.Cpond;
}

}  // namespace

double IrrigationMix(const TCalcState& s)
{
    const double Vc = s.It - s.Gu - s.Fw * s.Gw;  // canal water
    const double Vw = s.Fw * s.Gw;                // well water
    const double Vt = s.It;                       // Vc + Vw + Gu
    double Cimix = s.Cic;
    if (Vt > 0.001) Cimix = (Vc * s.Cic + Vw * s.Cw + s.Gu * s.Cd) / Vt;
    return Cimix;
}

void SaltBalance(const TScenario& d, TCalcState& s)
{
    TSaltLocals l;

    // 1. Drainage water at the start of the step.
    s.Cd = 0;
    if (s.Kd == 1 && s.Gd > 0.001) s.Cd = (s.Ga * s.Cxa + s.Gb * s.Cxb) * d.Flx / s.Gd;

    // 2. Well water.
    s.Cw = d.Flq * s.Cqf;
    if (s.Gw < 0.001) s.Cw = 0;

    // 3.
    const double Vt = s.It;
    l.Cimix = IrrigationMix(s);

    // 4. Runoff factors, with the salinities at the start of the step.
    l.kA = (s.CrA + 10) / 100;
    l.kB = (s.CrB + 10) / 100;
    l.kU = (s.CrU + 10) / 100;

    // 5. Copies of the water inputs.
    l.IaA = s.IaA;
    l.IaB = s.IaB;
    l.SiU = s.SiU;
    l.Pp = s.Pp;
    l.LcEff = s.Lc;
    l.QDown = std::max(s.Go + s.Gw + s.Gd - s.Gi, 0.0);
    l.QUp = std::max(s.Gi - s.Go - s.Gw - s.Gd, 0.0);
    if (s.Dw < 0) {
        l.IaA = l.QDown;
        l.IaB = l.QDown;
        l.SiU = l.QDown;
    }
    if (s.Dw < d.Dr) l.LcEff = 0.5 * s.Lc;

    // 6.
    s.Zs = 0;

    // 7. Ponding water.
    if (s.Dw < 0) PondingSalt(d, s, l, Vt);

    // 8. Ponding ended: its water joins the irrigation mix of this step.
    if (s.Dw > 0 && s.DwPrev < 0) {
        l.Cimix = s.Cpond;
        s.Cpond = 0;
        s.CpondPrev = 0;
    }

    // 9. The layer below the root zone at the start of the step.
    l.Cx = s.Kd == 1 ? s.Cxa : s.Cxf;

    // 10. Root zones and the salt they leach.
    RootZoneSalt(d, s, l);
    l.SaltLeach = (s.LrA * l.CrAm * s.A + s.LrB * l.CrBm * s.B + s.LrU * l.CrUm * s.U) * d.Flr;

    // 11. Lateral ground water.
    const double N = s.Gi - s.Go - s.Gw;
    l.GnIn = std::max(N, 0.0);
    l.GnOut = std::max(-N, 0.0);

    // 12. Transition zone.
    if (s.Kd == 0) TransitionSalt(d, s, l);
    if (s.Kd == 1) TransitionSaltDrained(d, s, l);

    // 13. Drainage water at the end of the step: the reported Cd.
    s.Cd = 0;
    if (s.Kd == 1 && s.Gd > 0.001) s.Cd = (s.Ga * l.Cxam + s.Gb * l.Cxbm) * d.Flx / s.Gd;

    // 14. Aquifer.
    AquiferSalt(d, s, l);

    // 15.
    if (s.Dw >= 0) s.Zs = 0;

    // 16. The reported irrigation water salinity is the canal water's.
    s.Ci = s.Cic;
}

void RootZoneSalt(const TScenario& d, TCalcState& s, TSaltLocals& l)
{
    const double Flr = d.Flr, Flx = d.Flx, Cx = l.Cx, Cimix = l.Cimix;
    const bool ponding = s.Dw < 0;

    {  // A land
        const double In = l.IaA * Cimix + l.Pp * s.Cp + s.RrA * Flx * Cx;
        const double kA = l.kA, SoAeff = s.SoAeff, LrA = s.LrA;
        const TLayerSalt r = LayerSalt(d.Dr, d.Ptr, s.CrAprev, TLayerRepeat::WhileAbove,
                                       [&](double Ct) { return In - (kA * Ct * SoAeff + Ct * Flr * LrA); });
        s.CrA = r.C;
        l.CrAm = r.Mean;
    }
    {  // B land
        double In = l.IaB * Cimix + l.Pp * s.Cp + s.RrB * Flx * Cx;
        if (ponding) In = l.QDown * Cimix + l.QUp * Flr * Cx;
        if (s.Dw > 0 && s.DwPrev <= 0) In = 0;
        const double kB = l.kB, SoBeff = s.SoBeff, out = ponding ? l.QDown : s.LrB;
        const TLayerSalt r = LayerSalt(d.Dr, d.Ptr, s.CrBprev, TLayerRepeat::WhileAbove,
                                       [&](double Ct) { return In - (Ct * Flr * out + kB * SoBeff * Ct); });
        s.CrB = r.C;
        l.CrBm = r.Mean;
    }
    {  // U land
        double In = l.SiU * Cimix + l.Pp * s.Cp + s.RrU * Flx * Cx;
        if (ponding) In = l.QDown * Cimix + l.QUp * Flr * Cx;
        if (s.Dw >= 0 && s.DwPrev < 0) In = 0;
        const double kU = l.kU, SoUeff = s.SoUeff, out = ponding ? l.QDown : s.LrU;
        const TLayerSalt r = LayerSalt(d.Dr, d.Ptr, s.CrUprev, TLayerRepeat::WhileAbove,
                                       [&](double Ct) { return In - (Ct * Flr * out + kU * SoUeff * Ct); });
        s.CrU = r.C;
        l.CrUm = r.Mean;
    }
}

void TransitionSalt(const TScenario& d, TCalcState& s, TSaltLocals& l)
{
    const double Flx = d.Flx, Flq = d.Flq, Cqf = s.Cqf, RrT = s.RrT, LrT = s.LrT;
    const double SaltLeach = l.SaltLeach;
    TLayerSalt r;
    if (s.Dw >= d.Dr + d.Dx) {  // water table below the transition zone
        r = LayerSalt(d.Dx, d.Ptx, s.Cxf, TLayerRepeat::WhileAtOrAbove, [&](double Ct) {
            return SaltLeach - LrT * Flx * Ct - (Flx * Ct - Flq * Cqf) * RrT;
        });
    } else {
        const double fixed = l.LcEff * l.Cimix + SaltLeach + l.GnIn * Flq * Cqf;
        const double outflow = RrT + l.GnOut;
        r = LayerSalt(d.Dx, d.Ptx, s.Cxf, TLayerRepeat::WhileAtOrAbove,
                      [&](double Ct) { return fixed - outflow * Flx * Ct; });
    }
    s.Cxf = r.C;
    l.Cxm = r.Mean;
}

void TransitionSaltDrained(const TScenario& d, TCalcState& s, TSaltLocals& l)
{
    const double Flx = d.Flx, Flq = d.Flq, Cqf = s.Cqf, RrT = s.RrT, LrT = s.LrT;
    const double V1 = std::max(l.GnIn - s.Gb, 0.0);
    const double V2 = std::max(LrT - s.Ga, 0.0);
    const double OutA = RrT + V2 + s.Ga;
    const double OutB = V1 + l.GnOut + s.Gb;

    // 1. Above drain level, with Cxb at the start of the step.
    const double inA = V1 * Flx * s.Cxb + l.SaltLeach;
    const TLayerSalt above = LayerSalt(s.Dd - d.Dr, d.Ptx, s.Cxa, TLayerRepeat::WhileAtOrAbove,
                                       [&](double Ct) { return inA - OutA * Flx * Ct; });
    s.Cxa = above.C;
    l.Cxam = above.Mean;

    // 2. Below drain level.
    const double Cxam = l.Cxam;
    TLayerSalt below;
    if (s.Dw >= d.Dr + d.Dx) {
        below = LayerSalt(d.Dr + d.Dx - s.Dd, d.Ptx, s.Cxb, TLayerRepeat::WhileAtOrAbove, [&](double Ct) {
            return LrT * Flx * (Cxam - Ct) + (Flq * Cqf - Flx * Ct) * RrT;
        });
    } else {
        const double inB = V2 * Flx * Cxam + l.LcEff * l.Cimix + l.GnIn * Flq * Cqf;
        below = LayerSalt(d.Dr + d.Dx - s.Dd, d.Ptx, s.Cxb, TLayerRepeat::WhileAtOrAbove,
                          [&](double Ct) { return inB - OutB * Flx * Ct; });
    }
    s.Cxb = below.C;
    l.Cxbm = below.Mean;
}

void AquiferSalt(const TScenario& d, TCalcState& s, const TSaltLocals& l)
{
    const double Flx = d.Flx, Flq = d.Flq;
    const double Cx2 = s.Kd == 1 ? l.Cxbm : l.Cxm;
    const double GiCh = s.Gi * s.Ch, wellAndOut = s.Gw * Flq + s.Go;
    auto G0 = [&](double Ct) { return GiCh - wellAndOut * Ct; };
    if (s.Dw > d.Dr + d.Dx) {  // water table in the aquifer
        const double LrT = s.LrT, RrT = s.RrT, canal = l.LcEff * l.Cimix;
        s.Cqf = AquiferLayerSalt(d.Dq, d.Ptq, s.Cqf, [&](double Ct) {
            return LrT * Flx * Cx2 + G0(Ct) + canal - RrT * Flq * Ct;
        });
    } else {
        const double GnOut = l.GnOut, GnIn = l.GnIn;
        s.Cqf = AquiferLayerSalt(d.Dq, d.Ptq, s.Cqf, [&](double Ct) {
            return G0(Ct) + GnOut * Flx * Cx2 - GnIn * Flq * Ct;
        });
    }
}

}  // namespace kestramo
