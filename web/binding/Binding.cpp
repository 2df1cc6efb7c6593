// The JavaScript binding of the library (embind), over kestramo/Kestramo.h alone: texts in,
// plain JavaScript objects out. Every function catches the library's errors and hands them
// back as {error: {kind, message, ...}}, which web/lib turns into its own error classes; the
// arguments were checked there, so that messages name the library's own arguments.
#include "kestramo/Kestramo.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cmath>
#include <exception>
#include <string>
#include <vector>

namespace {

using emscripten::val;
using namespace kestramo;

val Strings(const std::vector<std::string>& lines)
{
    val out = val::array();
    for (const std::string& line : lines) out.call<void>("push", line);
    return out;
}

std::vector<std::string> StringsOf(const val& array)
{
    std::vector<std::string> out;
    const unsigned n = array["length"].as<unsigned>();
    for (unsigned i = 0; i < n; ++i) out.push_back(array[i].as<std::string>());
    return out;
}

// A number for JavaScript: NaN (not defined) becomes null.
[[maybe_unused]] val Number(double x)
{
    return std::isnan(x) ? val::null() : val(x);
}

val ErrorOf(const char* kind, const std::string& message)
{
    val error = val::object();
    error.set("kind", std::string(kind));
    error.set("message", message);
    val out = val::object();
    out.set("error", error);
    return out;
}

// Runs f and returns what it gives, or the error it throws as {error}.
template <class F>
val Guarded(F&& f)
{
    try {
        return f();
    } catch (const InputErrorsFound& e) {
        val out = ErrorOf("InputError", e.what());
        out["error"].set("problems", Strings(e.Errors));
        return out;
    } catch (const ConversionError& e) {
        return ErrorOf("ConversionError", e.what());
    } catch (const StudyError& e) {
        return ErrorOf("StudyError", e.what());
    } catch (const KestramoError& e) {
        return ErrorOf("KestramoError", e.what());
    } catch (const std::invalid_argument& e) {
        return ErrorOf("RangeError", e.what());
    } catch (const std::exception& e) {
        return ErrorOf("Error", e.what());
    }
}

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
        case TInputType::Text: values.set(symbol, TextOf(d, s)); break;
        case TInputType::Real: values.set(symbol, RealOf(d, s)); break;
        case TInputType::Integer: values.set(symbol, IntegerOf(d, s)); break;
        }
    }
    return values;
}

val ReadScenarioText(const std::string& text, const std::string& name)
{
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
        const val keys = val::global("Object").call<val>("keys", values);
        for (const std::string& symbol : StringsOf(keys)) {
            const TInputSymbol* s = InputSymbolOf(symbol);
            if (s == nullptr) throw std::invalid_argument(symbol + " is not an input symbol");
            const val v = values[symbol];
            switch (s->Type) {
            case TInputType::Text: SetText(d, *s, v.as<std::string>(), v.as<std::string>()); break;
            case TInputType::Real: {
                const double x = v.as<double>();
                SetReal(d, *s, x, val::global("String")(v).as<std::string>());
                break;
            }
            case TInputType::Integer: SetInteger(d, *s, v.as<int>(), val::global("String")(v).as<std::string>()); break;
            }
        }
        val out = val::object();
        out.set("text", ScenarioText(d));
        return out;
    });
}

val Check(const std::string& text, const std::string& name)
{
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
        std::optional<TChangeSchedule> schedule;
        if (!changes.empty()) {
            schedule = TChangeSchedule::Parse(changes, changesName);
            for (const std::string& note : schedule->Notes()) notes.push_back("note: " + note);
        }
        TRunOptions options;
        options.Changes = schedule ? &*schedule : nullptr;
        options.Name = name;
        std::vector<std::string> warnings;
        options.OnRecord = [&](const TStepRecord& r) {
            for (std::string& line : StepWarnings(r)) warnings.push_back(std::move(line));
        };
        const TRunReport report = RunChecked(d, name, options);
        const TResultTexts texts = report.Records.empty() ? TResultTexts{} : ResultTexts(report.Records, name);
        val out = val::object();
        out.set("res", texts.Result);
        out.set("frq", texts.Frequency);
        out.set("status", std::string(OutcomeText(report.Outcome)));
        out.set("steps", report.StepsRun);
        out.set("warnings", Strings(warnings));
        out.set("notes", Strings(notes));
        out.set("boundsNotes", Strings(report.BoundsNotes));
        out.set("errors", Strings(report.Outcome == TRunOutcome::StepFailed ? std::vector<std::string>{report.FailureMessage}
                                                                            : report.ProblemLines()));
        out.set("message", report.Message());
        out.set("refusedStep", report.RefusedStep);
        return out;
    });
}

}  // namespace

EMSCRIPTEN_BINDINGS(kestramo)
{
    emscripten::function("version", emscripten::optional_override([] { return std::string(KESTRAMO_VERSION); }));
    emscripten::function("symbols", &SymbolList);
    emscripten::function("outputGroups", &GroupList);
    emscripten::function("readScenario", &ReadScenarioText);
    emscripten::function("writeScenario", &WriteScenarioText);
    emscripten::function("check", &Check);
    emscripten::function("run", &Run);
}
