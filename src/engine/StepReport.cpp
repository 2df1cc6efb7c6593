// Reporting a step: finishing it, its record, and what the next step starts from.
#include "engine/StepReport.h"

#include "engine/CarriedState.h"
#include "engine/RecordLayout.h"

#include <cmath>

namespace kestramo {

namespace {

// a and b of the distribution for an area of Area hectares.
void FrequencyCoefficients(double Area, double& a, double& b)
{
    a = 0.69, b = 0.52;
    if (Area <= 100) {
        a = 0.84;
        b = 0.25;
    } else if (Area <= 1000) {
        a = 0.81;
        b = 0.32;
    }
}

// ln(-ln p) of the four shares, the same numbers at every step.
const std::array<double, 4>& ShareTerms()
{
    static const std::array<double, 4> terms = [] {
        std::array<double, 4> t{};
        for (size_t i = 0; i < t.size(); ++i) t[i] = std::log(-std::log(FrequencyShares[i]));
        return t;
    }();
    return terms;
}

}  // namespace

double FrequencySalinity(double C, double p, double Area)
{
    double a = 0, b = 0;
    FrequencyCoefficients(Area, a, b);
    return C * (a - b * std::log(-std::log(p)));
}

namespace {

// Percolation netted against capillary rise once more for the report.
void NetForReport(bool present, double& Lr, double& Rr)
{
    if (!present) {
        Lr = 0;
        Rr = 0;
    } else if (Rr >= Lr) {
        Rr = Rr - Lr;
        Lr = 0;
    } else {
        Lr = Lr - Rr;
        Rr = 0;
    }
}

constexpr size_t RuleCount = static_cast<size_t>(TApplies::Never) + 1;

// For each rule of applicability, the record's symbols it governs, one bit per symbol.
const std::array<std::uint64_t, RuleCount>& RuleSymbols()
{
    static const std::array<std::uint64_t, RuleCount> symbols = [] {
        std::array<std::uint64_t, RuleCount> bits{};
        for (const TRecordLine& line : RecordValueLines)
            for (int f = 0; f < line.Count; ++f) {
                const TRecordField& field = line.Fields[static_cast<size_t>(f)];
                bits[static_cast<size_t>(field.Rule)] |= std::uint64_t{1} << static_cast<unsigned>(field.Symbol);
            }
        return bits;
    }();
    return symbols;
}

// The values that apply in the state s: those of every rule that holds.
std::uint64_t Applicable(const TCalcState& s)
{
    const std::array<std::uint64_t, RuleCount>& symbols = RuleSymbols();
    std::uint64_t applicable = 0;
    for (size_t rule = 0; rule < RuleCount; ++rule)
        if (RuleApplies(static_cast<TApplies>(rule), s.A, s.B, s.U, s.Zs, s.Gw, s.Kd)) applicable |= symbols[rule];
    return applicable;
}

// The values of one value line of the record.
template <size_t N>
void Take(TStepRecord& r, const TRecordLine& line, const double (&values)[N])
{
    for (size_t f = 0; f < N; ++f) r[line.Fields[f].Symbol] = values[f];
}

TLandFrequency LandFrequency(double fraction, double Cr, double Area)
{
    TLandFrequency f;
    f.Written = fraction > 0.001 && Cr > 0.001;
    if (!f.Written) return f;
    double a = 0, b = 0;
    FrequencyCoefficients(Area, a, b);
    const std::array<double, 4>& terms = ShareTerms();
    for (size_t i = 0; i < terms.size(); ++i) f.Salinity[i] = Cr * (a - b * terms[i]);
    return f;
}

}  // namespace

void FinishStep(TCalcState& s)
{
    // A land type with a fraction below 0.001 does not exist.
    if (s.A < 0.001) s.A = 0;
    if (s.B < 0.001) s.B = 0;
    // Record 0 reports the scenario's irrigation before well and drainage water.
    if (s.StepsDone == 0) s.It = s.IaA * s.A + s.Lc + s.IaB * s.B;
    const bool hasA = s.A > 0.001, hasB = s.B > 0.001, hasU = s.U > 0.001;
    const double IA = hasA ? s.IaA : 0, IB = hasB ? s.IaB : 0;
    if (IA + IB < 0.001) {
        s.It = 0;
        s.Is = 0;
    }
    NetForReport(hasA, s.LrA, s.RrA);
    NetForReport(hasB, s.LrB, s.RrB);
    NetForReport(hasU, s.LrU, s.RrU);
    s.LrT = s.A * s.LrA + s.B * s.LrB + s.U * s.LrU;
    s.RrT = s.A * s.RrA + s.B * s.RrB + s.U * s.RrU;
    // The water table is kept out of the band between -1 mm and +1 mm (0 stays).
    if (-0.001 < s.Dw && s.Dw < 0) s.Dw = -0.001;
    if (0 < s.Dw && s.Dw < 0.001) s.Dw = 0.001;
    if (s.CrA < 0.001) s.CrA = 0;
    if (s.CrB < 0.001) s.CrB = 0;
    if (s.CrU < 0.001) s.CrU = 0;
}

TStepRecord MakeRecord(const TScenario& d, const TCalcState& s)
{
    TStepRecord r;
    r.Number = s.StepsDone;
    r.Kind = StepKindOf(d.Tst);
    r.Season = s.Season;
    r.LastSeason = s.Season == d.NS;
    const auto& lines = RecordValueLines;
    Take(r, lines[0], {s.It, s.Is, s.IaA, s.IaB});
    Take(r, lines[1], {s.FfA, s.FfB, s.Fft, s.Io});
    Take(r, lines[2], {s.JsA, s.JsB, s.EaU});
    Take(r, lines[3], {s.LrA, s.LrB, s.LrU, s.LrT});
    Take(r, lines[4], {s.RrA, s.RrB, s.RrU, s.RrT});
    Take(r, lines[5], {s.Gd, s.Ga, s.Gb});
    Take(r, lines[6], {s.Gw, s.Dw, s.Zs});
    Take(r, lines[7], {s.A, s.B, s.U});
    Take(r, lines[8], {s.CrA, s.CrB, s.CrU, 0.0});
    Take(r, lines[9], {s.Cxf, s.Cxa, s.Cxb, s.Cqf});
    Take(r, lines[10], {s.Ci, s.Cd, s.Cw});
    r.Applicable = Applicable(s);
    r.Frequencies = {LandFrequency(s.A, s.CrA, d.Area), LandFrequency(s.B, s.CrB, d.Area),
                     LandFrequency(s.U, s.CrU, d.Area)};
    return r;
}

void CarryOver(const TScenario& d, const TSeriesProgress& p, TCalcState& s)
{
    if (s.Season != d.NS) return;
    s.StepsDone = s.StepsDone + 1;
    // The transition zone's depth-weighted mean salinity; without drains one salinity, and
    // the drain depth that of the root zone.
    if (s.Kd == 1 && d.Dx > 0.001) s.Cxf = ((s.Dd - d.Dr) * s.Cxa + (d.Dx + d.Dr - s.Dd) * s.Cxb) / d.Dx;
    if (s.Kd == 0) {
        s.Cxa = s.Cxf;
        s.Cxb = s.Cxf;
        s.Dd = d.Dr;
    }
    SaveCarried(p, s);
}

TStepRecord ReportStep(const TScenario& d, const TSeriesProgress& p, TCalcState& s)
{
    FinishStep(s);
    TStepRecord r = MakeRecord(d, s);
    CarryOver(d, p, s);
    return r;
}

}  // namespace kestramo
