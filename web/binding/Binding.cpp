// The JavaScript binding of the library (embind), over kestramo/Kestramo.h alone: texts in,
// plain JavaScript objects out. Every function catches the library's errors and hands them
// back as {error: {kind, message, ...}}, which web/lib turns into its own error classes; the
// arguments were checked there, so that messages name the library's own arguments.
#include "kestramo/Kestramo.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <atomic>
#include <cmath>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using emscripten::val;
using namespace kestramo;

// An empty vector gives an empty array, never null, and the order and any duplicates are kept. The
// strings pass through embind's own conversion, so a text whose encoding is not certain goes
// through Bytes instead.
val Strings(const std::vector<std::string>& lines)
{
    val out = val::array();
    for (const std::string& line : lines) out.call<void>("push", line);
    return out;
}

// The length is read once, before the loop, and each element has to be one that embind can turn
// into a std::string. WriteScenarioText reads the keys of its values this way, and Calibrate its
// list of symbols.
std::vector<std::string> StringsOf(const val& array)
{
    std::vector<std::string> out;
    const unsigned n = array["length"].as<unsigned>();
    for (unsigned i = 0; i < n; ++i) out.push_back(array[i].as<std::string>());
    return out;
}

// The val in out refers to the same JavaScript object as error, so callers can still add fields
// afterwards through out["error"].set, as GroupResult and Guarded do with the text, the problems
// and the input.
val ErrorOf(const char* kind, const std::string& message)
{
    val error = val::object();
    error.set("kind", std::string(kind));
    error.set("message", message);
    val out = val::object();
    out.set("error", error);
    return out;
}

// A text as its bytes (a Uint8Array of its own): the worker reads them as UTF-8, or Latin-1
// where they are not.
val Bytes(const std::string& text)
{
    // typed_memory_view is only a window on the module's memory, not a copy. Without slice the
    // result would point at the string's storage, which is gone or reused once the string is
    // destroyed, and growing the memory would detach it.
    return val(emscripten::typed_memory_view(text.size(), reinterpret_cast<const unsigned char*>(text.data())))
        .call<val>("slice");
}

val TextResult(const std::string& text)
{
    val out = val::object();
    out.set("text", Bytes(text));
    return out;
}

// A group's text, or the error of a result text that ended early or held a bad cell, with the
// steps before the fault.
val GroupResult(const TGroupText& g)
{
    // A complete group comes back as {text}, even if it has messages. Otherwise only the first
    // message is told, and the partial text goes inside the error object, so that a caller testing
    // for error never takes it for a whole result.
    if (g.Complete) return TextResult(g.Text);
    val out = ErrorOf("KestramoError", g.Messages.empty() ? "the result text is incomplete" : g.Messages.front());
    out["error"].set("text", Bytes(g.Text));
    return out;
}

// Runs f and returns what it gives, or the error it throws as {error}.
template <class F>
val Guarded(F&& f)
{
    // C++ takes the first handler that fits, so the handlers run from the particular to the
    // general and the one for std::exception has to stay last. A new error class needs its handler
    // above that of its base class, or it is reported under the base's kind.
    try {
        return f();
    } catch (const InputErrorsFound& e) {
        val out = ErrorOf("InputError", e.what());
        out["error"].set("problems", Strings(e.Errors));
        return out;
    } catch (const ConversionError& e) {
        return ErrorOf("ConversionError", e.what());
    } catch (const StudyInputError& e) {
        // With the input it is about, for the library to say where that came from.
        static const char* const inputs[] = {"varied", "sampled", "grid", "samples", "fitted", "max_runs", "behavioural", "change"};
        val out = ErrorOf("StudyError", e.what());
        // The table is indexed by the number of e.Input, so its names have to stand in the order
        // of that enumeration: 0 gives "varied", 3 gives "samples". A value added to the
        // enumeration needs its name here at the same place.
        out["error"].set("input", std::string(inputs[static_cast<size_t>(e.Input)]));
        out["error"].set("index", static_cast<double>(e.Index));
        out["error"].set("item", static_cast<double>(e.Item));
        return out;
    } catch (const StudyError& e) {
        return ErrorOf("StudyError", e.what());
    } catch (const KestramoError& e) {
        return ErrorOf("KestramoError", e.what());
    } catch (const std::invalid_argument& e) {
        // The bad symbols, page numbers and page calls thrown below arrive here, and so does a
        // seed without digits in Calibrate, as std::stoull throws invalid_argument for it. A seed
        // too large for 64 bits throws out_of_range, which is no invalid_argument, and ends in the
        // handler below as "Error".
        return ErrorOf("RangeError", e.what());
    } catch (const std::exception& e) {
        return ErrorOf("Error", e.what());
    }
}

