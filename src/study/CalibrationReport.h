// The report of a calibration: one tidy CSV table of what it found, the table of every run,
// and a few lines for people.
#pragma once

#include "study/Calibration.h"

#include <string>
#include <vector>

namespace kestramo {

// The report: one tidy CSV table of section,symbol,run,quantity,value (see the user guide),
// lines ended by CR LF.
std::string CalibrationReportCsv(const TFitProblem& problem, const TCalibrationResult& result);
// Every run: its number, stage, search, the typed and the file's value of each parameter, its
// status, objective and message; CR LF line ends.
std::string CalibrationRunsCsv(const TFitProblem& problem, const TCalibrationResult& result);
// A few lines for people: the fitted values, the objective before and after, the runs, the
// behavioural ranges and the warnings.
std::vector<std::string> CalibrationSummary(const TFitProblem& problem, const TCalibrationResult& result);

}  // namespace kestramo
