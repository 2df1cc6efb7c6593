// Kestramo as a library: read and write scenarios and address their values by symbol, check
// them, run them (a whole series in memory with a callback per step record, with the changes of
// a schedule between steps, or one step at a time with changes of the scenario in between),
// write the result and frequency files of a series, read result files back, run sweeps,
// run scenario tables, compare runs with field observations and calibrate scenarios against
// them, and know every symbol.
// Errors are exceptions derived from KestramoError whose message a user can act on.
// KESTRAMO_VERSION is the library's version, the same as that of the programs built with it.
//
// The header shows the core's plain values (the scenario record, the step record, a run's
// report, the errors) and nothing else of it: what computes them stays inside the library.
#pragma once

#include "common/Errors.h"
#include "common/Version.h"
#include "engine/SeriesResult.h"
#include "engine/StepRecord.h"
#include "study/BatchRow.h"
#include "scenario/Scenario.h"
#include "study/Calendar.h"
#include "study/StudyValues.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestramo {

// ---------------------------------------------------------------------------------------------
// Scenarios

// Reads an input file (.inp). Throws FileError when it cannot be read and ConversionError
// (file, line, text and field) when a value is not a number.
TScenario ReadScenario(const std::string& path);

// Reads an input file for a program that reports on files: messages name the file as given, and
// what the reader has to say of a file it could read (an older file, an unknown time-step word)
// goes to notes, each after the file's name. Also throws FileError for a path with a control character.
TScenario ReadScenarioFile(const std::string& path, std::vector<std::string>& notes);

// Writes an input file in the program's layout, replacing an existing file only when the new
// one is complete. Throws FileError when it cannot be written or the path holds a control
// character.
void WriteScenario(const TScenario& scenario, const std::string& path);

// The numbers of a scenario that its input file holds otherwise than the scenario, with the
// decimals of their columns (Flr = 0.6312 as 0.63): what a save of the input page runs, and
// what reading the written file back gives. Throws FileError for a value no file can hold.
std::vector<TRoundedValue> RoundedInTheInputFile(const TScenario& scenario);
// "Flr = 0.6312 is run as the input file holds it: 0.63", after "step 4: " for a change.
std::string RoundedValueNote(const TRoundedValue& r);

// The problems that keep a scenario from running: the quick check's messages (the area
// fractions, the drain depth), then the lines of the full input check. Empty when it can run.
std::vector<std::string> CheckScenario(const TScenario& scenario);

// The input symbols of the record, to address its values by name.
enum class TInputType : std::uint8_t { Text, Real, Integer };
struct TInputSymbol {
    std::string_view Symbol;  // as the record spells it ("CA0")
    TInputType Type;
    bool PerSeason;  // a season array: A, B, IaA, ... (slot 1 is the season in use)
};
// Every input symbol, Title1 to Cxb0 (NS included), in the record's order.
const std::vector<TInputSymbol>& InputSymbols();
// The input symbol of a name as the record spells it; nullptr for any other name.
const TInputSymbol* InputSymbolOf(std::string_view symbol);

// The value of an input symbol of InputSymbols() (a season symbol's slot season).
const std::string& TextOf(const TScenario& d, const TInputSymbol& s);
double RealOf(const TScenario& d, const TInputSymbol& s, int season = 1);
int IntegerOf(const TScenario& d, const TInputSymbol& s, int season = 1);
// Sets the value, as a record may hold it: Tst is "Month", "Week" or "Day", a text is one line,
// a real is finite and NS is always 1. Otherwise throws std::invalid_argument, whose message
// shows the value as shown (the caller's user's form of it).
void SetText(TScenario& d, const TInputSymbol& s, std::string text, std::string_view shown);
void SetReal(TScenario& d, const TInputSymbol& s, double value, std::string_view shown, int season = 1);
void SetInteger(TScenario& d, const TInputSymbol& s, int value, std::string_view shown, int season = 1);
// Any value, whatever it holds, as a packed copy of a record gives it back.
std::string& TextIn(TScenario& d, const TInputSymbol& s);
double& RealIn(TScenario& d, const TInputSymbol& s, int season = 1);
int& IntegerIn(TScenario& d, const TInputSymbol& s, int season = 1);

// ---------------------------------------------------------------------------------------------
// Step records

// An output symbol's name as the result file labels it ("CrA", "FfT", ...), and back.
std::string_view OutputSymbolName(TOut symbol);
std::optional<TOut> FindOutputSymbol(std::string_view name);
// The runtime warnings of a step, one line each (the empty lines between groups left out).
std::vector<std::string> StepWarnings(const TStepRecord& record);

// The output groups of the desktop's output page, for pictures of a series.
struct TOutputGroupInfo {
    std::string Key;
    std::string Caption;  // as the output page lists it, without the blanks around it
    std::string Title;    // the first title of its table
    std::vector<TOut> Symbols;  // the output symbols its table shows, in its order
    bool WaterLevel = false;    // it shows the water table as a level (the depth negated)
};
std::vector<TOutputGroupInfo> OutputGroupList();

// ---------------------------------------------------------------------------------------------
// Dates

