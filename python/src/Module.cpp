// kestramo._kestramo: the library seen from Python. The package kestramo (kestramo/__init__.py)
// builds the user's API on it: pandas tables, exceptions, Dask. Every call that computes or
// touches files lets go of the GIL while C++ works. This file makes the module, its texts and
// its errors; the subjects bind themselves (Scenario.cpp, Series.cpp, Studies.cpp).
#include "Binding.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace kestramo::python {

// ----------------------------------------------------------------------------------------------
// Texts and paths.

py::str Str(const std::string& text)
{
    // A byte that is not valid UTF-8, such as a lone 0xE9, becomes the surrogate U+DCE9 instead of
    // raising, and Bytes turns that surrogate back into 0xE9. The length is passed along, so a NUL
    // inside the text does not end it.
    PyObject* s = PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "surrogateescape");
    if (!s) throw py::error_already_set();
    return py::reinterpret_steal<py::str>(s);
}

std::string Bytes(py::handle text)
{
    // The error handler has to be the same as in Str, or texts with undecodable bytes would not
    // come back unchanged. Only the surrogates U+DC80 to U+DCFF stand for bytes; another lone one,
    // such as U+D800, makes the call fail and its Python error is passed on.
    PyObject* b = PyUnicode_AsEncodedString(text.ptr(), "utf-8", "surrogateescape");
    if (!b) throw py::error_already_set();
    std::string out(PyBytes_AS_STRING(b), static_cast<size_t>(PyBytes_GET_SIZE(b)));
    // The encoded object is a new reference held by a raw pointer, so it is released by hand, and
    // only after its bytes have been copied out.
    Py_DECREF(b);
    return out;
}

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
    // A relative path is resolved against the current directory at the time of the call. The
    // normalizing works on the text alone: "/a/b/../c.inp" becomes "/a/c.inp" and the file need
    // not exist, so a path can be named before it is written.
    return std::filesystem::absolute(path).lexically_normal().string();
}

py::list StrList(const std::vector<std::string>& texts)
{
    py::list out;
    for (const std::string& t : texts) out.append(Str(t));
    return out;
}

std::string InputPathOf(const TNamedScenario& s)
{
    return s.Path.empty() ? std::string("scenario.inp") : s.Path;
}

std::string DisplayNameOf(const TNamedScenario& s)
{
    return s.Path.empty() ? std::string("scenario") : s.Path;
}

// ----------------------------------------------------------------------------------------------
// Errors: the package hands over its exception classes; C++ exceptions become them.

namespace {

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
    // The fallback applies while the package has not handed over its classes, so the module also
    // reports errors when it is imported alone. PyErr_SetObject takes its own references, so the
    // temporary text may go at the end of the statement.
    PyObject* t = type ? type.ptr() : fallback;
    PyErr_SetObject(t, Str(message).ptr());
}

// The error number of a file error that names what a user can act on (a missing file, a
// permission, a folder, ...); 0 for the others.
int ActionableError(int error)
{
    for (int e : {ENOENT, EACCES, EPERM, EISDIR, ENOTDIR, EROFS, ENOSPC, ELOOP, ENAMETOOLONG, EEXIST})
        if (error == e) return e;
    return 0;
}

// Raises the package's OSError of a file the system refused (FileNotFoundError for a missing
// one, ...), with its error number (None when none a user can act on) and the file.
void RaiseSystemFile(const std::string& message, int error, const std::string& path)
{
    const TErrorTypes& t = ErrorTypes();
    if (!t.SystemFile) return Raise(t.File, message, PyExc_OSError);
    py::object instance = t.SystemFile(Str(message), error == 0 ? py::object(py::none()) : py::object(py::int_(error)),
                                       Str(path));
    PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(instance.ptr())), instance.ptr());
}

// The package's name of a study's input: "varied", "sampled", "grid", "samples", "fitted",
// "max_runs", "behavioural", "change".
const char* StudyInputName(TStudyInput input)
{
    switch (input) {
    case TStudyInput::Varied: return "varied";
    case TStudyInput::Sampled: return "sampled";
    case TStudyInput::Grid: return "grid";
    case TStudyInput::Samples: return "samples";
    case TStudyInput::Fitted: return "fitted";
    case TStudyInput::MaxRuns: return "max_runs";
    case TStudyInput::BehaviouralFactor: return "behavioural";
    case TStudyInput::Change: return "change";
    }
    return "";
}

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines) {
        if (!text.empty()) text += '\n';
        text += l;
    }
    return text;
}

std::vector<std::string> RefusalLines(const TRunReport& r, const std::string& name, const std::string& scheduleName)
{
    const std::string prefix = name + ": ";
    std::vector<std::string> lines;
    if (r.RefusedStep > 0) {
        const std::string from = scheduleName.empty() ? std::string() : " (" + scheduleName + ")";
        lines.push_back(prefix + (r.RefusedUnchanged ? "the scenario as the input changes" + from +
                                                           " left it is refused at step " + std::to_string(r.RefusedStep)
                                                     : "the input changes for step " + std::to_string(r.RefusedStep) +
                                                           from + " are refused") +
                        ":");
    }
    for (const std::string& l : r.ProblemLines()) lines.push_back(prefix + l);
    return lines;
}

}  // namespace

