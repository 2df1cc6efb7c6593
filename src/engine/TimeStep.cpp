// CalcTimeStep: one time step, in the order of its steps.
#include "engine/TimeStep.h"

#include "engine/CarriedState.h"
#include "engine/ResultFile.h"
#include "engine/RunFiles.h"
#include "engine/SaltBalance.h"
#include "engine/StepInputs.h"
#include "engine/WaterBalance.h"
#include "common/Errors.h"

#include <cmath>

namespace kestramo {

std::string OutOfRangeMessage(int stepNo)
{
    return "The calculations of time step " + std::to_string(stepNo) +
           " give numbers out of range. The calculations are stopped. Please adjust the input.";
}

namespace {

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
void RequireFinite(const TDataMod& d, const TCalcState& s, const TRunFiles& files)
{
    if (files.OutOfRange || !AllFinite(s)) throw KestramoError(OutOfRangeMessage(d.StepNo));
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
        RequireFinite(d, s, files);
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
    RequireFinite(d, s, files);
    if (s.Dw > d.Dr + d.Dx + d.Dq) s.BottomReached = true;  // 13
    s.DwPrev = s.Dw;                                         // 14
    files.Close();                                           // 15
    s.WarningText = std::move(files.Warnings);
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
