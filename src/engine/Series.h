// A series of time steps: the end of a series, the texts the run control shows as a series
// advances, and the batch runner that computes a whole series the way the desktop program
// does when the user goes on after every step without changing the input.
#pragma once

#include "engine/TimeStep.h"

#include <functional>
#include <string>
#include <vector>

namespace kestramo {

inline constexpr const char* BottomReachedMessage =
    "The watertable reached the bottom of the aquifer. The output can be partially seen, but the "
    "calculations cannot be continued. Please adjust the input and start the procedure again.";
inline constexpr const char* RuntimeWarningsMessage = "One or more runtime warnings are given.";
inline constexpr const char* InputChangesQuestion =
    "Do you wish to make input changes? If not, the program does the calculations for the next "
    "time step straightaway.";
inline constexpr const char* InputChangesMessage =
    "Use the input menu to continue. It is not necessary to adjust the initial values of soil "
    "salinity and water level, this is done automatically. To keep record of input changes, the "
    "input file may be saved in the same folder under a different (sequential) name at each run. "
    "Use button Save/Run when ready.";

// "The end of the time series is reached. The results can be seen in  " + resultPath.
std::string SeriesEndMessage(const std::string& resultPath);
// "The calculations for the time series are discontinued. Yet the intermediate results can
// be seen in  " + resultPath.
std::string SeriesDiscontinuedMessage(const std::string& resultPath);
// The message after step n of a series of Nm steps started with inputPath (".INP").
std::string StepEndMessage(const std::string& inputPath, int Nm, int n, const std::string& resultPath);
// "Do you wish to continue with the next time step " + next.
std::string ContinueQuestion(int next);

// Ends a series: the next save and run starts numbering the records at 0 again.
void EndSeries(TDataMod& d, TCalcState& s);

// The runtime warnings of one step.
struct TStepWarnings {
    int StepNo = 0;
    std::vector<std::string> Lines;  // the lines of Warning.lst after its heading
};

struct TSeriesResult {
    int StepsRun = 0;                 // time steps computed (records 1 to StepsRun)
    bool BottomReached = false;       // the water table reached the bottom of the aquifer
    std::vector<std::string> Errors;  // violations of the full check that stopped the series
    std::vector<TStepWarnings> Warnings;
};

// Called after every computed step with its warnings (empty when it gave none).
using TStepObserver = std::function<void(const TStepWarnings&)>;

// Runs a new series of d.Nm steps for the scenario in d, as the desktop program does after
// " Save / run " on inputPath when the user continues after every step without input changes:
// record 0 and step 1, then one step per call, with the full input check before each step,
// until step Nm (then EndSeries) or until the water table reaches the bottom of the aquifer.
// s.WarningListPath names a Warning.lst the runner may write and delete, or is empty to keep
// the warnings in memory only; s.OutputFolder
// may redirect the result files. Throws what CalcTimeStep throws.
TSeriesResult RunSeries(TDataMod& d, TCalcState& s, const std::string& inputPath,
                        const TStepObserver& observer = {});

}  // namespace kestramo
