// The table of graph looks, one entry per output group; see GraphStyles.h.
#include "graph/GraphStyles.h"

namespace kestramo {

namespace {

using namespace Colors;
// Holds the fixed look of each output group in one table, found by key, and builds the legend
// names from it. DrawGraph looks up the entry once and hands it to the group's block; a key
// without an entry still gets its axes. The keys here match those of SeriesPlan, so a new group
// needs an entry in both.
constexpr TSeriesStyle L = TSeriesStyle::Line;
constexpr TSeriesStyle S = TSeriesStyle::Steps;

constexpr const char* NoteGiven = "Only applicable values are shown depending on the parameter values given";
constexpr const char* NoteEmployed = "Only applicable values are shown depending on the parameter values employed";

// Values follow the member order of TGroupLook. The empty braces in Zs and EaU hold the places of
// columns 1 to 5, because SeriesPlan draws column 6 there. In It and FfA the Offsets differ from
// series to series, so that equal amounts do not cover each other.
const TGroupLook Looks[] = {
    {"CrA", "Soil salinity, EC in dS/m", 55, "Only applicable values are shown", 300, false, 2, false, false,
     {{{"CrA", Blue, L, 0}, {"CrB", Green, L, 0}, {"CrU", Red, L, 0}, {"Cr4", Lime, L, 0}}}},
    {"Cxf", "Other salinities, EC in dS/m", 55,
     "Only applicable values are shown depending on the value of drainage key Kd", 300, false, 2, false, false,
     {{{"Cxf", Blue, L, 0}, {"CxA", Green, L, 0}, {"Cxb", Red, L, 0}, {"Cqf", Lime, L, 0},
       {"Ci", Silver, S, 0}, {"Cd", Fuchsia, S, 0}, {"Cw", Sand, S, 0}}}},
    {"Zs", "Salt storage Zs in m.dS/m", 55, nullptr, 0, true, 1, false, false,
     {{{}, {}, {}, {}, {}, {"Zs", Navy, L, 0}}}},
    {"Gd", "Drain/well discharge (m/timestep)", 55, NoteEmployed, 293, false, 0, false, false,
     {{{"Gd", Blue, S, 0}, {"Ga", Red, S, 1}, {"Gb", Green, S, 2}, {"Gw", Sand, S, 3}}}},
    {"A", "Area fractions (%)", 55, NoteEmployed, 293, false, 0, true, false,
     {{{"A", Blue, S, 0}, {"B", Red, S, 1}, {"U", Green, S, 2}}}},
    {"Dw", "Water level relative to soil surface", 50, nullptr, 0, true, 0, false, true, {}},
    {"LrA", "Pecolation in m/timestep", 55, NoteGiven, 300, false, 0, false, false,
     {{{"LrA", Blue, S, 0}, {"LrB", Green, S, 1}, {"LrU", Red, S, 2}, {"LrAve", Lime, S, 3}}}},
    {"RrA", "Capillary rise in m/timestep", 55, NoteGiven, 300, false, 0, false, false,
     {{{"RrA", Blue, S, 0}, {"RrB", Green, S, 1}, {"RrU", Red, S, 2}, {"RrAve", Lime, S, 3}}}},
    {"It", "Irrigation data in m/timestep", 55, NoteGiven, 300, false, 0, false, false,
     {{{"It", Green, S, -1}, {"Is", Fuchsia, S, 1}, {"Io", Red, S, 2}, {"IaA", Blue, S, 3},
       {"IaB", Maroon, S, 4}}}},
    {"FfA", "Efficiency/sufficiency in %", 55, NoteGiven, 300, false, 0, false, false,
     {{{"FfA", Green, S, -1}, {"FfB", Fuchsia, S, 1}, {"FfT", Red, S, 2}, {"JsA", Blue, S, 3},
       {"JsB", Maroon, S, 4}}}},
    {"EaU", "Actual evaporation from unirrigated land, m/timestep", 55, nullptr, 0, true, 0, false, false,
     {{{}, {}, {}, {}, {}, {"EaU", Navy, S, 0}}}},
};

}  // namespace

// Compares text, not addresses. The pointer leads into the static table, so it stays valid and
// must not be deleted.
const TGroupLook* FindGroupLook(const std::string& key)
{
    for (const TGroupLook& look : Looks)
        if (key == look.Key) return &look;
    return nullptr;
}

std::string LegendName(const TGroupLook& look, int c, int factor)
{
    // Columns left empty in the table have a null Name, which std::string cannot take; c must be 1
    // to 7.
    const std::string name = look.Column(c).Name ? look.Column(c).Name : "";
    if (factor == 1 || look.NameOnly) return name;
    return name + "*" + std::to_string(factor);
}

}  // namespace kestramo
