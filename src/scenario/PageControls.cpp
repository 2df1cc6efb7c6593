// The input page's control table.
#include "scenario/PageControls.h"

#include <stdexcept>

namespace kestramo {

namespace {

using C = TPageControl;
using K = TControlKind;

}  // namespace

// Holds the one table that ties each input-page control to its record symbol, widget names,
// caption and kind. PageControls hands the rows out in symbol order, while PageControlInfo finds
// one row by its enumerator through an index of pointers into that same table. The remaining
// functions supply the texts of drop-down lists and translate between a time step's list position
// and its name. The tables are function-local statics, built on first use and not changed
// afterwards, so the references and pointers handed out stay valid while the program runs.
const std::vector<TPageControlInfo>& PageControls()
{
    // A row's position is not its enumerator's value: TimeStep is the third row here but the sixth
    // enumerator. Code that has a TPageControl must therefore go through PageControlInfo and not
    // index this vector. The symbol is the record's spelling and the caption is what the label
    // shows, so the two may differ, as with "CA0" and "Ca0".
    static const std::vector<TPageControlInfo> table = {
        {C::Title1, "Title1", "Title1_Edit", "Title1_Label", "Title1", K::Text},
        {C::Title2, "Title2", "Title2_Edit", "Title2_Label", "Title2", K::Text},
        {C::TimeStep, "Tst", "TimeStepCombo", "TimeStepLabel", "Tstep", K::List},
        {C::TotArea, "Area", "TotAreaEdit", "TotAreaLabel", "Area (ha)", K::Real},
        {C::Drainage, "Kd", "DrainageCombo", "DrainageLabel", "Kd", K::List},
        {C::Months, "Nm", "MonthsEdit", "MonthsLabel", "Ntst", K::Integer},
        {C::AreaA, "A", "AreaAEdit", "AreaALabel", "A", K::Real},
        {C::AreaB, "B", "AreaBEdit", "AreaBLabel", "B", K::Real},
        {C::Losses, "Lc", "LossesEdit", "LossesLabel", "Lc", K::Real},
        {C::Bypass, "Io", "BypassEdit", "BypassLabel", "Io", K::Real},
        {C::IrrA, "IaA", "IrrAEdit", "IrrALabel", "IaA", K::Real},
        {C::EvapA, "EpA", "EvapAEdit", "EvapALabel", "EpA", K::Real},
        {C::IrrB, "IaB", "IrrBEdit", "IrrBLabel", "IaB", K::Real},
        {C::EvapB, "EpB", "EvapBEdit", "EvapBLabel", "EpB", K::Real},
        {C::Rain, "Pp", "RainEdit", "RainLabel", "Pp (rain)", K::Real},
        {C::EvapU, "EpU", "EvapUEdit", "EvapULabel", "EpU", K::Real},
        {C::StorEffA, "FsA", "StorEffAEdit", "StorEffALabel", "FsA", K::Real},
        {C::StorEffB, "FsB", "StorEffBEdit", "StorEffBLabel", "FsB", K::Real},
        {C::StorEffU, "FsU", "StorEffUEdit", "StorEffULabel", "FsU", K::Real},
        {C::GrwtIn, "Gi", "GrwtInEdit", "GrwtInLabel", "Gi", K::Real},
        {C::GrwtOut, "Go", "GrwtOutEdit", "GrwtOutLabel", "Go", K::Real},
        {C::SurfInU, "SiU", "SurfInUEdit", "SurfInULabel", "SiU", K::Real},
        {C::SurfOutU, "SoU", "SurfOutUEdit", "SurfOutULabel", "SoU", K::Real},
        {C::SurfDrA, "SoA", "SurfDrAEdit", "SurfDrALabel", "SoA", K::Real},
        {C::SurfDrB, "SoB", "SurfDrBEdit", "SurfDrBLabel", "SoB", K::Real},
        {C::WellsPump, "Gw", "WellsPumpEdit", "WellsPumpLabel", "Gw", K::Real},
        {C::WellsUse, "Fw", "WellsUseEdit", "WellsUseLabel", "Fw", K::Real},
        {C::DrReuse, "Gu", "DrReuseEdit", "DrReuseLabel", "Gu", K::Real},
        {C::DrControl, "Frd", "DrControlEdit", "DrControlLabel", "Frd", K::Real},
        {C::RiceA, "RcA", "RiceACombo", "RiceALabel", "RcA", K::List},
        {C::RiceB, "RcB", "RiceBCombo", "RiceBLabel", "RcB", K::List},
        {C::RootZone, "Dr", "RootZoneEdit", "RootZoneLabel", "Dr", K::Real},
        {C::TotPorRoot, "Ptr", "TotPorRootEdit", "TotPorRootLabel", "Ptr", K::Real},
        {C::TransZone, "Dx", "TransZoneEdit", "TransZoneLabel", "Dx", K::Real},
        {C::TotPorTrans, "Ptx", "TotPorTransEdit", "TotPorTransLabel", "Ptx", K::Real},
        {C::AquifZone, "Dq", "AquifZoneEdit", "AquifZoneLabel", "Dq", K::Real},
        {C::TotPorAquif, "Ptq", "TotPorAquifEdit", "TotPorAquifLabel", "Ptq", K::Real},
        {C::EffPorRoot, "Per", "EffPorRootEdit", "EffPorRootLabel", "Per", K::Real},
        {C::LeachEffRoot, "Flr", "LeachEffRootEdit", "LeachEffRootLabel", "Flr", K::Real},
        {C::EffPorTrans, "Pex", "EffPorTransEdit", "EffPorTransLabel", "Pex", K::Real},
        {C::LeachEffTrans, "Flx", "LeachEffTransEdit", "LeachEffTransLabel", "Flx", K::Real},
        {C::EffPorAquif, "Peq", "EffPorAquifEdit", "EffPorAquifLabel", "Peq", K::Real},
        {C::LeachEffAquif, "Flq", "LeachEffAquifEdit", "LeachEffAquifLabel", "Flq", K::Real},
        {C::InitSalTrans, "Cx0", "InitSalTransEdit", "InitSalTransLabel", "Cx0", K::Real},
        {C::InitSalAquif, "Cq0", "InitSalAquifEdit", "InitSalAquifLabel", "Cq0", K::Real},
        {C::IrrSal, "Cic", "IrrSalEdit", "IrrSalLabel", "Cic", K::Real},
        {C::GrwtSalIn, "Ch", "GrwtSalInEdit", "GrwtSalInLabel", "Chi", K::Real},
        {C::RainSal, "Cp", "RainSalEdit", "RainSalLabel", "Cp", K::Real},
        {C::InitSalRootA, "CA0", "InitSalRootAEdit", "InitSalRootALabel", "Ca0", K::Real},
        {C::InitSalRootB, "CB0", "InitSalRootBEdit", "InitSalRootBLabel", "Cb0", K::Real},
        {C::InitSalRootU, "CU0", "InitSalRootUEdit", "InitSalRootULabel", "Cu0", K::Real},
        {C::DepthWT, "Dw0", "DepthWTEdit", "DepthWTLabel", "Dw0", K::Real},
        {C::CritDepth, "Dc", "CritDepthEdit", "CritDepthLabel", "Dc", K::Real},
        {C::DrainDepth, "Dd", "DrainDepthEdit", "DrainDepthLabel", "Dd", K::Real},
        {C::QH1, "QH1", "QH1Edit", "QH1Label", "QH1", K::Real},
        {C::QH2, "QH2", "QH2Edit", "QH2Label", "QH2", K::Real},
        {C::InitSalTransA, "Cxa0", "InitSalTransAEdit", "InitSalTransALabel", "Cxa0", K::Real},
        {C::InitSalTransB, "Cxb0", "InitSalTransBEdit", "InitSalTransBLabel", "Cbx0", K::Real},
        {C::Line14, "", "", "Line14Label", DrainageHeading, K::Heading},
    };
    return table;
}

const TPageControlInfo& PageControlInfo(TPageControl id)
{
    // The table by control, made once: the copy between page and record looks up every field.
    static const std::vector<const TPageControlInfo*> byId = [] {
        // Line14 must stay the last enumerator, because its value sets the size: it is 58, which
        // gives 59 slots. A row whose enumerator came after it would be written past the end by
        // the loop below. Slots start as nullptr so that an enumerator without a row can be
        // recognised.
        std::vector<const TPageControlInfo*> index(static_cast<size_t>(TPageControl::Line14) + 1, nullptr);
        // The pointers refer to elements of the static table, which is never resized. TimeStep's
        // row, at position 2, is thus reached through slot 5. If two rows had the same Id, the
        // later one would win.
        for (const TPageControlInfo& c : PageControls()) index[static_cast<size_t>(c.Id)] = &c;
        return index;
    }();
    const size_t slot = static_cast<size_t>(id);
    // The size test catches a value cast from outside the enumeration (a negative one becomes a
    // huge size_t), and the null test an enumerator that has no row. Either is a mistake in the
    // program and not in the user's input, hence logic_error.
    if (slot >= byId.size() || byId[slot] == nullptr) throw std::logic_error("input page control missing from the table");
    return *byId[slot];
}

const std::vector<const char*>& NoYesItems()
{
    // The order is fixed by meaning: position 0 stands for the value 0 and position 1 for the
    // value 1.
    static const std::vector<const char*> items = {"no", "yes"};
    return items;
}

const std::vector<const char*>& TimeStepItems()
{
    // Must keep the same order as the names in TimeStepName, since a position in this list is
    // turned into a record value there. Only the spelling differs: lower case here, capitalised in
    // the record.
    static const std::vector<const char*> items = {"month", "week", "day"};
    return items;
}

const char* TimeStepName(int index)
{
    static const char* const names[] = {"Month", "Week", "Day"};
    // The range test comes first, so an index such as -1 yields nullptr without touching the
    // array.
    return index >= 0 && index < 3 ? names[index] : nullptr;
}

int TimeStepIndex(const std::string_view tst)
{
    // The comparison is exact and case-sensitive: "Week" gives 1, but "week" gives -1. The bound
    // must match the number of names, because TimeStepName returns nullptr beyond them and a
    // string_view cannot be compared with a null pointer.
    for (int i = 0; i < 3; ++i)
        if (tst == TimeStepName(i)) return i;
    return -1;
}

}  // namespace kestramo