// The calendar of the scenario's series (its kind of step, Tst) from a start date: TDate,
// ParseDate, DateText and TSeriesCalendar come with this header (study/Calendar.h).
TSeriesCalendar CalendarOf(const TScenario& scenario, TDate start);

// ---------------------------------------------------------------------------------------------
// Schedules of input changes

struct TSchedule;

// A schedule of input changes between the steps of a series: a CSV table whose rows give, from
// a time step on, new values for input fields, typed on the input page (whose rules and checks
// apply) before that step, as a user of the desktop program changes the input.
class TChangeSchedule {
public:
    // Reads a schedule from CSV text, or a file; throws StudyError naming name (the file), the
    // line and the column of what cannot be used, and FileError when the file cannot be read.
    static TChangeSchedule Parse(std::string_view text, const std::string& name);
    static TChangeSchedule Read(const std::string& path);
    // A schedule of changes given as values, in the order of their steps or dates, named name in
    // messages; places[i], when given, is how the messages of a later check (a step beyond the
    // series) name change i. Throws StudyInputError (Change) for a change that cannot be used.
    static TChangeSchedule Of(std::vector<TScheduledChange> changes, const std::string& name,
                              std::vector<std::string> places = {});

    const std::string& Name() const;
    const std::string& Text() const;  // the CSV text it was read from; empty when given as values
    // The changes as they were given, and their places; empty when read from CSV.
    const std::vector<TScheduledChange>& Given() const;
    const std::vector<std::string>& Places() const;
    bool Empty() const;
    // What a user should know before it runs (a change of Kd or Dd), one line per note.
    std::vector<std::string> Notes() const;
    // The changes are given by date ("date" instead of "step"): they run once Dated has placed
    // them on the steps of a calendar.
    bool ByDate() const;
    // The schedule with its dates placed on the calendar's steps (itself when it has none).
    // Throws StudyError naming the line of a date before the start, in step 1, or in the step
    // of the change before it.
    TChangeSchedule Dated(const TSeriesCalendar& calendar) const;
    // The calendar that placed its dates.
    std::optional<TSeriesCalendar> Calendar() const;
    const TSchedule& Changes() const { return *Schedule; }

private:
    std::shared_ptr<const TSchedule> Schedule;
    std::shared_ptr<const std::string> Csv;
    std::shared_ptr<const std::vector<TScheduledChange>> Values;
    std::shared_ptr<const std::vector<std::string>> ValuePlaces;
};

// ---------------------------------------------------------------------------------------------
// Runs

struct TRunOptions {
    const TChangeSchedule* Changes = nullptr;  // none: no changes
    TRecordObserver OnRecord;                  // sees every record as it is computed
    bool KeepRecords = true;
    std::string Name;  // how messages name the scenario; empty: the input path
    // Goes on from where another series ended (a report's End, or a state file read back): the
    // two run as one unbroken series, record 0 reporting where the other ended, and the steps
    // of the schedule count on across them (a change at step End.Steps + 1 is made before the
    // first step; earlier ones belong to the series before). A scenario with steps of another
    // kind is a StudyError.
    const TEndState* After = nullptr;
};

// Series that go on from each other make a chain that runs as one unbroken series, longer than
// the input check allows one series to be. A run's report gives where its series ended
// (TRunReport::End); a state file keeps it exactly, as a small text (WriteStateFile and
// ReadStateFile, and StateFileText and ParseStateFile for its text, in engine/EndState.h).

// Runs a scenario with its checks: the quick check and the full check, then the whole
// series in memory with the schedule's changes before their steps. inputPath is the input file
// the result texts name (it need not exist). The report tells the outcome: ok, input errors
// (which check refused, its problems, the step of a refused change, the records before it),
// bottom reached, or a step that failed. Throws StudyError when a change lies beyond the series.
TRunReport RunChecked(const TScenario& scenario, const std::string& inputPath, const TRunOptions& options = {});
// The checks of RunChecked without the series: a report of input errors, or an Ok one.
TRunReport CheckRun(const TScenario& scenario, const std::string& inputPath, const TRunOptions& options = {});

// Runs the whole series of the scenario in memory, as RunChecked does without changes. A
// scenario that fails a check computes nothing (see Errors). Throws KestramoError when a step
// cannot be computed with finite numbers.
TSeriesResult RunScenario(const TScenario& scenario, const std::string& inputPath = "scenario.inp",
                          const TRecordObserver& onRecord = {}, bool keepRecords = true);

// Steps through a series one time step at a time. Between steps the scenario may be changed,
// as the desktop program's input changes: the changes take effect from the next step on, while
// the area fractions, the drainage and the drain depth stay those of the first step.
class TSeriesSteps {
public:
    // With after, the series goes on from where another ended, as TRunOptions::After.
    explicit TSeriesSteps(TScenario scenario, std::string inputPath = "scenario.inp",
                          const TEndState* after = nullptr);
    // The desktop program's next series after ended, run without an input file opened in
    // between: it starts from the engine as ended left it (ended at its last step, or stopped
    // before, as the desktop's "No" stops a series), the carried water table and salinities,
    // A, B, Kd and Dd, and its record 0 reports that state as the desktop's does; its records
    // are its own, its steps numbered from 1. Unlike After (a chain), the ponding water starts
    // anew, as in every new series of the desktop's.
    TSeriesSteps(const TSeriesSteps& ended, TScenario scenario, std::string inputPath);
    ~TSeriesSteps();
    TSeriesSteps(const TSeriesSteps&) = delete;
    TSeriesSteps& operator=(const TSeriesSteps&) = delete;

