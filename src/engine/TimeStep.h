// The engine: its state, the part of it carried from one time step to the next, the progress of
// a series, and CalcStep, which computes one time step into step records in memory.
#pragma once

#include "engine/StepRecord.h"
#include "scenario/Scenario.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace kestramo {

// Where a series stands, as the run control keeps it.
struct TSeriesProgress {
    int StepNo = 0;     // the time step the user is at: 1 at the first step of a series
    int FirstStep = 0;  // 1: the next step starts a series from the scenario's initial values
    std::string SeriesFileName;  // the first input file of the series
    bool SeriesEnded = false;    // the last series ended or was discontinued
    // The series goes on from where another ended as one unbroken series would (a chain): its
    // first step keeps the ponding water's salinity rather than starting it at the canal water's.
    bool Continues = false;
};

// A scenario and where its series stands, held together (the desktop's data module).
struct TScenarioSeries : TScenario, TSeriesProgress {};

// The final state of a reported step, from which the next step of the series starts.
struct TCarriedState {
    double Dw = 0, CrA = 0, CrB = 0, CrU = 0, Cxa = 0, Cxb = 0, Cxf = 0, Cqf = 0, Zs = 0;
    double A = 0, B = 0, U = 0;
    double Dd = 0;
    std::uint8_t FirstStep = 0;
    int Kd = 0;
    int StepsDone = 0;  // 32 bits: a daily series numbers its records 0 to 365
};

// The numbers of the engine state; a failed step restores them.
struct TEngineState {
    // Copies of the scenario inputs of the current season, refreshed at every call.
    double A = 0, B = 0, U = 0;
    double Io = 0, Fw = 0, Gi = 0, Go = 0, IaA = 0, IaB = 0, Pp = 0, Lc = 0;
    double SoA = 0, SoB = 0, SiU = 0, SoU = 0, FsA = 0, FsB = 0, FsU = 0, Gw = 0, Frd = 0, Gu = 0;
    double Dc = 0, Cic = 0, Ch = 0, Cp = 0;
    // The drain depth of the series (and Kd below, its drainage key): the record's at its first
    // step, then carried (without drains Dd becomes Dr). The record takes them back after every
    // step.
    double Dd = 0;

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

    int Kd = 0;

    // Step bookkeeping.
    int StepsDone = 0;  // records reported in the current series; the next one gets this number
    int Season = 0;
    bool BottomReached = false;
    TOneBased<bool, MaxSeasons> SurfaceWarned{}, ReuseWarned{};

    TCarriedState Carried;

    // Passes of the 1 mm water-table iteration over the life of this state.
    std::int64_t IterationPasses = 0;
};

// The numbers of the engine state lie together, from A to Cw.
inline constexpr size_t EngineNumbersFrom = offsetof(TEngineState, A);
inline constexpr size_t EngineNumbersTo = offsetof(TEngineState, Cw) + sizeof(double);

struct TCalcState : TEngineState {
    // The input file that started the series; the result and frequency files take its name.
    std::string ResultBaseName;
    // What the records of the steps are filled with (all of it unless a study asks for less).
    TRecordFill Fill;
    // The scenario is the one the last step loaded its inputs from (the series driver knows it
    // within a run): the next step loads only what a step changes.
    bool InputsLoaded = false;
};

// Computes one time step of the series the scenario d belongs to and appends its records to
// records: when the step starts a series, record 0 (the initial state) first, then the step's
// record, which carries the step's warnings. Changes the progress's FirstStep; the scenario is
// only read: the step works with the drainage key and the drain depth of its series (s.Kd,
// s.Dd), which TakeSeriesDrainage puts into the record as the engine always has. Touches no
// file. Throws KestramoError when the step cannot be computed with finite numbers; the state,
// the progress and records are then as before the call.
void CalcStep(const TScenario& d, TSeriesProgress& p, TCalcState& s, std::vector<TStepRecord>& records);

// After a step the scenario record holds the drainage key and the drain depth of its series:
// whatever the input says, they stay those of the series' first step (and Dd is Dr without
// drains), so the checks before the next step see them.
inline void TakeSeriesDrainage(TScenario& d, const TCalcState& s)
{
    d.Kd = s.Kd;
    d.Dd = s.Dd;
}

// What a step changes, taken before it, so that a step that fails can be undone: the engine
// state as one block of bytes.
class TStepSnapshot {
public:
    TStepSnapshot(const TSeriesProgress& p, const TCalcState& s, const std::vector<TStepRecord>& records)
        : FirstStep(p.FirstStep), RecordCount(records.size())
    {
        std::memcpy(Engine, static_cast<const TEngineState*>(&s), sizeof Engine);
    }
    void Restore(TSeriesProgress& p, TCalcState& s, std::vector<TStepRecord>& records) const
    {
        std::memcpy(static_cast<TEngineState*>(&s), Engine, sizeof Engine);
        p.FirstStep = FirstStep;
        records.resize(RecordCount);
    }

private:
    static_assert(std::is_trivially_copyable_v<TEngineState>);
    alignas(TEngineState) unsigned char Engine[sizeof(TEngineState)];
    int FirstStep;
    size_t RecordCount;
};

// The message of a step whose numbers went out of range.
std::string OutOfRangeMessage(int stepNo);

// The first line of Warning.lst.
inline constexpr const char* WarningListHeading = " THE FOLLOWING RUNTIME WARNINGS ARE GIVEN:";

}  // namespace kestramo