// The array and its objects are built anew at each call, in the order of Symbols(), so a change
// made to them in JavaScript does not reach the library's table or a later call.
val SymbolList()
{
    val out = val::array();
    for (const TSymbolInfo& s : Symbols()) {
        val o = val::object();
        o.set("symbol", s.Symbol);
        o.set("kind", s.Kind);
        o.set("type", s.Type);
        o.set("perSeason", s.PerSeason);
        o.set("unit", s.Unit);
        o.set("longName", s.LongName);
        o.set("description", s.Description);
        o.set("applies", s.Applies);
        o.set("default", s.Default);
        o.set("pageLabel", s.PageLabel);
        o.set("inputGroup", s.InputGroup);
        o.set("resultLine", s.ResultLine);
        out.call<void>("push", o);
    }
    return out;
}

val GroupList()
{
    val out = val::array();
    for (const TOutputGroupInfo& g : OutputGroupList()) {
        val o = val::object();
        o.set("key", g.Key);
        o.set("caption", g.Caption);
        o.set("title", g.Title);
        // The group's symbols are enumeration values in C++; JavaScript gets their names, in the
        // group's own order.
        val symbols = val::array();
        for (TOut s : g.Symbols) symbols.call<void>("push", std::string(OutputSymbolName(s)));
        o.set("symbols", symbols);
        o.set("waterLevel", g.WaterLevel);
        out.call<void>("push", o);
    }
    return out;
}

// The values of a scenario by symbol: numbers, and texts for the titles and Tst.
val ValuesOf(const TScenario& d)
{
    val values = val::object();
    for (const TInputSymbol& s : InputSymbols()) {
        const std::string symbol(s.Symbol);
        switch (s.Type) {
        // Texts leave as bytes, because those of an input file need not be UTF-8 and a conversion
        // to a JavaScript string could damage them. Numbers need no such care and go out as they
        // are.
        case TInputType::Text: values.set(symbol, Bytes(TextOf(d, s))); break;
        case TInputType::Real: values.set(symbol, RealOf(d, s)); break;
        case TInputType::Integer: values.set(symbol, IntegerOf(d, s)); break;
        }
    }
    return values;
}

val ReadScenarioText(const std::string& text, const std::string& name)
{
    // A text that cannot be parsed throws and comes back as {error}; remarks that do not stop the
    // reading are gathered in notes and returned beside the values.
    return Guarded([&] {
        std::vector<std::string> notes;
        const TScenario d = ParseScenario(text, name, notes);
        val out = val::object();
        out.set("values", ValuesOf(d));
        out.set("notes", Strings(notes));
        return out;
    });
}

// A scenario of values by symbol (those not given keep the page's defaults of a new record),
// as its input file's text.
val WriteScenarioText(const val& values)
{
    return Guarded([&] {
        TScenario d;
        // Object.keys gives only the object's own enumerable keys, so a symbol the caller left out
        // is never touched and keeps the value that the new TScenario gave it.
        const val keys = val::global("Object").call<val>("keys", values);
        for (const std::string& symbol : StringsOf(keys)) {
            const TInputSymbol* s = InputSymbolOf(symbol);
            // An unknown key stops the whole call instead of being passed over, so a misspelt
            // symbol cannot quietly leave its default in the file.
            if (s == nullptr) throw std::invalid_argument(symbol + " is not an input symbol");
            const val v = values[symbol];
            switch (s->Type) {
            case TInputType::Text: SetText(d, *s, v.as<std::string>(), v.as<std::string>()); break;
            case TInputType::Real: {
                const double x = v.as<double>();
                // The number is set together with its text as JavaScript's String writes it: 0.1
                // goes in as the double and as "0.1", and 2.50 as "2.5". The text therefore does
                // not depend on how C++ would format the double.
                SetReal(d, *s, x, val::global("String")(v).as<std::string>());
                break;
            }
            case TInputType::Integer: SetInteger(d, *s, v.as<int>(), val::global("String")(v).as<std::string>()); break;
            }
        }
        val out = val::object();
        out.set("text", Bytes(ScenarioText(d)));
        return out;
    });
}

