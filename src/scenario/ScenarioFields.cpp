// The table of the record's symbols; see ScenarioFields.h.
#include "scenario/ScenarioFields.h"

#include <unordered_map>

namespace kestramo {

namespace {

// Builds the table that describes each symbol of the record by its kind and a pointer to the
// member that holds it, and finds a row by symbol. Five small helpers each make one sort of row,
// so that the kind and the member pointer that is set always agree. ScenarioFields returns the
// rows in order, and FindScenarioField searches them through a map of pointers into that table.
// Rows hold no values: a caller combines a row with a TScenario to read or write one.
TScenarioField TextField(std::string_view symbol, std::string TScenario::*f)
{
    // Only the symbol and kind are given; the member pointers keep their nullptr defaults, and the
    // next line sets the one that applies.
    TScenarioField x{symbol, TFieldKind::Text};
    x.Text = f;
    return x;
}
TScenarioField RealField(std::string_view symbol, double TScenario::*f)
{
    TScenarioField x{symbol, TFieldKind::Real};
    x.Real = f;
    return x;
}
TScenarioField SeasonRealField(std::string_view symbol, TSeasonReal TScenario::*f)
{
    // The kind is Real, as for a single value. What marks the row as per season is that SeasonReal
    // is set and Real stays null, which PerSeason and RealIn test.
    TScenarioField x{symbol, TFieldKind::Real};
    x.SeasonReal = f;
    return x;
}
TScenarioField IntegerField(std::string_view symbol, int TScenario::*f)
{
    TScenarioField x{symbol, TFieldKind::Integer};
    x.Integer = f;
    return x;
}
TScenarioField SeasonIntegerField(std::string_view symbol, TSeasonInt TScenario::*f)
{
    // As with the real season fields, the kind alone does not show the array; IntegerIn goes to
    // SeasonInteger because Integer is null.
    TScenarioField x{symbol, TFieldKind::Integer};
    x.SeasonInteger = f;
    return x;
}

}  // namespace

const std::vector<TScenarioField>& ScenarioFields()
{
    using S = TScenario;
    // The helper must match the member's type, or the row does not compile: RcA is a season array
    // of integers and needs SeasonIntegerField, while Kd is a plain int. NS has a row here
    // although the input page has no control for it. The symbols are views of string literals, so
    // they stay valid.
    static const std::vector<TScenarioField> table = {
        TextField("Title1", &S::Title1),     TextField("Title2", &S::Title2),     TextField("Tst", &S::Tst),
        RealField("Area", &S::Area),         IntegerField("Kd", &S::Kd),          IntegerField("NS", &S::NS),
        IntegerField("Nm", &S::Nm),          SeasonRealField("A", &S::A),         SeasonRealField("B", &S::B),
        SeasonRealField("Lc", &S::Lc),       SeasonRealField("Io", &S::Io),       SeasonRealField("IaA", &S::IaA),
        SeasonRealField("EpA", &S::EpA),     SeasonRealField("IaB", &S::IaB),     SeasonRealField("EpB", &S::EpB),
        SeasonRealField("Pp", &S::Pp),       SeasonRealField("EpU", &S::EpU),     SeasonRealField("FsA", &S::FsA),
        SeasonRealField("FsB", &S::FsB),     SeasonRealField("FsU", &S::FsU),     SeasonRealField("Gi", &S::Gi),
        SeasonRealField("Go", &S::Go),       SeasonRealField("SiU", &S::SiU),     SeasonRealField("SoU", &S::SoU),
        SeasonRealField("SoA", &S::SoA),     SeasonRealField("SoB", &S::SoB),     SeasonRealField("Gw", &S::Gw),
        SeasonRealField("Fw", &S::Fw),       SeasonRealField("Gu", &S::Gu),       SeasonRealField("Frd", &S::Frd),
        SeasonIntegerField("RcA", &S::RcA),  SeasonIntegerField("RcB", &S::RcB),  RealField("Dr", &S::Dr),
        RealField("Ptr", &S::Ptr),           RealField("Dx", &S::Dx),             RealField("Ptx", &S::Ptx),
        RealField("Dq", &S::Dq),             RealField("Ptq", &S::Ptq),           RealField("Per", &S::Per),
        RealField("Flr", &S::Flr),           RealField("Pex", &S::Pex),           RealField("Flx", &S::Flx),
        RealField("Peq", &S::Peq),           RealField("Flq", &S::Flq),           RealField("Cx0", &S::Cx0),
        RealField("Cq0", &S::Cq0),           RealField("Cic", &S::Cic),           RealField("Ch", &S::Ch),
        RealField("Cp", &S::Cp),             RealField("CA0", &S::CA0),           RealField("CB0", &S::CB0),
        RealField("CU0", &S::CU0),           RealField("Dw0", &S::Dw0),           RealField("Dc", &S::Dc),
        RealField("Dd", &S::Dd),             RealField("QH1", &S::QH1),           RealField("QH2", &S::QH2),
        RealField("Cxa0", &S::Cxa0),         RealField("Cxb0", &S::Cxb0),
    };
    return table;
}

const TScenarioField* FindScenarioField(std::string_view symbol)
{
    // Built on the first search, which also builds the table if it does not exist yet. The stored
    // pointers stay good because the table is never resized. Should a symbol occur twice, emplace
    // keeps the first row.
    static const std::unordered_map<std::string_view, const TScenarioField*> bySymbol = [] {
        std::unordered_map<std::string_view, const TScenarioField*> map;
        for (const TScenarioField& f : ScenarioFields()) map.emplace(f.Symbol, &f);
        return map;
    }();
    const auto found = bySymbol.find(symbol);
    // Symbols match exactly, including case: "RcA" finds its integer row, "rca" or an empty name
    // gives nullptr, so callers must test the result before using it.
    return found == bySymbol.end() ? nullptr : found->second;
}

}  // namespace kestramo
