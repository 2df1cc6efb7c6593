// The input page's start texts and field checks; see PageRules.h.
#include "scenario/PageRules.h"

#include "common/Errors.h"
#include "common/NumberText.h"

namespace kestramo {

namespace {

using C = TPageControl;

constexpr C GroupA[] = {C::AreaA, C::IrrA, C::EvapA, C::StorEffA, C::SurfDrA, C::InitSalRootA, C::RiceA};
constexpr C GroupB[] = {C::AreaB, C::IrrB, C::EvapB, C::StorEffB, C::SurfDrB, C::InitSalRootB, C::RiceB};
constexpr C ULandFields[] = {C::EvapU, C::StorEffU, C::SurfInU, C::SurfOutU, C::InitSalRootU};

// Enables a field, or disables it with "-1" in it.
void SetApplies(TInputPageView& page, C c, bool applies)
{
    if (!applies) page.SetText(c, "-1");
    page.SetEnabled(c, applies);
}

// Enables an area group, or disables it with "-1" in its fields and "no" in its rice list.
void SetGroup(TInputPageView& page, C areaField, bool enabled)
{
    for (C f : areaField == C::AreaA ? GroupA : GroupB) {
        if (!enabled) {
            if (f == C::RiceA || f == C::RiceB) page.SetIndex(f, 0);
            else page.SetText(f, "-1");
        }
        page.SetEnabled(f, enabled);
    }
}

// What a check says, told to the page the moment it says it (the desktop's box comes before
// the corrections that follow it), and returned.
TFieldCheck Said(TInputPageView& page, TMessage message, bool error, bool refused)
{
    TFieldCheck check{std::move(message), error, refused};
    page.Tell(check.Message, error);
    return check;
}

// The common head of the number checks: the number, written back in its shortest form; a text
// that is not a number and a negative number are refused with the field set to "0".
TFieldCheck CheckedNumber(TInputPageView& page, C c, TMessageId negative, double& v)
{
    const std::string text = page.Text(c);
    if (!TryStringToFloat(text, page.DecimalSeparator(), v)) {
        TFieldCheck check = Said(page, Message(TMessageId::NotAValidReal, {text}), false, true);
        page.SetText(c, "0");
        return check;
    }
    page.SetText(c, PageNumberText(v, page));
    if (v < 0) {
        TFieldCheck check = Said(page, Message(negative), false, true);
        page.SetText(c, "0");
        return check;
    }
    return {};
}

// "A" and "B": an area fraction above 1 is set to 1 with a message, then stored and the land
// types regrouped.
TFieldCheck AreaExit(C own, TInputPageView& page, TScenario& d)
{
    double v = 0;
    TFieldCheck check = CheckedNumber(page, own, TMessageId::AreaNegative, v);
    if (check.Refused) return check;
    if (v > 1) {
        check = Said(page, Message(TMessageId::AreaAboveUnity), false, false);
        page.SetText(own, "1");
        v = 1;
    }
    const C other = own == C::AreaA ? C::AreaB : C::AreaA;
    double& ownValue = own == C::AreaA ? d.A[1] : d.B[1];
    const double otherValue = own == C::AreaA ? d.B[1] : d.A[1];
    ownValue = v;
    for (C f : ULandFields) SetApplies(page, f, d.A[1] + d.B[1] < 1);
    SetGroup(page, other, !(ownValue >= 1));
    if (otherValue >= 1) SetGroup(page, own, false);
    else if (ownValue > 0) SetGroup(page, own, true);
    return check;
}

// "Gi" and "Gw": the flow stored, and the field of what it brings made applicable when it is
// not 0: "Chi", set to "-1" otherwise, and "Fw", whose text stays as it is.
TFieldCheck FlowExit(TInputPageView& page, C c, TMessageId negative, double& flow, C ruled)
{
    double v = 0;
    TFieldCheck check = CheckedNumber(page, c, negative, v);
    if (check.Refused) return check;
    flow = v;
    if (ruled == C::GrwtSalIn) SetApplies(page, ruled, v != 0);
    else page.SetEnabled(ruled, v != 0);
    return check;
}

// "Ntst": the number of time steps, at most the limit of the kind of time step.
TFieldCheck NrOfStepsExit(TInputPageView& page, TScenario& d)
{
    struct TLimit {
        const char* Tst;
        int Limit;
        TMessageId Message;
    };
    static const TLimit limits[] = {
        {"Month", 120, TMessageId::TooManyMonths},
        {"Week", 132, TMessageId::TooManyWeeks},
        {"Day", 365, TMessageId::TooManyDays},
    };
    try {
        d.Nm = PageInteger(page, C::Months);
    } catch (const ConversionError& e) {
        return Said(page, {TMessageKind::Error, e.what()}, true, true);
    }
    const TLimit* limit = &limits[0];
    for (const TLimit& l : limits)
        if (d.Tst == l.Tst) limit = &l;
    if (d.Nm <= limit->Limit) return {};
    TFieldCheck check = Said(page, Message(limit->Message), false, false);
    d.Nm = limit->Limit;
    page.SetText(C::Months, std::to_string(limit->Limit));
    return check;
}

}  // namespace

void PutStartTexts(TInputPageView& page)
{
    const char sep = page.DecimalSeparator();
    for (const TPageDefault& p : PageDefaults()) {
        for (const TPageControlInfo& info : PageControls()) {
            if (std::string_view(info.Symbol) != p.Symbol) continue;
            if (info.Kind == TControlKind::List) {
                page.SetIndex(info.Id, info.Id == C::TimeStep ? TimeStepIndex(p.Text) : std::stoi(p.Text));
            } else {
                std::string text = p.Text;
                for (char& ch : text)
                    if (ch == '.') ch = sep;
                page.SetText(info.Id, text);
            }
        }
    }
    page.SetEnabled(C::GrwtSalIn, false);
    page.SetEnabled(C::InitSalTrans, false);
}

bool HasExitCheck(TPageControl c)
{
    return c == C::Months || c == C::AreaA || c == C::AreaB || c == C::GrwtIn || c == C::WellsPump ||
           c == C::TimeStep;
}

TFieldCheck LeaveField(TPageControl c, TInputPageView& page, TScenario& d)
{
    switch (c) {
    case C::Months: return NrOfStepsExit(page, d);
    case C::AreaA:
    case C::AreaB: return AreaExit(c, page, d);
    case C::GrwtIn: return FlowExit(page, c, TMessageId::InflowNegative, d.Gi[1], C::GrwtSalIn);
    case C::WellsPump: return FlowExit(page, c, TMessageId::PumpingNegative, d.Gw[1], C::WellsUse);
    case C::TimeStep:
        if (const char* tst = TimeStepName(page.Index(C::TimeStep))) d.Tst = tst;
        return {};
    default: return {};
    }
}

void PumpingTextChanged(TInputPageView& page)
{
    const std::string text = page.Text(C::WellsPump);
    double v = 0;
    if (text.empty() || !TryStringToFloat(text, page.DecimalSeparator(), v)) return;
    SetApplies(page, C::WellsUse, v > 0);
}

void DrainageChosen(TInputPageView& page, TScenario& d)
{
    d.Kd = page.Index(C::Drainage);
    const bool drains = d.Kd == 1;
    SetApplies(page, C::InitSalTrans, !drains);
    SetApplies(page, C::InitSalTransA, drains);
    SetApplies(page, C::InitSalTransB, drains);
    page.SetEnabled(C::Line14, drains);
    for (C f : DrainageFields) SetApplies(page, f, drains);
}

}  // namespace kestramo