    TScenario& Scenario();
    // The number of the next time step (1 before the first).
    int StepNo() const;

    // Computes the next time step. False when the series is over: ended, stopped at the bottom
    // of the aquifer, or refused by the full input check (then Errors tells why) — Stop() says
    // which.
    bool Next();
    // The records of the last step computed: record 0 first when it started the series.
    const std::vector<TStepRecord>& Records() const;
    TSeriesStop Stop() const;
    const std::vector<std::string>& Errors() const;
    // Where the series stands after its last step, for a series that goes on from there; none
    // before the first.
    std::optional<TEndState> End() const;
    // Lets a series that stopped where the water table reached the bottom of the aquifer, or
    // that the full check refused, go on as the desktop program's run control lets it once the
    // input has been mended: the next Next checks the scenario again and computes the refused
    // step, or the step after the one that reached the bottom (which the desktop numbers as
    // that step: StepNo() stays, and the series gets a step more). False, changing nothing,
    // when the series cannot go on: it ended or was discontinued. True while it goes on.
    bool GoOn();

private:
    struct TSteps;
    std::unique_ptr<TSteps> Steps;
};

// A series one time step at a time with the changes between steps typed on the input page as a
// user types them: the fields' checks and the quick check when the change is saved, the full
// check before the step. The area fractions, the drainage and the drain depth stay those of the
// first step, as on the desktop.
class TPageSteps {
public:
    // Checks the scenario as RunChecked does; when it cannot run, Report() says why and no step
    // is computed. name is how notes name the scenario. With after, the series goes on from
    // where another ended, as TRunOptions::After. With changes, the schedule's change of a step
    // is typed before it as RunChecked types it, and the caller's own changes of Next on top;
    // throws StudyError when a change lies beyond the series.
    TPageSteps(const TScenario& scenario, const std::string& inputPath, const std::string& name,
               const TEndState* after = nullptr, const TChangeSchedule* changes = nullptr);
    // The desktop program's next series after ended (see TSeriesSteps), checked as above.
    TPageSteps(const TPageSteps& ended, const TScenario& scenario, const std::string& inputPath,
               const std::string& name);
    ~TPageSteps();
    TPageSteps(const TPageSteps&) = delete;
    TPageSteps& operator=(const TPageSteps&) = delete;

    // Types the values of wanted that differ from Scenario() (the titles are taken as they are),
    // then computes the next step. False when no step was computed: the series is over, or a
    // check refused the change or the step (Report() then says why, and for which step). notes
    // gets what a user should know of the change, and of values of the step beyond their
    // physical bounds where they first appear (as Report().BoundsNotes has them). Throws
    // StudyError for a change of Tst, Nm or NS, which shape the series, and KestramoError for a
    // step that cannot be computed: the series goes on from the change taken (Scenario() shows
    // it), so the step can be tried again.
    bool Next(const TScenario& wanted, std::vector<std::string>& notes);
    // The input as the next step takes it.
    const TScenario& Scenario() const;
    // The number of the next time step (1 before the first).
    int StepNo() const;
    // The number the desktop program's step messages give the last step computed (0 before
    // the first): its record's number, but for a series that went on after the water table
    // reached the bottom of the aquifer (GoOn), where the desktop computes the step after it
    // under the same number.
    int LastStepNo() const;
    bool Over() const;
    // Lets the series go on, as the desktop program's run control lets it once the input has
    // been mended, after a check refused a change or a step of the series after its first
    // step was computed (the refused change is not taken: the next Next types its changes on
    // the input of the step before), or after the water table reached the bottom of the
    // aquifer (TSeriesSteps::GoOn). False, changing nothing, when the series cannot go on: it
    // ended, or no step was computed (a scenario refused at once is a new series to start).
    // True while it goes on.
    bool GoOn();
    // The series so far: its records, how it stopped (InputChange while it goes on), its outcome
    // and what refused it.
    const TRunReport& Report() const;

private:
    struct TState;
    std::unique_ptr<TState> State;
};

// ---------------------------------------------------------------------------------------------
// The input page

// The input page without a window, for a shell that draws its own (a browser): the texts, list
// items and enabled states of its controls under the desktop page's rules (the check of a field
// as it is left, greying and -1 where a field does not apply, the copy into the record), its
// numbers shown with the page's decimal separator. Controls go by the symbol table's names
// ("AreaA", "Drainage", "WellsPump"); the drainage section's heading is "Line14". An unknown
// name throws std::invalid_argument.
class TInputPage {
public:
    explicit TInputPage(char decimalSeparator = '.');
    ~TInputPage();
    TInputPage(const TInputPage&) = delete;
    TInputPage& operator=(const TInputPage&) = delete;

    // Every control, in the record's order of symbols, "Line14" last.
    static const std::vector<std::string>& Controls();

