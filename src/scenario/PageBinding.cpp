// PageToRecord and RecordToPage: the input page's fields and the scenario record.
#include "scenario/PageBinding.h"

#include "common/Errors.h"
#include "common/NumberText.h"

#include <algorithm>

namespace kestramo {

namespace {

using C = TPageControl;

// The text counterpart of the value NotApplicable. PageToRecord reads some ruled-out fields too,
// so this text has to parse as a number and come back as -1.
constexpr const char* NotApplicableText = "-1";

// A field's text that is not a number ends the copy with an error that names the field by its
// label: "\"abc\" in the field \"Pp (rain)\" is not a valid number".
[[noreturn]] void NotANumber(const TInputPageView& page, C c, const char* what)
{
    throw ConversionError("\"" + page.Text(c) + "\" in the field \"" + PageControlInfo(c).Caption +
                          "\" is not a valid " + what);
}

// Only a ConversionError is replaced by the message with the field's label; other exceptions pass
// through. NotANumber does not return, so the catch branch needs no value.
double FieldReal(const TInputPageView& page, C c)
{
    try {
        return PageReal(page, c);
    } catch (const ConversionError&) {
        NotANumber(page, c, "number");
    }
}

int FieldInteger(const TInputPageView& page, C c)
{
    try {
        return PageInteger(page, c);
    } catch (const ConversionError&) {
        NotANumber(page, c, "integer");
    }
}

// Reads a real field unless the field does not apply, which stores -1.
double RealIf(bool applies, const TInputPageView& page, C c)
{
    // The text is not looked at when the field does not apply, so leftover text that is no number
    // cannot stop the copy there.
    return applies ? FieldReal(page, c) : NotApplicable;
}

// The soil, salinity and water-table fields, read whatever their enabled state.
constexpr C SoilAndSalinityFields[] = {
    C::RootZone, C::TransZone, C::AquifZone, C::TotPorRoot, C::TotPorTrans, C::TotPorAquif,
    C::EffPorRoot, C::EffPorTrans, C::EffPorAquif, C::LeachEffRoot, C::LeachEffTrans,
    C::LeachEffAquif, C::InitSalTrans, C::InitSalTransA, C::InitSalTransB, C::InitSalAquif,
    C::IrrSal, C::GrwtSalIn, C::RainSal, C::InitSalRootA, C::InitSalRootB, C::InitSalRootU,
    C::DepthWT, C::CritDepth,
};


// The pointer is dereferenced without a check: pass only controls whose symbol names a real field
// of the record.
double& RealOf(TScenario& d, C c)
{
    return *RealField(d, PageControlInfo(c).Symbol);
}

// Changes the text alone; the enabled state stays as it was. RuleOut does both.
void SetNotApplicable(TInputPageView& page, C c) { page.SetText(c, NotApplicableText); }

void Disable(TInputPageView& page, std::initializer_list<C> controls)
{
    for (C c : controls) page.SetEnabled(c, false);
}

void Enable(TInputPageView& page, std::initializer_list<C> controls)
{
    for (C c : controls) page.SetEnabled(c, true);
}

// "-1" in a field, disabled with it.
void RuleOut(TInputPageView& page, C c)
{
    SetNotApplicable(page, c);
    page.SetEnabled(c, false);
}

// The matching controls of land type A or B, so that one set of steps serves both.
struct TLandFields {
    C Irr, Area, Evap, Rice, StorEff, InitSal;
};

// Steps 3 and 4 of RecordToPage for one land type.
void PutLandFields(TInputPageView& page, const TLandFields& land, bool notApplicable, bool otherCoversAll)
{
    // Enabling leaves the text alone, so the values from PutValues stay visible. InitSalRootU is
    // shared by both land types and may be enabled here for one after being ruled out for the
    // other; RecordToPage settles it afterwards.
    if (!notApplicable) {
        Enable(page, {land.Irr, land.Area, land.Evap, land.Rice, land.InitSal, C::InitSalRootU});
        return;
    }
    // With A = 0.7 and B = 0 the fields of B show "-1" but are not greyed, so an area for B can
    // still be typed. With A = 1 the block below greys them as well.
    for (C f : {land.Irr, land.Area, land.Evap}) SetNotApplicable(page, f);
    page.SetIndex(land.Rice, 0);
    if (otherCoversAll) {
        Disable(page, {land.Irr, land.Area, land.Evap, land.Rice});
        RuleOut(page, land.InitSal);
        RuleOut(page, C::InitSalRootU);
    }
}

// Steps 6 and 7 of RecordToPage: the storage efficiency of one land type.
void PutStorageEfficiency(TInputPageView& page, const TLandFields& land, bool notApplicable, bool otherCoversAll)
{
    if (!notApplicable) {
        Enable(page, {land.StorEff, land.InitSal, C::InitSalRootU});
        return;
    }
    SetNotApplicable(page, land.StorEff);
    if (otherCoversAll) {
        page.SetEnabled(land.StorEff, false);
        RuleOut(page, land.InitSal);
        RuleOut(page, C::InitSalRootU);
    }
}

// Fills the page from the control table, without regard to which fields apply. The Integer case
// writes Nm whatever the symbol, and the Text case takes each symbol but Title1 as Title2, so a
// new control of either kind needs its own branch here.
void PutValues(const TScenario& d, TInputPageView& page)
{
    for (const TPageControlInfo& info : PageControls()) {
        const std::string symbol = info.Symbol;
        switch (info.Kind) {
        case TControlKind::Text:
            page.SetText(info.Id, symbol == "Title1" ? d.Title1 : d.Title2);
            break;
        case TControlKind::Integer:
            page.SetText(info.Id, std::to_string(d.Nm));
            break;
        case TControlKind::Real:
            if (std::find(std::begin(DrainageFields), std::end(DrainageFields), info.Id) != std::end(DrainageFields))
                break;  // filled after the drainage key
            page.SetText(info.Id, PageNumberText(*RealField(d, symbol), page));
            break;
        case TControlKind::List:
            // A list control other than these three keeps the index it has.
            if (info.Id == C::Drainage) page.SetIndex(info.Id, d.Kd);
            if (info.Id == C::RiceA) page.SetIndex(info.Id, d.RcA[1]);
            if (info.Id == C::RiceB) page.SetIndex(info.Id, d.RcB[1]);
            break;
        case TControlKind::Heading:
            break;
        }
    }
}

}  // namespace

// Uses the page's own decimal separator, the one PageReal parses with, so that a text written here
// can be read back.
std::string PageNumberText(double x, const TInputPageView& page)
{
    return GeneralText(x, page.DecimalSeparator());
}

double PageReal(const TInputPageView& page, TPageControl c)
{
    double value = 0;
    // A value the page already knows is returned without parsing its text. A text that fails to
    // parse throws before KeepReal, so no value is kept for it.
    if (page.KnownReal(c, value)) return value;
    value = StringToFloat(page.Text(c), page.DecimalSeparator());
    page.KeepReal(c, value);
    return value;
}

int PageInteger(const TInputPageView& page, TPageControl c)
{
    const std::string text = page.Text(c);
    // The view points into the local copy, which must outlive it. Only spaces are trimmed, so " 12
    // " gives 12, while the error message quotes the text untrimmed.
    std::string_view t = text;
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    int n = 0;
    if (!TryParseInt(t, n)) throw ConversionError("\"" + text + "\" is not a valid integer");
    return n;
}

// Fills season 1 of the record and updates the enabled states on the way. A field that is not a
// number throws at once: fields copied before it keep their new values, and page changes already
// made stay. Areas are read first because they decide which later fields are read or stored as -1.
void PageToRecord(TScenario& d, TInputPageView& page)
{
    // An index without a time-step name leaves d.Tst unchanged.
    if (const char* tst = TimeStepName(page.Index(C::TimeStep))) d.Tst = tst;

    d.Area = FieldReal(page, C::TotArea);
    d.Kd = page.Index(C::Drainage);
    d.Nm = FieldInteger(page, C::Months);
    d.A[1] = FieldReal(page, C::AreaA);
    d.B[1] = FieldReal(page, C::AreaB);
    d.RcA[1] = page.Index(C::RiceA);
    d.RcB[1] = page.Index(C::RiceB);
    d.Lc[1] = FieldReal(page, C::Losses);
    d.Io[1] = FieldReal(page, C::Bypass);
    const double a = d.A[1];
    const double b = d.B[1];

    d.IaA[1] = RealIf(a > 0, page, C::IrrA);
    d.IaB[1] = RealIf(b > 0, page, C::IrrB);
    // A fraction of 1 or more for A overrides what was just read for B: IaB becomes -1 even where
    // the area of B is above 0. The block for B below mirrors this.
    if (a >= 1) {
        d.IaB[1] = NotApplicable;
        page.SetEnabled(C::AreaB, false);
        page.SetIndex(C::RiceB, 0);
        page.SetEnabled(C::RiceB, false);
    } else {
        Enable(page, {C::AreaB, C::RiceB});
    }
    if (b >= 1) {
        d.IaA[1] = NotApplicable;
        page.SetEnabled(C::AreaA, false);
        page.SetIndex(C::RiceA, 0);
        page.SetEnabled(C::RiceA, false);
    } else {
        Enable(page, {C::AreaA, C::RiceA});
    }

    d.EpA[1] = RealIf(a > 0, page, C::EvapA);
    if (a >= 1) d.EpB[1] = NotApplicable;
    // The enabled state follows the other land type's fraction, not its own. With A = 0.4 and B =
    // 0, EvapB stays enabled although EpB is stored as -1.
    page.SetEnabled(C::EvapB, a < 1);
    d.EpB[1] = RealIf(b > 0, page, C::EvapB);
    if (b >= 1) d.EpA[1] = NotApplicable;
    page.SetEnabled(C::EvapA, b < 1);

    // Fractions of 0.5 and 0.5 reach 1, so EpU, FsU, SiU and SoU are stored as -1 without reading
    // their fields.
    const bool noULand = a + b >= 1;
    d.EpU[1] = RealIf(!noULand, page, C::EvapU);
    d.Pp[1] = FieldReal(page, C::Rain);

    d.FsA[1] = RealIf(a > 0, page, C::StorEffA);
    d.FsB[1] = RealIf(b > 0, page, C::StorEffB);
    d.FsU[1] = RealIf(!noULand, page, C::StorEffU);

    d.Gi[1] = FieldReal(page, C::GrwtIn);
    d.Go[1] = FieldReal(page, C::GrwtOut);

    d.SoA[1] = RealIf(a > 0, page, C::SurfDrA);
    if (a >= 1) d.SoB[1] = NotApplicable;
    page.SetEnabled(C::SurfDrB, a < 1);
    d.SoB[1] = RealIf(b > 0, page, C::SurfDrB);
    if (b >= 1) d.SoA[1] = NotApplicable;
    page.SetEnabled(C::SurfDrA, b < 1);

    page.SetEnabled(C::SurfInU, !noULand);
    page.SetEnabled(C::SurfOutU, !noULand);
    d.SiU[1] = RealIf(!noULand, page, C::SurfInU);
    d.SoU[1] = RealIf(!noULand, page, C::SurfOutU);

    d.Gw[1] = FieldReal(page, C::WellsPump);
    // Depends on the Gw read just above, so the two lines must keep their order.
    d.Fw[1] = RealIf(d.Gw[1] > 0, page, C::WellsUse);

    // No condition guards these reads: a "-1" left by RuleOut arrives in the record as -1, and
    // text that is no number stops the copy even in a disabled field.
    for (C c : SoilAndSalinityFields) RealOf(d, c) = FieldReal(page, c);

    const bool drains = page.Index(C::Drainage) >= 1;
    d.Dd = RealIf(drains, page, C::DrainDepth);
    d.QH1 = RealIf(drains, page, C::QH1);
    d.QH2 = RealIf(drains, page, C::QH2);
    d.Frd[1] = RealIf(drains, page, C::DrControl);
    d.Gu[1] = RealIf(drains, page, C::DrReuse);
}

// Writes all plain values first, then lets the rules overwrite and grey what does not apply. The
// order matters: several steps touch the same controls, and the last one decides.
void RecordToPage(const TScenario& d, TInputPageView& page)
{
    const double a = d.A[1];
    const double b = d.B[1];
    const double c = CroppedFraction(d, 1);

    PutValues(d, page);

    if (c >= 1) RuleOut(page, C::EvapU);
    else page.SetEnabled(C::EvapU, true);

    // A land type's fields are "-1" when it is absent or the other type covers the area,
    // and greyed only in the second case.
    const TLandFields landA = {C::IrrA, C::AreaA, C::EvapA, C::RiceA, C::StorEffA, C::InitSalRootA};
    const TLandFields landB = {C::IrrB, C::AreaB, C::EvapB, C::RiceB, C::StorEffB, C::InitSalRootB};
    const bool noB = a >= 1 || b <= 0;
    const bool noA = b >= 1 || a <= 0;
    // With A = 1 and B = 0 the call for B rules out InitSalRootU and the call for A enables it
    // again, its text still "-1". The checks on c that follow correct such states.
    PutLandFields(page, landB, noB, a >= 1);
    PutLandFields(page, landA, noA, b >= 1);

    if (c >= 1) {
        RuleOut(page, C::StorEffU);
        RuleOut(page, C::InitSalRootU);
    } else {
        page.SetEnabled(C::StorEffU, true);
    }
    PutStorageEfficiency(page, landB, noB, a >= 1);
    PutStorageEfficiency(page, landA, noA, b >= 1);

    // The last word on InitSalRootU: the storage-efficiency calls above may have enabled it again,
    // so it is ruled out once more here.
    if (c >= 1) {
        RuleOut(page, C::SurfInU);
        RuleOut(page, C::SurfOutU);
        RuleOut(page, C::InitSalRootU);
    } else {
        Enable(page, {C::SurfInU, C::SurfOutU, C::InitSalRootU});
    }

    // Mirrors PageToRecord, which reads WellsUse only for Gw above 0.
    if (d.Gw[1] > 0) page.SetEnabled(C::WellsUse, true);
    else RuleOut(page, C::WellsUse);
    if (d.Gi[1] > 0) page.SetEnabled(C::GrwtSalIn, true);
    else RuleOut(page, C::GrwtSalIn);

    // Drains switch between two ways of giving the same input: InitSalTransA and InitSalTransB
    // with them, the single InitSalTrans without. The unused side shows "-1" and is greyed.
    if (d.Kd > 0) {
        page.SetEnabled(C::Line14, true);
        RuleOut(page, C::InitSalTrans);
        Enable(page, {C::InitSalTransA, C::InitSalTransB});
        // Paired with DrainageFields by position: the order must match that array, and there must
        // be a value for each of its entries.
        const double values[] = {d.Dd, d.QH1, d.QH2, d.Frd[1], d.Gu[1]};
        for (size_t i = 0; i < std::size(DrainageFields); ++i) {
            page.SetText(DrainageFields[i], PageNumberText(values[i], page));
            page.SetEnabled(DrainageFields[i], true);
        }
    } else {
        page.SetEnabled(C::Line14, false);
        page.SetEnabled(C::InitSalTrans, true);
        RuleOut(page, C::InitSalTransA);
        RuleOut(page, C::InitSalTransB);
        for (C f : DrainageFields) RuleOut(page, f);
    }
}

}  // namespace kestramo