val Check(const std::string& text, const std::string& name)
{
    // Two kinds of trouble are kept apart: a text that cannot be read comes back as {error}, while
    // one that reads well but fails the check gives an ordinary result with its problems listed.
    // An empty problems list means that CheckScenario found nothing.
    return Guarded([&] {
        std::vector<std::string> notes;
        const TScenario d = ParseScenario(text, name, notes);
        val out = val::object();
        out.set("problems", Strings(CheckScenario(d)));
        out.set("notes", Strings(notes));
        return out;
    });
}

val Run(const std::string& text, const std::string& name, const std::string& changes, const std::string& changesName)
{
    return Guarded([&] {
        std::vector<std::string> notes;
        const TScenario d = ParseScenario(text, name, notes);
        // Left empty when no changes text is given, and options.Changes is then null. It is
        // declared out here, not inside the if, because options keeps a pointer to it that has to
        // stay valid through RunChecked.
        std::optional<TChangeSchedule> schedule;
        if (!changes.empty()) {
            schedule = TChangeSchedule::Parse(changes, changesName);
            // The schedule's notes join those of the input file in one list, and the prefix is
            // added here.
            for (const std::string& note : schedule->Notes()) notes.push_back("note: " + note);
        }
        TRunOptions options;
        options.Changes = schedule ? &*schedule : nullptr;
        options.Name = name;
        const TRunReport report = RunChecked(d, name, options);
        std::vector<std::string> warnings;
        for (const TStepRecord& r : report.Records)
            if (!r.Warnings.empty())
                for (std::string& line : StepWarnings(r)) warnings.push_back(std::move(line));
        // A run refused before its first step has no records; ResultTexts is then not called, and
        // res and frq come out as empty byte arrays rather than as an error.
        const TResultTexts texts = report.Records.empty() ? TResultTexts{} : ResultTexts(report.Records, name);
        val out = val::object();
        out.set("res", Bytes(texts.Result));
        out.set("frq", Bytes(texts.Frequency));
        // A run that stopped early still returns an ordinary result with the texts of the steps it
        // has. The caller has to look at status and errors, since {error} comes only when
        // something was thrown.
        out.set("status", std::string(OutcomeText(report.Outcome)));
        out.set("steps", report.StepsRun);
        out.set("warnings", Strings(warnings));
        out.set("notes", Strings(notes));
        out.set("boundsNotes", Strings(report.BoundsNotes));
        // A failed step is told by its one failure message, and every other outcome by the
        // report's problem lines.
        out.set("errors", Strings(report.Outcome == TRunOutcome::StepFailed ? std::vector<std::string>{report.FailureMessage}
                                                                            : report.ProblemLines()));
        out.set("message", report.Message());
        out.set("refusedStep", report.RefusedStep);
        return out;
    });
}

val Group(const std::string& res, const std::string& name, const std::string& key, const std::string& decimal, bool csv)
{
    return Guarded([&] {
        // Only the first character of decimal counts, so "," gives a decimal comma. The string
        // must not be empty, as front() of an empty string is undefined; the same holds for the
        // other functions here that take decimal.
        return GroupResult(OutputGroupText(res, name, key, decimal.front(), csv ? TGroupFormat::Csv : TGroupFormat::GroupFile));
    });
}

val Graph(const std::string& res, const std::string& name, const std::string& key, const std::string& decimal,
          const std::string& observed, const std::string& observedName)
{
    // An empty observed text means a graph without observations, handed on as a null pointer. A
    // text that is given but cannot be parsed throws, and then no graph is drawn at all. The
    // optional outlives the call that gets its address.
    return Guarded([&] {
        std::optional<TFieldObservations> o;
        if (!observed.empty()) o = TFieldObservations::Parse(observed, observedName);
        return GroupResult(GraphSvg(res, name, key, decimal.front(), o ? &*o : nullptr));
    });
}

// A group file's text as "Group file" opens it: {lines, key, grid, clipboard, message}, key
// empty and message the reason when it holds no group to show as a table and a graph.
val GroupFile(const std::string& text, const std::string& name, const std::string& decimal)
{
    // Messages are no error here, unlike in GroupView: the lines come back in any case, so that a
    // file can be shown as text even when it has no table or graph.
    return Guarded([&] {
        const TGroupFileView v = GroupFileView(text, name, decimal.front());
        val out = val::object();
        out.set("lines", Strings(v.Lines));
        out.set("key", v.Key);
        val grid = val::array();
        for (const std::vector<std::string>& row : v.Grid) grid.call<void>("push", Strings(row));
        out.set("grid", grid);
        out.set("clipboard", v.Clipboard);
        out.set("message", v.Messages.empty() ? std::string() : v.Messages.front());
        return out;
    });
}

