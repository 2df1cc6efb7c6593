// kestramo._kestramo: the C++ core seen from Python. The package kestramo (kestramo/__init__.py)
// builds the user's API on it: pandas tables, exceptions, Dask. Every call that computes or
// touches files lets go of the GIL while C++ works.
#include "Batch.h"

#include "common/Errors.h"
#include "common/NumberText.h"
#include "common/Prompts.h"
#include "common/TextFile.h"
#include "engine/PhysicalBounds.h"
#include "engine/RecordLayout.h"
#include "engine/ResultText.h"
#include "engine/RunFiles.h"
#include "kestramo/Kestramo.h"
#include "output/GroupTable.h"
#include "output/GroupTitles.h"
#include "output/OutputGroups.h"
#include "output/ResultReader.h"
#include "scenario/InputCheck.h"
#include "scenario/InputFile.h"
#include "scenario/ScenarioFields.h"
#include "study/Schedule.h"
#include "study/Sweep.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <utility>

namespace py = pybind11;

namespace kestramo::python {

namespace {

// ----------------------------------------------------------------------------------------------
// Texts and paths. The program's files are 8-bit text; titles and paths reach Python as UTF-8
// whose undecodable bytes become surrogates, so every text goes back unchanged.

py::str Str(const std::string& text)
{
    PyObject* s = PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "surrogateescape");
    if (!s) throw py::error_already_set();
    return py::reinterpret_steal<py::str>(s);
}

std::string Bytes(py::handle text)
{
    PyObject* b = PyUnicode_AsEncodedString(text.ptr(), "utf-8", "surrogateescape");
    if (!b) throw py::error_already_set();
    std::string out(PyBytes_AS_STRING(b), static_cast<size_t>(PyBytes_GET_SIZE(b)));
    Py_DECREF(b);
    return out;
}

// A path argument: a str, bytes or os.PathLike.
std::string PathArg(py::handle path, const char* name)
{
    PyObject* p = PyOS_FSPath(path.ptr());
    if (!p) {
        if (!PyErr_ExceptionMatches(PyExc_TypeError)) throw py::error_already_set();
        PyErr_Clear();
        throw py::type_error(std::string(name) + " is the path of a file (a str, bytes or os.PathLike), not " +
                             py::str(path.get_type().attr("__name__")).cast<std::string>());
    }
    py::object fs = py::reinterpret_steal<py::object>(p);
    if (PyBytes_Check(p)) return std::string(PyBytes_AS_STRING(p), static_cast<size_t>(PyBytes_GET_SIZE(p)));
    PyObject* b = PyUnicode_EncodeFSDefault(p);
    if (!b) throw py::error_already_set();
    std::string out(PyBytes_AS_STRING(b), static_cast<size_t>(PyBytes_GET_SIZE(b)));
    Py_DECREF(b);
    return out;
}

// A scenario's key: an input symbol's name; a TypeError for anything but a str.
std::string SymbolArg(py::handle symbol)
{
    if (!PyUnicode_Check(symbol.ptr()))
        throw py::type_error("an input symbol is a str such as \"Pp\", not " +
                             py::str(symbol.get_type().attr("__name__")).cast<std::string>());
    return py::str(symbol);
}

std::string AbsolutePath(const std::string& path)
{
    return std::filesystem::absolute(path).lexically_normal().string();
}

// A computed series, kept in C++: the tables are made when Python asks for them.
struct TPySeries {
    std::vector<TStepRecord> Records;
    TSeriesStop Stop = TSeriesStop::Ended;
    int StepsRun = 0;
    std::string InputPath;  // the input file its texts name
};

std::shared_ptr<TPySeries> SeriesOf(TSeriesResult&& r, const std::string& inputPath)
{
    auto series = std::make_shared<TPySeries>();
    series->Records = std::move(r.Records);
    series->Stop = r.Stop;
    series->StepsRun = r.StepsRun;
    series->InputPath = inputPath;
    return series;
}

// ----------------------------------------------------------------------------------------------
// Errors: the package hands over its exception classes; C++ exceptions become them.

// A file that the system refused, with its error number, so that Python raises the OSError
// that number names (FileNotFoundError, PermissionError, IsADirectoryError) with the file.
class TSystemFileError : public FileError {
public:
    TSystemFileError(const std::string& message, int error, std::string path)
        : FileError(message), Error(error), Path(std::move(path))
    {
    }
    int Error;  // 0: not known
    std::string Path;
};

// The error number whose text the system gave as a reason (in a message of the core); 0 for
// none of those a user can act on.
int ErrorNumberIn(std::string_view text)
{
    for (int e : {ENOENT, EACCES, EPERM, EISDIR, ENOTDIR, EROFS, ENOSPC, ELOOP, ENAMETOOLONG, EEXIST})
        if (text.find(std::strerror(e)) != std::string_view::npos) return e;
    return 0;
}

// A file that could not be opened: where the system said why, the message says it without the
// desktop's guess that the file may be damaged or in use.
[[noreturn]] void CouldNotRead(const std::string& path, const std::string& reason, bool misspelled = false)
{
    if (reason.empty()) throw FileError(CouldNotOpenMessage(path, misspelled, reason));
    throw TSystemFileError("The file \"" + path + "\" could not be opened: " + reason + ".", ErrorNumberIn(reason), path);
}

// Runs write, and gives a file error of it the error number its reason names, with the file
// the message names (the first of paths that it quotes, else the first).
template <class Write>
void WithSystemErrors(const std::vector<std::string>& paths, Write&& write)
{
    try {
        write();
    } catch (const TSystemFileError&) {
        throw;
    } catch (const FileError& e) {
        const std::string_view message = e.what();
        if (const int error = ErrorNumberIn(message); error != 0) {
            std::string path = paths.front();
            for (const std::string& p : paths)
                if (message.find("\"" + p + "\"") != std::string_view::npos) path = p;
            const std::string reason = std::strerror(error);
            if (message == CouldNotOpenMessage(path, false, reason).Text || message == CouldNotOpenMessage(path, true, reason).Text)
                CouldNotRead(path, reason);  // the same words as for reading, without the guess
            throw TSystemFileError(e.what(), error, path);
        }
        throw;
    }
}

struct TErrorTypes {
    py::object Base, File, Conversion, Input, Study, Warning;
    py::object SystemFile;  // (message, errno, filename) -> the FileError of that number
};

TErrorTypes& ErrorTypes()
{
    // Never destroyed: the interpreter may be gone when static objects are.
    static TErrorTypes* types = new TErrorTypes;
    return *types;
}

void Raise(const py::object& type, const std::string& message, PyObject* fallback = PyExc_RuntimeError)
{
    PyObject* t = type ? type.ptr() : fallback;
    PyErr_SetObject(t, Str(message).ptr());
}

void TranslateErrors(std::exception_ptr error)
{
    const TErrorTypes& t = ErrorTypes();
    try {
        if (error) std::rethrow_exception(error);
    } catch (InputErrorsException& e) {
        if (!t.Input) return Raise(t.Input, e.what(), PyExc_ValueError);
        py::list problems;
        for (const std::string& p : e.Problems().Problems) problems.append(Str(p));
        py::object step = e.RefusedStep() > 0 ? py::object(py::int_(e.RefusedStep())) : py::object(py::none());
        py::object series = py::none();
        if (e.RefusedStep() > 0) {
            // The steps before the refused change, as a series that stopped for input errors.
            TSeriesResult before;
            before.Records = std::move(e.Records());
            before.Stop = TSeriesStop::InputErrors;
            before.StepsRun = before.Records.empty() ? 0 : before.Records.back().Number;
            series = py::cast(SeriesOf(std::move(before), e.InputPath()));
        }
        py::object instance = t.Input(Str(e.what()), problems, step, series);
        PyErr_SetObject(t.Input.ptr(), instance.ptr());
    } catch (const StudyError& e) {
        Raise(t.Study, e.what(), PyExc_ValueError);
    } catch (const TSystemFileError& e) {
        if (!t.SystemFile) return Raise(t.File, e.what(), PyExc_OSError);
        py::object instance = t.SystemFile(Str(e.what()), e.Error == 0 ? py::object(py::none()) : py::object(py::int_(e.Error)),
                                           Str(e.Path));
        PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(instance.ptr())), instance.ptr());
    } catch (const FileError& e) {
        Raise(t.File, e.what(), PyExc_OSError);
    } catch (const ConversionError& e) {
        Raise(t.Conversion, e.what(), PyExc_ValueError);
    } catch (const KestramoError& e) {
        Raise(t.Base, e.what());
    }
}

