// The salt balances of one time step: irrigation water mix, ponding water, the root zones of
// A, B and U land, the transition zone (whole, or above and below drain level) and the
// aquifer, and the salinity of drainage and well water.
#pragma once

#include "engine/TimeStep.h"

namespace kestramo {

// The quantities that live only within one salt balance.
struct TSaltLocals {
    double Cimix = 0;  // salinity of the irrigation water mix
    double IaA = 0, IaB = 0, SiU = 0, LcEff = 0, Pp = 0;  // the copies IaA', IaB', SiU', LcEff', Pp'
    double QDown = 0, QUp = 0, GnIn = 0, GnOut = 0;
    double kA = 0, kB = 0, kU = 0;  // runoff factors Krun
    double Cx = 0;                  // salinity of the transition zone that feeds capillary rise
    double SaltLeach = 0;
    double CrAm = 0, CrBm = 0, CrUm = 0, Cxm = 0, Cxam = 0, Cxbm = 0;  // step means
};

void SaltBalance(const TScenario& d, TCalcState& s);

// The salinity of the irrigation water mix of canal, well and reused drainage water.
double IrrigationMix(const TCalcState& s);

void RootZoneSalt(const TScenario& d, TCalcState& s, TSaltLocals& l);
void TransitionSalt(const TScenario& d, TCalcState& s, TSaltLocals& l);
void TransitionSaltDrained(const TScenario& d, TCalcState& s, TSaltLocals& l);
void AquiferSalt(const TScenario& d, TCalcState& s, const TSaltLocals& l);

}  // namespace kestramo
