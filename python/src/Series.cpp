// Series: a scenario's whole series run in C++ and kept there, its records as NumPy arrays,
// its warnings and summary, its files, and result files read back.
#include "Batch.h"
#include "Binding.h"

#include <pybind11/numpy.h>

#include <chrono>
#include <cstring>

namespace kestramo::python {

namespace {

std::shared_ptr<TPySeries> SeriesOf(TRunReport&& r, const std::string& inputPath)
{
    auto series = std::make_shared<TPySeries>();
    series->Records = std::move(r.Records);
    series->Stop = r.Stop;
    series->Outcome = r.Outcome;
    series->StepsRun = r.StepsRun;
    series->InputPath = inputPath;
    return series;
}

std::vector<std::string> OutputSymbols()
{
    std::vector<std::string> out;
    for (int i = 0; i < OutputCount; ++i) out.emplace_back(OutputSymbolName(static_cast<TOut>(i)));
    return out;
}

py::array_t<double> ValuesArray(const std::vector<TStepRecord>& records)
{
    py::array_t<double> a({static_cast<py::ssize_t>(records.size()), static_cast<py::ssize_t>(OutputCount)});
    std::vector<double> values;
    AppendValues(records, values);
    if (!values.empty()) std::memcpy(a.mutable_data(), values.data(), values.size() * sizeof(double));
    return a;
}

py::array_t<std::int32_t> NumbersArray(const std::vector<TStepRecord>& records)
{
    py::array_t<std::int32_t> a(static_cast<py::ssize_t>(records.size()));
    auto n = a.mutable_unchecked<1>();
    for (size_t i = 0; i < records.size(); ++i) n(static_cast<py::ssize_t>(i)) = records[i].Number;
    return a;
}

std::shared_ptr<TPySeries> RunSeriesOf(const TNamedScenario& scenario, const std::shared_ptr<TChangeSchedule>& schedule)
{
    TNamedScenario s = scenario;
    py::gil_scoped_release free;
    return SeriesOf(RunNamed(s, schedule.get()), InputPathOf(s));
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
    r.Outcome = s.Outcome;
    r.StepsRun = s.StepsRun;
    const std::string message = s.Outcome == TRunOutcome::BottomReached ? r.Message() : std::string();
    return py::make_tuple(OutcomeText(s.Outcome), s.StepsRun, Str(message), values);
}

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
        .def("summary", &SummaryOf)
        .def("write", [](const TPySeries& s, py::handle res, py::handle frq) {
            const std::string r = PathArg(res), f = PathArg(frq);
            py::gil_scoped_release free;
            WriteResultFilesTo(s.Records, s.InputPath, r, f);
        });

    m.def("run", &RunSeriesOf, py::arg("scenario"), py::arg("schedule") = nullptr);
    m.def("read_results", [](py::handle path) { return ReadResults(PathArg(path)); }, py::arg("path"));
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
}

}  // namespace kestramo::python
