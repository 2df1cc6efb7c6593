// Derived quantities of the scenario record and the input page's default texts.
#include "scenario/Scenario.h"

#include "common/NumberText.h"

#include <stdexcept>
#include <string_view>
#include <unordered_map>

namespace kestramo {

// Works out the land fractions of a scenario, maps symbols to the real fields of the record, and
// supplies the default texts of the input page. ApplyPageDefaults joins the last two: it walks the
// default table, stores texts and integers by name itself, and passes every other symbol to
// RealField to learn where the number belongs. The lookup tables are built once and only read
// afterwards, so the caller's record is the only thing changed.
double CroppedFraction(double a, double b)
{
    double c = a + b;
    // The marker -1 must not enter the sum. With a = -1 and b = 0.3 the sum is -0.7, and this line
    // replaces it by 0.3. With both at -1 the two tests leave -1, so the result is itself "not
    // applicable". The exact comparison works because -1.0 is stored without rounding.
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
    // With the default fractions A = 0.5 and B = 0.3 this leaves about 0.2.
    return 1.0 - CroppedFraction(d, season);
}

const std::vector<TPageDefault>& PageDefaults()
{
    // Numbers are written with a point whatever separator the page uses, because ApplyPageDefaults
    // converts them with '.'. The integer symbols need whole numbers, since std::stoi stops
    // reading at a point.
    static const std::vector<TPageDefault> table = {
        {"Title1", ""},  {"Title2", ""},   {"Tst", "Month"}, {"Area", "100"}, {"Kd", "1"},
        {"NS", "1"},     {"Nm", "12"},     {"A", "0.5"},     {"B", "0.3"},    {"Lc", "0.2"},
        {"Io", "0"},     {"IaA", "0.8"},   {"EpA", "1.2"},   {"IaB", "0.7"},  {"EpB", "1.1"},
        {"Pp", "0.6"},   {"EpU", "0.9"},   {"FsA", "0.7"},   {"FsB", "0.8"},  {"FsU", "0.9"},
        {"Gi", "0"},     {"Go", "0.1"},    {"SiU", "0"},     {"SoU", "0"},    {"SoA", "0"},
        {"SoB", "0"},    {"Gw", "0.1"},    {"Fw", "0"},      {"Gu", "0"},     {"Frd", "0"},
        {"RcA", "0"},    {"RcB", "0"},     {"Dr", "0.6"},    {"Ptr", "0.5"},  {"Dx", "3"},
        {"Ptx", "0.45"}, {"Dq", "10"},     {"Ptq", "0.55"},  {"Per", "0.05"}, {"Flr", "0.8"},
        {"Pex", "0.05"}, {"Flx", "0.9"},   {"Peq", "0.06"},  {"Flq", "1.0"},  {"Cx0", "7"},
        {"Cq0", "9"},    {"Cic", "2"},     {"Ch", "0"},      {"Cp", "0"},     {"CA0", "4"},
        {"CB0", "5"},    {"CU0", "6"},     {"Dw0", "0.8"},   {"Dc", "1.5"},   {"Dd", "1.0"},
        {"QH1", "0.002"}, {"QH2", "0.001"}, {"Cxa0", "6"},   {"Cxb0", "8"},
    };
    return table;
}

double* RealField(TScenario& d, const std::string& s)
{
    // One of the two member pointers is set in each entry and the other is null; which one tells a
    // single value from a season array.
    struct Entry {
        std::string_view name;
        double TScenario::*scalar;
        TSeasonReal TScenario::*season;
    };
    // Found by name through a map made once: the copy between page and record looks up every field.
    static const Entry entries[] = {
        {"Area", &TScenario::Area, nullptr}, {"A", nullptr, &TScenario::A},
        {"B", nullptr, &TScenario::B},       {"Lc", nullptr, &TScenario::Lc},
        {"Io", nullptr, &TScenario::Io},     {"IaA", nullptr, &TScenario::IaA},
        {"EpA", nullptr, &TScenario::EpA},   {"IaB", nullptr, &TScenario::IaB},
        {"EpB", nullptr, &TScenario::EpB},   {"Pp", nullptr, &TScenario::Pp},
        {"EpU", nullptr, &TScenario::EpU},   {"FsA", nullptr, &TScenario::FsA},
        {"FsB", nullptr, &TScenario::FsB},   {"FsU", nullptr, &TScenario::FsU},
        {"Gi", nullptr, &TScenario::Gi},     {"Go", nullptr, &TScenario::Go},
        {"SiU", nullptr, &TScenario::SiU},   {"SoU", nullptr, &TScenario::SoU},
        {"SoA", nullptr, &TScenario::SoA},   {"SoB", nullptr, &TScenario::SoB},
        {"Gw", nullptr, &TScenario::Gw},     {"Fw", nullptr, &TScenario::Fw},
        {"Gu", nullptr, &TScenario::Gu},     {"Frd", nullptr, &TScenario::Frd},
        {"Dr", &TScenario::Dr, nullptr},     {"Ptr", &TScenario::Ptr, nullptr},
        {"Dx", &TScenario::Dx, nullptr},     {"Ptx", &TScenario::Ptx, nullptr},
        {"Dq", &TScenario::Dq, nullptr},     {"Ptq", &TScenario::Ptq, nullptr},
        {"Per", &TScenario::Per, nullptr},   {"Flr", &TScenario::Flr, nullptr},
        {"Pex", &TScenario::Pex, nullptr},   {"Flx", &TScenario::Flx, nullptr},
        {"Peq", &TScenario::Peq, nullptr},   {"Flq", &TScenario::Flq, nullptr},
        {"Cx0", &TScenario::Cx0, nullptr},   {"Cq0", &TScenario::Cq0, nullptr},
        {"Cic", &TScenario::Cic, nullptr},   {"Ch", &TScenario::Ch, nullptr},
        {"Cp", &TScenario::Cp, nullptr},     {"CA0", &TScenario::CA0, nullptr},
        {"CB0", &TScenario::CB0, nullptr},   {"CU0", &TScenario::CU0, nullptr},
        {"Dw0", &TScenario::Dw0, nullptr},   {"Dc", &TScenario::Dc, nullptr},
        {"Dd", &TScenario::Dd, nullptr},     {"QH1", &TScenario::QH1, nullptr},
        {"QH2", &TScenario::QH2, nullptr},   {"Cxa0", &TScenario::Cxa0, nullptr},
        {"Cxb0", &TScenario::Cxb0, nullptr},
    };
    // The keys view string literals and the values point into the static array, so both outlive
    // the map and nothing is copied.
    static const std::unordered_map<std::string_view, const Entry*> byName = [] {
        std::unordered_map<std::string_view, const Entry*> map;
        for (const Entry& e : entries) map.emplace(e.name, &e);
        return map;
    }();
    const auto found = byName.find(s);
    // Text and integer symbols such as "Title1", "Kd" or "RcA" are absent from the entries and end
    // here, as does a misspelt name.
    if (found == byName.end()) return nullptr;
    const Entry& e = *found->second;
    // The pointer leads into d itself, so writing through it changes the record, and it must not
    // be used after d is gone. For a season symbol such as "Lc" it addresses slot 1.
    return e.scalar ? &(d.*e.scalar) : &(d.*e.season)[1];
}

const double* RealField(const TScenario& d, const std::string& symbol)
{
    // Casting const away is harmless here because the other overload only takes an address and
    // writes nothing; the return type restores the const.
    return RealField(const_cast<TScenario&>(d), symbol);
}

void ApplyPageDefaults(TScenario& d)
{
    for (const TPageDefault& p : PageDefaults()) {
        // A std::string is needed so that the tests below compare characters and not pointers.
        const std::string s = p.Symbol;
        // Symbols that are not real fields must be handled by name before the RealField branch,
        // which returns nullptr for them and would lead to the throw. The throw reports a default
        // whose symbol matches no field; the defaults before it are already stored. Season symbols
        // fill slot 1 only, and other slots keep what they held.
        if (s == "Title1") d.Title1 = p.Text;
        else if (s == "Title2") d.Title2 = p.Text;
        else if (s == "Tst") d.Tst = p.Text;
        else if (s == "Kd") d.Kd = std::stoi(p.Text);
        else if (s == "NS") d.NS = std::stoi(p.Text);
        else if (s == "Nm") d.Nm = std::stoi(p.Text);
        else if (s == "RcA") d.RcA[1] = std::stoi(p.Text);
        else if (s == "RcB") d.RcB[1] = std::stoi(p.Text);
        else if (double* f = RealField(d, s)) *f = StringToFloat(p.Text, '.');
        else throw std::logic_error("page default without a field: " + s);
    }
}

}  // namespace kestramo
