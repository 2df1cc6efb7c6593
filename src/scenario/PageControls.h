// The input page's controls: one per scenario symbol, each beside a label that carries the
// symbol, plus the heading of the drainage section. The table gives the names and captions
// every view of the page uses.
#pragma once

#include <string_view>
#include <vector>

namespace kestramo {

enum class TPageControl {
    Title1, Title2, TotArea, Months, Drainage, TimeStep,
    AreaA, AreaB, RiceA, RiceB, Losses, Bypass, IrrA, IrrB, Rain,
    EvapA, EvapB, EvapU, StorEffA, StorEffB, StorEffU, GrwtIn, GrwtOut,
    SurfDrA, SurfDrB, SurfInU, SurfOutU, WellsPump, WellsUse,
    RootZone, TransZone, AquifZone, TotPorRoot, TotPorTrans, TotPorAquif,
    EffPorRoot, EffPorTrans, EffPorAquif, LeachEffRoot, LeachEffTrans, LeachEffAquif,
    InitSalRootA, InitSalRootB, InitSalRootU, InitSalTrans, InitSalTransA, InitSalTransB,
    InitSalAquif, IrrSal, GrwtSalIn, RainSal, DepthWT, CritDepth,
    DrainDepth, QH1, QH2, DrControl, DrReuse,
    Line14,  // the drainage section's heading: a label only
};

enum class TControlKind { Text, Real, Integer, List, Heading };

struct TPageControlInfo {
    TPageControl Id;
    const char* Symbol;       // the record's symbol; empty for the heading
    const char* ControlName;  // empty for the heading
    const char* LabelName;
    const char* Caption;
    TControlKind Kind;
};

// Every control, in the record's order of symbols, the heading last.
const std::vector<TPageControlInfo>& PageControls();
const TPageControlInfo& PageControlInfo(TPageControl id);

// The items of the drop-down lists.
const std::vector<const char*>& NoYesItems();     // "no", "yes": the index is the value
const std::vector<const char*>& TimeStepItems();  // "month", "week", "day"

// The fields of the drainage section: Dd, QH1, QH2, Frd and Gu.
inline constexpr TPageControl DrainageFields[] = {TPageControl::DrainDepth, TPageControl::QH1, TPageControl::QH2,
                                                  TPageControl::DrControl, TPageControl::DrReuse};

// The heading of the drainage section.
inline constexpr const char* DrainageHeading =
    "14 Drainage system properties , control and reuse parameters";

// "Month", "Week" or "Day" for list index 0, 1 or 2; nullptr for any other index.
const char* TimeStepName(int index);
// The list index of a time-step kind, -1 when it is none of the three.
int TimeStepIndex(const std::string_view tst);

}  // namespace kestramo
