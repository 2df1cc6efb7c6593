// The salt scheme of one soil layer. The salt leaving the layer is computed with a trial
// concentration Ct that starts at the layer's start salinity C0 and falls by 1 % of C0 per
// pass until it is no higher than the mean of the start and end salinities.
#pragma once

#include <cmath>

namespace kestramo {

struct TLayerSalt {
    double C = 0;     // the layer's new salinity
    double Mean = 0;  // its mean over the step (the aquifer form reports none)
};

// How the repetition of the layer scheme ends: the root zones repeat while Ct > mean, the
// transition zone while Ct >= mean.
enum class TLayerRepeat { WhileAbove, WhileAtOrAbove };

// The layer scheme for a layer of thickness D and total porosity P. deltaS(Ct) gives the
// salt input minus the salt output for a trial concentration Ct.
template <class DeltaS>
TLayerSalt LayerSalt(double D, double P, double C0, TLayerRepeat repeat, DeltaS deltaS)
{
    const double PD = P * D;
    // A layer without volume holds no salt of its own: it keeps its salinity.
    if (PD == 0) return {C0, C0};
    TLayerSalt r;
    // Without salt at the start the first pass ends the scheme, without a mean.
    if (C0 == 0) return {C0 + deltaS(C0) / PD, 0};
    double Ct = C0;
    for (;;) {
        const double dS = deltaS(Ct);
        double Cn = C0 + dS / PD;
        r.C = Cn;
        if (Cn == 0) {
            r.Mean = 0;
            return r;
        }
        if (dS >= 0) {
            r.Mean = (C0 + Cn) / 2;
            return r;
        }
        if (Cn <= 0) Cn = 0.1 * C0;
        r.C = Cn;
        r.Mean = std::sqrt(C0 * Cn);
        const double next = Ct - 0.01 * C0;
        // A start salinity so small that 1 % of it is no number any more: Ct cannot fall.
        if (next == Ct) return r;
        Ct = next;
        const bool again = repeat == TLayerRepeat::WhileAbove ? Ct > r.Mean : Ct >= r.Mean;
        if (!again) return r;
    }
}

// The shortened form of the aquifer: no rule for a zero salinity, Cn replaced only when it
// is below 0, and no mean. With a start salinity of 0 it ends after its first pass.
template <class DeltaS>
double AquiferLayerSalt(double D, double P, double C0, DeltaS deltaS)
{
    const double PD = P * D;
    if (PD == 0) return C0;
    double Ct = C0;
    for (;;) {
        const double dS = deltaS(Ct);
        double Cn = C0 + dS / PD;
        if (dS >= 0) return Cn;
        if (Cn < 0) Cn = 0.1 * C0;
        if (C0 == 0) return Cn;
        const double mean = std::sqrt(C0 * Cn);
        const double next = Ct - 0.01 * C0;
        if (next == Ct) return Cn;
        Ct = next;
        if (!(Ct >= mean)) return Cn;
    }
}

}  // namespace kestramo
