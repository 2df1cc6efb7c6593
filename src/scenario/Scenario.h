// The data module: the scenario record, the shared file name and lists, the run state of a
// series and the current output group. The program owns one TDataMod; every operation takes
// it by reference, so tests and batch runs simply make fresh ones.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace kestramo {

// A small array addressed from 1, as the model's season slots (1..2) and the group
// table's columns (1..7) are.
template <class T, int N>
struct TOneBased {
    std::array<T, N> Slot{};
    T& operator[](int i) { return Slot[static_cast<size_t>(i - 1)]; }
    const T& operator[](int i) const { return Slot[static_cast<size_t>(i - 1)]; }
    static constexpr int Size = N;
};

inline constexpr int MaxSeasons = 2;
inline constexpr int GroupColumns = 7;

using TSeasonReal = TOneBased<double, MaxSeasons>;
using TSeasonInt = TOneBased<int, MaxSeasons>;

// The value that marks a field as "not applicable in this case".
inline constexpr double NotApplicable = -1.0;

struct TDataMod {
    // ---- Scenario record, in its declared order ----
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

    // ---- Shared items ----
    std::string FileName;  // full path of the file being worked on
    int TextLineCount = 0;
    std::vector<std::string> ErrorLines;
    std::vector<std::string> WarningLines;

    // ---- Run state of a series ----
    int StepNo = 0;
    int FirstStep = 0;
    std::string SeriesFileName;
    bool SeriesEnded = false;

    // ---- Text buffer and the current output group ----
    std::vector<std::string> TextLines;
    std::string GroupKey;
    TOneBased<std::vector<double>, GroupColumns> GroupData;
    int GroupRowCount = 0;
    int GroupColumnCount = 0;
    TOneBased<std::string, GroupColumns> GroupCells;
    TOneBased<std::vector<std::string>, GroupColumns> GroupCellTexts;
    std::string GroupTitle1, GroupTitle2, GroupHeader, GroupSource;
    bool NotAGroupFile = false;
    TOneBased<bool, GroupColumns> ColumnApplicable;
};

// A + B of a season; B alone when A is -1, A alone when B is -1 (so -1 when both are).
double CroppedFraction(double a, double b);
double CroppedFraction(const TDataMod& d, int season);
// The fraction of unirrigated land, 1 - CroppedFraction.
double UnirrigatedFraction(const TDataMod& d, int season);

// The real scenario field of a symbol (slot 1 for a season symbol); nullptr for a symbol
// that is not a real field.
double* RealField(TDataMod& d, const std::string& symbol);
const double* RealField(const TDataMod& d, const std::string& symbol);

// The texts the input page shows before any file is opened, one per scenario symbol in the
// record's order (season symbols for slot 1).
struct TPageDefault {
    const char* Symbol;
    const char* Text;
};
const std::vector<TPageDefault>& PageDefaults();

// Fills the scenario record with the page defaults, as a save of the untouched input page
// would store them (Kd = 1, NS = 1, "Month").
void ApplyPageDefaults(TDataMod& d);

}  // namespace kestramo
