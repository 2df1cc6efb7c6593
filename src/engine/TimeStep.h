// The engine: its state, the part of it carried from one time step to the next, and
// CalcTimeStep, which computes one time step and reports it to the result and frequency files.
#pragma once

#include "scenario/Scenario.h"

#include <cstdint>
#include <string>

namespace kestramo {

// The first line of Warning.lst.
inline constexpr const char* WarningListHeading = " THE FOLLOWING RUNTIME WARNINGS ARE GIVEN:";

// The final state of a reported step, from which the next step of the series starts.
struct TCarriedState {
    double Dw = 0, CrA = 0, CrB = 0, CrU = 0, Cxa = 0, Cxb = 0, Cxf = 0, Cqf = 0, Zs = 0;
    double A = 0, B = 0, U = 0;
    double Dd = 0;
    std::uint8_t FirstStep = 0;
    std::uint8_t Kd = 0;
    int StepsDone = 0;  // 32 bits: a daily series numbers its records 0 to 365
};

struct TCalcState {
    // Copies of the scenario inputs of the current season, refreshed at every call.
    double A = 0, B = 0, U = 0;
    double Io = 0, Fw = 0, Gi = 0, Go = 0, IaA = 0, IaB = 0, Pp = 0, Lc = 0;
    double SoA = 0, SoB = 0, SiU = 0, SoU = 0, FsA = 0, FsB = 0, FsU = 0, Gw = 0, Frd = 0, Gu = 0;
    double Dc = 0, Cic = 0, Ch = 0, Cp = 0;

    // The physical state of the area.
    double Dw = 0, DwPrev = 0;
    double CrA = 0, CrB = 0, CrU = 0;
    double CrAprev = 0, CrBprev = 0, CrUprev = 0;
    double Cxf = 0, Cxa = 0, Cxb = 0, Cqf = 0;
    double Zs = 0, Cpond = 0, CpondPrev = 0;

    // Fluxes and derived quantities of the last step.
    double It = 0, Is = 0, EaA = 0, EaB = 0, EaU = 0;
    double LrA = 0, LrB = 0, LrU = 0, LrT = 0, RrA = 0, RrB = 0, RrU = 0, RrT = 0;
    double Ga = 0, Gb = 0, Gd = 0, SoAeff = 0, SoBeff = 0, SoUeff = 0;
    double FfA = 0, FfB = 0, Fft = 0, JsA = 0, JsB = 0, Ci = 0, Cd = 0, Cw = 0;

    // Step bookkeeping.
    int StepsDone = 0;  // records written in the current series; the next one gets this number
    int Season = 0;
    bool BottomReached = false;
    TOneBased<bool, MaxSeasons> SurfaceWarned{}, ReuseWarned{};
    std::string ResultBaseName;  // the input file that started the series
    // Where the .res and .frq files go; empty means beside ResultBaseName. The texts inside
    // the files always name ResultBaseName.
    std::string OutputFolder;
    // Full path of the Warning.lst this engine writes; empty: no file is written and the
    // warnings are only kept in WarningText.
    std::string WarningListPath;
    // The warning lines of the last call (those of Warning.lst after its heading), each ended
    // by CR LF.
    std::string WarningText;

    TCarriedState Carried;

    // Passes of the 1 mm water-table iteration over the life of this state.
    std::int64_t IterationPasses = 0;
};

// Computes one time step of the series that s belongs to. Throws FileError when a file
// cannot be created, rewritten, opened for appending or written, and KestramoError when the
// step cannot be computed with finite numbers; the state is then left as it was before
// the call and no record of the failed call reaches the result files.
void CalcTimeStep(TDataMod& d, TCalcState& s);

// The message of a step whose numbers went out of range.
std::string OutOfRangeMessage(int stepNo);

}  // namespace kestramo
