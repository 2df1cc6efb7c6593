// The symbol lists. An entry is the symbol, a tab and the first line of its description;
// further lines of a description stand on lines of their own, indented.
#include "ui/SymbolLists.h"

namespace kestramo::ui {

namespace {

// Keeps the texts of the symbol windows and the exit window in the program and hands each out as a
// list of lines. The two symbol functions each keep a table of TEntry, let Layout turn it into
// lines and put heading lines in front; FinishLines holds lines that are ready as they stand. Each
// list is a static of its function, built on the first call and kept until the program ends, so
// callers share one const copy. The lists do not depend on one another, so the order of calls is
// free.
struct TEntry {
    // Must not be null, because Layout reads the first character without a test. The tables give
    // string literals, which live as long as the program, so the bare pointers stay valid.
    const char* Symbol;  // empty: an empty line between entries
    // Each element becomes one line of the window; nothing wraps or joins them later, so a long
    // description has to be broken by hand here. An entry with a symbol needs at least one
    // element, since Layout takes the front one unasked. Only an entry with an empty symbol may
    // leave the list empty.
    std::vector<const char*> Lines;
};

// Turns a table into lines in the order of the table, without sorting. An entry gives as many
// lines as its description has: Gu with two pieces becomes "Gu", a tab and "Subsurface drainage
// water ...", then indent and "area)". The tab stays a tab in the string, so the tab stops of
// whatever shows it decide where the first piece starts, while the further pieces start after
// exactly the blanks in indent. Whoever changes one of the two has to look at the other.
std::vector<std::string> Layout(const std::vector<TEntry>& entries, const std::string& indent)
{
    std::vector<std::string> out;
    for (const TEntry& e : entries) {
        // Tests the first character, because comparing the pointer with "" would compare addresses
        // and not texts. The test must come before the line is put together: a separator entry has
        // no Lines, and front() on an empty vector is undefined.
        if (*e.Symbol == '\0') {
            // Without arguments this appends an empty string, which shows as an empty line. The
            // output table uses it twice, between JsB and LrA and between LrU and RrA.
            out.emplace_back();
            continue;
        }
        // "Zs" has always stood with blanks before its text instead of the tab.
        const std::string gap = std::string(e.Symbol) == "Zs" ? std::string(11, ' ') : "\t";
        // The sum works because gap is a std::string; two plain C strings could not be added. For
        // Cic it gives "Cic", a tab and the text. For Zs it gives 2 characters and 11 blanks, so
        // its text starts after 13 characters whatever the tab stops are.
        out.push_back(e.Symbol + gap + e.Lines.front());
        // Starts at 1 because the front piece already stands on the symbol's line; an entry with a
        // single piece skips the loop. Blanks at the end of a piece are kept in the line.
        for (size_t i = 1; i < e.Lines.size(); ++i) out.push_back(indent + e.Lines[i]);
    }
    return out;
}

}  // namespace

// Gives three heading lines followed by the laid-out table, so the first symbol, A, stands at
// index 3. The reference stays valid until the program ends, and a caller that wants to change
// lines has to copy them.
const std::vector<std::string>& InputSymbolLines()
{
    // The lambda is called on the spot by the parentheses after its closing brace, which lets the
    // list be put together in steps and still be const. The language runs the initialisation of a
    // local static once, even when several threads arrive together; later calls only return the
    // reference.
    static const std::vector<std::string> lines = [] {
        // The order here is the order in the window, so a new symbol goes where the reader should
        // find it. The table is needed only while the lines are built and is gone when the lambda
        // returns. The ranges in the texts, such as Dq > 0.1, are words for the user; nothing here
        // checks a value against them, so a changed limit elsewhere has to be carried over by
        // hand.
        const std::vector<TEntry> entries = {
            {"A", {"Fraction of total area occupied by irrigated group A crops (-)"}},
            {"B", {"Fraction of total area occupied by irrigated group B crops (-)"}},
            {"Cic", {"Salinity of the irrigation (canal) water (EC in dS/m)"}},
            {"CA0", {"Initial salinity of the soil moisture in the root zone of the irrigated A ",
                     "land, when saturated (EC in dS/m)"}},
            {"CB0", {"Initial salinity of the soil moisture in the root zone of the irrigated B ",
                     "land, when saturated (EC in dS/m)"}},
            {"CB0", {"Initial salinity of the soil moisture in the root zone of the irrigated B ",
                     "land, when saturated (EC in dS/m)"}},
            {"Ch", {"Salinity of the horizontally incoming ground water (EC in dS/m)"}},
            {"Cp", {"Salinity of the rain water (EC in dS/m)"}},
            {"Cq0", {"Initial salinity of the ground water in the aquifer (EC in dS/m)"}},
            {"Cx0", {"Initial salinity of the soil moisture in the transition zone, when ",
                     "saturated (EC in dS/m); used without subsurface drainage (Kd = 0)"}},
            {"Cxa0", {"Initial salinity of the soil moisture in the transition zone above drain ",
                      "level (EC in dS/m); used with subsurface drainage (Kd = 1)"}},
            {"Cxb0", {"Initial salinity of the soil moisture in the transition zone below drain ",
                      "level (EC in dS/m); used with subsurface drainage (Kd = 1)"}},
            {"CU0", {"Initial salinity of the soil moisture in the root zone of the unirrigated ",
                     "(U) land, when saturated (EC in dS/m)"}},
            {"Dc", {"Critical depth of the water table for capillary rise (m), Dc > Dr"}},
            {"Dd", {"Depth of the subsurface drains below the soil surface (m), Dr < Dd < Dr + Dx"}},
            {"Dq", {"Thickness of the aquifer (m), Dq > 0.1"}},
            {"Dr", {"Thickness of the root zone (m), Dr > 0.1"}},
            {"Dx", {"Thickness of the transition zone between root zone and aquifer (m), ",
                    "Dx > 0.1"}},
            {"Dw0", {"Initial depth of the water table below the soil surface (m), ",
                     "Dw0 < Dr + Dx + Dq"}},
            {"EpA", {"Potential evapotranspiration of group A crops (m/month)"}},
            {"EpB", {"Potential evapotranspiration of group B crops (m/month)"}},
            {"EpU", {"Potential evaporation of the unirrigated (U) land (m/month)"}},
            {"Flq", {"Leaching efficiency of the aquifer (-), Flq > 0"}},
            {"Flr", {"Leaching efficiency of the root zone (-), Flr > 0"}},
            {"Flt", {"Leaching efficiency of the transition zone (-), Flt > 0 (Flx on the input ",
                     "page)"}},
            {"Frd", {"Drainage control factor: the fraction by which the drain discharge is ",
                     "reduced (-), 0 <= Frd <= 1"}},
            {"FsA", {"Storage efficiency of irrigation and rain water in the root zone of the A ",
                     "land (-), 0 < FsA <= 1"}},
            {"FsB", {"Storage efficiency of irrigation and rain water in the root zone of the B ",
                     "land (-), 0 < FsB <= 1"}},
            {"FsU", {"Storage efficiency of rain water in the root zone of the unirrigated (U) ",
                     "land (-), 0 < FsU <= 1"}},
            {"Fw", {"Fraction of the pumped well water used for irrigation (-), 0 <= Fw <= 1"}},
            {"Gu", {"Subsurface drainage water reused for irrigation (m3/month per m2 total ",
                    "area)"}},
            {"Gi", {"Horizontally incoming ground water flow through the aquifer (m3/month per ",
                    "m2 total area)"}},
            {"Go", {"Horizontally outgoing ground water flow through the aquifer (m3/month per ",
                    "m2 total area)"}},
            {"Gw", {"Ground water pumped from wells in the aquifer (m3/month per m2 total area)"}},
            {"IaA", {"Irrigation applied to the fields of group A crops, excluding the reuse of ",
                     "drain and well water (m3/month per m2 A area)"}},
            {"IaB", {"Irrigation applied to the fields of group B crops, excluding the reuse of ",
                     "drain and well water (m3/month per m2 B area)"}},
            {"Io", {"Bypass: irrigation water leaving the area through the canal system ",
                    "(m3/month per m2 total area)"}},
            {"Kd", {"Key for the presence of a subsurface drainage system: ",
                    "yes -> Kd = 1, no -> Kd = 0"}},
            {"Lc", {"Percolation losses from the irrigation canals to the underground ",
                    "(m3/month per m2 total area)"}},
            {"Nm", {"Number of time steps (months, weeks or days) for the model to run"}},
            {"Peq", {"Drainable (effective) porosity of the aquifer (m/m), 0 < Peq < Ptq"}},
            {"Per", {"Drainable (effective) porosity of the root zone (m/m), 0 < Per < Ptr"}},
            {"Pex", {"Drainable (effective) porosity of the transition zone (m/m), 0 < Pex < Ptx"}},
            {"Pp#", {"Rainfall in month # (m/month)"}},
            {"Ptq", {"Total pore space of the aquifer (m/m), 0 < Ptq <= 1"}},
            {"Ptr", {"Total pore space of the root zone (m/m), 0 < Ptr <= 1"}},
            {"Ptx", {"Total pore space of the transition zone (m/m), 0 < Ptx <= 1"}},
            {"QH1", {"Ratio of drain discharge and height of the water table above drain level ",
                     "(m/day per m)"}},
            {"QH2", {"Ratio of drain discharge and squared height of the water table above drain ",
                     "level (m/day per m2)"}},
            {"RcA", {"Rice index of group A crops: rice (paddy) -> RcA = 1, otherwise RcA = 0"}},
            {"RcA", {"Rice index of group B crops: rice (paddy) -> RcB = 1, otherwise RcB = 0"}},
            {"SiU", {"Surface inflow (flooding) into the unirrigated (U) land (m3/month per m2 U ",
                     "area)"}},
            {"SoA", {"Surface runoff or surface drainage from the A land (m3/month per m2 A area)"}},
            {"SoB", {"Surface runoff or surface drainage from the B land (m3/month per m2 B area)"}},
            {"SoU", {"Surface runoff from the unirrigated (U) land (m3/month per m2 U area)"}},
        };
        // An empty line, the title and another empty line. The title is moved in by 33 blanks
        // inside the string, so its place does not follow the width of the window.
        std::vector<std::string> out = {"", std::string(33, ' ') + "LIST OF SYMBOLS OF INPUT DATA", ""};
        // The vector returned by Layout is a temporary that the loop keeps alive until it ends,
        // and nobody else holds it. Its strings may therefore be moved out instead of copied,
        // which is why line is a reference that is not const. The 14 blanks go before the further
        // pieces only.
        for (std::string& line : Layout(entries, std::string(14, ' '))) out.push_back(std::move(line));
        return out;
    }();
    return lines;
}

// Works as InputSymbolLines does, with a table, heading and indent of its own. Some symbols, such
// as IaA, IaB and Io, stand in both tables with different texts, so a change to one list does not
// reach the other.
const std::vector<std::string>& OutputSymbolLines()
{
    static const std::vector<std::string> lines = [] {
        // The equation numbers are plain text that refers to the manual named in the heading, and
        // nothing ties them to the calculation. The entries with an empty symbol and no lines are
        // the separators that Layout turns into empty lines; they split the list into groups.
        const std::vector<TEntry> entries = {
            {"A", {"Fraction of the area under irrigated group A crop(s) (-), equal to the input value A1, A2,",
                   "A3 or A4, depending on the month, or determined by eqn. 106 when the key for farmers'",
                   "responses Kf=1"}},
            {"B", {"Fraction of the area under irrigated group B crop(s) (-), equal to the input value B1, B2,",
                   "B3 or B4, depending on the month, or determined by eqn. 107 when the key for farmers'",
                   "responses Kf=1"}},
            {"Cd", {"Average salt concentration of the drainage water, eqn 75 (EC in dS/m)"}},
            {"Cqf", {"Salt concentration of the soil moisture in the aquifer, when saturated, at the end of the month ",
                     "(EC in dS/m), eqn. 74"}},
            {"CrA", {"Salt concentration of the soil moisture in the root zone, when saturated, of the permanently ",
                     "irrigated land under group A crop(s) at the end of the present month (EC in dS/m), equal to",
                     "Cr0Af in eqn. 80a or Cr2Af in eqn. 93a",
                     "respectively "}},
            {"CrB", {"Salt concentration of the soil moisture in the root zone, when saturated, of the permanently ",
                     "irrigated land under group B crop(s) at the end of the present month (EC in dS/m), equal to",
                     "Cr0Bf in eqn. 80b or Cr3Bf in eqn. 100a",
                     "respectively"}},
            {"CrU", {"Salt concentration of the soil moisture in the root zone, when saturated, of the permanently ",
                     "non-irrigated (U) land at the end of the present month (EC in dS/m), equal to Cr0Uf",
                     "in eqn. 80c or Cr1Uf in eqn. 86a respectively"}},
            {"Cxa", {"Salt concentration of the soil moisture in the transition zone aquifer above drain level, when",
                     "saturated, at the end of the month (EC in dS/m), only used when the drainage key Kd=1 and",
                     "equal to Cxaf in eqn. 72a"}},
            {"Cxb", {"Salt concentration of the soil moisture in the transition zone below drain level, when saturated, at",
                     "the end of the month (EC in dS/m), only used when the drainage key Kd=1 and equal to Cxbf in",
                     "eqn. 72b"}},
            {"Cxf", {"Average salt concentration of the soil moisture in the transition zone, when saturated, at",
                     "the end of the month (EC in dS/m), only used when the drainage key Kd=0, eqn. 70"}},
            {"Cw", {"Average salt concentration of the pumped well water (EC in dS/m), eqn. 76"}},
            {"Dw", {"Average depth of the water table below the soil surface (m), eqn. 41, 42"}},
            {"EaU", {"Actual evapo-transpiration in the non-irrigated land (m3/moth per m2 non-irrigated area), eqn. 27"}},
            {"FfA", {"Field irrigation efficiency of group A crop(s) (-), eqn. 46a"}},
            {"FfB", {"Field irrigation efficiency of group B crop(s) (-), eqn. 46b"}},
            {"Fft", {"Total field irrigation efficiency (-), eqn. 47"}},
            {"Gd", {"Total amount of subsurface drainage water (m3/month per m2 total area), only used when the",
                    "drainage key Kd=1, eqn. 36a and 38"}},
            {"Ga", {"Subsurface drainage water originating from ground water flow above drain level (m3/month per",
                    "m2 total area), only used when the drainage key Kd=1, eqn. 36c"}},
            {"Gb", {"Subsurface drainage water originating from ground water flow below drain level (m3/month per",
                    "m2 total area), only used when the drainage key Kd=1, eqn. 36b"}},
            {"IaA", {"Amount of field irrigation (m3/month per m2 irrigated land under group A crop(s))"}},
            {"IaB", {"Amount of field irrigation (m3/month per m2 irrigated land under group B crop(s))"}},
            {"Io", {"Water leaving the area through the irrigation canal system (bypass, m3/month per m2 total area)"}},
            {"Is", {"Net amount of irrigation water supplied by the canal system including the percolation losses from",
                    "the canals, but excluding the use of drain and well water and the bypass (m3/month per m2 total",
                    "area): Is=Ii(eqn. 18)-Io"}},
            {"It", {"Total amount of irrigation water applied, including the percolation losses from the canals and the",
                    "use of drainage and/or well water, but excluding the bypass (m3/month per m2 total area),",
                    "eqn. 48"}},
            {"JsA", {"Irrigation sufficiency of group A crop(s) (-), eqn. 49a"}},
            {"JsB", {"Irrigation sufficiency of group B crop(s) (-), eqn. 49b"}},
            {"", {}},
            {"LrA", {"Percolation from the root zone (m3/month per m2 irrigated area under group A crops), eqn. 19a"}},
            {"LrB", {"Percolation from the root zone (m3/month per m2 irrigated area under group B crops), eqn. 19b"}},
            {"LrT", {"Total percolation from the root zone (m3/month per m2 total area), eqn. 19"}},
            {"LrU", {"Percolation from the root zone in the non-irrigated area (m3/month per m2 non-irrigated area),",
                     "eqn. 19c"}},
            {"", {}},
            {"RrA", {"Capillary rise into the root zone (m3/month per m2 irrigated area under group A crop(s), eqn. 27a"}},
            {"RrB", {"Capillary rise into the root zone (m3/month per m2 irrigated area under group B crop(s), eqn. 27b"}},
            {"RrT", {"Total capillary rise into the root zone (m3/month per m2 total area), eqn. 21"}},
            {"RrU", {"Capillary rise into the root zone of the non-irrigated land (m3/month per m2 non-irrigated area),",
                     "eqn. 27c"}},
            {"U", {"Fraction of the non-irrigated area (-)"}},
            {"Zs", {"Amount of salt stored above the soil surface (m.dS/m)"}},
        };
        // These 15 blanks are for the two heading lines only. The further lines of the
        // descriptions get 16 blanks through Layout below, so changing this value does not move
        // them.
        const std::string indent(15, ' ');
        // Unlike the input list this one starts with its title and not with an empty line, but it
        // has a second heading line. The heading is again three lines long and the first symbol
        // again at index 3.
        std::vector<std::string> out = {indent + "LIST OF SYMBOLS OF OUTPUT DATA",
                                        indent + "(equation numbers refer to the Tessmir manual)", ""};
        // As in the input list, the strings are moved out of the temporary result; only the indent
        // differs, 16 blanks instead of 14.
        for (std::string& line : Layout(entries, std::string(16, ' '))) out.push_back(std::move(line));
        return out;
    }();
    return lines;
}

// Does not go through Layout: there are no symbols, and the blanks at the left are part of each
// string.
const std::vector<std::string>& FinishLines()
{
    // One string is one line, so the sentences are broken here by hand to suit a narrow window.
    // The first string is an empty line above the text; the last holds two blanks and shows as an
    // empty line below it.
    static const std::vector<std::string> lines = {
        "",
        "  Thank you for using Kestramo",
        "",
        "  Remarks and questions are",
        "  welcome at the Kestramo",
        "  project's issue tracker.",
        "  ",
    };
    return lines;
}

}  // namespace kestramo::ui
