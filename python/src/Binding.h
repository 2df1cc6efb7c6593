// What the parts of the module kestramo._kestramo share: texts and paths between Python and the
// program's 8-bit files, the scenario, series and schedule objects as the module holds them,
// and the errors. The module is a binding of the library's header (kestramo/Kestramo.h) and
// of nothing else of the core; each subject binds itself (Scenario.cpp, Series.cpp,
// Studies.cpp) into the module that Module.cpp makes.
#pragma once

#include "kestramo/Kestramo.h"

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestramo::python {

namespace py = pybind11;

// ---- Texts and paths. The program's files are 8-bit text; titles and paths reach Python as
// UTF-8 whose undecodable bytes become surrogates, so every text goes back unchanged.
py::str Str(const std::string& text);
std::string Bytes(py::handle text);
// A path argument: a str, bytes or os.PathLike; a TypeError naming the argument for anything else.
std::string PathArg(py::handle path, const char* name);
// A scenario's key: an input symbol's name; a TypeError for anything but a str.
std::string SymbolArg(py::handle symbol);
std::string AbsolutePath(const std::string& path);
py::list StrList(const std::vector<std::string>& texts);

// ---- Scenarios. A scenario as the module holds it: the record and the input file it was read
// from or last written to (absolute; empty for none), which the result texts name.
struct TNamedScenario {
    TScenario D;
    std::string Path;
};
// The input file a series of the scenario names in its texts: its own file, or "scenario.inp".
std::string InputPathOf(const TNamedScenario& s);
// How messages name the scenario: its file, or "scenario".
std::string DisplayNameOf(const TNamedScenario& s);
// The value of an input symbol as Scenario gives it (to_dict, scenario["A"]).
py::object ScenarioValue(const TNamedScenario& s, const TInputSymbol& f);

// ---- Series: a computed (or read) series, kept in C++; the tables are made when Python asks.
struct TPySeries {
    std::vector<TStepRecord> Records;
    TSeriesStop Stop = TSeriesStop::Ended;
    int StepsRun = 0;
    std::string InputPath;  // the input file its texts name
    std::optional<TEndState> End;  // where it ended, for a series that goes on from there
};

// The calendar of a start date ("YYYY-MM-DD") and a kind of step ("Month", "Week", "Day");
// ValueError for a text that is no date.
TSeriesCalendar CalendarArg(const std::string& start, const std::string& kind);
// The start and the kind of step of a calendar, as CalendarArg takes them.
py::tuple CalendarState(const TSeriesCalendar& calendar);

// The output symbols of a report by name; KeyError for a name that is none.
std::vector<TOut> ReportSymbols(const std::vector<std::string>& names);

// ---- Errors. A scenario, or a change of its schedule, that failed its checks: the lines
// kestramo-cli run prints for it (each naming the scenario), the bare problems, the step of
// the refused change (0 for the scenario itself) and the records of the steps before it.
class InputErrorsException : public std::runtime_error {
public:
    // scheduleName names where a refused change came from (empty: the caller).
    InputErrorsException(const TRunReport& report, const std::string& name, const std::string& inputPath,
                         const std::string& scheduleName);
    std::vector<std::string> Lines;
    std::vector<std::string> Problems;
    int RefusedStep = 0;
    std::vector<TStepRecord> Records;
    std::string InputPath;  // the input file the records name
};

// Runs the whole series of a scenario as kestramo-cli run does, with the changes of schedule
// (nullptr: none) before their steps, keeping the records. Throws InputErrorsException when the
// scenario or a change fails its checks, StudyError when a change lies beyond the series, and
// KestramoError naming the scenario when a step fails.
// With after, the series goes on from where another ended.
TRunReport RunNamed(const TNamedScenario& s, const TChangeSchedule* schedule, bool keepRecords = true,
                    const TEndState* after = nullptr);

// Hands the package's exception classes to the module, and turns C++ exceptions into them.
void SetErrorTypes(py::object base, py::object file, py::object conversion, py::object input, py::object study,
                   py::object warning, py::object systemFile);
void TranslateErrors(std::exception_ptr error);
// Warns with the package's InputWarning.
void Warn(const std::string& message);

// ---- The subjects' bindings.
void BindScenario(py::module_& m);
void BindSeries(py::module_& m);
void BindStudies(py::module_& m);
void BindCalibration(py::module_& m);
void BindTables(py::module_& m);

}  // namespace kestramo::python
