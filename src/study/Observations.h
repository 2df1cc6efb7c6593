// Field observations to hold a run against: measured values of output symbols (CrA, Dw, Cqf,
// ...) at time steps or dates, read from CSV in long form ("step,symbol,value[,weight]", one
// measurement a line) or in wide form ("step" and a column per symbol, an empty cell where
// nothing was measured), as field data come: other columns (a site, a note) are ignored, NA
// is not measured and weight 0 switches a measurement off; and the simulated values at the
// same steps.
#pragma once

#include "engine/StepRecord.h"
#include "output/GroupPoints.h"
#include "study/Calendar.h"
#include "study/Schedule.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestramo {

struct TObservation {
    int Step = 0;  // 1 or later: a computed time step (0 until the date of a dated one is placed)
    TOut Symbol = TOut::It;
    double Value = 0;
    double Weight = 1;  // above 0; 1 unless the file gives one
    int Line = 0, Column = 0;  // where the value stands in its file
    std::optional<TDate> Date;  // the day it was measured, when the file gives dates
};

struct TObservations {
    std::string Name;                  // the file, as messages name it
    std::vector<TObservation> Points;  // in the file's order; a symbol once per step
    int StepColumn = 1;                // the column of the steps or the dates
    bool ByDate = false;               // the file gives dates instead of steps
    // The calendar that placed the dates on steps (PlaceDates); none before.
    std::optional<TSeriesCalendar> Calendar;
    size_t Excluded = 0;               // measurements of weight 0, left out of Points
    // What a user should know of the file: the columns it ignores.
    std::vector<std::string> Notes;
    // The observed symbols in the result file's order.
    std::vector<TOut> Symbols() const;
    int LastStep() const;
    // Dates that no calendar has placed on steps yet.
    bool Unplaced() const { return ByDate && !Calendar; }
};

// Reads observations from CSV text; blank lines are skipped, cells may be quoted. The columns
// are known by name, in any order: "step" or "date", and either "symbol", "value" and
// "weight" (the long form) or output symbols, "weight" for a line's measurements and
// "w_SYMBOL" for a symbol's (the wide form); any other column is ignored with a note, unless it
// is an output symbol in another case or within a letter of one ("CrAA"), which is refused as
// a likely typo. An empty cell, NA or NaN is not measured; a weight of 0 leaves a measurement
// out (counted in Excluded). Throws StudyError naming name, the line and the column of the
// first problem: a header that is neither form, an unknown output symbol, a step that is not a
// whole number of 1 or more, a date that is not one (YYYY-MM-DD), a value that is not a finite
// number, a weight below 0, a measurement given twice, no measurement at all.
TObservations ParseObservations(std::string_view text, const std::string& name);
// The same from a file; throws FileError when it cannot be read.
TObservations ReadObservations(const std::string& path);

// Places the dates of dated observations on the steps of the calendar: a date falls in the
// step that holds it. Throws StudyError naming the line for a date before the start and for
// two measurements of a symbol in one step. Observations by step are left as they are.
void PlaceDates(TObservations& observed, const TSeriesCalendar& calendar);

// The notes of measured values that the run shows in a way a reader may not expect: a drain
// water salinity Cd measured where the drains of the run are dry (Gd = 0: nothing flows, and
// the result shows Cd as 0). One line per note; records are the series' (record 0 first).
std::vector<std::string> MeasurementNotes(const TObservations& observed, const std::vector<TStepRecord>& records,
                                          const std::string& seriesName);

// The measurements, to place in an output group (GroupPoints).
std::vector<TMeasuredValue> MeasuredValues(const TObservations& observed);

// Throws StudyError at the first observation beyond the steps of a series (seriesName names
// it: "field.inp" or "field.res"), or when the observations' dates are not placed on steps.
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
