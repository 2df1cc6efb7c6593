// kestramo.Scenario: the scenario record by symbol, its input files, its checks and its
// pickled form.
#include "Batch.h"
#include "Binding.h"

#include <cmath>
#include <limits>

namespace kestramo::python {

namespace {

using TPyScenario = TNamedScenario;

// An exact lookup comes first. Only when it finds nothing is the table scanned without regard to
// case, and then just to build the message: a near miss is still refused. Each symbol that differs
// from the name only in case adds its own hint.
const TInputSymbol& SymbolOf(const std::string& symbol)
{
    if (const TInputSymbol* s = InputSymbolOf(symbol)) return *s;
    std::string message = "'" + symbol + "' is not an input symbol";
    for (const TInputSymbol& s : InputSymbols()) {
        // Equal lengths keep the index into s.Symbol within range in the loop below.
        if (s.Symbol.size() != symbol.size()) continue;
        bool same = true;
        // The casts matter because std::tolower is undefined for negative values other than EOF,
        // and the bytes of a non-ASCII name may be negative as plain char.
        for (size_t i = 0; i < symbol.size(); ++i)
            same = same && std::tolower(static_cast<unsigned char>(symbol[i])) ==
                               std::tolower(static_cast<unsigned char>(s.Symbol[i]));
        if (same) message += " (did you mean '" + std::string(s.Symbol) + "'?)";
    }
    // Becomes Python's KeyError, as a dict raises for an unknown key. Attribute access needs an
    // AttributeError instead, so __getattr__ looks the name up itself and does not come through
    // here.
    throw py::key_error(message);
}

// The field's declared type picks the accessor and so the Python type: str, float or int. Text
// goes through Str, which keeps bytes that are not UTF-8 as surrogates; SetValue turns them back
// with Bytes, so such a text survives being read and assigned again.
py::object GetValue(const TPyScenario& s, const TInputSymbol& f)
{
    switch (f.Type) {
    case TInputType::Text: return Str(TextOf(s.D, f));
    case TInputType::Real: return py::float_(RealOf(s.D, f));
    case TInputType::Integer: return py::int_(IntegerOf(s.D, f));
    }
    // Reached only if Type holds none of the three enumerators.
    return py::none();
}

std::string TypeName(py::handle value)
{
    return py::str(py::type::of(value).attr("__name__"));
}

std::string Repr(py::handle value) { return py::repr(value); }

// A number for a real field: anything Python counts as a real number (int, float, NumPy's),
// not a text.
double RealValue(const std::string& symbol, py::handle value)
{
    // Complex numbers need a test of their own because PyNumber_Check accepts them. Any other
    // object that passes is left to its own conversion to float, so True gives 1.0.
    if (PyUnicode_Check(value.ptr()) || PyBytes_Check(value.ptr()) || value.is_none() ||
        (!PyFloat_Check(value.ptr()) && !PyIndex_Check(value.ptr()) && !PyNumber_Check(value.ptr())) ||
        PyComplex_Check(value.ptr()))
        throw py::type_error(symbol + " takes a number, not " + TypeName(value) + " (" + Repr(value) + ")");
    const double v = PyFloat_AsDouble(value.ptr());
    // PyFloat_AsDouble returns -1.0 both for a real -1 and for a failure; only the pending Python
    // error tells them apart.
    if (v == -1.0 && PyErr_Occurred()) throw py::error_already_set();
    return v;
}

// A whole number for an integer field: an int (or NumPy's), or a float without a fraction, as
// a table of changes may hold it.
int IntegerValue(const std::string& symbol, py::handle value)
{
    if (PyFloat_Check(value.ptr())) {
        const double v = PyFloat_AS_DOUBLE(value.ptr());
        // Must precede the cast, since converting a NaN or an out-of-range double to int is
        // undefined. 3.0 passes and gives 3; 2.5 differs from its floor and is refused.
        if (!std::isfinite(v) || v != std::floor(v) || std::fabs(v) > std::numeric_limits<int>::max())
            throw py::value_error(symbol + " takes a whole number, not " + Repr(value));
        return static_cast<int>(v);
    }
    if (!PyIndex_Check(value.ptr()))
        throw py::type_error(symbol + " takes a whole number, not " + TypeName(value) + " (" + Repr(value) + ")");
    // PyNumber_Index returns a new reference, which i takes over, or null with a Python error set,
    // which the next line passes on.
    py::int_ i = py::reinterpret_steal<py::int_>(PyNumber_Index(value.ptr()));
    if (!i) throw py::error_already_set();
    int overflow = 0;
    const long long v = PyLong_AsLongLongAndOverflow(i.ptr(), &overflow);
    // Two ranges are tested. A value beyond 64 bits, such as 2**70, sets overflow and leaves v at
    // -1, which would otherwise pass as a valid number. One such as 3000000000 fits v but not an
    // int, and the limits catch it.
    if (overflow != 0 || v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
        throw py::value_error(symbol + " takes a whole number of 32 bits, not " + Repr(value));
    return static_cast<int>(v);
}

// The constructor, item and attribute assignment, and update all set values through here. The
// Python value is converted before the setter is called, so a value of the wrong type throws with
// s unchanged. Only s.D is written; the path stays.
void SetValue(TPyScenario& s, const TInputSymbol& f, py::handle value)
{
    const std::string symbol(f.Symbol);
    switch (f.Type) {
    case TInputType::Text:
        if (!PyUnicode_Check(value.ptr()))
            throw py::type_error(symbol + " takes a text, not " + TypeName(value) + " (" + Repr(value) + ")");
        // Bytes reverses the surrogate escapes that Str makes in GetValue.
        return SetText(s.D, f, Bytes(value), Repr(value));
    case TInputType::Real: return SetReal(s.D, f, RealValue(symbol, value), Repr(value));
    case TInputType::Integer: return SetInteger(s.D, f, IntegerValue(symbol, value), Repr(value));
    }
}

std::string ScenarioRepr(const TPyScenario& s)
{
    std::string r = "<kestramo.Scenario";
    if (!s.Path.empty()) r += " '" + s.Path + "'";
    r += " Tst=" + s.D.Tst + " Nm=" + std::to_string(s.D.Nm) + " Kd=" + std::to_string(s.D.Kd) + ">";
    return r;
}

// The counterpart of Unpacked; a change to the packed form has to be made on both sides, or
// pickles no longer load.
py::bytes Packed(const TPyScenario& s)
{
    std::string out;
    AppendPacked(out, s);
    return py::bytes(out);
}

// Serves both unpickling and _scenario_from_state. The view points into the buffer of state
// without copying it, so state must outlive the reading. ReadPacked moves the view past what it
// consumes, and bytes left over mean that the input is not exactly one scenario; pybind11 turns
// the invalid_argument into a ValueError.
TPyScenario Unpacked(const py::bytes& state)
{
    std::string_view in = state;
    TPyScenario s = ReadPacked(in);
    if (!in.empty()) throw std::invalid_argument("the bytes are not a packed scenario");
    return s;
}

// Builds a new list at each call, so a caller may change the one it gets.
py::list SymbolNames()
{
    py::list names;
    for (const TInputSymbol& f : InputSymbols()) names.append(std::string(f.Symbol));
    return names;
}

}  // namespace

// Lets the step loop in Series.cpp (TPySteps::Changes) convert values exactly as the Scenario
// class does, since GetValue is local to this file.
py::object ScenarioValue(const TNamedScenario& s, const TInputSymbol& f) { return GetValue(s, f); }

void BindScenario(py::module_& m)
{
    // The docstrings of the scenario's methods begin with their signatures, in the form from which
    // inspect.signature reads them.
    py::options signatures;
    // Otherwise pybind11 would put its own signature line ahead of each docstring, and the
    // hand-written one would no longer come first.
    signatures.disable_function_signatures();
    py::class_<TPyScenario>(m, "Scenario", py::is_final(), R"(A scenario: the input of a series, under the input symbols' names.

Scenario() holds the input page's defaults (as a save of the untouched page stores them);
Scenario.read(path) reads an input file. Values are read and set by symbol: s["Pp"] or s.Pp.
Season symbols (A, B, IaA, ...) name season 1, the only season in use (NS is always 1).)")
        .def(py::init([](py::args positional, py::kwargs values) {
                 // Positional arguments are accepted by the binding only to be refused here, with
                 // a message that shows the keyword form.
                 if (!positional.empty())
                     throw py::type_error("Scenario takes its values by symbol, Scenario(Pp=0.5), not as positional "
                                          "arguments (" +
                                          py::str(positional[0].get_type().attr("__name__")).cast<std::string>() +
                                          " given)");
                 TPyScenario s;
                 ApplyPageDefaults(s.D);
                 // Runs after the defaults, so that a given value replaces its default. One
                 // refused value throws and no scenario is made.
                 for (auto [name, value] : values) SetValue(s, SymbolOf(py::str(name)), value);
                 return s;
             }),
             "__init__(self, /, **values)\n--\n\n"
             "The input page's defaults, with any values given by symbol: Scenario(Pp=0.5).")
        .def_static(
            "read",
            [](py::handle path) {
                // Calls into Python (os.PathLike), so it has to run before the GIL is released.
                const std::string p = PathArg(path, "path");
                std::vector<std::string> notes;
                TPyScenario s;
                {
                    // Inside this block only C++ locals are touched. If reading throws, leaving
                    // the block takes the GIL back before the error is translated into a Python
                    // exception.
                    py::gil_scoped_release free;
                    s.D = ReadScenarioFile(p, notes);
                    s.Path = AbsolutePath(p);
                }
                // Warnings need the GIL, so the notes wait until the block has ended. Where the
                // user's filters turn warnings into errors, Warn throws and no scenario is
                // returned.
                for (const std::string& n : notes) Warn(n);
                return s;
            },
            py::arg("path"),
            "read(path)\n--\n\n"
            "Reads an input file (.inp). Raises FileError when it cannot be read and ConversionError "
            "(file, line, text, field) when a value is not a number.")
        .def(
            "write",
            [](TPyScenario& s, py::handle path) {
                const std::string p = PathArg(path, "path");
                const TScenario d = s.D;  // another thread may change s meanwhile
                std::vector<TRoundedValue> rounded;
                {
                    py::gil_scoped_release free;
                    WriteScenario(d, p);
                    rounded = RoundedInTheInputFile(d);
                }
                // Reached only when the write succeeded, so a failed one leaves the old path. It
                // is set with the GIL held again, because other threads may see s, and ahead of
                // the warnings, which may throw although the file is already written.
                s.Path = AbsolutePath(p);
                // The scenario keeps its values; the file holds them with its columns' decimals.
                const auto number = [](double x) { return std::string(py::str(py::float_(x))); };
                for (const TRoundedValue& r : rounded)
                    Warn(p + ": " + r.Symbol + " = " + number(r.Typed) + " is written as " + number(r.Kept) +
                         ", as the input file's column holds it");
            },
            py::arg("path"),
            "write(self, path)\n--\n\n"
            "Writes the scenario as an input file, byte for byte as the desktop program saves it; "
            "an existing file is replaced only when the new one is complete. The scenario then "
            "belongs to that file (path). A value finer than its column in the file (Flr = 0.6312 "
            "where the file holds two decimals) is written rounded, with an InputWarning; the "
            "scenario keeps it as assigned.")
        .def_property_readonly(
            "path", [](const TPyScenario& s) -> py::object { return s.Path.empty() ? py::object(py::none()) : py::object(Str(s.Path)); },
            "The input file the scenario was read from or last written to (absolute), or None. "
            "The result texts of its series name it.")
        .def(
            "check",
            [](const TPyScenario& s) {
                std::vector<std::string> problems;
                // Copied while the GIL is held, so that the check works on one consistent state
                // even if another thread assigns to the scenario meanwhile.
                const TScenario d = s.D;
                {
                    py::gil_scoped_release free;
                    problems = CheckScenario(d);
                }
                return StrList(problems);
            },
            "check(self)\n--\n\n"
            "The problems that keep the scenario from running: the quick check's messages, then the "
            "lines of the full input check. Empty when it can run.")
        .def("copy", [](const TPyScenario& s) { return s; }, "copy(self)\n--\n\nAn independent copy.")
        .def("__copy__", [](const TPyScenario& s) { return s; })
        .def("__deepcopy__", [](const TPyScenario& s, py::handle) { return s; })
        .def("__getitem__", [](const TPyScenario& s, py::handle symbol) { return GetValue(s, SymbolOf(SymbolArg(symbol))); })
        .def("__setitem__",
             [](TPyScenario& s, py::handle symbol, py::handle value) { SetValue(s, SymbolOf(SymbolArg(symbol)), value); })
        .def("__contains__", [](const TPyScenario&, py::handle symbol) {
            // A key that is not a str gives False here, where indexing with it raises a TypeError.
            return PyUnicode_Check(symbol.ptr()) && InputSymbolOf(std::string(py::str(symbol))) != nullptr;
        })
        .def("__getattr__",
             [](const TPyScenario& s, const std::string& name) {
                 // Python calls __getattr__ only after the normal lookup has failed, so methods
                 // and path take precedence over a symbol. The AttributeError is what hasattr and
                 // getattr with a default rely on.
                 const TInputSymbol* f = InputSymbolOf(name);
                 if (!f) throw py::attribute_error("'Scenario' has no attribute or input symbol '" + name + "'");
                 return GetValue(s, *f);
             })
        .def("__setattr__",
             [](py::object self, py::str name, py::object value) {
                 const std::string n = name;
                 // Unlike __getattr__, __setattr__ is called for every assignment, so symbols are
                 // tried first and the rest goes to Python's generic setter.
                 if (const TInputSymbol* f = InputSymbolOf(n)) return SetValue(self.cast<TPyScenario&>(), *f, value);
                 if (PyObject_GenericSetAttr(self.ptr(), name.ptr(), value.ptr()) != 0) {
                     // The generic setter's AttributeError, for an unknown name or the read-only
                     // path, is replaced by one that speaks of symbols; any other error passes
                     // through unchanged.
                     if (PyErr_ExceptionMatches(PyExc_AttributeError)) {
                         PyErr_Clear();
                         throw py::attribute_error("'" + n + "' is not an input symbol (and a Scenario takes no other attributes)");
                     }
                     throw py::error_already_set();
                 }
             })
        .def("__dir__",
             [](py::object self) {
                 // Calls object's own __dir__ with self as argument; going through self.__dir__
                 // would call this function again without end.
                 py::list names = py::module_::import("builtins").attr("object").attr("__dir__")(self);
                 for (py::handle n : SymbolNames()) names.append(n);
                 return names;
             })
        .def("keys", [](const TPyScenario&) { return SymbolNames(); }, "keys(self)\n--\n\nThe input symbols, in the record's order.")
        .def(
            "to_dict",
            [](const TPyScenario& s) {
                py::dict out;
                for (const TInputSymbol& f : InputSymbols()) out[py::str(std::string(f.Symbol))] = GetValue(s, f);
                return out;
            },
            "to_dict(self)\n--\n\nEvery input symbol with its value.")
        .def(
            "update",
            [](TPyScenario& s, py::args mappings, py::kwargs values) {
                // All values are checked before any is set.
                TPyScenario changed = s;
                for (py::handle mapping : mappings) {
                    // A str passes PyMapping_Check because it can be indexed, so it is refused
                    // explicitly.
                    if (!PyMapping_Check(mapping.ptr()) || PyUnicode_Check(mapping.ptr()))
                        throw py::type_error("update takes mappings {symbol: value} and keywords, not " +
                                             py::str(mapping.get_type().attr("__name__")).cast<std::string>());
                    for (auto [name, value] : py::dict(py::reinterpret_borrow<py::object>(mapping)))
                        SetValue(changed, SymbolOf(SymbolArg(name)), value);
                }
                // Keywords come after the mappings and the later value wins: update({"Pp": 0.4},
                // Pp=0.5) leaves 0.5.
                for (auto [name, value] : values) SetValue(changed, SymbolOf(py::str(name)), value);
                // The only write to s, made once every value has been accepted. Just the record is
                // taken over, so the scenario keeps its path.
                s.D = std::move(changed.D);
            },
            "update(self, /, *mappings, **values)\n--\n\n"
            "Sets several values at once, from mappings and keywords: s.update(Pp=0.5, IaA=0.9). "
            "Nothing is set when one of them is refused.")
        .def("__eq__", [](const TPyScenario& a, const TPyScenario& b) { return a.D == b.D; }, py::is_operator())
        .def("__repr__", &ScenarioRepr)
        .def(py::pickle([](const TPyScenario& s) { return Packed(s); }, [](const py::bytes& state) { return Unpacked(state); }));
    signatures.enable_function_signatures();
    // The makers that the package's pickles name.
    m.def("_scenario_from_state", [](const py::bytes& state) { return Unpacked(state); });

    m.def("symbols", [] {
        py::list rows;
        // The rows are plain tuples, so the order of the fields is part of the interface: a caller
        // reads them by position.
        for (const TSymbolInfo& s : Symbols())
            rows.append(py::make_tuple(s.Symbol, s.Kind, s.Type, s.PerSeason, s.Unit, s.LongName, s.Description,
                                       s.Applies, s.Default, s.PageLabel, s.InputGroup, s.ResultLine));
        return rows;
    });
    m.def("input_symbols", [] {
        std::vector<std::string> out;
        for (const TInputSymbol& f : InputSymbols()) out.emplace_back(f.Symbol);
        return out;
    });
}

}  // namespace kestramo::python