    // The page as the program starts: the start texts, "Chi" and "Cx0" greyed.
    void Start();
    // The page as opening an input file with this record leaves it: the time-step list set
    // from Tst, every field filled ("-1" where a field does not apply, greyed where it cannot).
    void Open(const TScenario& scenario);

    std::string Text(std::string_view control) const;
    int Index(std::string_view control) const;  // a list's item
    bool Enabled(std::string_view control) const;

    // A text typed into an edit; a new text of "WellsPump" runs its rule at once (a number
    // above 0 enables "Fw", 0 or less sets it to "-1" and greys it).
    void SetText(std::string_view control, const std::string& text);
    // What a check had to tell the user: empty when nothing. Error: the report of a text that
    // is not a whole number; refused: the value was not stored.
    struct TCheck {
        std::string Message;
        bool Error = false;
        bool Refused = false;
    };
    // The control is left: its check runs, as on the desktop's page ("A", "B", "Gi", "Gw",
    // "Ntst" and the time-step list have one; the others change nothing).
    TCheck Leave(std::string_view control);
    // An item chosen in a list: the drainage list's rule runs, the time-step list sets Tst.
    void Choose(std::string_view control, int index);

    // The page copied into a record as " Save / run " copies it (the titles, then the fields
    // with -1 where one does not apply), and the quick check of that record before it is
    // saved (the area fractions, the drain depth), whose messages go to problems. Throws
    // ConversionError, naming the text and the field, for a text that is not a number.
    TScenario Save(std::vector<std::string>& problems);

private:
    struct TPage;
    std::unique_ptr<TPage> P;
};

// ---------------------------------------------------------------------------------------------
// Result files

// The result and frequency texts of a series' records, and the files: written beside
// inputPath with the extensions ".res" and ".frq", or in outputFolder, each replaced only when
// its new text is complete. The texts name inputPath, as the desktop program's files do.
// Throws FileError when a file cannot be written.
void WriteResultFiles(const std::vector<TStepRecord>& records, const std::string& inputPath,
                      const std::string& outputFolder = {});
// The same at paths of the caller's choice, both or neither; the banner names the result file.
// Throws FileError also when a path holds a control character or both are the same file.
void WriteResultFilesTo(const std::vector<TStepRecord>& records, const std::string& inputPath,
                        const std::string& resultPath, const std::string& frequencyPath);

// The message of a file that could not be opened, as the program words it (with the input-file
// reader's spelling when misspelled), the system's reason after it when there is one. The
// readers above throw FileError with it, which also gives the file (Path), the reason (Reason)
// and the system's error number (ErrorNumber).
std::string CouldNotOpenText(const std::string& name, bool misspelled, const std::string& reason);

// Reads the records of a result file (.res): every value with its applicability, and the
// frequency lines. All or nothing: throws FileError when it cannot be read or holds no whole
// series of records (damaged, cut short), and ConversionError when a value is not a number.
std::vector<TStepRecord> ReadResultFile(const std::string& path);

// ---------------------------------------------------------------------------------------------
// Studies

// A reported output symbol over the time steps of a series (record 0 left out), counting the
// steps where it applies, as a sweep sums it up: its value at the last step, its mean and its
// maximum; NaN where none applies (the last: where it does not apply at the last step).
struct TSymbolSummary {
    double Last, Mean, Max;
};
std::vector<TSymbolSummary> Summarize(const std::vector<TStepRecord>& records, const std::vector<TOut>& report);

// The output symbols a sweep reports unless told otherwise.
const std::vector<TOut>& DefaultSweepReport();

struct TSweepRequest {
    // The grid of the varied fields' values, the last varying fastest; or, when Sampled is
    // given, Samples Latin-hypercube samples of its ranges drawn from Seed.
    std::vector<TVariedField> Varied;
    std::vector<TSampledRange> Sampled;
    long long Samples = 0;
    std::uint64_t Seed = 1;
    const TChangeSchedule* Changes = nullptr;  // applied to every variant
    std::vector<TOut> Report;  // empty: DefaultSweepReport()
    int Jobs = 1;
    std::string Name;  // how messages name the base scenario; empty: basePath
    // Called after each variant with the number done so far, from the thread that ran it.
    std::function<void(size_t done)> Progress;
};

// The number of variants of the sweep of the request's fields; throws StudyError, and
// StudyInputError for the input it names, as Sweep does for fields that cannot be varied so.
size_t SweepCount(const TSweepRequest& request);

// A sweep's summary: for each variant its values of the varied symbols, its outcome, steps and
// message, and the last value, mean and maximum of each reported symbol (NaN where none).
struct TSweepTable {
    std::vector<std::string> Symbols;  // the varied symbols
    std::vector<TOut> Report;
    size_t Count = 0;
    std::vector<double> Values;  // Count rows of Symbols.size()
    std::vector<TRunOutcome> Outcomes;
    std::vector<int> Steps;
    std::vector<std::string> Messages;
    std::vector<double> Summary;  // Count rows of 3 * Report.size(): last, mean, maximum
    size_t BeyondBounds = 0;      // variants with values beyond their physical bounds
    // The typed values that ran as the input file holds them, each told once (at most three
    // per field, then how many more).
    std::vector<std::string> RoundedNotes;
};

