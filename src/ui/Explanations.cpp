// The explanation texts of the input page. Some hold runs of blanks so that the cut at 70
// characters falls between words.
#include "ui/Explanations.h"

#include <vector>

namespace kestramo::ui {

namespace {

using C = TPageControl;

// Holds the explanation texts of the input symbols and prepares them for display in two boxes.
// LabelExplanation and FieldExplanation look a symbol up in one table through Find and give its
// text as a string, empty when the table has no entry. SplitExplanation is independent of the
// table: it takes a finished text and divides it at a fixed position. The wording and the cut
// belong together, since blanks inside some texts are counted to suit that position.
struct TExplanation {
    C Id;
    const char* Label;
    const char* Field;  // nullptr: the same as the label's
};

// Gives the one shared table by reference, so the pointers that Find returns into it stay valid
// until the program ends.
const std::vector<TExplanation>& Explanations()
{
    // Built on the first call and constant afterwards. Lookup goes by Id, so the order of the
    // entries does not matter, but an Id entered twice would show only its first entry. Months,
    // Drainage and TimeStep have a field text of their own; the other entries leave it nullptr and
    // share the label's. When a text is edited, count its blanks again: in StorEffA "under" ends
    // at character 67, and three blanks bring the text to 70, so the second part starts with
    // "group A crops".
    static const std::vector<TExplanation> table = {
        {C::TotArea, "Area in ha", nullptr},
        {C::Months, "Nr of time steps for the model to run",
         "Number of timesteps for the model to run"},
        {C::Drainage, "Presence of a subsurface drainage system: 1=yes, 0=no",
         "Presence of a subsurface drainage system: no/yes.                     On change from no to yes, check line 14"},
        {C::TimeStep, "Time step (month, week or day)", "Timestep (month, week or day)"},
        {C::AreaA, "Irrigated area under group A crops, fraction of total area (fraction, 0 < A < 1)", nullptr},
        {C::AreaB, "Irrigated area under group B crops, fraction of total area (fraction, 0 < B < 1)", nullptr},
        {C::RiceA, "Whether irrigated A area is under a rice crop (no/yes)", nullptr},
        {C::RiceB, "Whether irrigated B area is under a rice crop (no/yes)", nullptr},
        {C::IrrA, "Irrigation field application to area under group A crops (m3/Tstep per m2 total A area). Excludes re-use of drain and well water", nullptr},
        {C::IrrB, "Irrigation field application to area under group B crops (m3/Tstep per m2 total B area). Excludes re-use of drain and well water", nullptr},
        {C::Rain, "Rainfall, precipitaion (m/Tstep)", nullptr},
        {C::EvapA, "Potential evapotranspiration of group A crops (m/Tstep)", nullptr},
        {C::EvapB, "Potential evapotranspiration of group B crops (m/Tstep)", nullptr},
        {C::EvapU, "Potential evaporation from unirrigated (U) land (m/Tstep)", nullptr},
        {C::StorEffA, "Storage efficiency of water in the soil of the irrigated land under   group A crops (fraction, 0<FsA<1)", nullptr},
        {C::StorEffB, "Storage efficiency of water in the soil of the irrigated land under   group B crops (fraction, 0<FsB<1)", nullptr},
        {C::StorEffU, "Storage efficiency of water in the soil of the unirrigated (U) land   (fraction, 0<FsU<1)", nullptr},
        {C::GrwtIn, "Incoming ground water flow in the aquifer (m3/Tstep per m2 total area)", nullptr},
        {C::GrwtOut, "Outgoing ground water flow through the aquifer (m3/Tstep per m2 total area)", nullptr},
        {C::SurfDrA, "Surfcace drainage from the irrigated land under group A crops         (m3/Tstep per m2 A area)", nullptr},
        {C::SurfDrB, "Surfcace drainage from the irrigated land under group B crops         (m3/Tstep per m2 B area)", nullptr},
        {C::SurfInU, "Surfcace surface inflow (flooding) into unirrigated (U) land (m3/Tstep per  m2 U area)", nullptr},
        {C::SurfOutU, "Surfcace drainage/runoff from the unirrigated (U) land  (m3/Tstep per m2 U area)", nullptr},
        {C::WellsPump, "Pumping of ground water by wells (m3/Tstep per m2 total area)", nullptr},
        {C::WellsUse, "Fraction of well water used for irrigation (0 < Fw < 1)", nullptr},
        {C::RootZone, "Thickness of the root zone (m)", nullptr},
        {C::TransZone, "Thickness of the transition zone between root zone and aquifer (m)", nullptr},
        {C::AquifZone, "Thickness of the aquifer (m)", nullptr},
        {C::TotPorRoot, "Total soil porosity of the root zone (m/m, Ptr<1)", nullptr},
        {C::TotPorTrans, "Total soil porosity of the transition zone (m/m, Ptx<1)", nullptr},
        {C::TotPorAquif, "Total soil porosity of the aquifer (m/m, Ptq<1)", nullptr},
        {C::EffPorRoot, "Drainable soil porosity of the root zone (m/m, Per<Ptr)", nullptr},
        {C::EffPorTrans, "Drainable soil porosity of the transition zone (m/m, Pex<Ptx)", nullptr},
        {C::EffPorAquif, "Drainable soil porosity of the aquifer (m/m, Peq<Ptq)", nullptr},
        {C::InitSalRootA, "Initial salinity of the soil moisture in the root zone, when saturated of irrigated A land (dS/m)", nullptr},
        {C::InitSalRootB, "Initial salinity of the soil moisture in the root zone, when saturated of irrigated B land (dS/m)", nullptr},
        {C::InitSalRootU, "Initial salinity of the soil moisture in the root zone, when saturated of unirrigated (U) land (dS/m)", nullptr},
        {C::InitSalTrans, "Initial salinity of the soil moisture in the transitiom zone, when    saturated (dS/m)", nullptr},
        {C::InitSalTransA, "Initial salinity of the soil moisture in the transition zone above    drain level (dS/m)", nullptr},
        {C::InitSalTransB, "Initial salinity of the soil moisture in the transitiom zone below    drain level (dS/m)", nullptr},
        {C::InitSalAquif, "Initial salinity of the soil moisture in the aquifer, when saturated  (dS/m)", nullptr},
        {C::IrrSal, "Salinity of the irrigation water (dS/m)", nullptr},
        {C::GrwtSalIn, "Salinity of the horizontally incoming ground water (dS/m)", nullptr},
        {C::RainSal, "Salinity of the rainfall/precipitation (dS/m)", nullptr},
        {C::LeachEffRoot, "Leaching efficiency of the root zone (fraction)", nullptr},
        {C::LeachEffTrans, "Leaching efficiency of the transition zone (fraction)", nullptr},
        {C::LeachEffAquif, "Leaching efficiency of the aquifer (fraction)", nullptr},
        {C::DepthWT, "Depth of the water table below soil surface (m)", nullptr},
        {C::CritDepth, "Critical depth of the water table below soil surface for capillary    rise (m)", nullptr},
        {C::DrainDepth, "Depth of the subsurface drainage system below soil surface (m)", nullptr},
        {C::QH1, "Discharge capacity factor of the subsurface drainage system for flow  above drain level (m/day per m height of water table above drain level)", nullptr},
        {C::QH2, "Discharge factor of the subsurface drainage system for flow above     drain level (m/day per m2 height of water table above drain level)", nullptr},
        {C::DrControl, "Drainage control factor to reduce the drain discharge (fraction,      0<Frd<0)", nullptr},
        {C::DrReuse, "Reuse of drainage water for irrigation (m3/Tstep per m2 total area)", nullptr},
        {C::Losses, "Percolation losses from the irrigation canals to the underground      (m3/Tstep per m2 total area)", nullptr},
        {C::Bypass, "Bypass of irrigation water in the canal system to downstream area     (m3/Tstep per m2 total area)", nullptr},
    };
    return table;
}

// Searches the table from the start and gives the entry, or nullptr for a control without one,
// such as C::Line14. Callers must test the result before reading it.
const TExplanation* Find(C c)
{
    // The loop variable has to be a reference: with a copy, the address returned would point to a
    // local that is gone after the return.
    for (const TExplanation& e : Explanations())
        if (e.Id == c) return &e;
    return nullptr;
}

}  // namespace

// Label is filled in for every entry, so a found entry needs no further test, unlike Field in
// FieldExplanation.
std::string LabelExplanation(TPageControl c)
{
    const TExplanation* e = Find(c);
    // A control without an entry gives an empty string instead of an error, so callers may ask for
    // any control.
    return e ? e->Label : "";
}

// Gives the field's own wording where there is one and the label's otherwise. For Months the label
// says "Nr of time steps" and the field "Number of timesteps"; for TotArea both give "Area in ha".
std::string FieldExplanation(TPageControl c)
{
    const TExplanation* e = Find(c);
    // This test comes before the next line because that line reads through the pointer.
    if (!e) return "";
    // Field must be tested here, since building a std::string from a null pointer is undefined
    // behaviour.
    return e->Field ? e->Field : e->Label;
}

// Divides a text into at most two parts without looking for word boundaries and without trimming
// blanks. Upper and Lower joined give the text back unchanged.
TExplanationLines SplitExplanation(const std::string& text)
{
    // The position counts char units, not letters. The texts of the table are plain ASCII, where
    // both are the same; a UTF-8 letter of several bytes could be cut in two. Changing this number
    // means padding the texts anew.
    constexpr size_t Cut = 70;
    // A text of exactly 70 characters still stays whole, so a split never leaves the lower part
    // empty. "Area in ha", with 10 characters, comes back in Lower, with Upper empty and ShowUpper
    // false.
    if (text.size() <= Cut) return {false, "", text};
    // The lower part takes all the rest, however long: a text of 128 characters gives 70 and 58,
    // one of 200 gives 70 and 130.
    return {true, text.substr(0, Cut), text.substr(Cut)};
}

}  // namespace kestramo::ui
