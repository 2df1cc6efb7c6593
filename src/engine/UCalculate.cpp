// CalcTimeStep: one time step, in the order of its steps, and the operations that prepare
// it (InitStep, LoadInputs, the irrigation of the season).
#include "engine/UCalculate.h"

#include "engine/CarriedState.h"
#include "engine/ResultFile.h"
#include "engine/RunFiles.h"
#include "engine/SaltBalance.h"
#include "engine/WaterBalance.h"
#include "scenario/Errors.h"

#include <cmath>

namespace kestramo {

std::string OutOfRangeMessage(int stepNo)
{
    return "The calculations of time step " + std::to_string(stepNo) +
           " give numbers out of range. The calculations are stopped. Please adjust the input.";
}

namespace {

void InitStep(const TDataMod& d, TCalcState& s)
{
    for (int i = 1; i <= d.NS; ++i) {
        s.SurfaceWarned[i] = false;
        s.ReuseWarned[i] = false;
    }
    s.Zs = 0;
    // A series starts with the canal water's salinity for the ponding water, so that a
    // ponding that drains away within the first step hands canal water to the mix.
    if (d.StepNo == 1) {
        s.CpondPrev = d.Cic;
        s.Cpond = d.Cic;
    }
}

void LoadInputs(const TDataMod& d, TCalcState& s)
{
    s.Dc = d.Dc;
    s.Cic = d.Cic;
    s.Ch = d.Ch;
    s.Cp = d.Cp;
    s.Dw = d.Dw0;
    s.Cqf = d.Cq0;
    s.Cxb = d.Cxb0;
    s.Cxf = d.Cx0;
    s.Cxa = d.Cxa0;
    s.CrA = d.CA0;
    s.CrB = d.CB0;
    s.CrU = d.CU0;
    for (int i = 1; i <= d.NS; ++i) {
        s.A = d.A[i];
        s.B = d.B[i];
        s.U = 1 - CroppedFraction(d, i);
        s.Io = d.Io[i];
        s.Fw = d.Fw[i];
        s.Gi = d.Gi[i];
        s.Go = d.Go[i];
        s.IaA = d.IaA[i];
        s.IaB = d.IaB[i];
        s.Pp = d.Pp[i];
        s.Lc = d.Lc[i];
        s.SoA = d.SoA[i];
        s.SoB = d.SoB[i];
        s.SiU = d.SiU[i];
        s.SoU = d.SoU[i];
        s.FsA = d.FsA[i];
        s.FsB = d.FsB[i];
        s.FsU = d.FsU[i];
        s.Gw = d.Gw[i];
        s.Frd = d.Frd[i];
        s.Gu = d.Kd == 1 ? d.Gu[i] : 0;
    }
}

// Step 6: the pumped well water used for irrigation and the reused drainage water are spread
// evenly over the irrigated land. Without irrigated land there is nothing to spread them over.
void PrepareIrrigation(const TDataMod& d, TCalcState& s)
{
    const int i = s.Season;
    const double F = CroppedFraction(s.A, s.B);
    s.IaA = d.IaA[i];
    s.IaB = d.IaB[i];
    if (F == 0) return;
    const double added = d.Kd == 1 ? (d.Fw[i] * d.Gw[i] + d.Gu[i]) / F : (d.Fw[i] * d.Gw[i]) / F;
    s.IaA = d.IaA[i] + added;
    s.IaB = d.IaB[i] + added;
}

bool AllFinite(const TCalcState& s)
{
    const double values[] = {
        s.A, s.B, s.U, s.Io, s.Fw, s.Gi, s.Go, s.IaA, s.IaB, s.Pp, s.Lc, s.SoA, s.SoB, s.SiU,
        s.SoU, s.FsA, s.FsB, s.FsU, s.Gw, s.Frd, s.Gu, s.Dc, s.Cic, s.Ch, s.Cp, s.Dw, s.DwPrev,
        s.CrA, s.CrB, s.CrU, s.CrAprev, s.CrBprev, s.CrUprev, s.Cxf, s.Cxa, s.Cxb, s.Cqf, s.Zs,
        s.Cpond, s.CpondPrev, s.It, s.Is, s.EaA, s.EaB, s.EaU, s.LrA, s.LrB, s.LrU, s.LrT,
        s.RrA, s.RrB, s.RrU, s.RrT, s.Ga, s.Gb, s.Gd, s.SoAeff, s.SoBeff, s.SoUeff, s.FfA,
        s.FfB, s.Fft, s.JsA, s.JsB, s.Ci, s.Cd, s.Cw,
    };
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// Stops the call before a record with a number out of range reaches a file.
void RequireFinite(const TDataMod& d, const TCalcState& s)
{
    if (!AllFinite(s)) throw KestramoError(OutOfRangeMessage(d.StepNo));
}

void RunTimeStep(TDataMod& d, TCalcState& s)
{
    TRunFiles files;
    InitStep(d, s);             // 1
    LoadInputs(d, s);           // 2
    OpenRunFiles(d, s, files);  // 3
    RestoreCarried(d, s);       // 4
    if (s.StepsDone == 0) {     // 5. A new series: record 0 reports the initial state.
        for (int i = 1; i <= d.NS; ++i) {
            s.Season = i;
            WriteStepBlock(d, s, files);
        }
        RequireFinite(d, s);
    }
    PrepareIrrigation(d, s);  // 6
    s.DwPrev = s.Dw;          // 7
    s.Season = 1;
    WaterBalance(d, s, files.Warnings);  // 8
    s.CrAprev = s.CrA;                   // 9
    s.CrBprev = s.CrB;
    s.CrUprev = s.CrU;
    SaltBalance(d, s);            // 10
    Efficiencies(d, s);           // 11
    WriteStepBlock(d, s, files);  // 12
    RequireFinite(d, s);
    if (s.Dw > d.Dr + d.Dx + d.Dq) s.BottomReached = true;  // 13
    s.DwPrev = s.Dw;                                         // 14
    files.Close();                                           // 15
}

}  // namespace

void CalcTimeStep(TDataMod& d, TCalcState& s)
{
    // A failed call leaves the state as it found it, so that no number of a step that could
    // not be completed is carried on.
    const TCalcState before = s;
    const int firstStep = d.FirstStep, kd = d.Kd;
    const double dd = d.Dd;
    try {
        RunTimeStep(d, s);
    } catch (...) {
        s = before;
        d.FirstStep = firstStep;
        d.Kd = kd;
        d.Dd = dd;
        throw;
    }
}

}  // namespace kestramo