// Runs a sweep or Monte Carlo study of the base scenario (read from basePath) on request.Jobs
// threads, each variant the base with the fields typed on its input page. Throws
// StudyInputError for fields that cannot be varied so, and StudyError for a change beyond the
// series.
TSweepTable Sweep(const TScenario& base, const std::string& basePath, const TSweepRequest& request);

// ---------------------------------------------------------------------------------------------
// Sensitivity analysis

// Morris' screening (mu_star, sigma) or Sobol's indices (S1, ST).
enum class TAnalysisMethod : std::uint8_t { Morris, Sobol };
// What sums a run up: an output's value at the last step, its mean or its maximum.
enum class TRunSummary : std::uint8_t { Last, Mean, Max };

struct TAnalysisInput {
    std::string Symbol;  // a number field of the input page ("Flr", or its caption)
    double Lo = 0, Hi = 0;
};
struct TAnalysisOutput {
    TOut Symbol{};
    TRunSummary Statistic = TRunSummary::Last;
};

struct TSensitivityRequest {
    std::vector<TAnalysisInput> Inputs;
    std::vector<TAnalysisOutput> Outputs;
    TAnalysisMethod Method = TAnalysisMethod::Sobol;
    size_t Samples = 0;  // Sobol's base samples (default 1000) or Morris' trajectories (default 20)
    std::uint64_t Seed = 1;
    const TChangeSchedule* Changes = nullptr;  // applied to every run
    int Jobs = 1;
    // Called after each run with the runs done so far, from the thread that ran it.
    std::function<void(size_t done)> Progress;
};

// One index of the table: method,input,output,index,value,low,high.
struct TSensitivityRow {
    std::string Method, Input, Output, Index;  // "sobol", "Flr", "CrA_mean", "S1"
    double Value = 0, Low = 0, High = 0;       // NaN where not defined
};

struct TSensitivityTable {
    std::vector<TSensitivityRow> Rows;
    size_t Samples = 0;            // base samples or trajectories
    size_t Runs = 0, FailedRuns = 0;
    std::vector<size_t> Used;      // per output: the samples or trajectories its indices use
    std::string Csv;               // the table as CSV text: method,input,output,index,value,low,high
};

// A sensitivity analysis of the base scenario (read from basePath), in its stages, so that its
// runs may be made elsewhere (a cluster's workers, with SensitivityRuns). The constructor
// checks the request on the base and draws the design from the seed; it throws StudyError for
// inputs or outputs that cannot be analysed (an unknown symbol, a list, an empty range, a field
// the base greys, a bound its checks refuse) and for a design of more than 1000000 runs.
class TSensitivityJob {
public:
    TSensitivityJob(const TScenario& base, const std::string& basePath, const TSensitivityRequest& request);
    ~TSensitivityJob();
    TSensitivityJob(const TSensitivityJob&) = delete;
    TSensitivityJob& operator=(const TSensitivityJob&) = delete;

    // The design's runs: their typed values, one per input.
    size_t RunCount() const;
    std::vector<double> Point(size_t i) const;
    // A run made elsewhere: its outcome and its value of each output (NaN where none).
    void SetRun(size_t i, TRunOutcome outcome, const std::vector<double>& values);
    // Makes the runs not set (on the request's Jobs threads) and computes the indices.
    TSensitivityTable Finish(const std::function<void(size_t done)>& progress = {});
    // The indices as a picture, a panel per output (after Finish).
    std::string PlotSvg(const std::string& title) const;

private:
    struct TJob;
    std::unique_ptr<TJob> J;
};

// The runs of typed points (one value per input each) that an analysis with these inputs and
// outputs makes, one after the other: what a cluster's worker computes. One outcome and one
// value per output for each point.
std::vector<std::pair<TRunOutcome, std::vector<double>>> SensitivityRuns(
    const TScenario& base, const std::string& basePath, const std::vector<TAnalysisInput>& inputs,
    const std::vector<TAnalysisOutput>& outputs, const TChangeSchedule* changes,
    const std::vector<std::vector<double>>& points);

// ---------------------------------------------------------------------------------------------
// Scenario tables

// A scenario table run as kestramo-cli batch runs it: every row (a field of a regional study,
// keyed by a column) is its base's input page with the row's symbol columns typed on it (in_A,
// in_B, in_Gw, in_IaA, in_IaB, in_Io for the six symbols that are also outputs; other columns
// are left out), run as a chain of series, optionally as a Monte Carlo sample drawn from the
// seed and the row's key, and summed up as it finishes.
struct TTableBatchRequest {
    std::string Table;       // the table's CSV text
    std::string TableName;   // how messages name it
    std::string KeyColumn;
    std::string BaseColumn;  // the column of the rows' own base input files; empty: none
    std::string BaseFolder;  // where those files are found
    std::string Changes;     // the CSV text of changes per row (key,step,symbol,value); empty: none
    std::string ChangesName;
    int Chain = 1;
    std::vector<TOut> Report;       // empty: DefaultSweepReport()
    std::vector<TSampledRange> Sampled;  // a Monte Carlo sample of these ranges per row
    long long Samples = 0;
    std::uint64_t Seed = 1;
    std::vector<TExceedance> Exceed;
    int Jobs = 1;
    std::string Start;       // "YYYY-MM-DD", the first day of the chains; empty: no dates
    bool KeepSteps = false;  // every step's reported values
};