val GroupFileGraph(const std::string& text, const std::string& name, const std::string& decimal,
                   const std::string& observed, const std::string& observedName)
{
    // Takes no key, only the group file's own text; the observations are optional in the same way
    // as for Graph.
    return Guarded([&] {
        std::optional<TFieldObservations> o;
        if (!observed.empty()) o = TFieldObservations::Parse(observed, observedName);
        return GroupResult(GroupFileGraphSvg(text, name, decimal.front(), o ? &*o : nullptr));
    });
}

val GroupView(const std::string& res, const std::string& name, const std::string& key, const std::string& decimal)
{
    return Guarded([&] {
        const TGroupView v = OutputGroupView(res, name, key, decimal.front());
        // An incomplete group is refused outright here, without the partial text that Group and
        // Graph add to the error.
        if (!v.Complete) return ErrorOf("KestramoError", v.Messages.empty() ? "the result text is incomplete" : v.Messages.front());
        val out = val::object();
        out.set("lines", Strings(v.Lines));
        val grid = val::array();
        for (const std::vector<std::string>& row : v.Grid) grid.call<void>("push", Strings(row));
        out.set("grid", grid);
        out.set("clipboard", v.Clipboard);
        return out;
    });
}

// A series one time step at a time, with the input changes typed on the input page between
// the steps (TPageSteps), for the web app's run control.
class TSeriesHandle {
public:
    // after: where another series ended (a state file's text), for a series that goes on from
    // there; empty for a series of its own.
    val Start(const std::string& text, const std::string& name, const std::string& after, const std::string& afterName)
    {
        return Guarded([&] {
            Name = name;
            const TScenario d = ParseScenario(text, name, Notes);
            std::optional<TEndState> end;
            // The end state is read before Steps is replaced, so if either text fails to parse,
            // Steps stays as it was, which is null on a new handle.
            if (!after.empty()) end = ParseStateFile(after, afterName);
            Steps = std::make_unique<TPageSteps>(d, name, name, end ? &*end : nullptr);
            Nm = d.Nm;
            // An empty object only says that nothing was thrown. The reader's notes are not
            // returned here; they wait in Notes until the first call of Next.
            return val::object();
        });
    }

    // The desktop's next series after ended, which ended or was stopped: from the engine as
    // ended left it.
    val StartFollowing(const std::string& text, const std::string& name, const TSeriesHandle& ended)
    {
        return Guarded([&] {
            Name = name;
            const TScenario d = ParseScenario(text, name, Notes);
            // The new steps are built from those of ended, so ended must have been started itself.
            // Its Steps is dereferenced without a test.
            Steps = std::make_unique<TPageSteps>(*ended.Steps, d, name, name);
            Nm = d.Nm;
            return val::object();
        });
    }

    // The series goes on after the bottom of the aquifer or a refused later step; false when
    // it cannot.
    bool GoOn() { return Steps->GoOn(); }

    // Where the series stands after its last step, as a state file's text; null before the
    // first step.
    val End() const
    {
        return Guarded([&] {
            const std::optional<TEndState>& end = Steps->Report().End;
            val out = val::object();
            // The state is wrapped in an object even when there is none, so that a caller can tell
            // a null text from {error}.
            out.set("text", end ? Bytes(StateFileText(*end)) : val::null());
            return out;
        });
    }

