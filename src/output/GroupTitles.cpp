// The title table of the output groups; see GroupTitles.h.
#include "output/GroupTitles.h"

namespace kestramo {

namespace {

// Holds the fixed wording of each output group and derives title lines, header lines and the
// time-step caption from it. A caller looks up an entry by name with FindGroupTitles, then passes
// its titles to TitleLine and the whole entry to HeaderLine. HeaderLine depends on TimeStepCaption
// to reduce the time-step text to one of three kinds. In an entry, the last number must match the
// grid headers listed before it, because the table build stops labelling columns there.
const std::array<TGroupTitles, 11> Titles = {{
    {"CrA", "Soil salinities of the root zone CrA (irr. A crops), CrB (irr. B crops),",
     "CrU (not irr.), Cr4 (full rotation), see symbols",
     " Month    CrA       CrB       CrU       Cr4", "", "", {" CrA", " CrB", " CrU", " Cr4"}, 4},
    {"Cxf", "Salinity of the trans. zone (Cxf, Cxa, Cxb), aquifer (Cqf), (mixed) irrigation",
     "water (Ci), drainage (Cd) and well water (Cw) EC in dS/m, see symbols list",
     " Month    Cxf       Cxa       Cxb       Cqf       Ci        Cd        Cw", "", "",
     {" Cxf", " CxA", " CxB", " Cqf", " Ci", " Cd", " Cw"}, 7},
    {"Zs", "Salt salt accumulation above the soil surface (Zs) in m.dS/m per season",
     "only when the water table is above the surface, see symbols list", " Month    Zs", "", "", {" Zs"}, 1},
    {"Gd", "Drain (Gd, Ga, Gb) and well (Gw) discharge in m/month",
     "Ga and Gb are drainage flows above and below drain level, see symbols list",
     " Month    Gd        Ga        Gb        Gw ", "", "", {" Gd", " Ga", " Gb", " Gw"}, 4},
    {"Dw", "Level of water the table (LWT in m) relative to the soil surface",
     "When the watertable is below soil surface the depth is given as a negative value", " Month     Dw",
     "  Week     Dw", "  Day     Dw", {" Dw"}, 1},
    {"LrA", "Water percolating down to the water table in A land (LrA), B land (RrB),",
     "un-irr. land (LrU), and total area average (Lr) in m/timestep, see symbols list",
     " Month    LrA       LrB       LrU       Lr", "", "", {" LrA", " LrB", " LrU", " Lrt"}, 4},
    {"RrA", "Capillary rise of up from the water table in A land (RrA), B land (RrB),",
     "un-irr. land (RrU) and total area average (Rr) in m/timestep, see symbols list",
     " Month    RrA       RrB       RrU       Rr", "", "", {" RrA", " RrB", " RrU", " Rrt"}, 4},
    {"It", "Amounts of irrigation water (m/timestep), It = total, Is = net, Io = bypass,",
     "IaA and IaB are field applications to land under A and B crops, see symbols",
     " Month    It        Is        Io        IaA       IaB", "", "", {" It", " Is", " Io", " IaA", " IaB"}, 5},
    {"FfA", "Irrigation efficiency in A (FfA) and B land (FfB) and total (Fft)",
     "sufficiency in A (JsA) and B land (JsB), fractions, see symbols list",
     " Month    FfA       FfB       Fft       JsA       JsB", "", "", {" FfA", " FfB", " Fft", " JsA", " JsB"}, 5},
    {"EaU", "Actual evaporation from unirrigated land  EaU in m/timestep,", "see symbols list", " Month    EaU",
     "", "", {" EaU"}, 1},
    {"A", "Area fraction of irrigated A land, B land,  un-irrigated land (U), see symbols list", "",
     " Month     A         B         U", "  Week     A         B         U", "  Day    A         B         U",
     {"  A", "  B", "  U"}, 3},
}};

}  // namespace

// Compares the whole name, case included. The pointer leads into the constant table, so the caller
// neither frees it nor has to copy the entry.
const TGroupTitles* FindGroupTitles(std::string_view name)
{
    for (const TGroupTitles& t : Titles)
        if (t.Name == name) return &t;
    return nullptr;
}

std::string TitleLine(std::string_view text)
{
    // Group "A" has no second title. Its empty line still takes a place in the table's text lines,
    // which keeps the header at index 2.
    if (text.empty()) return {};
    return "\"" + std::string(text) + "\" ";
}

std::string HeaderLine(const TGroupTitles& titles, std::string_view tst)
{
    // Reducing tst first sends an empty or unknown text down the "Month" path, in step with the
    // caption over the grid's first column.
    const std::string_view kind = TimeStepCaption(tst);
    if (kind == "Month") return std::string(titles.MonthHeader);
    const std::string_view given = kind == "Week" ? titles.WeekHeader : titles.DayHeader;
    // "Dw" and "A" bring their own week and day headers. For "CrA" by week the field is empty, so
    // "  Week    " is put before the monthly text from its 11th character on, "CrA       CrB" and
    // so forth. A monthly header must therefore have at least ten characters, or substr throws.
    if (!given.empty()) return std::string(given);
    // The ten characters " Month    " give way to the kind's own ten.
    return std::string(kind == "Week" ? "  Week    " : "  Day     ") + std::string(titles.MonthHeader.substr(10));
}

// The result views a literal, so it stays valid after the text behind tst is gone.
std::string_view TimeStepCaption(std::string_view tst)
{
    if (tst == "Week") return "Week";
    if (tst == "Day") return "Day";
    return "Month";
}

}  // namespace kestramo
