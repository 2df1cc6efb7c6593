// Series: a scenario's whole series run in C++ and kept there, its records as NumPy arrays,
// its warnings and summary, its files, and result files read back.
#include "Batch.h"
#include "Binding.h"

#include <pybind11/numpy.h>

#include <array>
#include <chrono>
#include <cstring>
#include <limits>
#include <locale>
#include <sstream>

namespace kestramo::python {

namespace {

std::shared_ptr<TPySeries> SeriesOf(TRunReport&& r, const std::string& inputPath)
{
    auto series = std::make_shared<TPySeries>();
    series->Records = std::move(r.Records);
    series->Stop = r.Stop;
    series->StepsRun = r.StepsRun;
    series->InputPath = inputPath;
    series->End = r.End;
    return series;
}

std::vector<std::string> OutputSymbols()
{
    std::vector<std::string> out;
    for (int i = 0; i < OutputCount; ++i) out.emplace_back(OutputSymbolName(static_cast<TOut>(i)));
    return out;
}

// The values of the records, one row per record and NaN where a value does not apply, in
// column order: each output symbol's values lie together, as a table's block of columns holds
// them.
py::array_t<double, py::array::f_style> ValuesArray(const std::vector<TStepRecord>& records)
{
    const auto n = static_cast<py::ssize_t>(records.size());
    py::array_t<double, py::array::f_style> a({n, static_cast<py::ssize_t>(OutputCount)});
    double* column = a.mutable_data();
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    for (int i = 0; i < OutputCount; ++i, column += n) {
        const auto o = static_cast<TOut>(i);
        for (py::ssize_t k = 0; k < n; ++k) {
            const TStepRecord& r = records[static_cast<size_t>(k)];
            column[k] = r.Applies(o) ? r[o] : NaN;
        }
    }
    return a;
}

py::array_t<std::int32_t> NumbersArray(const std::vector<TStepRecord>& records)
{
    py::array_t<std::int32_t> a(static_cast<py::ssize_t>(records.size()));
    auto n = a.mutable_unchecked<1>();
    for (size_t i = 0; i < records.size(); ++i) n(static_cast<py::ssize_t>(i)) = records[i].Number;
    return a;
}

// A series as kestramo-cli run computes it, with a warning, as its note, at each step whose
// values are beyond their physical bounds where they first appear (for the caller of kestramo.run).
std::shared_ptr<TPySeries> RunSeriesOf(const TNamedScenario& scenario, const std::shared_ptr<TChangeSchedule>& schedule,
                                       const std::optional<TEndState>& after)
{
    TNamedScenario s = scenario;
    std::shared_ptr<TPySeries> series;
    std::vector<std::string> notes;
    {
        py::gil_scoped_release free;
        TRunReport r = RunNamed(s, schedule.get(), true, after ? &*after : nullptr);
        // The changed values that ran as the input file holds them, then the bounds.
        for (const TRoundedValue& v : r.Rounded) notes.push_back(RoundedValueNote(v));
        notes.insert(notes.end(), r.BoundsNotes.begin(), r.BoundsNotes.end());
        series = SeriesOf(std::move(r), InputPathOf(s));
    }
    for (const std::string& note : notes) Warn(DisplayNameOf(s) + ": " + note);
    return series;
}

std::shared_ptr<TPySeries> ReadResults(const std::string& path)
{
    auto series = std::make_shared<TPySeries>();
    py::gil_scoped_release free;
    series->Records = ReadResultFile(path);
    series->StepsRun = series->Records.back().Number;
    return series;
}

py::list Warnings(const TPySeries& s)
{
    py::list out;
    for (const TStepRecord& r : s.Records) out.append(StrList(StepWarnings(r)));
    return out;
}

py::tuple SummaryOf(const TPySeries& s, const std::vector<std::string>& report)
{
    py::list values;
    for (const TSymbolSummary& x : Summarize(s.Records, ReportSymbols(report))) {
        values.append(x.Last);
        values.append(x.Mean);
        values.append(x.Max);
    }
    // A series that ran is ok or reached the bottom; one that stopped at a refused change has
    // no message of its own (its InputError tells).
    TRunReport r;
    r.Outcome = OutcomeOf(s.Stop);
    r.StepsRun = s.StepsRun;
    const std::string message = r.Outcome == TRunOutcome::BottomReached ? r.Message() : std::string();
    return py::make_tuple(OutcomeText(r.Outcome), s.StepsRun, Str(message), values);
}

// A series pickles as its records, how it stopped, the input file its texts name and where it
// ended (a state file's text, or None).
py::tuple SeriesState(const TPySeries& s)
{
    std::string records;
    AppendPackedRecords(records, s.Records);
    return py::make_tuple(py::bytes(records), static_cast<int>(s.Stop), s.StepsRun, py::bytes(s.InputPath),
                          s.End ? py::object(py::bytes(StateFileText(*s.End))) : py::object(py::none()));
}

std::shared_ptr<TPySeries> SeriesFromState(const py::tuple& state)
{
    if (state.size() != 4 && state.size() != 5) throw std::invalid_argument("the state is not a pickled series");
    auto series = std::make_shared<TPySeries>();
    const std::string bytes = state[0].cast<std::string>();
    std::string_view in = bytes;
    series->Records = ReadPackedRecords(in);
    const int stop = state[1].cast<int>();
    if (!in.empty() || stop < 0 || stop > static_cast<int>(TSeriesStop::PastEnd))
        throw std::invalid_argument("the state is not a pickled series");
    series->Stop = static_cast<TSeriesStop>(stop);
    series->StepsRun = state[2].cast<int>();
    series->InputPath = state[3].cast<std::string>();
    if (state.size() == 5 && !state[4].is_none()) series->End = ParseStateFile(state[4].cast<std::string>(), "the pickle");
    return series;
}

// An end state's values by name, in the state file's order.
py::dict EndStateValues(const TEndState& e)
{
    py::dict out;
    for (const auto& [name, value] : std::initializer_list<std::pair<const char*, double>>{
             {"Dw", e.Dw}, {"CrA", e.CrA}, {"CrB", e.CrB}, {"CrU", e.CrU}, {"Cxf", e.Cxf}, {"Cxa", e.Cxa},
             {"Cxb", e.Cxb}, {"Cqf", e.Cqf}, {"Zs", e.Zs}, {"Cpond", e.Cpond}, {"CpondPrev", e.CpondPrev},
             {"A", e.A}, {"B", e.B}, {"U", e.U}})
        out[name] = value;
    out["Kd"] = e.Kd;
    out["Dd"] = e.Dd;
    return out;
}

const char* StepKindText(TStepKind kind)
{
    switch (kind) {
    case TStepKind::Week: return "Week";
    case TStepKind::Day: return "Day";
    default: return "Month";
    }
}

py::list OutputGroups()
{
    py::list out;
    for (const TOutputGroupInfo& g : OutputGroupList()) {
        py::list symbols;
        for (TOut o : g.Symbols) symbols.append(std::string(OutputSymbolName(o)));
        out.append(py::make_tuple(g.Key, g.Caption, g.Title, symbols, g.WaterLevel));
    }
    return out;
}

// One computed step as a series one time step at a time gives it: its number and its record's
// values by output symbol (NaN where a value does not apply). Light to make, for a loop in
// Python; to_series() gives the pandas Series.
struct TPyStep {
    int Number = 0;
    std::array<double, OutputCount> Values{};

