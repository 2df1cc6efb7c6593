// Every input symbol of the scenario record with the kind of its value and the field that holds
// it, in the record's declared order: a table for programs that address the record by symbol
// (the Python module, scripts). A season symbol names slot 1 of its season array.
#pragma once

#include "scenario/Scenario.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestramo {

enum class TFieldKind : std::uint8_t { Text, Real, Integer };

struct TScenarioField {
    std::string_view Symbol;
    TFieldKind Kind;
    // Exactly one of these is set, after the kind and whether the symbol is per season.
    std::string TScenario::*Text = nullptr;
    double TScenario::*Real = nullptr;
    TSeasonReal TScenario::*SeasonReal = nullptr;
    int TScenario::*Integer = nullptr;
    TSeasonInt TScenario::*SeasonInteger = nullptr;

    bool PerSeason() const { return SeasonReal != nullptr || SeasonInteger != nullptr; }

    // The value of a real field (slot season of a season field).
    double& RealIn(TScenario& d, int season = 1) const { return Real ? d.*Real : (d.*SeasonReal)[season]; }
    double RealIn(const TScenario& d, int season = 1) const { return Real ? d.*Real : (d.*SeasonReal)[season]; }
    // The value of an integer field.
    int& IntegerIn(TScenario& d, int season = 1) const { return Integer ? d.*Integer : (d.*SeasonInteger)[season]; }
    int IntegerIn(const TScenario& d, int season = 1) const
    {
        return Integer ? d.*Integer : (d.*SeasonInteger)[season];
    }
};

// Every symbol of the record, Title1 to Cxb0, NS included.
const std::vector<TScenarioField>& ScenarioFields();
// The field of a symbol as the record spells it ("CA0", not the page's "Ca0"); nullptr for
// any other name.
const TScenarioField* FindScenarioField(std::string_view symbol);

}  // namespace kestramo
