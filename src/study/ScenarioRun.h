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

#include <optional>
#include <span>
#include <string>

namespace kestramo {

// Values typed on the input page, with the fields' own checks, before the page is saved as the
// scenario to run (a variant of a study).
struct TTypedInput {
    const TPageModel& Page;  // the page the scenario was opened on
    std::span<const TTypedValue> Values;
};

// What to run and what to make of it: the scenario, the input file the records name and the
// schedule of changes are given when the request is made; the rest says what else the run does.
struct TRunRequest {
    TRunRequest(const TScenario& scenario, std::string inputPath, const TSchedule& schedule = NoChanges())
        : Scenario(scenario), InputPath(std::move(inputPath)), Schedule(schedule)
    {
    }
    const TScenario& Scenario;  // as its input file holds it
    std::string InputPath;      // the input file the records name (absolute, for files)
    const TSchedule& Schedule;  // the changes between steps
    // How messages of the schedule name the scenario; empty: InputPath.
    std::string Name;
    std::optional<TTypedInput> Typed;
    // The scenario as typed is written to InputPath before its checks, as a study keeps it.
    bool SaveInput = false;
    // Sees every record as it is computed; StepObserver, each step's records at once.
    TRecordObserver Observer;
    TStepObserver* StepObserver = nullptr;
    // What the records are filled with when they go nowhere else than to StepObserver (the
    // files, kept records and Observer get all of it).
    TRecordFill Fill;
    bool KeepRecords = false;
    // The result and frequency files to write once the series stops (also when a step failed:
    // they then hold the records before it); none when no record was computed.
    std::optional<TRunFileNames> Files;
    // The series goes on from where another ended, as one unbroken series would: the end
    // state's water table, salinities, ponding water, area fractions, drainage key and drain
    // depth replace the scenario's, record 0 reports them, and the steps of the schedule count
    // on from the chain's steps before it.
    std::optional<TEndState> After;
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
    const TCalcState& State() const { return Engine; }
    const TScenario& Scenario() const { return Ran; }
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
    TScenario Ran;       // the scenario as it runs
    TCalcState Engine;
    TRunTexts Texts;
    TPhysicalBounds Bounds;
};

}  // namespace kestramo
