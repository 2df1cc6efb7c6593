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

// x - x is 0 for every finite x and NaN for infinities and NaN; the loop has no branch.
template <class Values>
bool AllFiniteValues(const Values& values)
{
    double zero = 0;
    for (double v : values) zero += v - v;
    return zero == 0;
}

bool AllFinite(const TEngineState& s)
{
    const double values[] = {
        s.A, s.B, s.U, s.Io, s.Fw, s.Gi, s.Go, s.IaA, s.IaB, s.Pp, s.Lc, s.SoA, s.SoB, s.SiU,
        s.SoU, s.FsA, s.FsB, s.FsU, s.Gw, s.Frd, s.Gu, s.Dc, s.Cic, s.Ch, s.Cp, s.Dw, s.DwPrev,
        s.CrA, s.CrB, s.CrU, s.CrAprev, s.CrBprev, s.CrUprev, s.Cxf, s.Cxa, s.Cxb, s.Cqf, s.Zs,
        s.Cpond, s.CpondPrev, s.It, s.Is, s.EaA, s.EaB, s.EaU, s.LrA, s.LrB, s.LrU, s.LrT,
        s.RrA, s.RrB, s.RrU, s.RrT, s.Ga, s.Gb, s.Gd, s.SoAeff, s.SoBeff, s.SoUeff, s.FfA,
        s.FfB, s.Fft, s.JsA, s.JsB, s.Ci, s.Cd, s.Cw,
    };
    return AllFiniteValues(values);
}

bool AllFinite(const TStepRecord& r)
{
    bool finite = AllFiniteValues(r.Values);
    for (const TLandFrequency& f : r.Frequencies) finite = finite && AllFiniteValues(f.Salinity);
    return finite;
}

// Stops the step before a record with a number out of range is reported.
void RequireFinite(const TSeriesProgress& p, const TCalcState& s, const TStepRecord& r)
{
    if (!AllFinite(r) || !AllFinite(s)) throw KestramoError(OutOfRangeMessage(p.StepNo));
}

void RunTimeStep(TScenario& d, TSeriesProgress& p, TCalcState& s, std::vector<TStepRecord>& records)
{
    InitStep(d, p, s);        // 1
    LoadInputs(d, s);         // 2
    RestoreCarried(d, p, s);  // 4 (3, the opening of the files, is left to their writer)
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

void CalcStep(TScenario& d, TSeriesProgress& p, TCalcState& s, std::vector<TStepRecord>& records)
{
    // A failed step leaves everything as it found it, so that no number of a step that could
    // not be completed is carried on.
    const TStepSnapshot before(d, p, s, records);
    try {
        RunTimeStep(d, p, s, records);
    } catch (...) {
        before.Restore(d, p, s, records);
        throw;
    }
}

}  // namespace kestramo
