// The runs of a calibration: its parameters (input fields fitted within bounds), the problem it
// works on and its checks, and the runner that types a set of parameter values on the base's
// input page (whose rules and checks apply), keeps the scenario as its input file would hold it
// (the values rounded to the file's columns) and runs the whole series against the
// observations.
#pragma once

#include "study/FitStatistics.h"
#include "study/ScenarioRun.h"
#include "study/Schedule.h"
#include "study/StudyValues.h"
#include "study/Sweep.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestramo {

// A parameter of a calibration: a number field of the input page and its range.
struct TFitParameter {
    const TStudyField* Field = nullptr;
    double Lo = 0, Hi = 0;
    std::string_view Symbol() const { return Field->Symbol; }
};

// The parameter of the range number index of a calibration: a number field of the input page,
// its low bound below its high one. Throws StudyInputError (Fitted, index) when it cannot be.
TFitParameter FitParameterOf(const TFittedRange& range, size_t index);
// The parameters of every range.
std::vector<TFitParameter> FitParametersOf(const std::vector<TFittedRange>& ranges);

// What a calibration works on; the parts are checked together by CheckCalibration.
struct TFitProblem {
    TScenario Base;
    std::string BasePath;  // the input file the runs are named after
    TObservations Observed;
    std::vector<TFitParameter> Parameters;
    TSchedule Schedule;  // empty: no changes
};

// The base as the input page holds it (what every run types its values on, as a save of the
// page keeps it) fails the checks, though its file passes them: A below 1 with B = 0, which the
// page shows as -1, say. The errors are the checks' lines, then what the page holds otherwise
// than the file.
class PageRefusesBase : public InputErrorsFound {
public:
    using InputErrorsFound::InputErrorsFound;
};

// Throws InputErrorsFound when the base has input errors, PageRefusesBase when the base as the
// input page holds it has, StudyError when there is no parameter, and StudyInputError (Fitted,
// the parameter's number) when a parameter cannot be calibrated on the base: a field given
// twice, a field that does not apply in the base (the input page greys it), a bound that the
// page, the input file or the checks refuse when it is typed alone on the base, or a range that
// holds no value the input file can write with the decimals of its column.
void CheckCalibration(const TFitProblem& problem);


// The value the input file holds for v, typed into a field whose column has the given
// decimals, moved inward by one last decimal where rounding took it out of lo:hi (0.6012 in
// 0.601:0.7 with two decimals is 0.61); outside lo:hi only when the range holds no such value.
double HeldWithin(double v, double lo, double hi, int decimals);

enum class TFitStage : std::uint8_t { Base, Sample, Search, Profile, Jacobian };
// "base", "sample", "search", "profile", "jacobian".
const char* StageText(TFitStage stage);

// One run of a calibration.
struct TFitRun {
    TFitStage Stage = TFitStage::Sample;
    int Search = 0;             // the local search (1, 2, ...) of a search run
    std::vector<double> Typed;  // the parameters as typed
    std::vector<double> Values; // as the input file holds them (empty when the page refused one)
    TVariantStatus Status = TVariantStatus::Ok;
    std::string Message;        // why the run failed
    double Objective = 0;       // infinite when the run failed
    bool Failed() const;
};

// Whether the run's values, as the input file holds them, lie within the parameters' ranges:
// only such runs start searches and may be the fit.
bool WithinRanges(const TFitProblem& problem, const TFitRun& run);

// Runs the problem's base with parameter values typed on its page, one run after the other:
// the page, the scenario and the engine state are kept between runs. The records of the last
// run are kept when asked.
class TFitRunner {
public:
    explicit TFitRunner(const TFitProblem& problem, bool keepRecords = false);
    TFitRun Run(const std::vector<double>& typed, TFitStage stage, int search = 0);
    // The two halves of Run: Prepare types the values and keeps the scenario as its file
    // holds it (run.Values); false, with the page's refusal in run, when it refuses one.
    // Compute runs the prepared scenario.
    bool Prepare(const std::vector<double>& typed, TFitStage stage, int search, TFitRun& run);
    void Compute(TFitRun& run);
    // The scenario of the last run, as its input file reads back, and that file's text.
    const TScenario& Scenario() const { return Prepared; }
    const std::string& InputText() const { return Text; }
    const std::vector<TStepRecord>& Records() const { return Series.Records; }
    // The simulated values of the observations in the last run.
    const std::vector<double>& Simulated() const { return Index.Simulated(); }

private:
    const TFitProblem& Problem;
    const TFitObjective Objective;
    bool Keep;
    TPageModel BasePage, Page;
    TScenario Prepared;  // the scenario of the last run, as its input file holds it
    std::string Text;
    TObservationIndex Index;
    TScenarioRunner Runner;
    TSeriesResult Series;
    const TRecordObserver Observer = [this](const TStepRecord& r) { Index.Take(r); };
};

// The value of the parameter's field in a scenario.
double ParameterValue(const TScenario& d, const TFitParameter& p);

}  // namespace kestramo
