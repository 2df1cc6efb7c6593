// The record's fields by symbol, read from the symbol table; see ScenarioFields.h.
#include "scenario/ScenarioFields.h"

namespace kestramo {

const std::vector<TScenarioField>& ScenarioFields()
{
    static const std::vector<TScenarioField> table = [] {
        std::vector<TScenarioField> fields;
        for (const TSymbol& s : InputSymbolRows())
            fields.push_back({s.Field, s.Symbol, s.Type});
        return fields;
    }();
    return table;
}

const TScenarioField* FindScenarioField(std::string_view symbol)
{
    const TSymbol* s = FindInputSymbol(symbol);
    return s ? &ScenarioFields()[static_cast<size_t>(s - InputSymbolRows().data())] : nullptr;
}

}  // namespace kestramo
