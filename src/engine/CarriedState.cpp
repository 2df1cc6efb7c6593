// SaveCarried and RestoreCarried.
#include "engine/CarriedState.h"

namespace kestramo {

// Keeps a copy of the engine's fields inside the state itself, from which the next step starts
// whatever has been written to the fields since. The two functions must name the same fields, or a
// value is saved and then silently not restored.
void SaveCarried(const TSeriesProgress& p, TCalcState& s)
{
    TCarriedState& c = s.Carried;
    c.Dw = s.Dw;
    c.CrA = s.CrA;
    c.CrB = s.CrB;
    c.CrU = s.CrU;
    c.Cxa = s.Cxa;
    c.Cxb = s.Cxb;
    c.Cxf = s.Cxf;
    c.Cqf = s.Cqf;
    c.Zs = s.Zs;
    c.A = s.A;
    c.B = s.B;
    c.U = s.U;
    c.Dd = s.Dd;
    // FirstStep comes from the progress, not the engine state, and is narrowed to eight bits.
    c.FirstStep = static_cast<std::uint8_t>(p.FirstStep);
    c.Kd = s.Kd;
    c.StepsDone = s.StepsDone;
}

void RestoreCarried(TSeriesProgress& p, TCalcState& s)
{
    if (p.FirstStep == 1) {
        p.FirstStep = 0;
        return;
    }
    const TCarriedState& c = s.Carried;
    p.FirstStep = c.FirstStep;
    s.Dw = c.Dw;
    s.CrA = c.CrA;
    s.CrB = c.CrB;
    s.CrU = c.CrU;
    s.Cxa = c.Cxa;
    s.Cxb = c.Cxb;
    s.Cxf = c.Cxf;
    s.Cqf = c.Cqf;
    s.Zs = c.Zs;
    s.A = c.A;
    s.B = c.B;
    s.U = c.U;
    s.Dd = c.Dd;
    s.Kd = c.Kd;
    s.StepsDone = c.StepsDone;
}

}  // namespace kestramo