// ----------------------------------------------------------------------------------------------
// Scenarios.

using TPyScenario = TNamedScenario;

const TScenarioField& FieldOf(const std::string& symbol)
{
    if (const TScenarioField* f = FindScenarioField(symbol)) return *f;
    std::string message = "'" + symbol + "' is not an input symbol";
    for (const TScenarioField& f : ScenarioFields()) {
        if (f.Symbol.size() != symbol.size()) continue;
        bool same = true;
        for (size_t i = 0; i < symbol.size(); ++i)
            same = same && std::tolower(static_cast<unsigned char>(symbol[i])) ==
                               std::tolower(static_cast<unsigned char>(f.Symbol[i]));
        if (same) message += " (did you mean '" + std::string(f.Symbol) + "'?)";
    }
    throw py::key_error(message);
}

py::object GetValue(const TPyScenario& s, const TScenarioField& f)
{
    switch (f.Kind) {
    case TFieldKind::Text: return Str(s.D.*f.Text);
    case TFieldKind::Real: return py::float_(f.RealIn(s.D));
    case TFieldKind::Integer: return py::int_(f.IntegerIn(s.D));
    }
    return py::none();
}

std::string TypeName(py::handle value)
{
    return py::str(py::type::of(value).attr("__name__"));
}

// A number for a real field: anything Python counts as a real number (int, float, NumPy's),
// not a text; finite.
double RealValue(const std::string& symbol, py::handle value)
{
    if (PyUnicode_Check(value.ptr()) || PyBytes_Check(value.ptr()) || value.is_none() ||
        (!PyFloat_Check(value.ptr()) && !PyIndex_Check(value.ptr()) && !PyNumber_Check(value.ptr())) ||
        PyComplex_Check(value.ptr()))
        throw py::type_error(symbol + " takes a number, not " + TypeName(value) + " (" + std::string(py::repr(value)) + ")");
    const double v = PyFloat_AsDouble(value.ptr());
    if (v == -1.0 && PyErr_Occurred()) throw py::error_already_set();
    if (!std::isfinite(v)) throw py::value_error(symbol + " takes a finite number, not " + std::string(py::repr(value)));
    return v;
}

