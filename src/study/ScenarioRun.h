// Running a scenario, the one way for every batch caller (kestramo-cli run and sweep, the
// library, the Python module, calibration): the values typed on the input page (a variant of a
// study), the quick check and the full check with their problems returned as data, the series
// through the one driver with the changes of a schedule between its steps (no schedule is an
// empty one), the outcome classified once, and the result and frequency files, formatted as the
// records come and named once. A runner keeps its buffers, its engine state and its page from
// run to run, so that a study pays little for each.
#pragma once

#include "engine/PhysicalBounds.h"
#include "engine/RunFiles.h"
#include "engine/SeriesResult.h"
#include "study/InputPageModel.h"
#include "study/Schedule.h"

#include <span>
#include <string>

namespace kestramo {

struct TRunRequest {
    const TScenario* Scenario = nullptr;  // as its input file holds it
    std::string InputPath;  // the input file the records name (absolute, for files)
    // How messages of the schedule name the scenario; empty: InputPath.
    std::string Name;
    const TSchedule* Schedule = nullptr;  // the changes between steps; none: no change
    // Values typed on the input page, with the fields' own checks, before the page is saved as
    // the scenario to run: the page is Page, on which the scenario was opened.
    std::span<const TTypedValue> Typed;
    const TPageModel* Page = nullptr;
    // The scenario as typed is written to InputPath before its checks, as a study keeps it.
    bool SaveInput = false;
    // Sees every record as it is computed; StepObserver, each step's records at once.
    const TRecordObserver* Observer = nullptr;
    TStepObserver* StepObserver = nullptr;
    // What the records are filled with when they go nowhere else than to StepObserver (the
    // files, kept records and Observer get all of it).
    TRecordFill Fill;
    bool KeepRecords = false;
    // The result and frequency files to write once the series stops (also when a step failed:
    // they then hold the records before it); none when no record was computed.
    const TRunFileNames* Files = nullptr;
    // The series goes on from where another ended, as one unbroken series would: the end
    // state's water table, salinities, ponding water, area fractions, drainage key and drain
    // depth replace the scenario's, record 0 reports them, and the steps of the schedule count
    // on from the chain's steps before it.
    const TEndState* After = nullptr;
    // The series of the chain from this one on, for the check that the schedule's changes lie
    // within the chain.
    int ChainSeries = 1;
};

class TScenarioRunner : private TStepObserver {
public:
    // Runs the request. A refusal by a check or a step that fails is an outcome of the report,
    // not an exception. Throws StudyError when a change of the schedule lies beyond the series,
    // and FileError when a file to write cannot be written.
    const TRunReport& Run(const TRunRequest& request);
    // The checks of Run without the series: a report of input errors, or of nothing (Ok).
    const TRunReport& Check(const TRunRequest& request);
    // Runs the next series of a chain: the scenario as the last run left it (its changes taken,
    // the drainage key and drain depth of its first step), going on from where its series ended,
    // with the schedule's changes typed on the page as the last run left it, so that the chain
    // runs as one unbroken series. Of request only the names, the schedule, the observer, the
    // records kept, the files, SaveInput and ChainSeries are used. Throws StudyError when the
    // last run computed no step.
    const TRunReport& RunOn(const TRunRequest& request);

    // After a run: the engine state where the series stopped, and the scenario as it ran (the
    // values typed, the drainage key and drain depth of its first step).
    const TCalcState& State() const { return S; }
    const TScenario& Scenario() const { return D; }
    // The notes of values beyond their bounds so far; during a run, an observer finds the note
    // of its record here.
    const std::vector<std::string>& BoundsNotes() const { return Report.BoundsNotes; }

private:
    bool Prepare(const TRunRequest& request);
    void RunSeries(const TRunRequest& request);
    // The records of a step: formatted into the files' texts, watched for values beyond their
    // bounds in the profile as it stands, and shown to the request's observers.
    void StepDone(const TStepRecord* records, size_t count) override;
    const TRunRequest* Request = nullptr;
    void Refuse(TRefusingCheck by, std::vector<std::string> problems);

    TRunReport Report;
    TPageModel Page;
    bool PageOpen = false;  // Page holds the scenario's page as the series left it
    TScenario D;
    TCalcState S;
    TRunTexts Texts;
    TPhysicalBounds Bounds;
};

}  // namespace kestramo
