// What typing on the input page does, as one table run against both pages that apply the
// page's rules: the desktop's page (tests/ui) and the windowless page of the studies
// (tests/study). Each case starts from the page as the program starts.
#pragma once

#include "scenario/Scenario.h"

#include <cmath>
#include <string>
#include <vector>

namespace kestramo::test {

struct TPageTyping {
    const char* Name;
    // "Control=text": a text typed into an edit, or an item chosen in a list ("DrainageCombo=no"),
    // then the control is left; in order.
    std::vector<std::string> Entries;
    // What the checks said, in order; an error report is prefixed by "!".
    std::vector<std::string> Messages;
    // "Control=text:on", "Control=text:off" or "Control:on": a control's text (a list's item)
    // and whether it and its label are enabled ("Line14Label:on": the drainage heading, a label).
    std::vector<std::string> Controls;
    // "Symbol=value": the record as the checks leave it (a real field, Nm, Kd or Tst).
    std::vector<std::string> Record;
};

inline std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline const std::vector<TPageTyping>& PageTypingCases()
{
    const std::vector<std::string> uOut = {"EvapUEdit=-1:off", "StorEffUEdit=-1:off", "SurfInUEdit=-1:off",
                                           "SurfOutUEdit=-1:off", "InitSalRootUEdit=-1:off"};
    const std::vector<std::string> bOut = {"AreaBEdit=-1:off", "IrrBEdit=-1:off", "EvapBEdit=-1:off",
                                           "StorEffBEdit=-1:off", "SurfDrBEdit=-1:off", "InitSalRootBEdit=-1:off",
                                           "RiceBCombo=no:off"};
    const std::vector<std::string> aOut = {"AreaAEdit=-1:off", "IrrAEdit=-1:off", "EvapAEdit=-1:off",
                                           "StorEffAEdit=-1:off", "SurfDrAEdit=-1:off", "InitSalRootAEdit=-1:off",
                                           "RiceACombo=no:off"};
    const std::vector<std::string> noDrains = {"InitSalTransEdit=7:on", "InitSalTransAEdit=-1:off",
                                               "InitSalTransBEdit=-1:off", "DrainDepthEdit=-1:off", "QH1Edit=-1:off",
                                               "QH2Edit=-1:off", "DrControlEdit=-1:off", "DrReuseEdit=-1:off",
                                               "Line14Label:off"};
    static const std::vector<TPageTyping> cases = {
        {"A 0.6 with B 0.4: no U land", {"AreaBEdit=0.4", "AreaAEdit=0.6"}, {}, uOut, {"A=0.6", "B=0.4"}},
        {"A back to 0.5: U land again",
         {"AreaBEdit=0.4", "AreaAEdit=0.6", "AreaAEdit=0.5"},
         {},
         {"EvapUEdit=-1:on", "StorEffUEdit=-1:on", "SurfInUEdit=-1:on", "SurfOutUEdit=-1:on", "InitSalRootUEdit=-1:on"},
         {"A=0.5"}},
        // Above 1 the fraction is set to 1, stored, and the land types are regrouped.
        {"A 1.2", {"AreaAEdit=1.2"}, {"The irrigated area fraction cannot be greater than unity"},
         Joined(Joined({"AreaAEdit=1:on"}, bOut), uOut), {"A=1"}},
        {"B 1.5 after A 0.2",
         {"AreaAEdit=0.2", "AreaBEdit=1.5"},
         {"The irrigated area fraction cannot be greater than unity"},
         Joined(Joined({"AreaBEdit=1:on"}, aOut), uOut),
         {"A=0.2", "B=1"}},
        {"B 1", {"AreaBEdit=1"}, {}, Joined({"AreaBEdit=1:on"}, aOut), {"B=1"}},
        {"A not a number", {"AreaAEdit=x"}, {"x is not a valid real"}, {"AreaAEdit=0:on"}, {"A=0.5"}},
        {"A negative", {"AreaAEdit=-0.2"}, {"The irrigated area fraction cannot be negative"}, {"AreaAEdit=0:on"},
         {"A=0.5"}},
        {"B with a comma", {"AreaBEdit=0,25"}, {}, {"AreaBEdit=0.25:on"}, {"B=0.25"}},
        {"A written short", {"AreaAEdit=0.50"}, {}, {"AreaAEdit=0.5:on"}, {"A=0.5"}},
        {"Gi 0", {"GrwtInEdit=0"}, {}, {"GrwtSalInEdit=-1:off"}, {"Gi=0"}},
        {"Gi 0.2", {"GrwtInEdit=0.2"}, {}, {"GrwtSalInEdit=0:on"}, {"Gi=0.2"}},
        {"Gi negative", {"GrwtInEdit=-1"}, {"The ground water inflow cannot be negative"}, {"GrwtInEdit=0:on"},
         {"Gi=0"}},
        {"Gw negative", {"WellsPumpEdit=-0.1"}, {"The Pumping from wells cannot be negative"},
         {"WellsPumpEdit=0:on", "WellsUseEdit=-1:off"}, {}},
        {"Gw typed 0", {"WellsPumpEdit=0"}, {}, {"WellsUseEdit=-1:off"}, {"Gw=0"}},
        {"Gw typed 0 then 0.1", {"WellsPumpEdit=0", "WellsPumpEdit=0.1"}, {}, {"WellsUseEdit=-1:on"}, {"Gw=0.1"}},
        {"125 weeks", {"TimeStepCombo=week", "MonthsEdit=125"}, {}, {"MonthsEdit=125:on"}, {"Nm=125", "Tst=Week"}},
        {"140 weeks", {"TimeStepCombo=week", "MonthsEdit=140"},
         {"The number of weeks for calculations cannot be more than 132"}, {"MonthsEdit=132:on"}, {"Nm=132"}},
        {"366 days", {"TimeStepCombo=day", "MonthsEdit=366"},
         {"The number of days for calculations cannot be more than 365"}, {"MonthsEdit=365:on"}, {"Nm=365"}},
        {"121 months", {"MonthsEdit=121"}, {"The number of months for calculations cannot be more than 120"},
         {"MonthsEdit=120:on"}, {"Nm=120", "Tst=Month"}},
        {"Ntst not a whole number", {"MonthsEdit=1.5"}, {"!\"1.5\" is not a valid integer"}, {"MonthsEdit=1.5:on"},
         {"Nm=12"}},
        {"no drains", {"DrainageCombo=no"}, {}, Joined({"DrainageCombo=no:on"}, noDrains), {"Kd=0"}},
        // Back to drains: their fields are enabled again, holding the "-1" of "no".
        {"drains again",
         {"DrainageCombo=no", "DrainageCombo=yes"},
         {},
         {"InitSalTransEdit=-1:off", "InitSalTransAEdit=-1:on", "InitSalTransBEdit=-1:on", "DrainDepthEdit=-1:on",
          "QH1Edit=-1:on", "QH2Edit=-1:on", "DrControlEdit=-1:on", "DrReuseEdit=-1:on", "Line14Label:on"},
         {"Kd=1"}},
    };
    return cases;
}

// "" when the record holds the expected "Symbol=value", else what it holds.
inline std::string RecordMismatch(const TScenario& d, const std::string& expectation)
{
    const std::string symbol = expectation.substr(0, expectation.find('='));
    const std::string want = expectation.substr(expectation.find('=') + 1);
    std::string got;
    if (symbol == "Tst") got = d.Tst;
    else if (symbol == "Nm") got = std::to_string(d.Nm);
    else if (symbol == "Kd") got = std::to_string(d.Kd);
    else if (const double* v = RealField(d, symbol)) return std::fabs(*v - std::stod(want)) < 1e-12 ? "" : std::to_string(*v);
    else return "no such field";
    return got == want ? "" : got;
}

}  // namespace kestramo::test
