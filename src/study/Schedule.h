// Schedules of input changes: a CSV table whose rows give, from a time step on, new values for
// some input fields, and the series that runs with them. A change is what a user does between
// two steps of a series on the desktop: type the values on the input page, save (the page's
// rules set -1 where a field stops applying, the quick check guards the save) and go on (the
// full check guards the step).
#pragma once

#include "common/Errors.h"
#include "engine/Series.h"
#include "scenario/PageControls.h"
#include "study/Calendar.h"
#include "study/InputPageModel.h"
#include "study/StudyValues.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestramo {

// An input field that a schedule or a sweep may set: every number field of the input page and
// the lists Kd, RcA and RcB (by item index: 0 no, 1 yes). Not the titles, Tst and Nm, which
// shape the series itself.
struct TStudyField {
    TPageControl Control;
    const char* Symbol;  // the record's symbol ("CA0"); the page caption ("Ca0") is known too
    bool IsList;
};

// Every field a study may set, in the record's order.
const std::vector<TStudyField>& StudyFields();

// The field of a symbol or page caption; nullptr when there is none. When the symbol is an
// input field that cannot be set, why says so (else it is left empty).
const TStudyField* FindStudyField(std::string_view name, std::string* why = nullptr);

// A value typed into a field: a number text for an edit, an item index for a list.
struct TTypedValue {
    const TStudyField* Field = nullptr;
    std::string Text;
    int Index = 0;
};

// Types the value on the page, or chooses it in a list, with the field's own check; the
// check's message when it has one, else an empty text. A study runs with the values it was
// given, so a value the check corrects (an area fraction above 1 becomes 1) is refused too.
std::string TypeValue(TPageModel& page, const TTypedValue& v);

// Types the values on page from left to right, each with its field's check, then saves the page
// into d as " Save / run " does, guarded by the quick check: what a user does between two steps
// of a series. Returns the message of the field's check that refused a value (d untouched), or
// the quick check's messages after the save; empty when the change is taken. The numbers run
// as the input file saved holds them; rounded, when given, gets those it holds otherwise than
// typed. refusedBy, when given, is set to the check that refused.
std::vector<std::string> ApplyChange(TPageModel& page, const std::vector<TTypedValue>& values, TScenario& d,
                                     TRefusingCheck* refusedBy = nullptr,
                                     std::vector<TRoundedValue>* rounded = nullptr);

struct TScheduleChange {
    int Step = 0;  // the first time step computed with the new values (2 or later; 0 until a date is placed)
    int Line = 0;  // its line in the schedule file
    std::vector<TTypedValue> Values;
    std::optional<TDate> Date;  // the day from which it holds, when the schedule gives dates
    // A change given as a value (no line): how messages name it, in the words of who gave it.
    std::string Place;
};

struct TSchedule {
    std::string Name;                     // the file, as messages name it
    std::vector<TScheduleChange> Changes; // by step, each step once
    bool ByDate = false;                  // the changes are given by date
    std::optional<TSeriesCalendar> Calendar;  // the calendar that placed the dates (PlaceDates)
    bool Empty() const { return Changes.empty(); }
    // Dates that no calendar has placed on steps yet.
    bool Unplaced() const { return ByDate && !Calendar; }
};

// The schedule without changes.
const TSchedule& NoChanges();

// Reads a schedule from CSV text: a header of "step" (or "date") and field symbols, then one
// line per change: its step (or the day from which it holds, YYYY-MM-DD) and the new values
// (an empty cell leaves a field as it is). Blank lines are skipped; cells may be quoted.
// Throws StudyError naming name, the line and the column.
TSchedule ParseSchedule(std::string_view text, const std::string& name);

// A schedule of changes given as values, in their order, named name; places[i], when given,
// is how later messages (a step beyond the series) name change i. Throws StudyInputError
// (Change, the change's number, and 0 for its step or date or 1 + the number of its value) for
// a change that cannot be used: a step before 2, steps or dates that do not go up, an unknown
// symbol, a field changed twice, a value that is not a finite number or, for a list field,
// neither 0 nor 1.
TSchedule ScheduleOf(const std::vector<TScheduledChange>& changes, const std::string& name,
                     const std::vector<std::string>& places = {});

// Places the dates of a dated schedule on the steps of the calendar: a change holds from the
// step that holds its date. Throws StudyError naming the line for a date before the start or in
// the first step (which computes with the input file) and for two changes in one step. A
// schedule by steps is left as it is.
void PlaceDates(TSchedule& schedule, const TSeriesCalendar& calendar);
// The same from a file (its text to text, when asked); throws FileError when it cannot be read.
TSchedule ReadSchedule(const std::string& path, std::string* text = nullptr);

// What a user should know about a schedule before it runs: within a series the drainage and
// the drain depth stay those of its first step (as on the desktop), so a change of Kd or Dd
// only reaches the checks and the fields that Kd rules out. One line per note.
std::vector<std::string> ScheduleNotes(const TSchedule& schedule);

// Throws StudyError when a change lies beyond the Nm steps of the series of inputName, or for a
// chain, beyond its last step: stepsBefore steps before the series, which is followed by more
// series of Nm steps up to series in all from it on (a schedule's steps count across a chain:
// step Nm + 1 is the first step of its second series); or when its dates are not placed on steps.
void CheckScheduleSteps(const TSchedule& schedule, int Nm, const std::string& inputName, int stepsBefore = 0,
                        int series = 1);

// A series run with a schedule. When a change is refused, Errors holds the message of a field's
// check, the quick check's messages or the full check's lines, and RefusedStep the step it was
// for; the records of the steps before it are kept.
struct TScheduledResult : TSeriesResult {
    int RefusedStep = 0;
    TRefusingCheck RefusedBy = TRefusingCheck::None;
    // The refused step has no change of its own: the scenario as the earlier changes left it
    // fails the full check there (a drainage key that the series keeps at 0 after a change to 1,
    // say).
    bool RefusedUnchanged = false;
    // The values of the changes that run as the input file holds them, with their steps.
    std::vector<TRoundedValue> Rounded;
};

// How a series with a schedule runs: the page the changes are typed on (the input page as it
// stands when the series starts; none: the page of the record as it stands then), who sees the
// records (each record, each step's records at once), whether they are kept, and the end state
// of the series it goes on from.
struct TScheduledRun {
    TPageModel* Page = nullptr;
    TRecordObserver Observer;
    bool KeepRecords = true;
    const TEndState* After = nullptr;
    TStepObserver* Steps = nullptr;
};

// Runs a new series of the scenario d, as RunSeries does, with the changes of the schedule
// typed on the page before their steps, the values of a change from left to right, then saved.
// With run.After, the series goes on from where another ended, the steps of the schedule
// counting on from the chain's steps before it: the changes up to the first step of the series
// are made before it, in their order, so that it starts from the scenario as the chain left it.
TScheduledResult RunScheduledSeries(TScenario& d, TCalcState& s, const std::string& inputPath,
                                    const TSchedule& schedule, const TScheduledRun& run = {});

}  // namespace kestramo
