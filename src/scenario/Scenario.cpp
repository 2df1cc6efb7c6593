// Derived quantities of the scenario record and the input page's default texts.
#include "scenario/Scenario.h"

#include "common/NumberText.h"

#include <stdexcept>

namespace kestramo {

double CroppedFraction(double a, double b)
{
    double c = a + b;
    if (a == NotApplicable) c = b;
    if (b == NotApplicable) c = a;
    return c;
}

double CroppedFraction(const TDataMod& d, int season)
{
    return CroppedFraction(d.A[season], d.B[season]);
}

double UnirrigatedFraction(const TDataMod& d, int season)
{
    return 1.0 - CroppedFraction(d, season);
}

const std::vector<TPageDefault>& PageDefaults()
{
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

double* RealField(TDataMod& d, const std::string& s)
{
    struct Entry {
        const char* name;
        double TDataMod::*scalar;
        TSeasonReal TDataMod::*season;
    };
    static const Entry entries[] = {
        {"Area", &TDataMod::Area, nullptr}, {"A", nullptr, &TDataMod::A},
        {"B", nullptr, &TDataMod::B},       {"Lc", nullptr, &TDataMod::Lc},
        {"Io", nullptr, &TDataMod::Io},     {"IaA", nullptr, &TDataMod::IaA},
        {"EpA", nullptr, &TDataMod::EpA},   {"IaB", nullptr, &TDataMod::IaB},
        {"EpB", nullptr, &TDataMod::EpB},   {"Pp", nullptr, &TDataMod::Pp},
        {"EpU", nullptr, &TDataMod::EpU},   {"FsA", nullptr, &TDataMod::FsA},
        {"FsB", nullptr, &TDataMod::FsB},   {"FsU", nullptr, &TDataMod::FsU},
        {"Gi", nullptr, &TDataMod::Gi},     {"Go", nullptr, &TDataMod::Go},
        {"SiU", nullptr, &TDataMod::SiU},   {"SoU", nullptr, &TDataMod::SoU},
        {"SoA", nullptr, &TDataMod::SoA},   {"SoB", nullptr, &TDataMod::SoB},
        {"Gw", nullptr, &TDataMod::Gw},     {"Fw", nullptr, &TDataMod::Fw},
        {"Gu", nullptr, &TDataMod::Gu},     {"Frd", nullptr, &TDataMod::Frd},
        {"Dr", &TDataMod::Dr, nullptr},     {"Ptr", &TDataMod::Ptr, nullptr},
        {"Dx", &TDataMod::Dx, nullptr},     {"Ptx", &TDataMod::Ptx, nullptr},
        {"Dq", &TDataMod::Dq, nullptr},     {"Ptq", &TDataMod::Ptq, nullptr},
        {"Per", &TDataMod::Per, nullptr},   {"Flr", &TDataMod::Flr, nullptr},
        {"Pex", &TDataMod::Pex, nullptr},   {"Flx", &TDataMod::Flx, nullptr},
        {"Peq", &TDataMod::Peq, nullptr},   {"Flq", &TDataMod::Flq, nullptr},
        {"Cx0", &TDataMod::Cx0, nullptr},   {"Cq0", &TDataMod::Cq0, nullptr},
        {"Cic", &TDataMod::Cic, nullptr},   {"Ch", &TDataMod::Ch, nullptr},
        {"Cp", &TDataMod::Cp, nullptr},     {"CA0", &TDataMod::CA0, nullptr},
        {"CB0", &TDataMod::CB0, nullptr},   {"CU0", &TDataMod::CU0, nullptr},
        {"Dw0", &TDataMod::Dw0, nullptr},   {"Dc", &TDataMod::Dc, nullptr},
        {"Dd", &TDataMod::Dd, nullptr},     {"QH1", &TDataMod::QH1, nullptr},
        {"QH2", &TDataMod::QH2, nullptr},   {"Cxa0", &TDataMod::Cxa0, nullptr},
        {"Cxb0", &TDataMod::Cxb0, nullptr},
    };
    for (const Entry& e : entries) {
        if (s == e.name) return e.scalar ? &(d.*e.scalar) : &(d.*e.season)[1];
    }
    return nullptr;
}

const double* RealField(const TDataMod& d, const std::string& symbol)
{
    return RealField(const_cast<TDataMod&>(d), symbol);
}

void ApplyPageDefaults(TDataMod& d)
{
    for (const TPageDefault& p : PageDefaults()) {
        const std::string s = p.Symbol;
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