    TPyStep(int number, const std::vector<double>& values) : Number(number)
    {
        if (values.size() != Values.size())
            throw py::value_error("a step has " + std::to_string(OutputCount) + " values, one per output symbol, not " +
                                  std::to_string(values.size()));
        std::copy(values.begin(), values.end(), Values.begin());
    }
    explicit TPyStep(const TStepRecord& r) : Number(r.Number)
    {
        for (int i = 0; i < OutputCount; ++i) {
            const auto o = static_cast<TOut>(i);
            Values[static_cast<size_t>(i)] = r.Applies(o) ? r[o] : std::numeric_limits<double>::quiet_NaN();
        }
    }
    double Get(const std::string& symbol) const
    {
        const std::optional<TOut> o = FindOutputSymbol(symbol);
        if (!o) throw py::key_error("'" + symbol + "' is not an output symbol");
        return Values[static_cast<size_t>(*o)];
    }
};

// The output symbols as Python strings, made once (and kept to the end of the interpreter).
const py::tuple& SymbolTuple()
{
    static const py::tuple* const symbols = new py::tuple(py::cast(OutputSymbols()));
    return *symbols;
}

// A series one time step at a time, with changes of the scenario between steps typed on the
// input page as a user types them (TPageSteps).
class TPySteps {
public:
    // Throws InputErrorsException, as run does, when the scenario cannot run.
    TPySteps(const TNamedScenario& s, const std::optional<TEndState>& after, const std::shared_ptr<TChangeSchedule>& changes)
        : Name(DisplayNameOf(s)), Input(InputPathOf(s)), Shown(s),
          Steps(s.D, Input, Name, after ? &*after : nullptr, changes.get())
    {
        if (Steps.Over()) throw InputErrorsException(Steps.Report(), Name, Input, {});
    }