    // Types the values of the input file's text that differ from the series' input, then
    // computes the next step: {status, step, steps, over, warnings, problems, notes}.
    val Next(const std::string& text)
    {
        return Guarded([&] {
            // Takes the notes kept since the start, so that they are told once and not again with
            // each step. The clear is needed because a vector that was moved from is not
            // guaranteed to be empty.
            std::vector<std::string> notes = std::move(Notes);
            Notes.clear();
            val out = val::object();
            // Counted before the step, to tell below which records, if any, this call added.
            const size_t before = Steps->Report().Records.size();
            std::string status;
            std::vector<std::string> problems;
            // A series that is over computes nothing and does not even parse the text; it reports
            // again how it ended. Calling Next once too often is therefore harmless, and gives
            // step 0 and no warnings.
            if (Steps->Over()) {
                const TRunOutcome outcome = Steps->Report().Outcome;
                status = outcome == TRunOutcome::InputErrors     ? "errors"
                         : outcome == TRunOutcome::BottomReached ? "bottom"
                                                                 : "ended";
                problems = Steps->Report().ProblemLines();
            } else {
                // Stands outside the inner try on purpose: a text that cannot be read goes to
                // Guarded and comes back as {error}, not as the status "failed".
                const TScenario wanted = ParseScenario(text, Name, notes);
                try {
                    // True leaves the status to the stop reason, where anything but the bottom or
                    // the end means "continue". False sends us to the outcome: input errors give
                    // "errors" with their problem lines, and the rest "bottom" or "ended".
                    if (Steps->Next(wanted, notes)) {
                        const TSeriesStop stop = Steps->Report().Stop;
                        status = stop == TSeriesStop::BottomReached ? "bottom" : stop == TSeriesStop::Ended ? "ended" : "continue";
                    } else if (Steps->Report().Outcome == TRunOutcome::InputErrors) {
                        status = "errors";
                        problems = Steps->Report().ProblemLines();
                    } else {
                        status = Steps->Report().Outcome == TRunOutcome::BottomReached ? "bottom" : "ended";
                    }
                } catch (const StudyError&) {
                    // Passed on to Guarded, which returns it as {error} with its kind and input,
                    // so that the handler below cannot turn it into a failed step.
                    throw;
                } catch (const KestramoError& e) {
                    // A failure while computing becomes a status in an ordinary result, so that
                    // the notes and the other fields still reach the caller.
                    status = "failed";
                    problems = {e.what()};
                }
            }
            const std::vector<TStepRecord>& records = Steps->Report().Records;
            std::vector<std::string> warnings;
            for (size_t i = before; i < records.size(); ++i)
                for (std::string& line : StepWarnings(records[i])) warnings.push_back(std::move(line));
            out.set("status", status);
            // 0 when this call added no record. With 3 records before and 4 after, the step is the
            // number of the last one, and the warnings above come from the record at index 3
            // alone.
            out.set("step", records.size() > before ? Steps->LastStepNo() : 0);
            out.set("steps", Nm);
            // Asked after the step, so it already tells whether another call of Next would compute
            // anything.
            out.set("over", Steps->Over());
            out.set("warnings", Strings(warnings));
            out.set("problems", Strings(problems));
            out.set("notes", Strings(notes));
            return out;
        });
    }

    // The result and frequency texts of the series so far.
    val Texts() const
    {
        return Guarded([&] {
            const std::vector<TStepRecord>& records = Steps->Report().Records;
            // Before the first step there are no records, and both texts are empty. The texts are
            // made anew from all records at each call, so the work grows with the length of the
            // series.
            const TResultTexts texts = records.empty() ? TResultTexts{} : ResultTexts(records, Name);
            val out = val::object();
            out.set("res", Bytes(texts.Result));
            out.set("frq", Bytes(texts.Frequency));
            return out;
        });
    }

private:
    // Kept from the start, as Next needs it to parse each text and Texts to write the results.
    std::string Name;
    std::vector<std::string> Notes;  // the reader's, told with the first step
    // Null until Start or StartFollowing has succeeded; starting again on the same handle replaces
    // the steps and destroys the old ones.
    std::unique_ptr<TPageSteps> Steps;
    // Copied from the scenario the series was started with and returned by Next as steps; the
    // texts given to Next do not change it.
    int Nm = 0;
};

val Table(const std::string& res, const std::string& name)
{
    // Works from a result text, not from a run, so the text is first parsed back into records.
    return Guarded([&] { return TextResult(ResultTableCsv(ParseResultText(res, name))); });
}

val Compare(const std::string& res, const std::string& name, const std::string& observed, const std::string& observedName)
{
    return Guarded([&] {
        const std::vector<TStepRecord> records = ParseResultText(res, name);
        // The observations are required here, unlike for the graphs: an empty text is handed to
        // the parser like any other.
        const TFieldObservations o = TFieldObservations::Parse(observed, observedName);
        return TextResult(GoodnessOfFitCsv(CompareRecords(records, o, name)));
    });
}

