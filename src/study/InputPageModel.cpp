// The input page without a window; see InputPageModel.h.
#include "study/InputPageModel.h"

#include "common/NumberText.h"
#include "scenario/PageControls.h"

#include <algorithm>
#include <vector>

namespace kestramo {

namespace {

using C = TPageControl;

// SetGroup walks the whole group, the area field included, so disabling a group also puts "-1" in
// its own area field.
constexpr C GroupA[] = {C::AreaA, C::IrrA, C::EvapA, C::StorEffA, C::SurfDrA, C::InitSalRootA, C::RiceA};
constexpr C GroupB[] = {C::AreaB, C::IrrB, C::EvapB, C::StorEffB, C::SurfDrB, C::InitSalRootB, C::RiceB};
constexpr C ULandFields[] = {C::EvapU, C::StorEffU, C::SurfInU, C::SurfOutU, C::InitSalRootU};
constexpr C DrainageFields[] = {C::DrainDepth, C::QH1, C::QH2, C::DrControl, C::DrReuse};

}  // namespace

void TPageModel::Open(const TScenario& d)
{
    // All controls start enabled, so no grey field from a page opened earlier survives into this
    // one.
    Enabled.fill(true);
    // A negative index from TimeStepIndex becomes 0, the first item of the list.
    SetIndex(C::TimeStep, std::max(TimeStepIndex(d.Tst), 0));
    RecordToPage(d, *this);
    // The save goes to a copy because d must stay as read; its use here is that Save sets RecordA
    // and RecordB, which the area checks in Type compare against.
    TScenario saved = d;
    Save(saved);
}

void TPageModel::Save(TScenario& d)
{
    d.Title1 = TextRef(C::Title1);
    d.Title2 = TextRef(C::Title2);
    PageToRecord(d, *this);
    // Read after PageToRecord, so these hold the areas as the page's rules left them and not as
    // they were typed.
    RecordA = d.A[1];
    RecordB = d.B[1];
}

// Enables an area group, or disables it with "-1" in its fields and "no" in its rice list.
void TPageModel::SetGroup(TPageControl areaField, bool enabled)
{
    for (C f : areaField == C::AreaA ? GroupA : GroupB) {
        if (!enabled) {
            if (f == C::RiceA || f == C::RiceB) SetIndex(f, 0);
            else SetText(f, "-1");
        }
        SetEnabled(f, enabled);
    }
}

std::string TPageModel::Type(TPageControl c, const std::string& text)
{
    SetText(c, text);
    if (c != C::AreaA && c != C::AreaB && c != C::GrwtIn && c != C::WellsPump) return {};

    // The common head of the checks: the number in its shortest form, no negative number.
    double v = StringToFloat(text, DecimalSeparator());
    SetText(c, PageNumberText(v, *this));
    if (v < 0) {
        SetText(c, "0");
        if (c == C::GrwtIn) return "The ground water inflow cannot be negative";
        if (c == C::WellsPump) return "The Pumping from wells cannot be negative";
        return "The irrigated area fraction cannot be negative";
    }
    if (c == C::GrwtIn) {
        if (v == 0) SetText(C::GrwtSalIn, "-1");
        SetEnabled(C::GrwtSalIn, v != 0);
        return {};
    }
    if (c == C::WellsPump) {
        // As the field does while it is typed in, and when it is left.
        if (v <= 0) SetText(C::WellsUse, "-1");
        SetEnabled(C::WellsUse, v > 0);
        return {};
    }
    if (v > 1) {
        SetText(c, "1");
        return "The irrigated area fraction cannot be greater than unity";
    }
    const C other = c == C::AreaA ? C::AreaB : C::AreaA;
    double& own = c == C::AreaA ? RecordA : RecordB;
    const double otherValue = c == C::AreaA ? RecordB : RecordA;
    // own refers to RecordA or RecordB, so the sum below already holds the new value. With A =
    // 0.5, typing 0.5 for B gives 1 and the U fields get "-1"; typing 0.25 gives 0.75 and they are
    // enabled.
    own = v;
    const bool uLand = RecordA + RecordB < 1;
    for (C f : ULandFields) {
        if (!uLand) SetText(f, "-1");
        SetEnabled(f, uLand);
    }
    // Enabling a group leaves its texts alone, so a "-1" set earlier stays until a value is typed.
    SetGroup(other, !(own >= 1));
    // A full other area wins over the number just typed: this group is disabled and its area field
    // goes to "-1".
    if (otherValue >= 1) SetGroup(c, false);
    else if (own > 0) SetGroup(c, true);
    return {};
}

void TPageModel::Choose(TPageControl c, int index)
{
    // Compared before SetIndex overwrites the old choice; choosing the same drainage item again
    // must not reset fields.
    const bool changed = Index(c) != index;
    SetIndex(c, index);
    if (c != C::Drainage || !changed) return;
    const bool drains = index == 1;
    // InitSalTrans and its A and B counterparts exclude each other: item 1 enables the pair, any
    // other item the single field.
    if (drains) SetText(C::InitSalTrans, "-1");
    SetEnabled(C::InitSalTrans, !drains);
    for (C f : {C::InitSalTransA, C::InitSalTransB}) {
        if (!drains) SetText(f, "-1");
        SetEnabled(f, drains);
    }
    SetEnabled(C::Line14, drains);
    for (C f : DrainageFields) {
        if (!drains) SetText(f, "-1");
        SetEnabled(f, drains);
    }
}

}  // namespace kestramo