class TBatchJob;

class TTableBatch {
public:
    // Reads the table and the changes and checks the request: throws StudyError for what cannot
    // be used (naming the table, line and column).
    TTableBatch(const TScenario& base, const std::string& basePath, const TTableBatchRequest& request);
    ~TTableBatch();
    TTableBatch(const TTableBatch&) = delete;
    TTableBatch& operator=(const TTableBatch&) = delete;

    size_t Count() const;  // rows
    // What a user should know before it runs: the columns left out, keys of changes without a row.
    std::vector<std::string> Notes() const;
    // The summary's numbers (TBatchRow::Numbers), by column ("CrA_last", "CrA_y30",
    // "CrA_last_p50", "p_CrA_above_8").
    std::vector<std::string> SummaryColumns() const;
    std::vector<TOut> Report() const;
    // The table's columns that are typed, each with the input symbol it types.
    std::vector<std::pair<std::string, std::string>> ColumnSymbols() const;
    int ChainSteps() const;
    int Years() const;
    bool Sampled() const;
    // The CSV texts of kestramo-cli batch: headers, and a row's lines.
    std::string SummaryHeader() const;
    std::string StepsHeader() const;
    void AppendSummaryRow(std::string& text, const TBatchRow& row) const;
    void AppendSteps(std::string& text, const TBatchRow& row) const;
    // Runs every row on request.Jobs threads and hands each to row in the table's order, one at
    // a time, as soon as it and every row before it are done.
    void Run(const std::function<void(const TBatchRow& row)>& row);

private:
    std::unique_ptr<TBatchJob> J;
};

// ---------------------------------------------------------------------------------------------
// Field observations and calibration

struct TObservations;

// One measurement of field observations.
struct TMeasurement {
    int Step = 0;  // 0 while its date is not placed on a step
    TOut Symbol{};
    double Value = 0, Weight = 1;
    std::optional<TDate> Date;
    int Line = 0;  // its line in the file
};

// Field observations: measured values of output symbols at time steps, from a CSV table in
// long form (step,symbol,value[,weight]) or wide form (step and a column per symbol).
class TFieldObservations {
public:
    // Throws StudyError naming name (the file), the line and the column of what cannot be
    // used, and FileError when the file cannot be read.
    static TFieldObservations Parse(std::string_view text, const std::string& name);
    static TFieldObservations Read(const std::string& path);

    const std::string& Name() const;
    const std::string& Text() const;  // the CSV text it was read from; empty when given as values
    // The changes as they were given, and their places; empty when read from CSV.
    const std::vector<TScheduledChange>& Given() const;
    const std::vector<std::string>& Places() const;
    size_t Count() const;              // the measurements
    std::vector<TOut> Symbols() const; // the observed symbols, in the result file's order
    size_t Excluded() const;           // the measurements of weight 0, left out
    std::vector<TMeasurement> Measurements() const;  // in the file's order
    // What a user should know of the file: the columns it ignores, the measurements left out.
    const std::vector<std::string>& Notes() const;
    // Given by date: compared once Dated has placed them on the steps of a calendar.
    bool ByDate() const;
    // The observations with their dates placed on the calendar's steps (themselves when they
    // have none). Throws StudyError naming the line of a date before the start or of a second
    // measurement of a symbol in one step.
    TFieldObservations Dated(const TSeriesCalendar& calendar) const;
    std::optional<TSeriesCalendar> Calendar() const;
    const TObservations& Points() const { return *Observed; }

private:
    std::shared_ptr<const TObservations> Observed;
    std::shared_ptr<const std::string> Csv;
};

// How well a run fits the observations of one symbol; NaN
// where a statistic is not defined.
struct TGoodnessOfFit {
    TOut Symbol{};
    int N = 0;
    double Rmse = 0, Bias = 0, Mae = 0, Nse = 0, R2 = 0;
    double Kge = 0;     // Kling-Gupta efficiency
    double LogNse = 0;  // the Nash-Sutcliffe efficiency of the logarithms; NaN when a value is not above 0
    bool NotPositive = false;  // an observed or simulated value is not above 0: no log-NSE
};
// What a reader of these statistics should know (a log-NSE left empty, and why), one line each.
std::vector<std::string> GoodnessOfFitNotes(const std::vector<TGoodnessOfFit>& stats);

// The goodness of fit of a series' records (record 0 first), taken as their result file holds
// them, so that a run in memory and its result file give the same. seriesName names the series
// in messages. Throws StudyError for an observation beyond the series or of a value that does
// not apply there.
std::vector<TGoodnessOfFit> CompareRecords(const std::vector<TStepRecord>& records, const TFieldObservations& observed,
                                           const std::string& seriesName);

