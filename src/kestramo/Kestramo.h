// Kestramo as a library: read and write scenarios, check them, run a series of time steps in
// memory (all at once with a callback per step record, or one step at a time with changes of
// the scenario in between), write the result and frequency files of a series, and read result
// files back, and know every symbol. Errors are exceptions derived from KestramoError whose
// message a user can act on. KESTRAMO_VERSION is the library's version, the one kestramo-cli
// --version prints.
#pragma once

#include "common/Errors.h"
#include "common/Version.h"
#include "engine/RecordLayout.h"
#include "engine/Series.h"
#include "engine/StepRecord.h"
#include "engine/TimeStep.h"
#include "scenario/Scenario.h"

#include <functional>
#include <string>
#include <vector>

namespace kestramo {

// Reads an input file (.inp). Throws FileError when it cannot be read and ConversionError
// (file, line, text and field) when a value is not a number.
TScenario ReadScenario(const std::string& path);

// Writes an input file in the program's layout, replacing an existing file only when the new
// one is complete. Throws FileError when it cannot be written.
void WriteScenario(const TScenario& scenario, const std::string& path);

// The problems that keep a scenario from running: the quick check's messages (the area
// fractions, the drain depth), then the lines of the full input check. Empty when it can run.
std::vector<std::string> CheckScenario(const TScenario& scenario);

// Runs the whole series of the scenario in memory, as the desktop program computes it when the
// user goes on after every step without input changes. inputPath is the input file the result
// texts name (it need not exist). onRecord sees every record as it is computed; keepRecords
// keeps them in the result. A scenario with input errors computes nothing (see Errors). Throws
// KestramoError when a step cannot be computed with finite numbers.
TSeriesResult RunScenario(const TScenario& scenario, const std::string& inputPath = "scenario.inp",
                          const TRecordObserver& onRecord = {}, bool keepRecords = true);

// Steps through a series one time step at a time. Between steps the scenario may be changed,
// as the desktop program's input changes: the changes take effect from the next step on, while
// the area fractions, the drainage and the drain depth stay those of the first step.
class TSeriesSteps {
public:
    explicit TSeriesSteps(TScenario scenario, std::string inputPath = "scenario.inp");
    TSeriesSteps(const TSeriesSteps&) = delete;
    TSeriesSteps& operator=(const TSeriesSteps&) = delete;

    TScenario& Scenario() { return D; }
    const TCalcState& State() const { return S; }
    // The number of the next time step (1 before the first).
    int StepNo() const { return P.StepNo; }

    // Computes the next time step. False when the series is over: ended, stopped at the bottom
    // of the aquifer, or refused by the full input check (then Errors tells why) — Stop() says
    // which.
    bool Next();
    // The records of the last step computed: record 0 first when it started the series.
    const std::vector<TStepRecord>& Records() const { return Last; }
    TSeriesStop Stop() const { return Stopped; }
    const std::vector<std::string>& Errors() const { return Violations; }

private:
    TScenario D;
    TSeriesProgress P;
    TCalcState S;
    TSeries Series;
    std::vector<TStepRecord> Last;
    std::vector<std::string> Violations;
    TSeriesStop Stopped = TSeriesStop::InputChange;
    bool Over = false;
};

// The result and frequency texts of a series' records, and the files: written beside
// inputPath with the extensions ".res" and ".frq", or in outputFolder, each replaced only when
// its new text is complete. The texts name inputPath, as the desktop program's files do.
// Throws FileError when a file cannot be written.
void WriteResultFiles(const std::vector<TStepRecord>& records, const std::string& inputPath,
                      const std::string& outputFolder = {});

// Reads the records of a result file (.res): every value with its applicability, and the
// frequency lines. Throws FileError when it cannot be read and ConversionError when a value is
// not a number.
std::vector<TStepRecord> ReadResultFile(const std::string& path);

// A symbol of the symbol table: an input symbol of the scenario record or an output symbol of
// a step record, with what the program knows of it.
struct TSymbolInfo {
    std::string Symbol;
    std::string Kind;  // "input" or "output"
    std::string Type;  // "text", "real" or "integer"
    bool PerSeason = false;
    std::string Unit;  // "per step": per time step of the scenario's kind; empty for keys and texts
    std::string LongName;
    std::string Description;
    std::string Applies;    // when the value applies ("A > 0 and B < 1"); empty: always
    std::string Default;    // an input's text on the input page before any file is opened
    std::string PageLabel;  // an input's label on the input page ("Ca0" for CA0)
    int InputGroup = 0;     // an input's numbered group in the input file; 0 for none
    int ResultLine = 0;     // an output's value line in a result record, from its marker line
};

// Every symbol: the inputs in the record's order, then the outputs in the order of TOut.
std::vector<TSymbolInfo> Symbols();

}  // namespace kestramo
