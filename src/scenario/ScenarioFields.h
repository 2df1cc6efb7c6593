// Every input symbol of the scenario record with the kind of its value and the field that holds
// it, in the record's declared order, as the symbol table gives them: for programs that address
// the record by symbol (the Python module, scripts). A season symbol names slot 1 of its season
// array.
#pragma once

#include "scenario/SymbolTable.h"

#include <string>
#include <string_view>
#include <vector>

namespace kestramo {

using TFieldKind = TValueType;

// A symbol's field: one of the member pointers is set, after the kind and whether the symbol is
// per season.
struct TScenarioField : TFieldRef {
    std::string_view Symbol;
    TFieldKind Kind;
};

// Every symbol of the record, Title1 to Cxb0, NS included.
const std::vector<TScenarioField>& ScenarioFields();
// The field of a symbol as the record spells it ("CA0", not the page's "Ca0"); nullptr for
// any other name.
const TScenarioField* FindScenarioField(std::string_view symbol);

}  // namespace kestramo
