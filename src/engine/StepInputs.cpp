// What a time step starts from: InitStep, LoadInputs and the irrigation of the season.
#include "engine/StepInputs.h"

namespace kestramo {

void InitStep(const TScenario& d, const TSeriesProgress& p, TCalcState& s)
{
    for (int i = 1; i <= d.NS; ++i) {
        s.SurfaceWarned[i] = false;
        s.ReuseWarned[i] = false;
    }
    s.Zs = 0;
    // A series starts with the canal water's salinity for the ponding water, so that a
    // ponding that drains away within the first step hands canal water to the mix. A series
    // that goes on from another keeps the ponding water of the step before.
    if (p.StepNo == 1 && !p.Continues) {
        s.CpondPrev = d.Cic;
        s.Cpond = d.Cic;
    }
}

void LoadInputs(const TScenario& d, TCalcState& s)
{
    // The inputs as the last step loaded them: of them the step changed only the drainage reuse
    // (the irrigation is prepared anew, the carried state is restored over the initial one).
    if (s.InputsLoaded) {
        for (int i = 1; i <= d.NS; ++i) s.Gu = d.Kd == 1 ? d.Gu[i] : 0;
        return;
    }
    s.Dc = d.Dc;
    s.Cic = d.Cic;
    s.Ch = d.Ch;
    s.Cp = d.Cp;
    s.Kd = d.Kd;
    s.Dd = d.Dd;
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
void PrepareIrrigation(const TScenario& d, TCalcState& s)
{
    const int i = s.Season;
    const double F = CroppedFraction(s.A, s.B);
    s.IaA = d.IaA[i];
    s.IaB = d.IaB[i];
    if (F == 0) return;
    const double added = s.Kd == 1 ? (d.Fw[i] * d.Gw[i] + d.Gu[i]) / F : (d.Fw[i] * d.Gw[i]) / F;
    s.IaA = d.IaA[i] + added;
    s.IaB = d.IaB[i] + added;
}

}  // namespace kestramo