// What a reader of a comparison should know of measurements the series shows in a way one may
// not expect: a drain water salinity Cd measured where the series' drains run dry (the result
// shows Cd as 0). One line per note.
std::vector<std::string> MeasurementNotes(const std::vector<TStepRecord>& records, const TFieldObservations& observed,
                                          const std::string& seriesName);

struct TCalibrationRequest {
    std::vector<TFittedRange> Fitted;  // the parameters
    const TChangeSchedule* Changes = nullptr;
    int Jobs = 1;
    std::uint64_t Seed = 1;
    long long MaxRuns = 0;  // 0: the default for the number of parameters
    // Behavioural runs: an objective at most this many times the best; 0: the F-test's bound
    // at 95 %, 1 + p / (n - p) F(p, n - p, 0.95) for p parameters and n observations.
    double BehaviouralFactor = 0;
    // Called after each run with the runs done and the most that are planned, from the thread
    // that made it.
    std::function<void(size_t done, size_t planned)> Progress;
    // Turned true, it stops the search at its next run; the best so far is reported.
    const std::atomic<bool>* Stop = nullptr;
};

// One run of a calibration.
struct TCalibrationRun {
    std::string Stage;             // "base", "sample", "search", "profile" or "jacobian"
    int Search = 0;                // the local search of a search run, the point of a profile run
    std::vector<double> Typed;     // the parameters as typed
    std::vector<double> Values;    // as the input file holds them; empty when the page refused one
    TRunOutcome Outcome = TRunOutcome::Ok;
    std::string Message;
    double Objective = 0;          // infinite when the run failed
};

// What a calibration found, with its report, runs table and summary as texts.
struct TCalibrationReport {
    std::vector<std::string> Symbols;  // the parameters
    std::vector<double> Lo, Hi;
    std::vector<double> BaseValues, SearchValues, FittedValues;
    std::vector<double> BehaviouralMin, BehaviouralMax;
    std::vector<TGoodnessOfFit> BaseStats, FittedStats;  // of the base's and of the fitted file's run
    double BaseObjective = 0, FittedObjective = 0;
    // The objective's share of each observed symbol (ObservedSymbols), for the base and the fit.
    std::vector<TOut> ObservedSymbols;
    std::vector<double> BaseObjectives, FittedObjectives;
    double BehaviouralFactor = 2;
    bool FTest = false;               // the factor is the F-test's at 95 %
    double BehaviouralThreshold = 0;  // the objective at most which a run is behavioural (GLUE)
    size_t Observations = 0, ExcludedObservations = 0;  // measurements used, and of weight 0
    // The linear uncertainty at the fitted values, per parameter (p x p for the matrices, row by
    // row); empty with UncertaintyWhy when it could not be computed. NaN where not defined.
    std::vector<double> StandardErrors, Low95, High95, Identifiability, Steps;
    std::vector<double> Covariance, Correlation, SingularValues;
    double ResidualVariance = 0;
    std::string UncertaintyWhy;
    // Each parameter's profile, the others searched anew: its values and the least objective.
    std::vector<std::vector<double>> ProfileValues, ProfileObjectives;
    // The fitted run's value of each measurement (Measurements() of the observations), NaN
    // where missing, and the residuals as a CSV table (step, date with a calendar, symbol,
    // observed, simulated, residual, weight).
    std::vector<double> FittedSimulated;
    std::string ResidualsCsv;
    std::vector<TCalibrationRun> Runs;
    size_t Best = 0;                  // the run with the least objective
    std::vector<bool> Behavioural;    // per run
    size_t FailedRuns = 0;
    std::vector<std::string> Warnings;  // a parameter on a bound or not identifiable
    bool Stopped = false;
    std::uint64_t Seed = 1;
    TScenario Fitted;                 // as its input file holds it
    std::string FittedText;           // that input file's text
    std::vector<TStepRecord> BaseRecords, FittedRecords;
    std::string ReportCsv, RunsCsv;   // the tidy report and the table of every run, as CSV text
    std::vector<std::string> Summary;
};

class TCalibration;

// The most runs a calibration of this many parameters makes unless told otherwise: 200 per
// parameter and 200 more, and those of its profiles and of its linear uncertainty.
long long DefaultCalibrationRuns(size_t parameters);

// A calibration of the base scenario (read from basePath) against field observations, in its
// stages, so that the global samples may run elsewhere
// (a cluster's workers, with CalibrationRuns). The constructor checks everything and runs the
// base: it throws StudyError for parameters that cannot be calibrated or observations the
// base cannot show, and InputErrorsFound (its Errors) when the base has input errors.
class TCalibrationJob {
public:
    TCalibrationJob(const TScenario& base, const std::string& basePath, const TFieldObservations& observed,
                    const TCalibrationRequest& request);
    ~TCalibrationJob();
    TCalibrationJob(const TCalibrationJob&) = delete;
    TCalibrationJob& operator=(const TCalibrationJob&) = delete;

    // The global start's samples, drawn up front from the seed: their typed values.
    size_t SampleCount() const;
    std::vector<double> Sample(size_t i) const;
    // A sample's run made elsewhere.
    void SetSample(size_t i, const TCalibrationRun& run);
    // Runs the samples not set, the local searches, the profiles and the fitted run; progress,
    // when given, hears of the runs in place of the request's. Throws StudyError when no run
    // computed.
    TCalibrationReport Finish(const std::function<void(size_t done, size_t planned)>& progress = {});

private:
    std::unique_ptr<TCalibration> Calibration;
    std::string BasePath;
};

