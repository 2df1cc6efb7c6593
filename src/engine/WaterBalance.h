// The water balance of one time step: surface drainage limits, the root-zone water of the
// three land types, subsurface drainage, and the new depth of the water table found by
// moving it in steps of 1 mm; and the irrigation efficiencies and sufficiencies.
#pragma once

#include "engine/TimeStep.h"

#include <cstdint>
#include <string>

namespace kestramo {

// A step whose water table would move further than this (10 km, one pass per millimetre)
// has no meaningful solution; the engine stops it with a message.
inline constexpr std::int64_t MaxIterationPasses = 10'000'000;

// The message of a step whose iteration went beyond MaxIterationPasses or out of range.
std::string WaterTableRunawayMessage(int stepNo);

// The water balance of time step StepNo; runtime warnings are appended to warnings (CR LF lines).
// Its parts, in this order: LimitSurfaceDrainage, IterateWaterTable, NetPercolation.
void WaterBalance(const TScenario& d, int StepNo, TCalcState& s, std::string& warnings);

// The surface drainage of each land type limited to the water at hand, the ponding water it
// drains away, and the warning when it was reduced.
void LimitSurfaceDrainage(int StepNo, TCalcState& s, std::string& warnings);

// The new depth of the water table, found by moving it 1 mm per pass until the net inflow into
// the subsoil meets the storage change, with the root zones' water, the percolation, the
// drainage and the drainage reuse of the last pass. Throws KestramoError when the water table
// runs away (MaxIterationPasses) or the flows are out of range.
void IterateWaterTable(const TScenario& d, int StepNo, TCalcState& s, std::string& warnings);

// Percolation and capillary rise below 0 become 0, and each is netted against the other.
void NetPercolation(TCalcState& s);

// Actual evapotranspiration Ea and capillary rise Rr of one land type, from its potential
// evapotranspiration Ep, storage efficiency Fs, limited surface drainage So and the water
// applied I. With Fs <= 0 both keep their values.
inline void LandWater(double Pp, double Dw, double Fcap, double Ep, double Fs, double So, double I,
                      double& Ea, double& Rr)
{
    const double W = Pp + I - So;
    if (Fs <= 0) return;
    if (Ep / Fs <= W || Dw < 0) {
        Ea = Ep;
        Rr = 0;
    } else {
        Ea = Fs * W + (Ep - Fs * W) * Fcap;
        Rr = Ea - W;
        if (Rr < 0) Rr = 0;
    }
}

// Field irrigation efficiencies FfA, FfB, Fft and sufficiencies JsA, JsB.
void Efficiencies(const TScenario& d, TCalcState& s);

}  // namespace kestramo
