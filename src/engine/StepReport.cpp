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

// The values that apply in the state s: those of every rule that holds (RuleApplies).
std::uint64_t Applicable(const TCalcState& s)
{
    using enum TApplies;
    const std::array<std::uint64_t, RuleCount>& symbols = RuleSymbols();
    const auto when = [&](TApplies rule, bool holds) { return holds ? symbols[static_cast<size_t>(rule)] : 0; };
    const bool a = s.A > 0.001, b = s.B > 0.001;
    return when(Always, true) | when(ALand, a) | when(BLand, b) | when(ULand, s.U > 0.001) | when(ALandOrB, a || b) |
           when(Drains, s.Kd != 0) | when(NoDrains, s.Kd != 1) | when(Ponding, s.Zs > 0.001) | when(Wells, s.Gw > 0.001);
}

// The distribution of a land type's root-zone salinity, from the share from on.
TLandFrequency LandFrequency(double fraction, double Cr, double Area, size_t from = 0)
{
    TLandFrequency f;
    f.Written = fraction > 0.001 && Cr > 0.001;
    if (!f.Written) return f;
    double a = 0, b = 0;
    FrequencyCoefficients(Area, a, b);
    const std::array<double, 4>& terms = ShareTerms();
    for (size_t i = from; i < terms.size(); ++i) f.Salinity[i] = Cr * (a - b * terms[i]);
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

void MakeRecord(const TScenario& d, const TCalcState& s, TStepRecord& r)
{
    using enum TOut;
    r.Number = s.StepsDone;
    r.Kind = StepKindOf(d.Tst);
    r.Season = s.Season;
    r.LastSeason = s.Season == d.NS;
    // Every value, in the record's order: copied one by one they cost less than choosing.
    r[It] = s.It, r[Is] = s.Is, r[IaA] = s.IaA, r[IaB] = s.IaB;
    r[FfA] = s.FfA, r[FfB] = s.FfB, r[FfT] = s.Fft, r[Io] = s.Io;
    r[JsA] = s.JsA, r[JsB] = s.JsB, r[EaU] = s.EaU;
    r[LrA] = s.LrA, r[LrB] = s.LrB, r[LrU] = s.LrU, r[LrT] = s.LrT;
    r[RrA] = s.RrA, r[RrB] = s.RrB, r[RrU] = s.RrU, r[RrT] = s.RrT;
    r[Gd] = s.Gd, r[Ga] = s.Ga, r[Gb] = s.Gb;
    r[Gw] = s.Gw, r[Dw] = s.Dw, r[Zs] = s.Zs;
    r[A] = s.A, r[B] = s.B, r[U] = s.U;
    r[CrA] = s.CrA, r[CrB] = s.CrB, r[CrU] = s.CrU, r[Cr4] = 0;
    r[Cxf] = s.Cxf, r[Cxa] = s.Cxa, r[Cxb] = s.Cxb, r[Cqf] = s.Cqf;
    r[Ci] = s.Ci, r[Cd] = s.Cd, r[Cw] = s.Cw;
    r.Applicable = Applicable(s);
    if (s.Fill.Frequencies) {
        r.Frequencies = {LandFrequency(s.A, s.CrA, d.Area), LandFrequency(s.B, s.CrB, d.Area),
                         LandFrequency(s.U, s.CrU, d.Area)};
    }
}

bool FrequenciesFinite(const TScenario& d, const TCalcState& s)
{
    // Of the four salinities of a distribution the one of the largest share is the largest.
    const auto finite = [&](double fraction, double Cr) {
        const TLandFrequency f = LandFrequency(fraction, Cr, d.Area, FrequencyShares.size() - 1);
        return std::isfinite(f.Salinity.back());
    };
    return finite(s.A, s.CrA) && finite(s.B, s.CrB) && finite(s.U, s.CrU);
}

TStepRecord MakeRecord(const TScenario& d, const TCalcState& s)
{
    TStepRecord r;
    MakeRecord(d, s, r);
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

void ReportStep(const TScenario& d, const TSeriesProgress& p, TCalcState& s, TStepRecord& r)
{
    FinishStep(s);
    MakeRecord(d, s, r);
    CarryOver(d, p, s);
}

}  // namespace kestramo