// The runs of typed values that a calibration of these fitted ranges makes, one after the
// other: what a cluster's worker computes for a calibration's samples.
std::vector<TCalibrationRun> CalibrationRuns(const TScenario& base, const std::string& basePath,
                                             const TFieldObservations& observed, const std::vector<TFittedRange>& fitted,
                                             const TChangeSchedule* changes,
                                             const std::vector<std::vector<double>>& typed);

// ---------------------------------------------------------------------------------------------
// Texts in memory, for hosts without files of their own (a browser): the files' texts, read
// and made as the functions above read and write the files.

// Reads a scenario from an input file's text as ReadScenarioFile reads the file: messages and
// notes name name. Throws ConversionError (file, line, text and field) when a value is not a
// number.
TScenario ParseScenario(std::string_view text, const std::string& name, std::vector<std::string>& notes);
// The input file's text of a scenario, as WriteScenario writes it (CR LF line ends). Throws
// FileError when a value is too large for the file to be read back.
std::string ScenarioText(const TScenario& scenario);

// The result and frequency texts of a series' records, as WriteResultFiles writes them beside
// inputPath: the texts name inputPath with the extensions ".RES" and ".INP".
struct TResultTexts {
    std::string Result, Frequency;
};
TResultTexts ResultTexts(const std::vector<TStepRecord>& records, const std::string& inputPath);

// Reads the records of a result file's text as ReadResultFile reads the file, messages naming
// name.
std::vector<TStepRecord> ParseResultText(std::string_view text, const std::string& name);

// An output group of a result file's text, as the output page cuts it: the group file
// (.prn) as the desktop program saves it, numbers with decimalSeparator ('.' or ','), or the
// group as CSV; the group file names resultPath. Complete is false when the text ended early or
// held a bad cell: Text has the steps before the fault and Messages says what it was. Throws
// FileError when the text holds no result record or a record that does not fit the layout,
// and std::invalid_argument for a key that is not one of OutputGroupList()'s.
enum class TGroupFormat : std::uint8_t { GroupFile, Csv };
struct TGroupText {
    std::string Text;
    bool Complete = true;
    std::vector<std::string> Messages;
};
TGroupText OutputGroupText(std::string_view resultText, const std::string& resultPath, std::string_view key,
                           char decimalSeparator, TGroupFormat format = TGroupFormat::GroupFile);

// An output group of a result file's text as the desktop's output page shows it, numbers with
// decimalSeparator: its text lines (the source line naming resultPath, the titles, the header,
// the rows), the cells of its grid row by row (the header row first), and the grid's text as
// "to Clipboard" copies it. Complete and Messages, and what it throws, as for OutputGroupText.
struct TGroupView {
    std::vector<std::string> Lines;
    std::vector<std::vector<std::string>> Grid;
    std::string Clipboard;
    bool Complete = true;
    std::vector<std::string> Messages;
};
TGroupView OutputGroupView(std::string_view resultText, const std::string& resultPath, std::string_view key,
                           char decimalSeparator);

// The graph of an output group of a result file's text as an SVG picture of 742 x 447, as the
// desktop program draws it (without Qt: the same layout, texts held to Qt's widths), with the
// observations' points over it when given. Complete and Messages as for OutputGroupText.
// Throws KestramoError with the reason when there is nothing to draw, and as OutputGroupText.
TGroupText GraphSvg(std::string_view resultText, const std::string& resultPath, std::string_view key,
                    char decimalSeparator, const TFieldObservations* observed = nullptr);

// A group file's text (.prn) as "Group file" opens it on the output page, named name: its
// text lines as the page's text box shows them, and, when it is a group file, its key ("CrA",
// ...), its table as the page's grid shows a group (numbers with decimalSeparator; read with
// it, else with the other of point and comma) and the table's clipboard text. Complete is
// false, with the reason in Messages, when there is no table: a frequency text or another file
// ("This frequency group file is only meant for spreadsheet use. Graph cannot be made"), a file
// that ends early or holds a cell that is not a number.
struct TGroupFileView : TGroupView {
    std::string Key;
};
TGroupFileView GroupFileView(std::string_view groupText, const std::string& name, char decimalSeparator);
// The graph of a group file's text as an SVG picture, as the desktop program draws a group
// file opened with "Group file", with the observations' points over it when given. Throws
// KestramoError with the reason when there is nothing to draw (and as GroupFileView says).
TGroupText GroupFileGraphSvg(std::string_view groupText, const std::string& name, char decimalSeparator,
                             const TFieldObservations* observed = nullptr);

// Every output symbol of every record as one tidy CSV table.
std::string ResultTableCsv(const std::vector<TStepRecord>& records);
// The goodness of fit as a CSV table, one row per observed symbol.
std::string GoodnessOfFitCsv(const std::vector<TGoodnessOfFit>& stats);

// ---------------------------------------------------------------------------------------------
// The symbol table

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
