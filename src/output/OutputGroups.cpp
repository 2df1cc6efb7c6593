// The extraction table and the output categories; see OutputGroups.h.
#include "output/OutputGroups.h"

namespace kestramo {

namespace {

// Record lines counted from the marker line: 2 It Is IaA IaB, 3 FfA FfB FfT Io, 4 JsA JsB EaU,
// 5 LrA..LrT, 6 RrA..RrT, 7 Gd Ga Gb, 8 Gw Dw Zs, 9 A B U, 10 CrA..Cr4, 11 Cxf..Cqf, 12 Ci Cd Cw.
// The first line read is Skip + 1, the second (if any) the line after it.
const std::array<TExtraction, 8> Extractions = {{
    {"CrA", 9, {{{4, {1, 2, 3, 4}}, {3, {5, 6, 7}}}}, 2, 4, {"CrA", "CrB", "CrU", "Cr4"}},
    {"Cxf", 10, {{{4, {1, 2, 3, 4}}, {3, {5, 6, 7}}}}, 2, 7, {"Cxf", "Cxa", "Cxb", "Cqf", "Ci", "Cd", "Cw"}},
    {"Gd", 6, {{{3, {1, 2, 3}}, {3, {4, 5, 6}}}}, 2, 6, {"Gd", "Ga", "Gb", "Gw", "Dw", "Zs"}},
    // Io, the fourth field of line 3, is not read.
    {"FfA", 2, {{{3, {1, 2, 3}}, {3, {4, 5, 6}}}}, 2, 6, {"FfA", "FfB", "FfT", "JsA", "JsB", "EaU"}},
    {"LrA", 4, {{{4, {1, 2, 3, 4}}}}, 1, 4, {"LrA", "LrB", "LrU", "LrT"}},
    {"RrA", 5, {{{4, {1, 2, 3, 4}}}}, 1, 4, {"RrA", "RrB", "RrU", "RrT"}},
    // Every field of line 3 goes to cell 3, so that it keeps the fourth: Io.
    {"It", 1, {{{4, {1, 2, 4, 5}}, {4, {3, 3, 3, 3}}}}, 2, 5, {"It", "Is", "Io", "IaA", "IaB"}},
    {"A", 8, {{{3, {1, 2, 3}}}}, 1, 3, {"A", "B", "U"}},
}};

const std::array<TOutputCategory, CategoryCount> Categories = {{
    {" Soil salinities rootzone           ", "CrA", "CrA", "CrA", TAfterExtraction::None},
    {"Other salinities               ", "Cxf", "Cxf", "Cxf", TAfterExtraction::None},
    {"Salt storage at soil surface (Zs)", "Zs", "Gd", "Zs", TAfterExtraction::None},
    {"Drain and well discharge     ", "Gd", "Gd", "Gd", TAfterExtraction::None},
    {"Depth of the water table (Dw) ", "Dw", "Gd", "Dw", TAfterExtraction::NegateColumn5},
    {"Percolation from the root zone      ", "LrA", "LrA", "LrA", TAfterExtraction::None},
    {"Capillary rise into the rootzone     ", "RrA", "RrA", "RrA", TAfterExtraction::None},
    {"Canal/field irrigation, bypass      ", "It", "It", "It", TAfterExtraction::None},
    {"Irrigation efficiency/sufficiency ", "FfA", "FfA", "FfA", TAfterExtraction::PercentAfterBuild},
    {"Actual evaporation fallow land ", "EaU", "FfA", "EaU", TAfterExtraction::None},
    {"Crop area fractions", "A", "A", "A", TAfterExtraction::PercentAfterBuild},
    {"See the frequency of salinity       ", "", "", "", TAfterExtraction::ShowFrequencies},
}};

}  // namespace

const TExtraction* FindExtraction(std::string_view symbol)
{
    for (const TExtraction& e : Extractions)
        if (e.Symbol == symbol) return &e;
    return nullptr;
}

const std::array<TOutputCategory, CategoryCount>& OutputCategories()
{
    return Categories;
}

const TOutputCategory* FindCategory(std::string_view groupKey)
{
    if (groupKey.empty()) return nullptr;
    for (const TOutputCategory& c : Categories)
        if (c.GroupKey == groupKey) return &c;
    return nullptr;
}

}  // namespace kestramo
