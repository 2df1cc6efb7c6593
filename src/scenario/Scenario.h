// The scenario record: everything that describes one calculation, under the input symbols'
// names, with its derived quantities and the input page's default texts.
#pragma once

#include "common/OneBased.h"

#include <string>
#include <vector>

namespace kestramo {

inline constexpr int MaxSeasons = 2;

using TSeasonReal = TOneBased<double, MaxSeasons>;
using TSeasonInt = TOneBased<int, MaxSeasons>;

// The value that marks a field as "not applicable in this case".
inline constexpr double NotApplicable = -1.0;

struct TScenario {
    // In the record's declared order.
    std::string Title1;
    std::string Title2;
    std::string Tst;  // "Month", "Week" or "Day"
    double Area = 0;
    int Kd = 0;
    int NS = 1;  // number of seasons in use; the program keeps it at 1
    int Nm = 0;
    TSeasonReal A, B, Lc, Io, IaA, EpA, IaB, EpB, Pp, EpU, FsA, FsB, FsU, Gi, Go, SiU, SoU, SoA,
        SoB, Gw, Fw, Gu, Frd;
    TSeasonInt RcA, RcB;
    double Dr = 0, Ptr = 0, Dx = 0, Ptx = 0, Dq = 0, Ptq = 0;
    double Per = 0, Flr = 0, Pex = 0, Flx = 0, Peq = 0, Flq = 0;
    double Cx0 = 0, Cq0 = 0, Cic = 0, Ch = 0, Cp = 0;
    double CA0 = 0, CB0 = 0, CU0 = 0, Dw0 = 0, Dc = 0;
    double Dd = 0, QH1 = 0, QH2 = 0, Cxa0 = 0, Cxb0 = 0;

    bool operator==(const TScenario&) const = default;
};

// A + B of a season; B alone when A is -1, A alone when B is -1 (so -1 when both are).
double CroppedFraction(double a, double b);
double CroppedFraction(const TScenario& d, int season);
// The fraction of unirrigated land, 1 - CroppedFraction.
double UnirrigatedFraction(const TScenario& d, int season);

// The real scenario field of a symbol (slot 1 for a season symbol); nullptr for a symbol
// that is not a real field.
double* RealField(TScenario& d, const std::string& symbol);
const double* RealField(const TScenario& d, const std::string& symbol);

// The texts the input page shows before any file is opened, one per scenario symbol in the
// record's order (season symbols for slot 1).
struct TPageDefault {
    const char* Symbol;
    const char* Text;
};
const std::vector<TPageDefault>& PageDefaults();

// Fills the scenario record with the page defaults, as a save of the untouched input page
// would store them (Kd = 1, NS = 1, "Month").
void ApplyPageDefaults(TScenario& d);

}  // namespace kestramo