// A whole number for an integer field: an int (or NumPy's), or a float without a fraction, as
// a table of changes may hold it.
int IntegerValue(const std::string& symbol, py::handle value)
{
    if (PyFloat_Check(value.ptr())) {
        const double v = PyFloat_AS_DOUBLE(value.ptr());
        if (!std::isfinite(v) || v != std::floor(v) || std::fabs(v) > std::numeric_limits<int>::max())
            throw py::value_error(symbol + " takes a whole number, not " + std::string(py::repr(value)));
        return static_cast<int>(v);
    }
    if (!PyIndex_Check(value.ptr()))
        throw py::type_error(symbol + " takes a whole number, not " + TypeName(value) + " (" + std::string(py::repr(value)) + ")");
    py::int_ i = py::reinterpret_steal<py::int_>(PyNumber_Index(value.ptr()));
    if (!i) throw py::error_already_set();
    int overflow = 0;
    const long long v = PyLong_AsLongLongAndOverflow(i.ptr(), &overflow);
    if (overflow != 0 || v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
        throw py::value_error(symbol + " takes a whole number of 32 bits, not " + std::string(py::repr(value)));
    return static_cast<int>(v);
}

void SetValue(TPyScenario& s, const TScenarioField& f, py::handle value)
{
    const std::string symbol(f.Symbol);
    switch (f.Kind) {
    case TFieldKind::Text: {
        if (!PyUnicode_Check(value.ptr()))
            throw py::type_error(symbol + " takes a text, not " + TypeName(value) + " (" + std::string(py::repr(value)) + ")");
        std::string text = Bytes(value);
        if (symbol == "Tst" && text != "Month" && text != "Week" && text != "Day")
            throw py::value_error("Tst is \"Month\", \"Week\" or \"Day\", not " + std::string(py::repr(value)));
        if (text.find_first_of("\r\n") != std::string::npos)
            throw py::value_error(symbol + " is one line: it cannot hold a line break");
        s.D.*f.Text = std::move(text);
        return;
    }
    case TFieldKind::Real: f.RealIn(s.D) = RealValue(symbol, value); return;
    case TFieldKind::Integer: {
        const int v = IntegerValue(symbol, value);
        if (symbol == "NS" && v != 1) throw py::value_error("NS, the number of seasons, is always 1");
        f.IntegerIn(s.D) = v;
        return;
    }
    }
}

void Warn(const std::string& message)
{
    const py::handle category = ErrorTypes().Warning ? py::handle(ErrorTypes().Warning) : py::handle(PyExc_UserWarning);
    py::module_::import("warnings").attr("warn")(Str(message), category, py::arg("stacklevel") = 2);
}

// Reads an input file as kestramo-cli does: the messages name the file as given.
TPyScenario ReadScenarioFile(const std::string& path, std::vector<std::string>& notes)
{
    if (HasControlCharacter(path)) throw FileError(ControlCharacterMessage(path));
    std::string text, reason;
    if (!ReadWholeFile(path, text, &reason)) CouldNotRead(path, reason, true);
    struct TNotes : Prompts {
        std::vector<std::string>* Out;
        std::string Prefix;
        void ShowMessage(const TMessage& m) override { Out->push_back(Prefix + m.Text); }
        bool AskYesNo(const std::string&) override { return false; }
    } prompts;
    prompts.Out = &notes;
    prompts.Prefix = path + ": ";
    TPyScenario s;
    std::string timeStep;
    ReadInputText(s.D, text, path, prompts, &timeStep);
    if (const std::string note = TimeStepNote(timeStep); !note.empty()) notes.push_back(path + ": " + note);
    s.Path = AbsolutePath(path);
    return s;
}

std::string ScenarioRepr(const TPyScenario& s)
{
    std::string r = "<kestramo.Scenario";
    if (!s.Path.empty()) r += " '" + s.Path + "'";
    r += " Tst=" + s.D.Tst + " Nm=" + std::to_string(s.D.Nm) + " Kd=" + std::to_string(s.D.Kd) + ">";
    return r;
}

py::bytes Packed(const TPyScenario& s)
{
    std::string out;
    AppendPacked(out, s);
    return py::bytes(out);
}

TPyScenario Unpacked(const py::bytes& state)
{
    std::string_view in = state;
    TPyScenario s = ReadPacked(in);
    if (!in.empty()) throw std::invalid_argument("the bytes are not a packed scenario");
    return s;
}

// ----------------------------------------------------------------------------------------------
// Series.


std::vector<std::string> OutputSymbols()
{
    std::vector<std::string> out;
    for (int i = 0; i < OutputCount; ++i) out.emplace_back(SymbolName(static_cast<TOut>(i)));
    return out;
}

std::vector<TOut> ReportSymbols(const std::vector<std::string>& names)
{
    std::vector<TOut> out;
    for (const std::string& n : names) {
        const std::optional<TOut> o = FindSymbol(n);
        if (!o) throw py::key_error("'" + n + "' is not an output symbol");
        out.push_back(*o);
    }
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

// A schedule of input changes between the steps of a series, with the CSV text it was read
// from, so that it can travel to other processes.
struct TPySchedule {
    TSchedule S;
    std::string Text;
};

std::shared_ptr<TPySchedule> ParsedSchedule(const std::string& text, const std::string& name)
{
    py::gil_scoped_release free;
    return std::make_shared<TPySchedule>(TPySchedule{ParseSchedule(text, name), text});
}

// Reads a schedule file as kestramo-cli run --changes does.
std::shared_ptr<TPySchedule> ReadScheduleFile(const std::string& path)
{
    std::string text, reason;
    {
        py::gil_scoped_release free;
        if (!ReadWholeFile(path, text, &reason)) CouldNotRead(path, reason);
    }
    return ParsedSchedule(text, path);
}

const TSchedule* ScheduleOf(const std::shared_ptr<TPySchedule>& schedule)
{
    return schedule ? &schedule->S : nullptr;
}

// A series as kestramo-cli run computes it, with a warning, as its note, at the first step
// whose values are beyond their physical bounds (for the caller of kestramo.run).
std::shared_ptr<TPySeries> RunSeriesOf(const TPyScenario& scenario, const std::shared_ptr<TPySchedule>& schedule)
{
    TNamedScenario s = scenario;
    std::shared_ptr<TPySeries> series;
    std::vector<std::string> notes;
    {
        py::gil_scoped_release free;
        series = SeriesOf(RunNamed(s, ScheduleOf(schedule)), InputPathOf(s));
        TPhysicalBounds bounds;
        for (const TStepRecord& r : series->Records)
            if (std::string note = bounds.Check(r, s.D.Dr + s.D.Dx + s.D.Dq); !note.empty())
                notes.push_back(DisplayNameOf(s) + ": " + note);
    }
    for (const std::string& note : notes) Warn(note);
    return series;
}

// Writes the result and frequency files of a series as kestramo-cli run does: both or neither;
// the banner names the result file where it is written.
void WriteSeriesFiles(const TPySeries& series, const std::string& resultPath, const std::string& frequencyPath)
{
    for (const std::string* p : {&resultPath, &frequencyPath})
        if (HasControlCharacter(*p)) throw FileError(ControlCharacterMessage(*p));
    if (AbsolutePath(resultPath) == AbsolutePath(frequencyPath))
        throw FileError("The result and the frequency file cannot both be \"" + resultPath + "\".");
    TRunTexts texts;
    texts.Reserve(series.Records.size(), series.InputPath);
    AppendRecords(texts, series.Records.data(), series.Records.size(), series.InputPath,
                  ReplaceExtension(AbsolutePath(resultPath), ".RES"));
    WriteRunTexts(texts, resultPath, frequencyPath);
}

std::shared_ptr<TPySeries> ReadResults(const std::string& path)
{
    auto series = std::make_shared<TPySeries>();
    py::gil_scoped_release free;
    std::string text, reason;
    if (!ReadWholeFile(path, text, &reason)) CouldNotRead(path, reason);
    if (const std::string damaged = DamagedRecordMessage(text, path); !damaged.empty()) throw FileError(damaged);
    series->Records = ReadResultRecords(text, path);
    if (series->Records.empty())
        throw FileError("The file \"" + path + "\" holds no time-step records; it is not a result file.");
    // The reader stops at a record that the file does not hold whole: all or nothing here.
    size_t markers = 0;
    for (const std::string& line : SplitLines(text))
        if (KindOfMarker(std::string_view(line).substr(0, RecordMarkerWidth))) ++markers;
    if (markers > series->Records.size())
        throw FileError("The result file \"" + path + "\" ends early: only " + std::to_string(series->Records.size()) +
                        " of its " + std::to_string(markers) + " time steps could be read.");
    series->StepsRun = series->Records.back().Number;
    return series;
}

py::list Warnings(const TPySeries& s)
{
    py::list out;
    for (const TStepRecord& r : s.Records) {
        py::list lines;
        for (const std::string& line : SplitLines(r.Warnings))
            if (!line.empty()) lines.append(Str(line));
        out.append(lines);
    }
    return out;
}

py::tuple SummaryOf(const TPySeries& s, const std::vector<std::string>& report)
{
    std::vector<TSymbolSummary> summaries;
    Summarize(s.Records, ReportSymbols(report), summaries);
    py::list values;
    for (const TSymbolSummary& x : summaries) {
        values.append(x.Last);
        values.append(x.Mean);
        values.append(x.Max);
    }
    TSeriesResult r;
    r.Stop = s.Stop;
    r.StepsRun = s.StepsRun;
    const TBatchItem item = ItemOf(r);
    return py::make_tuple(StatusText(item.Status), item.StepsRun, Str(item.Message), values);
}

// ----------------------------------------------------------------------------------------------
// Batches.

py::bytes PackScenarios(const py::list& scenarios)
{
    std::vector<const TPyScenario*> all;
    all.reserve(scenarios.size());
    for (py::handle h : scenarios) all.push_back(&h.cast<const TPyScenario&>());
    // With the GIL held: the scenarios belong to Python, which may change them on other threads.
    return py::bytes(PackBatch(all));
}

py::list UnpackScenarios(const py::bytes& blob)
{
    py::list out;
    for (TPyScenario& s : UnpackBatch(std::string_view(blob))) out.append(py::cast(std::move(s)));
    return out;
}

// A NumPy array over the vector's own memory, which the array keeps.
template <class T>
py::array_t<T> ArrayOf(std::vector<T>&& data, std::vector<py::ssize_t> shape)
{
    auto* owned = new std::vector<T>(std::move(data));
    py::capsule keeper(owned, [](void* p) { delete static_cast<std::vector<T>*>(p); });
    return py::array_t<T>(shape, owned->data(), keeper);
}

// Runs a packed batch; a dict of NumPy arrays and lists that pickles small.
py::dict RunPacked(const py::bytes& blob, const std::vector<std::string>& report, bool keepSteps, bool raiseErrors,
                   const std::shared_ptr<TPySchedule>& schedule)
{
    TBatchOptions options;
    options.Schedule = ScheduleOf(schedule);
    options.Report = ReportSymbols(report);
    options.KeepSteps = keepSteps;
    options.RaiseErrors = raiseErrors;
    const std::string bytes = blob;
    TBatchResult r;
    {
        py::gil_scoped_release free;
        r = RunBatch(UnpackBatch(bytes), options);
    }
    const auto n = static_cast<py::ssize_t>(r.Items.size());
    py::array_t<std::uint8_t> status(n);
    py::array_t<std::int32_t> steps(n);
    py::list messages;
    for (py::ssize_t i = 0; i < n; ++i) {
        status.mutable_at(i) = static_cast<std::uint8_t>(r.Items[static_cast<size_t>(i)].Status);
        steps.mutable_at(i) = r.Items[static_cast<size_t>(i)].StepsRun;
        messages.append(Str(r.Items[static_cast<size_t>(i)].Message));
    }
    const auto k = static_cast<py::ssize_t>(options.Report.size());
    py::array_t<double> summary({n, k * 3});
    for (size_t i = 0; i < r.Summaries.size(); ++i) {
        summary.mutable_data()[3 * i] = r.Summaries[i].Last;
        summary.mutable_data()[3 * i + 1] = r.Summaries[i].Mean;
        summary.mutable_data()[3 * i + 2] = r.Summaries[i].Max;
    }
    py::dict out;
    out["status"] = status;
    out["steps"] = steps;
    out["message"] = messages;
    out["summary"] = summary;
    if (keepSteps) {
        out["counts"] = ArrayOf(std::move(r.RecordCounts), {static_cast<py::ssize_t>(n)});
        const auto records = static_cast<py::ssize_t>(r.Numbers.size());
        out["numbers"] = ArrayOf(std::move(r.Numbers), {records});
        out["values"] = ArrayOf(std::move(r.Values), {records, static_cast<py::ssize_t>(OutputCount)});
    }
    return out;
}

// The input problems of each scenario of a list, for a check before a batch is sent: the index
// and the exception's message and problems of each scenario that cannot run.
py::list ProblemsOf(const py::list& scenarios, const std::shared_ptr<TPySchedule>& schedule)
{
    py::list out;
    for (size_t i = 0; i < scenarios.size(); ++i) {
        const auto& s = scenarios[i].cast<const TPyScenario&>();
        const TInputProblems p = InputProblems(s);
        if (p.Empty()) {
            if (schedule) CheckScheduleSteps(schedule->S, s.D.Nm, DisplayNameOf(s));
            continue;
        }
        py::list lines, problems;
        for (const std::string& l : p.Lines) lines.append(Str(l));
        for (const std::string& x : p.Problems) problems.append(Str(x));
        out.append(py::make_tuple(i, lines, problems));
    }
    return out;
}

// ----------------------------------------------------------------------------------------------
// Sweeps.

// A sweep or Monte Carlo study of the base scenario, as kestramo-cli sweep runs it; its summary
// as arrays and lists.
// Reports the variants done to a Python function from the sweep's threads: at most every
// ProgressInterval and at the last one, each call with the GIL taken. An exception the
// function raises stops the reports; Rethrow raises it once the sweep is over.
class TPyProgress {
public:
    explicit TPyProgress(py::object function, size_t total) : Function(std::move(function)), Total(total) {}

    void operator()(size_t done)
    {
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        auto last = Last.load();
        if (Failed.load() || (done < Total && now - last < ProgressInterval)) return;
        if (done < Total && !Last.compare_exchange_strong(last, now)) return;  // another thread reports
        py::gil_scoped_acquire gil;
        if (Failed.load() || done <= Reported) return;
        Reported = done;
        try {
            Function(done);
        } catch (py::error_already_set&) {
            Error = std::current_exception();
            Failed = true;
        }
    }

    // Under the GIL, after the sweep.
    void Rethrow()
    {
        if (Error) std::rethrow_exception(std::exchange(Error, nullptr));
    }

private:
    static constexpr std::int64_t ProgressInterval =
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::milliseconds(50)).count();
    py::object Function;
    size_t Total;
    std::atomic<std::int64_t> Last{0};
    std::atomic<bool> Failed{false};
    size_t Reported = 0;  // under the GIL
    std::exception_ptr Error;
};

py::dict Sweep(const TPyScenario& base, const std::vector<std::string>& varyArgs, std::optional<long long> samples,
               std::uint64_t seed, const std::shared_ptr<TPySchedule>& schedule, const std::vector<std::string>& reportArg,
               int jobs, const py::object& progress)
{
    const std::vector<TOut> report = ReportSymbols(reportArg);
    std::vector<TVary> vary;
    for (const std::string& v : varyArgs) vary.push_back(ParseVary(v));
    const TSweepPlan plan = samples ? TSweepPlan::Samples(std::move(vary), *samples, seed) : TSweepPlan::Grid(std::move(vary));
    const TNamedScenario b = base;
    if (schedule) CheckScheduleSteps(schedule->S, b.D.Nm, DisplayNameOf(b));
    TSweepOptions options;
    options.Report = report;
    options.Jobs = std::max(jobs, 1);
    options.Schedule = ScheduleOf(schedule);
    std::optional<TPyProgress> reports;
    if (!progress.is_none()) {
        reports.emplace(progress, plan.Count());
        options.Progress = [&reports](size_t done) { (*reports)(done); };
    }
    TSweepResult r;
    {
        py::gil_scoped_release free;
        r = RunSweep(b.D, InputPathOf(b), plan, options);
    }
    if (reports) reports->Rethrow();
    const auto n = static_cast<py::ssize_t>(plan.Count());
    const auto k = static_cast<py::ssize_t>(plan.Vary().size());
    py::array_t<double> values({n, k});
    py::array_t<std::int32_t> steps(n);
    py::array_t<double> stats({n, static_cast<py::ssize_t>(3 * report.size())});
    py::list symbols, status, messages;
    for (const TVary& v : plan.Vary()) symbols.append(std::string(v.Symbol()));
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    double* stat = stats.mutable_data();
    for (py::ssize_t i = 0; i < n; ++i) {
        const auto variant = static_cast<size_t>(i);
        for (py::ssize_t j = 0; j < k; ++j) values.mutable_at(i, j) = plan.Value(variant, static_cast<size_t>(j));
        const TVariantResult& v = r.Variants[variant];
        status.append(StatusText(v.Status));
        steps.mutable_at(i) = v.StepsRun;
        messages.append(Str(v.Message));
        for (size_t j = 0; j < report.size(); ++j) {
            const TSymbolStats& st = r.Stat(variant, j);
            *stat++ = st.LastApplies ? st.Last : NaN;
            *stat++ = st.Count > 0 ? st.Mean() : NaN;
            *stat++ = st.Count > 0 ? st.Max : NaN;
        }
    }
    py::dict out;
    out["symbols"] = symbols;
    out["values"] = values;
    out["status"] = status;
    out["steps"] = steps;
    out["message"] = messages;
    out["summary"] = stats;
    return out;
}

// ----------------------------------------------------------------------------------------------
// Results that travel: a series pickles as its records, how it stopped and the input file its
// texts name; a schedule as its text and name.
// The package pickles each of them through a maker of the module (_scenario_from_state, ...),
// for every protocol.

py::tuple ScheduleState(const TPySchedule& s) { return py::make_tuple(py::bytes(s.Text), py::bytes(s.S.Name)); }

std::shared_ptr<TPySchedule> ScheduleFromState(const py::tuple& t)
{
    if (t.size() != 2) throw std::invalid_argument("the state is not a pickled schedule");
    return ParsedSchedule(t[0].cast<std::string>(), t[1].cast<std::string>());
}

py::tuple SeriesState(const TPySeries& s)
{
    std::string records;
    AppendPackedRecords(records, s.Records);
    return py::make_tuple(py::bytes(records), static_cast<int>(s.Stop), s.StepsRun, py::bytes(s.InputPath));
}

std::shared_ptr<TPySeries> SeriesFromState(const py::tuple& state)
{
    if (state.size() != 4) throw std::invalid_argument("the state is not a pickled series");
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
    return series;
}

// ----------------------------------------------------------------------------------------------
// The output groups of the output page, for plots: each group's key, title, the output symbols
// its table shows and whether it shows the water table as a level (the negated depth).

py::list OutputGroupList()
{
    py::list out;
    for (const TOutputCategory& c : OutputCategories()) {
        if (c.GroupKey.empty()) continue;
        const TExtraction* e = FindExtraction(c.Extraction);
        const TGroupTitles* titles = FindGroupTitles(c.TableName);
        py::list symbols;
        for (int column : ShownColumns(c.TableName, e->ColumnCount))
            symbols.append(std::string(SymbolName(e->Columns[static_cast<size_t>(column - 1)])));
        std::string caption(c.Caption);
        while (!caption.empty() && caption.front() == ' ') caption.erase(0, 1);
        while (!caption.empty() && caption.back() == ' ') caption.pop_back();
        out.append(py::make_tuple(std::string(c.GroupKey), caption, std::string(titles ? titles->Title1 : ""), symbols,
                                  c.After == TAfterExtraction::NegateColumn5));
    }
    return out;
}

// ----------------------------------------------------------------------------------------------
// A series one time step at a time, with changes of the scenario between steps typed on the
// input page as a user types them: the page's rules and its quick check when the change is
// saved, the full check before the step.

std::string NumberText(double v)
{
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

class TPySteps {
public:
    // Throws InputErrorsException, as run does, when the scenario cannot run.
    explicit TPySteps(const TPyScenario& s)
        : Name(DisplayNameOf(s)), Input(InputPathOf(s)), Steps(Checked(s).D, InputPathOf(s)), Shown(s.D)
    {
        Page.Open(s.D);
        All = std::make_shared<TPySeries>();
        All->InputPath = Input;
        All->Stop = TSeriesStop::InputChange;
    }

    // The next step after the changes of scenario since the last one; false when the series is
    // over. scenario then shows the input as the next step takes it.
    bool Next(TPyScenario& scenario)
    {
        if (Over) return false;
        std::vector<TTypedValue> values;
        std::vector<std::string> kept;
        for (const TScenarioField& f : ScenarioFields()) {
            const std::string symbol(f.Symbol);
            if (f.Kind == TFieldKind::Text) {
                if (scenario.D.*f.Text == Shown.*f.Text) continue;
                if (symbol == "Tst") throw StudyError("Tst shapes the series: it cannot change within it");
                Steps.Scenario().*f.Text = scenario.D.*f.Text;  // a title
                continue;
            }
            const bool real = f.Kind == TFieldKind::Real;
            if (real ? f.RealIn(scenario.D) == f.RealIn(Shown) : f.IntegerIn(scenario.D) == f.IntegerIn(Shown)) continue;
            std::string why;
            const TStudyField* field = FindStudyField(symbol, &why);
            if (!field) throw StudyError(why.empty() ? symbol + " cannot change within a series" : why);
            TTypedValue v;
            v.Field = field;
            if (field->IsList) v.Index = f.IntegerIn(scenario.D);
            else v.Text = real ? NumberText(f.RealIn(scenario.D)) : std::to_string(f.IntegerIn(scenario.D));
            values.push_back(std::move(v));
            if (StepNo() > 1 && (symbol == "A" || symbol == "B" || symbol == "Kd" || symbol == "Dd")) kept.push_back(symbol);
        }
        for (const std::string& symbol : kept)
            Warn(Name + ": within a series " + symbol + " stays that of its first step, as on the desktop; the change "
                 "reaches only the checks and the fields it rules out");
        if (!values.empty()) {
            TScenario changed = Steps.Scenario();
            if (std::vector<std::string> refused = ApplyChange(Page, values, changed); !refused.empty())
                Refuse(std::move(refused));
            Steps.Scenario() = std::move(changed);
        }
        bool computed;
        {
            py::gil_scoped_release free;
            computed = Steps.Next();
        }
        if (Steps.Stop() == TSeriesStop::InputErrors) Refuse(Steps.Errors());
        for (const TStepRecord& r : Steps.Records()) All->Records.push_back(r);
        if (computed) All->StepsRun = Steps.Records().back().Number;
        All->Stop = Steps.Stop();
        Over = Steps.Stop() != TSeriesStop::InputChange;
        Shown = Steps.Scenario();
        scenario.D = Shown;
        return computed;
    }

    const TStepRecord& Last() const { return All->Records.back(); }
    // The number of the next step (1 before the first).
    int StepNo() const { return All->Records.empty() ? 1 : All->Records.back().Number + 1; }
    bool IsOver() const { return Over; }
    // The steps so far as a series of its own.
    std::shared_ptr<TPySeries> Snapshot() const { return std::make_shared<TPySeries>(*All); }

private:
    static const TPyScenario& Checked(const TPyScenario& s)
    {
        if (TInputProblems p = InputProblems(s); !p.Empty()) throw InputErrorsException(std::move(p));
        return s;
    }

    // Ends the series for a change that a check refused (a field's, the quick or the full
    // check): InputError with the lines kestramo-cli run prints for it, the step and the records
    // before it.
    [[noreturn]] void Refuse(std::vector<std::string> problems)
    {
        Over = true;
        TInputProblems p;
        const std::string prefix = Name + ": ";
        p.Lines.push_back(prefix + "the input changes for step " + std::to_string(StepNo()) + " are refused:");
        p.Lines.push_back(prefix + ErrorListHeading);
        for (const std::string& e : problems) p.Lines.push_back(prefix + e);
        p.Problems = std::move(problems);
        All->Stop = TSeriesStop::InputErrors;
        throw InputErrorsException(std::move(p), StepNo(), All->Records, Input);
    }

    std::string Name, Input;
    TSeriesSteps Steps;
    TScenario Shown;  // the input as the caller last saw it
    TPageModel Page;
    std::shared_ptr<TPySeries> All;
    bool Over = false;
};

}  // namespace

}  // namespace kestramo::python