// A calibration; progress(done, planned) is called after every run and returns true to stop
// the search, which then reports the best so far.
val Calibrate(const std::string& text, const std::string& name, const std::string& observed,
              const std::string& observedName, const val& symbols, const val& lo, const val& hi,
              const std::string& changes, const std::string& changesName, const std::string& seed, double maxRuns,
              double behavioural, const val& progress)
{
    return Guarded([&] {
        std::vector<std::string> notes;
        const TScenario d = ParseScenario(text, name, notes);
        const TFieldObservations o = TFieldObservations::Parse(observed, observedName);
        std::optional<TChangeSchedule> schedule;
        if (!changes.empty()) schedule = TChangeSchedule::Parse(changes, changesName);
        TCalibrationRequest request;
        const std::vector<std::string> fit = StringsOf(symbols);
        // The three arrays are read side by side, so lo and hi need a number for every symbol:
        // with symbols [A, B], lo [1, 2] and hi [5, 9], A is fitted from 1 to 5 and B from 2 to 9.
        for (size_t i = 0; i < fit.size(); ++i) request.Fitted.push_back({fit[i], lo[i].as<double>(), hi[i].as<double>()});
        request.Changes = schedule ? &*schedule : nullptr;
        // The seed comes as text because a JavaScript number holds whole numbers exactly only up
        // to 2^53, while stoull reads the full 64 bits.
        request.Seed = std::stoull(seed);
        // Comes as a double, the plain JavaScript number, and the cast drops any fraction.
        request.MaxRuns = static_cast<long long>(maxRuns);
        request.BehaviouralFactor = behavioural;
        std::atomic<bool> stop{false};
        request.Stop = &stop;
        request.Progress = [&](size_t done, size_t planned) {
            // The flag is only ever set, never cleared, so once progress has returned true, later
            // answers cannot take the stop back.
            if (progress(static_cast<double>(done), static_cast<double>(planned)).as<bool>()) stop = true;
        };
        // Declared after schedule, stop and request, so it is destroyed before them. The request
        // holds pointers to the first two, and its Progress refers to stop, so this order has to
        // stay.
        TCalibrationJob job(d, name, o, request);
        const TCalibrationReport report = job.Finish();
        val out = val::object();
        out.set("report", Bytes(report.ReportCsv));
        out.set("runs", Bytes(report.RunsCsv));
        out.set("fitted", Bytes(report.FittedText));
        out.set("summary", Strings(report.Summary));
        out.set("warnings", Strings(report.Warnings));
        out.set("notes", Strings(notes));
        // A stopped search is an ordinary result with all its fields, and this flag is what tells
        // it from a finished one.
        out.set("stopped", report.Stopped);
        out.set("runCount", static_cast<double>(report.Runs.size()));
        val fitted = val::object();
        // Symbols and FittedValues are read in step, the value at each index belonging to the
        // symbol at that index.
        for (size_t i = 0; i < report.Symbols.size(); ++i) fitted.set(report.Symbols[i], report.FittedValues[i]);
        out.set("values", fitted);
        out.set("objective", report.FittedObjective);
        out.set("baseObjective", report.BaseObjective);
        return out;
    });
}

// ---------------------------------------------------------------------------------------------
// The web app's input pages: the input page without a window, each living in the worker under
// a number of its own.

std::map<int, std::unique_ptr<TInputPage>> Pages;
// Only ever counts up, and closing a page does not give its number back. An old number can
// therefore never reach a newer page; the first page is 1.
int LastHandle = 0;

// The reference stays good until "close" erases the page, as each page is held by its own pointer
// and does not move when others are added.
TInputPage& PageOf(int id)
{
    const auto it = Pages.find(id);
    if (it == Pages.end()) throw std::invalid_argument("no input page " + std::to_string(id));
    return *it->second;
}

// {texts, indexes, enabled} by control.
val PageState(const TInputPage& page)
{
    // The whole state is sent every time, not just what changed, because one call may alter the
    // text, index or enabling of other controls than the one it names.
    val texts = val::object();
    val indexes = val::object();
    val enabled = val::object();
    for (const std::string& c : TInputPage::Controls()) {
        texts.set(c, page.Text(c));
        indexes.set(c, page.Index(c));
        enabled.set(c, page.Enabled(c));
    }
    val out = val::object();
    out.set("texts", texts);
    out.set("indexes", indexes);
    out.set("enabled", enabled);
    return out;
}

// The state sits under a key of its own, so that callers can put id, notes or message beside it.
val StateResult(const TInputPage& page)
{
    val out = val::object();
    out.set("state", PageState(page));
    return out;
}

