// The desktop program's data module: the scenario record, the progress of the series, the file
// the program is working on, the last error and warning lists, the text buffer, the current
// output group and the field observations. The program owns one TDataMod, DataMod, for its whole life.
#pragma once

#include "engine/RunFiles.h"
#include "engine/Series.h"
#include "engine/TimeStep.h"
#include "output/OutputGroup.h"
#include "scenario/Scenario.h"
#include "study/Observations.h"

#include <optional>

#include <string>
#include <vector>

namespace kestramo::ui {

struct TDataMod : TScenarioSeries {
    std::string FileName;  // full path of the file being worked on
    int TextLineCount = 0;
    std::vector<std::string> ErrorLines;
    std::vector<std::string> WarningLines;
    std::vector<std::string> TextLines;  // the last text file read, or the group as text
    TOutputGroup Group;
    // Field observations loaded from the Observations menu: drawn over the graphs of the
    // groups that hold their symbols, and compared with the output file.
    std::optional<TObservations> Observations;
};

// The desktop's time step on the data module: computes the step and reports it to the result
// and frequency files and to Warning.lst at warningListPath; FileName names the frequency file
// afterwards. The step's records are appended to records.
inline void CalcTimeStep(TDataMod& DataMod, TCalcState& CalcState, const std::string& warningListPath,
                         std::vector<TStepRecord>& records)
{
    kestramo::CalcTimeStep(DataMod, DataMod.FileName, CalcState, warningListPath, records);
}

}  // namespace kestramo::ui
