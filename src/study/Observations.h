// Field observations to hold a run against: measured values of output symbols (CrA, Dw, Cqf,
// ...) at time steps, read from CSV in long form ("step,symbol,value[,weight]", one
// measurement a line) or in wide form ("step" and a column per symbol, an empty cell where
// nothing was measured), and the simulated values at the same steps.
#pragma once

#include "engine/StepRecord.h"
#include "output/GroupPoints.h"
#include "study/Schedule.h"

#include <string>
#include <string_view>
#include <vector>

namespace kestramo {

struct TObservation {
    int Step = 0;  // 1 or later: a computed time step
    TOut Symbol = TOut::It;
    double Value = 0;
    double Weight = 1;  // above 0; 1 unless the long form gives one
    int Line = 0, Column = 0;  // where the value stands in its file
};

struct TObservations {
    std::string Name;                  // the file, as messages name it
    std::vector<TObservation> Points;  // in the file's order; a symbol once per step
    // The observed symbols in the result file's order.
    std::vector<TOut> Symbols() const;
    int LastStep() const;
};

// Reads observations from CSV text; blank lines are skipped, cells may be quoted. Throws
// StudyError naming name, the line and the column of the first problem: a header that is
// neither form, an unknown output symbol, a step that is not a whole number of 1 or more, a
// value that is not a finite number, a weight that is not above 0, a measurement given twice,
// no measurement at all.
TObservations ParseObservations(std::string_view text, const std::string& name);
// The same from a file; throws FileError when it cannot be read.
TObservations ReadObservations(const std::string& path);

// The measurements, to place in an output group (GroupPoints).
std::vector<TMeasuredValue> MeasuredValues(const TObservations& observed);

// Throws StudyError at the first observation beyond the steps of a series (seriesName names
// it: "field.inp" or "field.res").
void CheckObservationSteps(const TObservations& observed, int steps, const std::string& seriesName);

// Where each observation's simulated value comes from, for a series that shows its records one
// by one: Take fills Simulated as the records of the observed steps go by.
class TObservationIndex {
public:
    explicit TObservationIndex(const TObservations& observed);
    // Before a series: every simulated value missing (NaN).
    void Reset();
    // A record of the series: the values of the observations of its step as the result file
    // holds them (to three digits), NaN where the value does not apply.
    void Take(const TStepRecord& r);
    // One per observation, in the order of TObservations::Points.
    const std::vector<double>& Simulated() const { return Values; }

private:
    const TObservations& Observed;
    std::vector<size_t> First;  // per step: the first of its observations in Order; one past the last step at the end
    std::vector<size_t> Order;  // observation indexes by step
    std::vector<double> Values;
};

// The simulated values of the observations in a series' records, one per observation.
// Throws StudyError at the first observation whose step is not among the records (beyond
// the series of seriesName) or whose value does not apply there.
std::vector<double> SimulatedValues(const TObservations& observed, const std::vector<TStepRecord>& records,
                                    const std::string& seriesName);

}  // namespace kestramo
