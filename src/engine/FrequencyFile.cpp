// The frequency lines of a record and the blocks of the frequency file.
#include "engine/FrequencyFile.h"

#include "engine/ResultText.h"
#include "common/NumberText.h"

#include <cmath>

namespace kestramo {

// Turns the root-zone salinity of each land type into the values not exceeded on 20, 40, 60 and 80
// % of the land and appends them to two texts. WriteFrequencies gathers the land types in one
// table and walks it twice, first for the result record, then for the frequency file, calling
// FrequencySalinity afresh each time. It reads the state without changing it, so fractions and
// salinities must be final before the call.
double FrequencySalinity(double C, double p, double Area)
{
    // These factors hold for areas above 1000; smaller areas take a smaller b, which draws the
    // four values closer together. With C = 4 and p = 0.8, ln(-ln p) is -1.5, giving 4 · (0.69 +
    // 0.78) = 5.88, but 4.86 for an area of 100.
    double a = 0.69, b = 0.52;
    if (Area <= 100) {
        a = 0.84;
        b = 0.25;
    } else if (Area <= 1000) {
        a = 0.81;
        b = 0.32;
    }
    return C * (a - b * std::log(-std::log(p)));
}

namespace {

constexpr double Shares[4] = {0.2, 0.4, 0.6, 0.8};

struct TLandSalinity {
    const char* ResultLine;  // the heading line in the result file
    const char* Row;         // the row label in the frequency file
    double Fraction;
    double Cr;
    bool Written() const { return Fraction > 0.001 && Cr > 0.001; }
};

void AppendTitleMarker(std::string& out, const std::string& Tst, bool heading)
{
    if (Tst == "Week") out += heading ? " WEEK:  " : " Week:  ";
    else if (Tst == "Day") out += heading ? " DAY:  " : " Day:  ";
    else out += heading ? "MONTH:  " : "Month:  ";
}

}  // namespace

void WriteFrequencies(const TDataMod& d, const TCalcState& s, int k, TRunFiles& files)
{
    const TLandSalinity lands[3] = {
        {"Cumulative frequency distribution of CrA", "- " " CrA    " "    -", s.A, s.CrA},
        {"Cumulative frequency distribution of CrB", "- " " CrB    " "    -", s.B, s.CrB},
        {"Cumulative frequency distribution of CrU", "- " " CrU    " "    -", s.U, s.CrU},
    };
    const char* const labels[4] = {"  20%   ", "  40%   ", "  60%   ", "  80%   "};

    // 1 and 2. Result-file lines: always six.
    std::string& res = files.Result;
    for (const TLandSalinity& land : lands) {
        if (land.Written()) {
            res += land.ResultLine;
            EndLine(res);
            for (int i = 0; i < 4; ++i) {
                const double C = FrequencySalinity(land.Cr, Shares[i], d.Area);
                // Checked in this loop only: the rows of the frequency file repeat the same four
                // values for the same land types.
                if (!std::isfinite(C)) files.OutOfRange = true;
                AppendValue(res, labels[i], C);
            }
        } else {
            EndLine(res);
        }
        EndLine(res);
    }

    std::string& frq = files.Frequency;
    // 3. Heading of the file.
    if (k == 0 && s.Season == 1) {
        frq += "  FREQUENCY DISTRIBUTION OF SOIL SALINITY";
        EndLine(frq);
        frq += "  \"(meant for\" spreadsheet use)";
        EndLine(frq);
        EndLine(frq);
        frq += "\"";
        AppendTitleMarker(frq, d.Tst, true);
        frq += IntText(k, 4);
        frq += "\" -  -  \"Name of\"  \"input\"  \"file:\" ";
        frq += ReplaceExtension(s.ResultBaseName, ".INP");
        EndLine(frq);
    }
    // 4. Title of a later record.
    if ((k > 0 || (k == 0 && s.Season > 1)) && s.Season == 1) {
        // Later seasons of a step get no title. With NS = 2, season 1 of record 3 writes it and
        // season 2 starts at the column heading.
        frq += "\"";
        AppendTitleMarker(frq, d.Tst, false);
        frq += IntText(k, 4);
        frq += "\"";
        EndLine(frq);
    }
    // 5. Column heading.
    frq += "- - -            Cumulative \"frequency of\" \"soil salinity\"";
    EndLine(frq);
    frq += "- Salinity    -    20%       40%       60%       80%    ";
    EndLine(frq);
    // 6. One row per land type.
    for (const TLandSalinity& land : lands) {
        if (!land.Written()) continue;
        frq += land.Row;
        for (double p : Shares) AppendResultNumber(frq, FrequencySalinity(land.Cr, p, d.Area));
        EndLine(frq);
    }
    // 7 and 8.
    if (s.Season == d.NS) {
        frq += " #";
        EndLine(frq);
    }
    EndLine(frq);
}

}  // namespace kestramo
