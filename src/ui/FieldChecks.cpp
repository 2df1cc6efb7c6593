// The checks the input page runs when the user leaves a field or changes a list: they
// correct the text, write the value into the record at once, and enable, disable or set to
// -1 the fields that the new value makes applicable or not.
#include "common/Errors.h"
#include "common/NumberText.h"
#include "ui/InputPage.h"

namespace kestramo::ui {

namespace {

using C = TPageControl;

const std::vector<C>& GroupOf(C areaField)
{
    static const std::vector<C> a = {C::AreaA, C::IrrA, C::EvapA, C::StorEffA, C::SurfDrA, C::InitSalRootA, C::RiceA};
    static const std::vector<C> b = {C::AreaB, C::IrrB, C::EvapB, C::StorEffB, C::SurfDrB, C::InitSalRootB, C::RiceB};
    return areaField == C::AreaA ? a : b;
}

constexpr C ULandFields[] = {C::EvapU, C::StorEffU, C::SurfInU, C::SurfOutU, C::InitSalRootU};

constexpr C DrainageFields[] = {C::DrainDepth, C::QH1, C::QH2, C::DrControl, C::DrReuse};

}  // namespace

// The common head of the number checks: the number, written back in its shortest form, or
// nothing after the message for a text that is not a number or a negative number.
std::optional<double> TInputPage::CheckedNumber(TPageControl c, const char* negativeMessage)
{
    const std::string text = Text(c);
    double v = 0;
    if (!TryStringToFloat(text, DecimalSeparator(), v)) {
        Prompts.ShowMessage(text + " is not a valid real");
        SetText(c, "0");
        return std::nullopt;
    }
    SetText(c, PageNumberText(v, *this));
    if (v < 0) {
        Prompts.ShowMessage(negativeMessage);
        SetText(c, "0");
        return std::nullopt;
    }
    return v;
}

void TInputPage::SetULand(bool present)
{
    for (C f : ULandFields) {
        if (!present) SetText(f, "-1");
        SetEnabled(f, present);
    }
}

// Enables an area group, or disables it with "-1" in its fields and "no" in its rice list.
void TInputPage::SetGroup(TPageControl areaField, bool enabled)
{
    for (C f : GroupOf(areaField)) {
        if (!enabled) {
            if (f == C::RiceA || f == C::RiceB) SetIndex(f, 0);
            else SetText(f, "-1");
        }
        SetEnabled(f, enabled);
    }
}

void TInputPage::AreaExit(TPageControl own, const char* negativeMessage)
{
    const C other = own == C::AreaA ? C::AreaB : C::AreaA;
    std::optional<double> v = CheckedNumber(own, negativeMessage);
    if (!v) return;
    if (*v > 1) {
        Prompts.ShowMessage("The irrigated area fraction cannot be greater than unity");
        SetText(own, "1");
        v = 1;
    }
    double& ownValue = own == C::AreaA ? DataMod.A[1] : DataMod.B[1];
    const double& otherValue = own == C::AreaA ? DataMod.B[1] : DataMod.A[1];
    ownValue = *v;
    SetULand(DataMod.A[1] + DataMod.B[1] < 1);
    SetGroup(other, !(ownValue >= 1));
    if (otherValue >= 1) SetGroup(own, false);
    else if (ownValue > 0) SetGroup(own, true);
}

void TInputPage::EditIrrAreaAExit()
{
    AreaExit(C::AreaA, "The irrigated area fraction cannot be negative");
}

void TInputPage::EditIrrAreaBExit()
{
    AreaExit(C::AreaB, "The irrigated area fraction cannot be negative");
}

void TInputPage::GrwtInEditExit()
{
    const std::optional<double> v = CheckedNumber(C::GrwtIn, "The ground water inflow cannot be negative");
    if (!v) return;
    DataMod.Gi[1] = *v;
    if (*v == 0) SetText(C::GrwtSalIn, "-1");
    SetEnabled(C::GrwtSalIn, *v != 0);
}

void TInputPage::EditPumpingExit()
{
    const std::optional<double> v = CheckedNumber(C::WellsPump, "The Pumping from wells cannot be negative");
    if (!v) return;
    DataMod.Gw[1] = *v;
    SetEnabled(C::WellsUse, *v != 0);
}

void TInputPage::EditPumpingChange()
{
    const std::string text = Text(C::WellsPump);
    double v = 0;
    if (text.empty() || !TryStringToFloat(text, DecimalSeparator(), v)) return;
    if (v <= 0) SetText(C::WellsUse, "-1");
    SetEnabled(C::WellsUse, v > 0);
}

void TInputPage::EditNrOfYearsExit()
{
    struct TLimit {
        const char* Tst;
        int Limit;
        const char* Message;
    };
    static const TLimit limits[] = {
        {"Month", 120, "The number of months for calculations cannot be more than 120"},
        {"Week", 132, "The number of weeks for calculations cannot be more than 132"},
        {"Day", 365, "The number of days for calculations cannot be more than 365"},
    };
    try {
        DataMod.Nm = PageInteger(*this, C::Months);
    } catch (const KestramoError& e) {
        Prompts.ShowError(e.what());
        return;
    }
    const TLimit* limit = &limits[0];
    for (const TLimit& l : limits)
        if (DataMod.Tst == l.Tst) limit = &l;
    if (DataMod.Nm > limit->Limit) {
        Prompts.ShowMessage(limit->Message);
        DataMod.Nm = limit->Limit;
        SetText(C::Months, std::to_string(limit->Limit));
    }
}

void TInputPage::TimeStepComboExit()
{
    if (const char* tst = TimeStepName(Index(C::TimeStep))) DataMod.Tst = tst;
}

void TInputPage::DrainageComboChange()
{
    DataMod.Kd = Index(C::Drainage);
    const bool drains = DataMod.Kd == 1;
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

}  // namespace kestramo::ui