InputErrorsException::InputErrorsException(const TRunReport& report, const std::string& name,
                                           const std::string& inputPath, const std::string& scheduleName)
    : std::runtime_error(JoinLines(RefusalLines(report, name, scheduleName))),
      Lines(RefusalLines(report, name, scheduleName)),
      Problems(report.Errors),
      RefusedStep(report.RefusedStep)
{
    if (RefusedStep > 0) {
        Records = report.Records;
        InputPath = inputPath;
    }
}

TRunReport RunNamed(const TNamedScenario& s, const TChangeSchedule* schedule, bool keepRecords,
                    const TEndState* after)
{
    if (schedule && schedule->Empty()) schedule = nullptr;
    TRunOptions options;
    options.Changes = schedule;
    options.KeepRecords = keepRecords;
    options.After = after;
    options.Name = DisplayNameOf(s);
    TRunReport r = RunChecked(s.D, InputPathOf(s), options);
    if (r.Outcome == TRunOutcome::InputErrors)
        throw InputErrorsException(r, options.Name, InputPathOf(s), schedule ? schedule->Name() : std::string());
    if (r.Outcome == TRunOutcome::StepFailed) throw KestramoError(options.Name + ": " + r.FailureMessage);
    return r;
}

void SetErrorTypes(py::object base, py::object file, py::object conversion, py::object input, py::object study,
                   py::object warning, py::object systemFile)
{
    ErrorTypes() = {base, file, conversion, input, study, warning, systemFile};
}

void TranslateErrors(std::exception_ptr error)
{
    const TErrorTypes& t = ErrorTypes();
    try {
        if (error) std::rethrow_exception(error);
    } catch (InputErrorsException& e) {
        if (!t.Input) return Raise(t.Input, e.what(), PyExc_ValueError);
        py::object step = e.RefusedStep > 0 ? py::object(py::int_(e.RefusedStep)) : py::object(py::none());
        py::object series = py::none();
        if (e.RefusedStep > 0) {
            // The steps before the refused change, as a series that stopped for input errors.
            auto before = std::make_shared<TPySeries>();
            before->Records = std::move(e.Records);
            before->Stop = TSeriesStop::InputErrors;
            before->StepsRun = before->Records.empty() ? 0 : before->Records.back().Number;
            before->InputPath = e.InputPath;
            series = py::cast(before);
        }
        py::object instance = t.Input(Str(e.what()), StrList(e.Problems), step, series);
        PyErr_SetObject(t.Input.ptr(), instance.ptr());
    } catch (const StudyInputError& e) {
        // With the input it is about, for the package to say where that came from.
        if (!t.Study) return Raise(t.Study, e.what(), PyExc_ValueError);
        py::object instance = t.Study(Str(e.what()));
        instance.attr("input") = StudyInputName(e.Input);
        instance.attr("index") = e.Index;
        instance.attr("item") = e.Item;
        instance.attr("problem") = Str(e.what());
        PyErr_SetObject(t.Study.ptr(), instance.ptr());
    } catch (const StudyError& e) {
        Raise(t.Study, e.what(), PyExc_ValueError);
    } catch (const FileError& e) {
        const std::string_view message = e.what();
        // A file that could not be opened, where the system said why: the message says it without
        // the desktop's guess that the file may be damaged or in use.
        if (!e.Reason.empty() &&
            (message == CouldNotOpenText(e.Path, false, e.Reason) || message == CouldNotOpenText(e.Path, true, e.Reason))) {
            return RaiseSystemFile("The file \"" + e.Path + "\" could not be opened: " + e.Reason + ".",
                                   ActionableError(e.ErrorNumber), e.Path);
        }
        if (const int error = ActionableError(e.ErrorNumber); error != 0) return RaiseSystemFile(e.what(), error, e.Path);
        Raise(t.File, e.what(), PyExc_OSError);
    } catch (const ConversionError& e) {
        Raise(t.Conversion, e.what(), PyExc_ValueError);
    } catch (const KestramoError& e) {
        Raise(t.Base, e.what());
    }
}

void Warn(const std::string& message)
{
    // Python's own UserWarning stands in until the package has set its class.
    const py::handle category = ErrorTypes().Warning ? py::handle(ErrorTypes().Warning) : py::handle(PyExc_UserWarning);
    // C++ functions have no Python frame, so level 2 points at the caller of the Python function
    // that called into the module. When the user's filters turn warnings into errors, this call
    // throws and the operation that warned ends with that error.
    py::module_::import("warnings").attr("warn")(Str(message), category, py::arg("stacklevel") = 2);
}

}  // namespace kestramo::python

using namespace kestramo;
using namespace kestramo::python;

PYBIND11_MODULE(_kestramo, m)
{
    m.doc() = "The C++ core of Kestramo; use the package kestramo.";
    m.attr("__version__") = KESTRAMO_VERSION;
    py::register_exception_translator(&TranslateErrors);
    m.def("_set_error_types", &SetErrorTypes, "Hands the package's exception classes to the module.");
    BindScenario(m);
    BindSeries(m);
    BindStudies(m);
    BindCalibration(m);
    BindTables(m);
}
