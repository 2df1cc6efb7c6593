// Reported values beyond what soil and water can be. The engine follows its rules whatever the
// numbers; a scenario at the edge of its checks (pore spaces near 0, say) can report salinities
// of 1e17 dS/m. The files keep such numbers as computed; the tools that run whole series say
// where they first appear.
#pragma once

#include "engine/StepRecord.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <string>

namespace kestramo {

// No water holds more salt than this (sea water is about 50 dS/m, brines a few hundred).
inline constexpr double SalinityBound = 1e4;  // dS/m

// The salinities of a record that are held to it.
inline constexpr TOut BoundedSalinities[] = {TOut::CrA, TOut::CrB, TOut::CrU, TOut::Cxf, TOut::Cxa,
                                             TOut::Cxb, TOut::Cqf, TOut::Ci,  TOut::Cd,  TOut::Cw};

// Watches the records of one series and notes each salinity the first time it exceeds
// SalinityBound, and the water table the first time it lies deeper than the profile.
class TPhysicalBounds {
public:
    // The note for record r, whose profile (Dr + Dx + Dq) is profileDepth m deep, of the values
    // beyond their bounds that were not noted before: "step 3: CrU = 3.20E+017, Cd = 1.20E+005
    // dS/m, above the physical bound of 10000 dS/m; Dw = 1.30E+001 m, below the bottom of the
    // profile (Dr + Dx + Dq = 12 m)"; empty when there is none.
    std::string Check(const TStepRecord& r, double profileDepth);
    // False when record r has no value beyond its bound (whether noted or not): then Check has
    // nothing to say. A few comparisons, for every record of a series.
    static bool MayNote(const TStepRecord& r, double profileDepth)
    {
        double most = 0;
        for (const TOut o : BoundedSalinities) most = std::max(most, std::fabs(r[o]));
        return !(most <= SalinityBound) || r[TOut::Dw] > profileDepth;
    }

private:
    std::bitset<OutputCount> Noted;
};

}  // namespace kestramo
