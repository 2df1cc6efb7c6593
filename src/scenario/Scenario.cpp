// Derived quantities of the scenario record, its real fields by symbol and the input page's
// default texts, read from the symbol table.
#include "scenario/Scenario.h"

#include "common/NumberText.h"
#include "scenario/SymbolTable.h"

namespace kestramo {

double CroppedFraction(double a, double b)
{
    double c = a + b;
    // With a = -1 and b = 0.4 the sum -0.6 is replaced by b, 0.4; with both at -1 the second test
    // takes a, again -1.
    if (a == NotApplicable) c = b;
    if (b == NotApplicable) c = a;
    return c;
}

double CroppedFraction(const TScenario& d, int season)
{
    return CroppedFraction(d.A[season], d.B[season]);
}

double UnirrigatedFraction(const TScenario& d, int season)
{
    return 1.0 - CroppedFraction(d, season);
}

const std::vector<TPageDefault>& PageDefaults()
{
    static const std::vector<TPageDefault> table = [] {
        std::vector<TPageDefault> defaults;
        for (const TSymbol& s : InputSymbolRows()) defaults.push_back({s.Symbol.data(), s.Default.data()});
        return defaults;
    }();
    return table;
}

// The pointer leads into d itself, so a write through it changes the record, and it is valid only
// while d lives.
double* RealField(TScenario& d, const std::string& symbol)
{
    const TSymbol* s = FindInputSymbol(symbol);
    if (!s || s->Type != TValueType::Real) return nullptr;
    return &s->Field.RealIn(d);
}

const double* RealField(const TScenario& d, const std::string& symbol)
{
    // Casting const away only lets both overloads share one lookup; nothing is written here, and
    // the result is const again.
    return RealField(const_cast<TScenario&>(d), symbol);
}

void ApplyPageDefaults(TScenario& d)
{
    for (const TSymbol& s : InputSymbolRows()) {
        const std::string text(s.Default);
        switch (s.Type) {
        case TValueType::Text: d.*s.Field.Text = text; break;
        case TValueType::Integer: s.Field.IntegerIn(d) = std::stoi(text); break;
        // The table's texts are read with '.', whatever separator the page uses.
        case TValueType::Real: s.Field.RealIn(d) = StringToFloat(text, '.'); break;
        }
    }
}

}  // namespace kestramo
