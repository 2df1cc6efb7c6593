// CalcStep: one time step, in the order of its steps.
#include "engine/TimeStep.h"

#include "common/Errors.h"
#include "engine/CarriedState.h"
#include "engine/SaltBalance.h"
#include "engine/StepInputs.h"
#include "engine/StepReport.h"
#include "engine/WaterBalance.h"

#include <cmath>

namespace kestramo {

std::string OutOfRangeMessage(int stepNo)
{
    return "The calculations of time step " + std::to_string(stepNo) +
           " give numbers out of range. The calculations are stopped. Please adjust the input.";
}

namespace {

// x − x is 0 for a finite x and NaN for infinities and NaN, so a sum of such differences is 0
// exactly when every number is finite. The numbers are read where they are, without a branch.
template <auto... Numbers, class T>
bool AllFiniteFields(const T& x)
{
    double zero = 0;
    ((zero += x.*Numbers - x.*Numbers), ...);
    return zero == 0;
}

// Every number of the engine state.
bool AllFinite(const TEngineState& s)
{
    using S = TEngineState;
    return AllFiniteFields<
        &S::A, &S::B, &S::U, &S::Io, &S::Fw, &S::Gi, &S::Go, &S::IaA, &S::IaB, &S::Pp, &S::Lc, &S::SoA, &S::SoB,
        &S::SiU, &S::SoU, &S::FsA, &S::FsB, &S::FsU, &S::Gw, &S::Frd, &S::Gu, &S::Dc, &S::Cic, &S::Ch, &S::Cp,
        &S::Dw, &S::DwPrev, &S::CrA, &S::CrB, &S::CrU, &S::CrAprev, &S::CrBprev, &S::CrUprev, &S::Cxf, &S::Cxa,
        &S::Cxb, &S::Cqf, &S::Zs, &S::Cpond, &S::CpondPrev, &S::It, &S::Is, &S::EaA, &S::EaB, &S::EaU, &S::LrA,
        &S::LrB, &S::LrU, &S::LrT, &S::RrA, &S::RrB, &S::RrU, &S::RrT, &S::Ga, &S::Gb, &S::Gd, &S::SoAeff,
        &S::SoBeff, &S::SoUeff, &S::FfA, &S::FfB, &S::Fft, &S::JsA, &S::JsB, &S::Ci, &S::Cd, &S::Cw>(s);
}

// What a record holds beyond the state it reports: the transition zone's salinities before
// the end of the step replaces them (by their mean, or Cxf for both), and the frequencies.
// Every other value of the record is a number of the state as it stands.
bool ExtrasFinite(const TStepRecord& r)
{
    double zero = 0;
    for (TOut o : {TOut::Cxf, TOut::Cxa, TOut::Cxb}) zero += r[o] - r[o];
    for (const TLandFrequency& f : r.Frequencies)
        for (double v : f.Salinity) zero += v - v;
    return zero == 0;
}

// Stops the step before a record with a number out of range is reported, or a number out of
// range is carried on.
void RequireFinite(const TSeriesProgress& p, const TCalcState& s, const TStepRecord& r)
{
    if (!AllFinite(s) || !ExtrasFinite(r)) throw KestramoError(OutOfRangeMessage(p.StepNo));
}

void RunTimeStep(const TScenario& d, TSeriesProgress& p, TCalcState& s, std::vector<TStepRecord>& records)
{
    InitStep(d, p, s);        // 1
    LoadInputs(d, s);         // 2
    RestoreCarried(p, s);     // 4 (3, the opening of the files, is left to their writer)
    if (s.StepsDone == 0) {   // 5. A new series: record 0 reports the initial state.
        for (int i = 1; i <= d.NS; ++i) {
            s.Season = i;
            records.push_back(ReportStep(d, p, s));
            RequireFinite(p, s, records.back());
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
    records.push_back(ReportStep(d, p, s));  // 12
    records.back().Warnings = std::move(warnings);
    RequireFinite(p, s, records.back());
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
