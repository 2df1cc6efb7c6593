// Reported values beyond physical bounds; see PhysicalBounds.h.
#include "engine/PhysicalBounds.h"

#include "common/NumberText.h"
#include "engine/RecordLayout.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace kestramo {

namespace {

using enum TOut;


// A value as the result file writes it, without its padding.
std::string Shown(double v)
{
    std::string text = ResultNumber(v);
    return text.substr(text.find_first_not_of(' '));
}

}  // namespace

std::string TPhysicalBounds::Check(const TStepRecord& r, double profileDepth)
{
    const auto beyond = [&](TOut o) {
        return !Noted.test(static_cast<size_t>(o)) && r.Applies(o) && std::fabs(r[o]) > SalinityBound;
    };
    const bool deep = !Noted.test(static_cast<size_t>(Dw)) && r.Applies(Dw) && r[Dw] > profileDepth;
    // Nearly every record of a series has nothing to note: it costs a few comparisons.
    if (!deep && std::none_of(std::begin(BoundedSalinities), std::end(BoundedSalinities), beyond)) return {};
    std::string salinities;
    for (const TOut o : BoundedSalinities) {
        if (!beyond(o)) continue;
        Noted.set(static_cast<size_t>(o));
        salinities += (salinities.empty() ? "" : ", ") + std::string(SymbolName(o)) + " = " + Shown(r[o]);
    }
    std::string note;
    if (!salinities.empty())
        note = salinities + " dS/m, above the physical bound of " + GeneralText(SalinityBound, '.') + " dS/m";
    if (deep) {
        Noted.set(static_cast<size_t>(Dw));
        note += (note.empty() ? "" : "; ") + std::string("Dw = ") + Shown(r[Dw]) +
                " m, below the bottom of the profile (Dr + Dx + Dq = " + GeneralText(profileDepth, '.') + " m)";
    }
    return note.empty() ? note : "step " + std::to_string(r.Number) + ": " + note;
}

}  // namespace kestramo
