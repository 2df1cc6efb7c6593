// The banner and the records of the result file, in the order of their lines.
#include "engine/ResultFile.h"

#include "common/Version.h"
#include "engine/CarriedState.h"
#include "engine/FrequencyFile.h"
#include "engine/ResultText.h"
#include "common/NumberText.h"

namespace kestramo {

// Builds the text of the result file, the banner and the records, by appending to strings in
// memory. WriteStepBlock does more than print: it sets tiny values in the engine state to 0, nets
// percolation against capillary rise, and prints from the changed state. Its order therefore
// matters, since WriteFrequencies and the carry-over after the last season use the values it
// leaves behind. Lines and labels must agree with the table in RecordLayout.cpp, from which
// positions are looked up.
void WriteBanner(const TDataMod& d, std::string& out)
{
    // Ten lines here and three below make up BannerLineCount (13), from which the place of the
    // first marker line is derived; adding or removing one means changing that constant too.
    const char* const lines[] = {
        " TESSMIR: A predictive computation method for soil and groundwater,",
        " salinity and the watertable depth in agricultural lands using",
        " varying hydrologic conditions and watermanagement options.",
        " Kestramo " KESTRAMO_VERSION ": water and salt balances of irrigated land, step by step.",
        " The area holds irrigated land under group A and group B crops and unirrigated",
        " land, above a root zone, a transition zone and an aquifer.",
        " Each time step balances the water and the salt of every layer and moves the",
        " watertable in steps of 1 mm until the net recharge meets the storage change.",
        " The results are reported per time step: a month, a week or a day.",
        "",
    };
    for (const char* line : lines) {
        out += line;
        EndLine(out);
    }
    out += " Name of this output (result) file: " + ReplaceExtension(d.FileName, ".RES");
    EndLine(out);
    out += " Name of input (data) file used   : " + ReplaceExtension(d.FileName, ".INP");
    EndLine(out);
    out += " Calculations were done by timesteps.";
    EndLine(out);
}

namespace {

const char* StepMarker(const std::string& Tst)
{
    if (Tst == "Week") return "   WEEK: ";
    if (Tst == "Day") return "   DAY: ";
    return "  MONTH: ";
}

// Step 7: percolation netted against capillary rise once more for the report.
void NetForReport(bool present, double& Lr, double& Rr)
{
    // Only the larger flow survives, reduced by the smaller: Lr = 0.3 and Rr = 0.5 become 0 and
    // 0.2. The references change the engine state itself.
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

}  // namespace

void WriteStepBlock(TDataMod& d, TCalcState& s, TRunFiles& files)
{
    std::string& out = files.Result;
    // Taken before StepsDone moves on, so that the marker line and frequency block of a step's
    // last season still carry that step's number.
    const int k = s.StepsDone;

    // 1. r1 to r3.
    EndLine(out);
    out += StepMarker(d.Tst);
    out += IntText(k, 4);
    out += "   Name of input (data) file used:";
    out += ReplaceExtension(d.FileName, ".INP");
    EndLine(out);
    out += "  **********";
    EndLine(out);

    // 2.
    if (s.Season == d.NS) s.StepsDone = s.StepsDone + 1;
    // 3.
    if (s.A < 0.001) s.A = 0;
    if (s.B < 0.001) s.B = 0;
    // 4. Record 0 reports the scenario's irrigation before well and drainage water.
    if (k == 0) s.It = s.IaA * s.A + s.Lc + s.IaB * s.B;
    // 5.
    const bool hasA = s.A > 0.001, hasB = s.B > 0.001, hasU = s.U > 0.001, hasAB = hasA || hasB;
    // An absent land counts as unirrigated whatever its IaA or IaB holds. With no irrigation left,
    // It and Is become 0 even in record 0, where Lc = 0.2 alone had just made It 0.2.
    const double IA = hasA ? s.IaA : 0, IB = hasB ? s.IaB : 0;
    if (IA + IB < 0.001) {
        s.It = 0;
        s.Is = 0;
    }

    // 6. r4 to r6.
    AppendValue(out, "  It  = ", s.It, hasAB);
    AppendValue(out, "    Is  = ", s.Is, hasAB);
    AppendValue(out, "    IaA = ", s.IaA, hasA);
    AppendValue(out, "    IaB = ", s.IaB, hasB);
    EndLine(out);
    AppendValue(out, "  FfA = ", s.FfA, hasA);
    AppendValue(out, "    FfB = ", s.FfB, hasB);
    AppendValue(out, "    FfT = ", s.Fft, hasAB);
    AppendValue(out, "    Io  = ", s.Io);
    EndLine(out);
    AppendValue(out, "  JsA = ", s.JsA, hasA);
    AppendValue(out, "    JsB = ", s.JsB, hasB);
    AppendValue(out, "    EaU = ", s.EaU, hasU);
    EndLine(out);

    // 7.
    NetForReport(hasA, s.LrA, s.RrA);
    NetForReport(hasB, s.LrB, s.RrB);
    NetForReport(hasU, s.LrU, s.RrU);
    // Weighted only after netting, so the totals agree with the fields printed beside them. Both
    // can be above 0 when lands differ: with A = U = 0.5, LrA = 0.2 and RrU = 0.4, LrT is 0.1 and
    // RrT 0.2.
    s.LrT = s.A * s.LrA + s.B * s.LrB + s.U * s.LrU;
    s.RrT = s.A * s.RrA + s.B * s.RrB + s.U * s.RrU;

    // 8. r7 to r9.
    AppendValue(out, "  LrA = ", s.LrA, hasA);
    AppendValue(out, "    LrB = ", s.LrB, hasB);
    AppendValue(out, "    LrU = ", s.LrU, hasU);
    AppendValue(out, "    LrT = ", s.LrT);
    EndLine(out);
    AppendValue(out, "  RrA = ", s.RrA, hasA);
    AppendValue(out, "    RrB = ", s.RrB, hasB);
    AppendValue(out, "    RrU = ", s.RrU, hasU);
    AppendValue(out, "    RrT = ", s.RrT);
    EndLine(out);
    const bool drains = d.Kd != 0;
    AppendValue(out, "  Gd  = ", s.Gd, drains);
    AppendValue(out, "    Ga  = ", s.Ga, drains);
    AppendValue(out, "    Gb  = ", s.Gb, drains);
    EndLine(out);

    // 9. Keep the water table out of the band between -1 mm and +1 mm (0 stays).
    if (-0.001 < s.Dw && s.Dw < 0) s.Dw = -0.001;
    if (0 < s.Dw && s.Dw < 0.001) s.Dw = 0.001;

    // 10. r10 and r11.
    AppendValue(out, "  Gw  = ", s.Gw);
    AppendValue(out, "    Dw  = ", s.Dw);
    AppendValue(out, "    Zs  = ", s.Zs, s.Zs > 0.001);
    EndLine(out);
    AppendValue(out, "  A   = ", s.A);
    AppendValue(out, "    B   = ", s.B);
    AppendValue(out, "    U   = ", s.U);
    EndLine(out);

    // 11.
    if (s.CrA < 0.001) s.CrA = 0;
    if (s.CrB < 0.001) s.CrB = 0;
    if (s.CrU < 0.001) s.CrU = 0;

    // 12. r12 to r15.
    AppendValue(out, "  CrA = ", s.CrA, hasA);
    AppendValue(out, "    CrB = ", s.CrB, hasB);
    AppendValue(out, "    CrU = ", s.CrU, hasU);
    // The field is written although it never applies, so that the line keeps the four fields of
    // the layout table.
    AppendValue(out, "    Cr4 = ", 0, false);
    EndLine(out);
    AppendValue(out, "  Cxf = ", s.Cxf, d.Kd != 1);
    AppendValue(out, "    Cxa = ", s.Cxa, d.Kd != 0);
    AppendValue(out, "    Cxb = ", s.Cxb, d.Kd != 0);
    AppendValue(out, "    Cqf = ", s.Cqf);
    EndLine(out);
    AppendValue(out, "  Ci  = ", s.Ci);
    AppendValue(out, "    Cd  = ", s.Cd, d.Kd != 0);
    AppendValue(out, "    Cw  = ", s.Cw, s.Gw > 0.001);
    EndLine(out);
    out += " #";
    EndLine(out);

    // 13. r16 to r21 and the frequency file.
    WriteFrequencies(d, s, k, files);
    // 14. r22.
    EndLine(out);

    // 15.
    if (s.Season == d.NS) {
        // Cxf becomes the mean of Cxa and Cxb with weights that add up to Dx: for Dx = 2, Dd =
        // 1.5, Dr = 1, Cxa = 4 and Cxb = 8 it is (0.5 · 4 + 1.5 · 8) / 2 = 7. The test on Dx
        // prevents a division by zero; Cxf then keeps its value.
        if (d.Kd == 1 && d.Dx > 0.001)
            s.Cxf = ((d.Dd - d.Dr) * s.Cxa + (d.Dx + d.Dr - d.Dd) * s.Cxb) / d.Dx;
        if (d.Kd == 0) {
            // With Kd = 0 the values pass the other way, from Cxf to Cxa and Cxb, so all three are
            // equal from here on.
            s.Cxa = s.Cxf;
            s.Cxb = s.Cxf;
            d.Dd = d.Dr;
        }
        SaveCarried(d, s);
    }
}

}  // namespace kestramo
