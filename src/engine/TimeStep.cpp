// CalcStep: one time step, in the order of its steps.
#include "engine/TimeStep.h"

#include "common/Errors.h"
#include "engine/CarriedState.h"
#include "engine/SaltBalance.h"
#include "engine/StepInputs.h"
#include "engine/StepReport.h"
#include "engine/WaterBalance.h"

#include <cmath>
#include <cstring>

namespace kestramo {

std::string OutOfRangeMessage(int stepNo)
{
    return "The calculations of time step " + std::to_string(stepNo) +
           " give numbers out of range. The calculations are stopped. Please adjust the input.";
}

namespace {

// A double is out of range (infinite or not a number) when its exponent bits are all set:
// adding the lowest exponent bit then carries into the sign bit. The bits of many numbers are
// tested together, independently of one another.
constexpr std::uint64_t ExponentBits = 0x7ff0000000000000, LowestExponentBit = 0x0010000000000000;
constexpr std::uint64_t SignBit = 0x8000000000000000;

inline std::uint64_t OutOfRangeBit(double x)
{
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return (bits & ExponentBits) + LowestExponentBit;
}

// Every number of the engine state (they lie together, from A to Cw): x − x is +0, no bit set,
// for a finite x and NaN for infinities and NaN.
bool AllFinite(const TEngineState& s)
{
    constexpr size_t count = (EngineNumbersTo - EngineNumbersFrom) / sizeof(double);
    static_assert(count * sizeof(double) == EngineNumbersTo - EngineNumbersFrom);
    const unsigned char* numbers = reinterpret_cast<const unsigned char*>(&s) + EngineNumbersFrom;
    std::uint64_t out = 0;
#pragma GCC unroll 8
    for (size_t i = 0; i < count; ++i) {
        double x;
        std::memcpy(&x, numbers + i * sizeof x, sizeof x);
        const double zero = x - x;
        std::uint64_t bits;
        std::memcpy(&bits, &zero, sizeof bits);
        out |= bits;
    }
    return out == 0;
}

// What a record holds beyond the state it reports: the transition zone's salinities before
// the end of the step replaces them (by their mean, or Cxf for both), and the frequencies.
// Every other value of the record is a number of the state as it stands.
// A record made without its frequencies is held to those it would have had.
bool ExtrasFinite(const TScenario& d, const TCalcState& s, const TStepRecord& r)
{
    std::uint64_t out = OutOfRangeBit(r[TOut::Cxf]) | OutOfRangeBit(r[TOut::Cxa]) | OutOfRangeBit(r[TOut::Cxb]);
    if (!s.Fill.Frequencies) return (out & SignBit) == 0 && FrequenciesFinite(d, s);
    for (const TLandFrequency& f : r.Frequencies)
        for (double v : f.Salinity) out |= OutOfRangeBit(v);
    return (out & SignBit) == 0;
}

// Stops the step before a record with a number out of range is reported, or a number out of
// range is carried on.
void RequireFinite(const TScenario& d, const TSeriesProgress& p, const TCalcState& s, const TStepRecord& r)
{
    if (!AllFinite(s) || !ExtrasFinite(d, s, r)) throw KestramoError(OutOfRangeMessage(p.StepNo));
}

void RunTimeStep(const TScenario& d, TSeriesProgress& p, TCalcState& s, std::vector<TStepRecord>& records)
{
    InitStep(d, p, s);        // 1
    LoadInputs(d, s);         // 2
    RestoreCarried(p, s);     // 4 (3, the opening of the files, is left to their writer)
    if (s.StepsDone == 0) {   // 5. A new series: record 0 reports the initial state.
        for (int i = 1; i <= d.NS; ++i) {
            s.Season = i;
            ReportStep(d, p, s, records.emplace_back());
            RequireFinite(d, p, s, records.back());
        }
    }
    PrepareIrrigation(d, s);  // 6
    s.DwPrev = s.Dw;          // 7
    s.Season = 1;
    std::string warnings;
    WaterBalance(d, p.StepNo, s, warnings);  // 8
    s.CrAprev = s.CrA;                       // 9
    s.CrBprev = s.CrB;
    s.CrUprev = s.CrU;
    SaltBalance(d, s);     // 10
    Efficiencies(d, s);    // 11
    ReportStep(d, p, s, records.emplace_back());  // 12
    records.back().Warnings = std::move(warnings);
    RequireFinite(d, p, s, records.back());
    if (s.Dw > d.Dr + d.Dx + d.Dq) s.BottomReached = true;  // 13
    s.DwPrev = s.Dw;                                         // 14
}

}  // namespace

void CalcStep(const TScenario& d, TSeriesProgress& p, TCalcState& s, std::vector<TStepRecord>& records)
{
    // A failed step leaves everything as it found it, so that no number of a step that could
    // not be completed is carried on.
    const TStepSnapshot before(p, s, records);
    try {
        RunTimeStep(d, p, s, records);
    } catch (...) {
        before.Restore(p, s, records);
        throw;
    }
}

}  // namespace kestramo
