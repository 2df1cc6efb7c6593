// The extraction table and the output categories; see OutputGroups.h.
#include "output/OutputGroups.h"

namespace kestramo {

namespace {

using enum TOut;

// The lines read are Skip + 1 and, with a ReadCount of 2, the line after it; the columns stand
// on them where the record layout puts them.
const std::array<TExtraction, 8> Extractions = {{
    {"CrA", 9, 2, 4, {CrA, CrB, CrU, Cr4}},
    {"Cxf", 10, 2, 7, {Cxf, Cxa, Cxb, Cqf, Ci, Cd, Cw}},
    {"Gd", 6, 2, 6, {Gd, Ga, Gb, Gw, Dw, Zs}},
    {"FfA", 2, 2, 6, {FfA, FfB, FfT, JsA, JsB, EaU}},
    {"LrA", 4, 1, 4, {LrA, LrB, LrU, LrT}},
    {"RrA", 5, 1, 4, {RrA, RrB, RrU, RrT}},
    // The bypass Io, the fourth value of the line after, stands in the third column.
    {"It", 1, 2, 5, {It, Is, Io, IaA, IaB}},
    {"A", 8, 1, 3, {A, B, U}},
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