    // The next step after the changes of scenario since the last one; false when the series is
    // over. scenario then shows the input as the next step takes it.
    bool Next(TNamedScenario& scenario)
    {
        if (Steps.Over()) return false;
        std::vector<std::string> notes;
        bool computed;
        try {
            py::gil_scoped_release free;
            computed = Steps.Next(scenario.D, notes);
        } catch (const StudyError&) {
            throw;
        } catch (const KestramoError& e) {
            // The step failed after its change was taken: scenario shows the input a next try
            // starts from, and the message names the scenario as run's does.
            for (const std::string& n : notes) Warn(n);
            scenario.D = Steps.Scenario();
            throw KestramoError(Name + ": " + e.what());
        }
        for (const std::string& n : notes) Warn(n);
        if (Steps.Report().Outcome == TRunOutcome::InputErrors) throw InputErrorsException(Steps.Report(), Name, Input, {});
        scenario.D = Steps.Scenario();
        return computed;
    }

    const TStepRecord& Last() const { return Steps.Report().Records.back(); }
    // The next step as a Step, or None when the series is over; Shown is then the scenario as
    // the step left it (also when the step fails).
    py::object NextStep(TNamedScenario& scenario)
    {
        bool computed = false;
        try {
            computed = Next(scenario);
        } catch (...) {
            Shown.D = scenario.D;
            throw;
        }
        Shown.D = scenario.D;
        if (!computed) return py::none();
        return py::cast(TPyStep(Last()));
    }
    // The input symbols whose values in scenario differ from those the last step left, with the
    // values of scenario: the loop's changes before the next step.
    py::dict Changes(const TNamedScenario& scenario) const
    {
        py::dict out;
        if (Shown.D == scenario.D) return out;  // the loop changed nothing: most steps
        for (const TInputSymbol& f : InputSymbols()) {
            bool same = true;
            switch (f.Type) {
            case TInputType::Text: same = TextOf(Shown.D, f) == TextOf(scenario.D, f); break;
            case TInputType::Real: same = RealOf(Shown.D, f) == RealOf(scenario.D, f); break;
            case TInputType::Integer: same = IntegerOf(Shown.D, f) == IntegerOf(scenario.D, f); break;
            }
            if (!same) out[py::str(std::string(f.Symbol))] = ScenarioValue(scenario, f);
        }
        return out;
    }
    const TNamedScenario& ShownScenario() const { return Shown; }
    int StepNo() const { return Steps.StepNo(); }
    bool IsOver() const { return Steps.Over(); }
    // The steps so far as a series of its own.
    std::shared_ptr<TPySeries> Snapshot() const
    {
        auto series = std::make_shared<TPySeries>();
        series->Records = Steps.Report().Records;
        series->Stop = Steps.Report().Stop;
        series->StepsRun = Steps.Report().StepsRun;
        series->InputPath = Input;
        series->End = Steps.Report().End;
        return series;
    }

private:
    std::string Name, Input;
    TNamedScenario Shown;  // the scenario as the last step left it
    TPageSteps Steps;
};

}  // namespace

std::vector<TOut> ReportSymbols(const std::vector<std::string>& names)
{
    std::vector<TOut> out;
    for (const std::string& n : names) {
        const std::optional<TOut> o = FindOutputSymbol(n);
        if (!o) throw py::key_error("'" + n + "' is not an output symbol");
        out.push_back(*o);
    }
    return out;
}

void BindSeries(py::module_& m)
{
    py::class_<TPySeries, std::shared_ptr<TPySeries>>(m, "_Series")
        .def("values", [](const TPySeries& s) { return ValuesArray(s.Records); })
        .def("numbers", [](const TPySeries& s) { return NumbersArray(s.Records); })
        .def("warnings", &Warnings)
        .def_property_readonly("bottom_reached", [](const TPySeries& s) { return s.Stop == TSeriesStop::BottomReached; })
        .def_property_readonly("steps_run", [](const TPySeries& s) { return s.StepsRun; })
        .def_property_readonly("input_path", [](const TPySeries& s) { return Str(s.InputPath); })
        .def_property_readonly("step_kind",
                               [](const TPySeries& s) -> std::string {
                                   return s.Records.empty() ? "Month" : StepKindText(s.Records.front().Kind);
                               })
        .def_property_readonly("end_state", [](const TPySeries& s) { return s.End; })
        .def("summary", &SummaryOf)
        .def(py::pickle(&SeriesState, &SeriesFromState))
        .def("write", [](const TPySeries& s, py::handle res, py::handle frq) {
            const std::string r = PathArg(res, "res_path"), f = PathArg(frq, "frq_path");
            py::gil_scoped_release free;
            WriteResultFilesTo(s.Records, s.InputPath, r, f);
        });

    {
        // The docstrings begin with the signatures, in the form from which inspect.signature reads them.
        py::options signatures;
        signatures.disable_function_signatures();
        py::class_<TEndState>(m, "EndState", py::is_final(), R"(Where a series ended: what a series that goes on from there takes,
so that the two run as one unbroken series (Result.end_state, kestramo.run(..., after=...)).

The carried state (the water table Dw, the salinities CrA, CrB, CrU, Cxf, Cxa, Cxb, Cqf, the salt
above the surface Zs, the area fractions A, B, U, the drainage key Kd and the drain depth Dd) and
the salinity of the ponding water (Cpond, CpondPrev), exactly, as to_dict() gives them; steps:
the time steps of the chain up to here; step_kind: "Month", "Week" or "Day".)")
            .def(py::init([](const std::string& text) { return ParseStateFile(text, "the text"); }), py::arg("text"),
                 "__init__(self, /, text)\n--\n\n"
                 "The end state of a state file's text. Raises StudyError when it is not one.")
            .def_static(
                "read",
                [](py::handle path) {
                    const std::string p = PathArg(path, "path");
                    py::gil_scoped_release free;
                    TEndState e;
                    e = ReadStateFile(p);
                    return e;
                },
                py::arg("path"),
                "read(path)\n--\n\n"
                "Reads a state file, as kestramo-cli run --state-out writes it. Raises FileError when it "
                "cannot be read and StudyError when it is not a state file.")
            .def(
                "write",
                [](const TEndState& e, py::handle path) {
                    const std::string p = PathArg(path, "path");
                    py::gil_scoped_release free;
                    WriteStateFile(e, p);
                },
                py::arg("path"),
                "write(self, path)\n--\n\n"
                "Writes the state file (replaced only when the new one is complete); kestramo-cli run "
                "--after reads it.")
            .def_property_readonly("text", [](const TEndState& e) { return Str(StateFileText(e)); },
                                   "The state file's text: every number in the shortest form that reads back exactly.")
            .def_property_readonly("steps", [](const TEndState& e) { return e.Steps; },
                                   "The time steps of the chain up to here.")
            .def_property_readonly("step_kind", [](const TEndState& e) { return StepKindText(e.Kind); },
                                   "\"Month\", \"Week\" or \"Day\".")
            .def("to_dict", &EndStateValues, "to_dict(self)\n--\n\nThe values by name, as the state file orders them.")
            .def(
                "__eq__",
                [](const TEndState& a, py::object b) {
                    return py::isinstance<TEndState>(b) && a == b.cast<const TEndState&>();
                },
                "__eq__(self, other, /)\n--\n\n")
            .def(
                "__hash__", [](const TEndState& e) { return py::hash(py::bytes(StateFileText(e))); },
                "__hash__(self, /)\n--\n\n")
            .def(
                "__repr__",
                [](const TEndState& e) {
                    std::ostringstream out;
                    out.imbue(std::locale::classic());
                    out << "<kestramo.EndState after " << e.Steps << " steps of a "
                        << (e.Kind == TStepKind::Day ? "day" : e.Kind == TStepKind::Week ? "week" : "month")
                        << ", Dw = " << e.Dw << " m, CrA = " << e.CrA << " dS/m>";
                    return out.str();
                },
                "__repr__(self, /)\n--\n\n")
            .def(py::pickle([](const TEndState& e) { return py::bytes(StateFileText(e)); },
                            [](const py::bytes& state) { return ParseStateFile(std::string(state), "the pickle"); }));
    }
    m.def("_end_state_from_state", [](const py::bytes& state) { return ParseStateFile(std::string(state), "the pickle"); });

    {
        py::options signatures;
        signatures.disable_function_signatures();
        py::class_<TPyStep>(m, "Step", py::is_final(), R"(One time step of a kestramo.Series as the loop gives it: its record's values by output
symbol, NaN where a value does not apply (the result file's dash).

    step["CrA"]     the value of an output symbol (KeyError for a name that is none)
    step.name       the number of the step
    list(step)      the output symbols, in the record's order (keys(), values() and items() too)
    step.to_series()  the pandas Series of the values, indexed by symbol and named by the step)")
            .def(py::init<int, const std::vector<double>&>(), py::arg("name"), py::arg("values"),
                 "__init__(self, /, name, values)\n--\n\nA step of number name with the values of the output symbols, "
                 "in their order.")
            .def_property_readonly(
                "name", [](const TPyStep& s) { return s.Number; }, "The number of the time step.")
            .def("__getitem__", &TPyStep::Get, py::arg("symbol"),
                 "__getitem__(self, /, symbol)\n--\n\nThe value of an output symbol; NaN where it does not apply.")
            .def(
                "get",
                [](const TPyStep& s, const std::string& symbol, py::object otherwise) -> py::object {
                    const std::optional<TOut> o = FindOutputSymbol(symbol);
                    return o ? py::float_(s.Values[static_cast<size_t>(*o)]) : otherwise;
                },
                py::arg("symbol"), py::arg("default") = py::none(),
                "get(self, /, symbol, default=None)\n--\n\nThe value of an output symbol, or default for a name that is "
                "none.")
            .def(
                "__contains__",
                [](const TPyStep&, py::handle symbol) {
                    return py::isinstance<py::str>(symbol) && FindOutputSymbol(symbol.cast<std::string>()).has_value();
                },
                "__contains__(self, /, symbol)\n--\n\nWhether the name is an output symbol.")
            .def(
                "__iter__", [](const TPyStep&) { return SymbolTuple().attr("__iter__")(); },
                "__iter__(self, /)\n--\n\nThe output symbols, in the record's order.")
            .def(
                "__len__", [](const TPyStep&) { return OutputCount; }, "__len__(self, /)\n--\n\n")
            .def(
                "keys", [](const TPyStep&) { return SymbolTuple(); },
                "keys(self, /)\n--\n\nThe output symbols, in the record's order.")
            .def(
                "values", [](const TPyStep& s) { return py::cast(std::vector<double>(s.Values.begin(), s.Values.end())); },
                "values(self, /)\n--\n\nThe values, in the record's order.")
            .def(
                "items",
                [](const TPyStep& s) {
                    py::list out;
                    for (int i = 0; i < OutputCount; ++i)
                        out.append(py::make_tuple(SymbolTuple()[static_cast<size_t>(i)], s.Values[static_cast<size_t>(i)]));
                    return out;
                },
                "items(self, /)\n--\n\nThe (symbol, value) pairs, in the record's order.")
            .def(
                "to_numpy",
                [](const TPyStep& s) {
                    py::array_t<double> a(OutputCount);
                    std::memcpy(a.mutable_data(), s.Values.data(), sizeof s.Values);
                    return a;
                },
                "to_numpy(self, /)\n--\n\nThe values as a NumPy array, in the record's order.")
            .def(
                "__repr__",
                [](const TPyStep& s) { return "<kestramo.Step " + std::to_string(s.Number) + ">"; },
                "__repr__(self, /)\n--\n\n");
    }

    py::class_<TPySteps>(m, "_Steps")
        .def(py::init<const TNamedScenario&, const std::optional<TEndState>&, const std::shared_ptr<TChangeSchedule>&>(),
             py::arg("scenario"), py::arg("after") = py::none(), py::arg("changes") = nullptr)
        .def("next", &TPySteps::Next, py::arg("scenario"))
        .def("next_step", &TPySteps::NextStep, py::arg("scenario"))
        .def("changes", &TPySteps::Changes, py::arg("scenario"))
        .def_property_readonly("shown", &TPySteps::ShownScenario)
        .def("last", [](const TPySteps& s) {
            const TStepRecord& r = s.Last();
            return py::make_tuple(r.Number, ValuesArray({r}));
        })
        .def_property_readonly("step", &TPySteps::StepNo)
        .def_property_readonly("over", &TPySteps::IsOver)
        .def("series", &TPySteps::Snapshot);

    m.def("_series_from_state", &SeriesFromState);
    m.def("run", &RunSeriesOf, py::arg("scenario"), py::arg("schedule") = nullptr, py::arg("after") = py::none());
    m.def("output_groups", &OutputGroups);
    m.def("read_results", [](py::handle path) { return ReadResults(PathArg(path, "path")); }, py::arg("path"));
    m.def("output_symbols", &OutputSymbols);
    m.def("status_texts", [] {
        std::vector<std::string> out;
        for (auto s : {TRunOutcome::Ok, TRunOutcome::InputErrors, TRunOutcome::BottomReached, TRunOutcome::StepFailed})
            out.emplace_back(OutcomeText(s));
        return out;
    });
    m.def(
        "_time_runs",
        [](const TNamedScenario& scenario, int repeat) {
            // What run() does in C++, repeat times: for benchmarks of the Python overhead.
            const TNamedScenario s = scenario;
            py::gil_scoped_release free;
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < repeat; ++i) SeriesOf(RunNamed(s, nullptr), InputPathOf(s));
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / repeat;
        },
        py::arg("scenario"), py::arg("repeat"), "Seconds per run() of the scenario in C++ alone.");
    m.def(
        "_time_steps",
        [](const TNamedScenario& scenario, int repeat) {
            // What a Series loop does in C++, repeat times: its steps one by one, the scenario
            // handed in before each and taken back after it, for benchmarks of the Python overhead.
            const std::string name = DisplayNameOf(scenario), input = InputPathOf(scenario);
            py::gil_scoped_release free;
            long long steps = 0;
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < repeat; ++i) {
                TPageSteps series(scenario.D, input, name);
                TScenario wanted = scenario.D;
                std::vector<std::string> notes;
                while (series.Next(wanted, notes)) {
                    wanted = series.Scenario();
                    ++steps;
                }
            }
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / static_cast<double>(steps);
        },
        py::arg("scenario"), py::arg("repeat"), "Seconds per step of a Series loop in C++ alone.");
}

}  // namespace kestramo::python