using namespace kestramo;
using namespace kestramo::python;

PYBIND11_MODULE(_kestramo, m)
{
    m.doc() = "The C++ core of Kestramo; use the package kestramo.";
    m.attr("__version__") = KESTRAMO_VERSION;
    py::register_exception_translator(&TranslateErrors);

    m.def(
        "_set_error_types",
        [](py::object base, py::object file, py::object conversion, py::object input, py::object study,
           py::object warning, py::object systemFile) {
            ErrorTypes() = {base, file, conversion, input, study, warning, systemFile};
        },
        "Hands the package's exception classes to the module.");

    // The docstrings of the scenario's methods begin with their signatures, in the form from which
    // inspect.signature reads them.
    py::options signatures;
    signatures.disable_function_signatures();
    py::class_<TPyScenario>(m, "Scenario", py::is_final(), R"(A scenario: the input of a series, under the input symbols' names.

Scenario() holds the input page's defaults (as a save of the untouched page stores them);
Scenario.read(path) reads an input file. Values are read and set by symbol: s["Pp"] or s.Pp.
Season symbols (A, B, IaA, ...) name season 1, the only season in use (NS is always 1).)")
        .def(py::init([](py::kwargs values) {
                 TPyScenario s;
                 ApplyPageDefaults(s.D);
                 for (auto [name, value] : values) SetValue(s, FieldOf(py::str(name)), value);
                 return s;
             }),
             "__init__(self, /, **values)\n--\n\n"
             "The input page's defaults, with any values given by symbol: Scenario(Pp=0.5).")
        .def_static(
            "read",
            [](py::handle path) {
                const std::string p = PathArg(path, "path");
                std::vector<std::string> notes;
                TPyScenario s;
                {
                    py::gil_scoped_release free;
                    s = ReadScenarioFile(p, notes);
                }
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
                {
                    py::gil_scoped_release free;
                    if (HasControlCharacter(p)) throw FileError(ControlCharacterMessage(p));
                    WithSystemErrors({p}, [&] { WriteScenario(d, p); });
                }
                s.Path = AbsolutePath(p);
            },
            py::arg("path"),
            "write(self, path)\n--\n\n"
            "Writes the scenario as an input file, byte for byte as the desktop program saves it; "
            "an existing file is replaced only when the new one is complete. The scenario then "
            "belongs to that file (path).")
        .def_property_readonly(
            "path", [](const TPyScenario& s) -> py::object { return s.Path.empty() ? py::object(py::none()) : py::object(Str(s.Path)); },
            "The input file the scenario was read from or last written to (absolute), or None. "
            "The result texts of its series name it.")
        .def(
            "check",
            [](const TPyScenario& s) {
                std::vector<std::string> problems;
                const TScenario d = s.D;
                {
                    py::gil_scoped_release free;
                    problems = CheckScenario(d);
                }
                py::list out;
                for (const std::string& p : problems) out.append(Str(p));
                return out;
            },
            "check(self)\n--\n\n"
            "The problems that keep the scenario from running: the quick check's messages, then the "
            "lines of the full input check. Empty when it can run.")
        .def("copy", [](const TPyScenario& s) { return s; }, "copy(self)\n--\n\nAn independent copy.")
        .def("__copy__", [](const TPyScenario& s) { return s; })
        .def("__deepcopy__", [](const TPyScenario& s, py::handle) { return s; })
        .def("__getitem__", [](const TPyScenario& s, py::handle symbol) { return GetValue(s, FieldOf(SymbolArg(symbol))); })
        .def("__setitem__",
             [](TPyScenario& s, py::handle symbol, py::handle value) { SetValue(s, FieldOf(SymbolArg(symbol)), value); })
        .def("__contains__", [](const TPyScenario&, py::handle symbol) {
            return PyUnicode_Check(symbol.ptr()) && FindScenarioField(std::string(py::str(symbol))) != nullptr;
        })
        .def("__getattr__",
             [](const TPyScenario& s, const std::string& name) {
                 const TScenarioField* f = FindScenarioField(name);
                 if (!f) throw py::attribute_error("'Scenario' has no attribute or input symbol '" + name + "'");
                 return GetValue(s, *f);
             })
        .def("__setattr__",
             [](py::object self, py::str name, py::object value) {
                 const std::string n = name;
                 if (const TScenarioField* f = FindScenarioField(n)) return SetValue(self.cast<TPyScenario&>(), *f, value);
                 if (PyObject_GenericSetAttr(self.ptr(), name.ptr(), value.ptr()) != 0) {
                     if (PyErr_ExceptionMatches(PyExc_AttributeError)) {
                         PyErr_Clear();
                         throw py::attribute_error("'" + n + "' is not an input symbol (and a Scenario takes no other attributes)");
                     }
                     throw py::error_already_set();
                 }
             })
        .def("__dir__",
             [](py::object self) {
                 py::list names = py::module_::import("builtins").attr("object").attr("__dir__")(self);
                 for (const TScenarioField& f : ScenarioFields()) names.append(std::string(f.Symbol));
                 return names;
             })
        .def(
            "keys",
            [](const TPyScenario&) {
                py::list out;
                for (const TScenarioField& f : ScenarioFields()) out.append(std::string(f.Symbol));
                return out;
            },
            "keys(self)\n--\n\nThe input symbols, in the record's order.")
        .def(
            "to_dict",
            [](const TPyScenario& s) {
                py::dict out;
                for (const TScenarioField& f : ScenarioFields()) out[py::str(std::string(f.Symbol))] = GetValue(s, f);
                return out;
            },
            "to_dict(self)\n--\n\nEvery input symbol with its value.")
        .def(
            "update",
            [](TPyScenario& s, py::args mappings, py::kwargs values) {
                // All values are checked before any is set.
                TPyScenario changed = s;
                for (py::handle mapping : mappings) {
                    if (!PyMapping_Check(mapping.ptr()) || PyUnicode_Check(mapping.ptr()))
                        throw py::type_error("update takes mappings {symbol: value} and keywords, not " +
                                             py::str(mapping.get_type().attr("__name__")).cast<std::string>());
                    for (auto [name, value] : py::dict(py::reinterpret_borrow<py::object>(mapping)))
                        SetValue(changed, FieldOf(SymbolArg(name)), value);
                }
                for (auto [name, value] : values) SetValue(changed, FieldOf(py::str(name)), value);
                s.D = std::move(changed.D);
            },
            "update(self, /, *mappings, **values)\n--\n\n"
            "Sets several values at once, from mappings and keywords: s.update(Pp=0.5, IaA=0.9). "
            "Nothing is set when one of them is refused.")
        .def("__eq__", [](const TPyScenario& a, const TPyScenario& b) { return a.D == b.D; }, py::is_operator())
        .def("__repr__", &ScenarioRepr)
        .def(py::pickle([](const TPyScenario& s) { return Packed(s); }, [](const py::bytes& state) { return Unpacked(state); }));
    // The makers that the package's pickles name.
    m.def("_scenario_from_state", [](const py::bytes& state) { return Unpacked(state); });
    signatures.enable_function_signatures();

    py::class_<TPySchedule, std::shared_ptr<TPySchedule>>(m, "_Schedule")
        .def_static("read", [](py::handle path) { return ReadScheduleFile(PathArg(path, "changes")); }, py::arg("path"))
        .def_static("parse", [](const std::string& text, const std::string& name) { return ParsedSchedule(text, name); },
                    py::arg("text"), py::arg("name"))
        .def_property_readonly("name", [](const TPySchedule& s) { return Str(s.S.Name); })
        .def("notes",
             [](const TPySchedule& s) {
                 py::list out;
                 for (const std::string& n : ScheduleNotes(s.S)) out.append(Str(n));
                 return out;
             })
        .def(py::pickle([](const TPySchedule& s) { return ScheduleState(s); }, &ScheduleFromState));
    m.def("_schedule_from_state", &ScheduleFromState);

    py::class_<TPySeries, std::shared_ptr<TPySeries>>(m, "_Series")
        .def("values", [](const TPySeries& s) { return ValuesArray(s.Records); })
        .def("numbers", [](const TPySeries& s) { return NumbersArray(s.Records); })
        .def("warnings", &Warnings)
        .def_property_readonly("bottom_reached", [](const TPySeries& s) { return s.Stop == TSeriesStop::BottomReached; })
        .def_property_readonly("steps_run", [](const TPySeries& s) { return s.StepsRun; })
        .def_property_readonly("input_path", [](const TPySeries& s) { return Str(s.InputPath); })
        .def_property_readonly("step_kind",
                               [](const TPySeries& s) -> std::string {
                                   if (s.Records.empty()) return "Month";
                                   switch (s.Records.front().Kind) {
                                   case TStepKind::Week: return "Week";
                                   case TStepKind::Day: return "Day";
                                   default: return "Month";
                                   }
                               })
        .def("summary", &SummaryOf)
        .def(py::pickle(&SeriesState, &SeriesFromState))
        .def("write", [](const TPySeries& s, py::handle res, py::handle frq) {
            const std::string r = PathArg(res, "res_path"), f = PathArg(frq, "frq_path");
            py::gil_scoped_release free;
            WithSystemErrors({r, f}, [&] { WriteSeriesFiles(s, r, f); });
        });
    m.def("_series_from_state", &SeriesFromState);

    py::class_<TPySteps>(m, "_Steps")
        .def(py::init<const TPyScenario&>(), py::arg("scenario"))
        .def("next", &TPySteps::Next, py::arg("scenario"))
        .def("last", [](const TPySteps& s) {
            const TStepRecord& r = s.Last();
            return py::make_tuple(r.Number, ValuesArray({r}));
        })
        .def_property_readonly("step", &TPySteps::StepNo)
        .def_property_readonly("over", &TPySteps::IsOver)
        .def("series", &TPySteps::Snapshot);

    m.def("run", &RunSeriesOf, py::arg("scenario"), py::arg("schedule") = nullptr);
    m.def("output_groups", &OutputGroupList);
    m.def("read_results", [](py::handle path) { return ReadResults(PathArg(path, "path")); }, py::arg("path"));
    m.def("output_symbols", &OutputSymbols);
    m.def("input_symbols", [] {
        std::vector<std::string> out;
        for (const TScenarioField& f : ScenarioFields()) out.emplace_back(f.Symbol);
        return out;
    });
    m.def("symbols", [] {
        py::list rows;
        for (const TSymbolInfo& s : Symbols())
            rows.append(py::make_tuple(s.Symbol, s.Kind, s.Type, s.PerSeason, s.Unit, s.LongName, s.Description,
                                       s.Applies, s.Default, s.PageLabel, s.InputGroup, s.ResultLine));
        return rows;
    });
    m.def("default_report", [] {
        std::vector<std::string> out;
        for (TOut o : DefaultReport()) out.emplace_back(SymbolName(o));
        return out;
    });
    m.def("status_texts", [] {
        std::vector<std::string> out;
        for (auto s : {TVariantStatus::Ok, TVariantStatus::InputErrors, TVariantStatus::BottomReached,
                       TVariantStatus::StepFailed})
            out.emplace_back(StatusText(s));
        return out;
    });
    m.def(
        "_time_runs",
        [](const TPyScenario& scenario, int repeat) {
            // What run() does in C++, repeat times: for benchmarks of the Python overhead.
            const TNamedScenario s = scenario;
            py::gil_scoped_release free;
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < repeat; ++i) SeriesOf(RunNamed(s, nullptr), InputPathOf(s));
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / repeat;
        },
        py::arg("scenario"), py::arg("repeat"), "Seconds per run() of the scenario in C++ alone.");
    m.def("sweep", &Sweep, py::arg("base"), py::arg("vary"), py::arg("samples"), py::arg("seed"), py::arg("schedule"),
          py::arg("report"), py::arg("jobs"), py::arg("progress") = py::none());
    m.def(
        "sweep_count",
        [](const std::vector<std::string>& varyArgs, std::optional<long long> samples) {
            std::vector<TVary> vary;
            for (const std::string& v : varyArgs) vary.push_back(ParseVary(v));
            return samples ? TSweepPlan::Samples(std::move(vary), *samples, 1).Count()
                           : TSweepPlan::Grid(std::move(vary)).Count();
        },
        py::arg("vary"), py::arg("samples"), "The number of variants of a sweep.");
    m.def("pack", &PackScenarios, py::arg("scenarios"));
    m.def("unpack", &UnpackScenarios, py::arg("blob"));
    m.def("run_packed", &RunPacked, py::arg("blob"), py::arg("report"), py::arg("keep_steps"), py::arg("raise_errors"),
          py::arg("schedule") = nullptr);
    m.def("problems", &ProblemsOf, py::arg("scenarios"), py::arg("schedule") = nullptr);
}