val PageNew(const std::string& decimal)
{
    return Guarded([&] {
        Pages[++LastHandle] = std::make_unique<TInputPage>(decimal.front());
        val out = StateResult(*Pages[LastHandle]);
        out.set("id", LastHandle);
        return out;
    });
}

// The call of a page: "start", "open" (an input file's text and name), "setText" (control,
// text), "leave" (control), "choose" (control, index), "save", "state" or "close".
val PageCall(int id, const std::string& call, const val& args)
{
    return Guarded([&] {
        // Handled before PageOf, which would throw for an unknown number. Erasing a number that is
        // not there does nothing, so a page may be closed twice; the answer has no state, since
        // the page is gone.
        if (call == "close") {
            Pages.erase(id);
            return val::object();
        }
        TInputPage& page = PageOf(id);
        if (call == "start") {
            page.Start();
        } else if (call == "open") {
            std::vector<std::string> notes;
            // The text is parsed before Open is called, so a file that cannot be read leaves the
            // page as it was.
            page.Open(ParseScenario(args[0].as<std::string>(), args[1].as<std::string>(), notes));
            val out = StateResult(page);
            out.set("notes", Strings(notes));
            return out;
        } else if (call == "setText") {
            page.SetText(args[0].as<std::string>(), args[1].as<std::string>());
        } else if (call == "leave") {
            const TInputPage::TCheck check = page.Leave(args[0].as<std::string>());
            // Read after Leave, so that the state includes whatever the check did to the page.
            val out = StateResult(page);
            out.set("message", check.Message);
            out.set("notWholeNumber", check.Error);
            out.set("refused", check.Refused);
            return out;
        } else if (call == "choose") {
            page.Choose(args[0].as<std::string>(), args[1].as<int>());
        } else if (call == "save") {
            std::vector<std::string> problems;
            std::string inp;
            try {
                const TScenario d = page.Save(problems);
                // The file's text is written only when Save reports no problem; otherwise inp
                // stays empty, and the caller has to look at problems before using it.
                if (problems.empty()) inp = ScenarioText(d);
            } catch (const ConversionError& e) {
                // Replaces whatever problems were gathered before. Caught here rather than in
                // Guarded, so that the page's state is returned along with the message.
                problems = {e.what()};
            }
            val out = StateResult(page);
            out.set("inp", Bytes(inp));
            out.set("problems", Strings(problems));
            return out;
        } else if (call != "state") {
            // "state" has no branch of its own: it changes nothing and falls through to the return
            // below, as do "start", "setText" and "choose" once they are done. Any other name is
            // refused.
            throw std::invalid_argument("an input page has no call " + call);
        }
        return StateResult(page);
    });
}

}  // namespace

// The quoted names are what JavaScript calls, and some differ from the C++ ones: Graph is
// graphSvg, and GroupFileGraph is groupFileGraphSvg. A C++ function can be renamed freely, but a
// change to a quoted name breaks its callers.
EMSCRIPTEN_BINDINGS(kestramo)
{
    emscripten::function("version", emscripten::optional_override([] { return std::string(KESTRAMO_VERSION); }));
    emscripten::function("symbols", &SymbolList);
    emscripten::function("outputGroups", &GroupList);
    emscripten::function("readScenario", &ReadScenarioText);
    emscripten::function("writeScenario", &WriteScenarioText);
    emscripten::function("check", &Check);
    emscripten::function("run", &Run);
    emscripten::function("group", &Group);
    emscripten::function("graphSvg", &Graph);
    emscripten::function("table", &Table);
    emscripten::function("groupView", &GroupView);
    emscripten::function("groupFile", &GroupFile);
    emscripten::function("groupFileGraphSvg", &GroupFileGraph);
    // JavaScript makes a Series empty and then has to call start or startFollowing. The object
    // lives in the module's memory, so the caller has to release it with embind's delete() when
    // done.
    emscripten::class_<TSeriesHandle>("Series")
        .constructor<>()
        .function("start", &TSeriesHandle::Start)
        .function("startFollowing", &TSeriesHandle::StartFollowing)
        .function("next", &TSeriesHandle::Next)
        .function("texts", &TSeriesHandle::Texts)
        .function("goOn", &TSeriesHandle::GoOn)
        .function("end", &TSeriesHandle::End);
    emscripten::function("compare", &Compare);
    emscripten::function("calibrate", &Calibrate);
    emscripten::function("pageNew", &PageNew);
    emscripten::function("pageCall", &PageCall);
}
