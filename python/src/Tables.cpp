// Scenario tables: a table's rows run in C++ (kestramo-cli batch's work), their summaries and
// steps handed back as NumPy arrays, for kestramo.regional and its workers.
#include "Binding.h"

#include <pybind11/numpy.h>

#include <tuple>

namespace kestramo::python {

namespace {

// The rows of a table run, as arrays: a row per table row in its order.
py::dict RunTable(const TNamedScenario& base, const std::string& table, const std::string& name, const std::string& key,
                  const std::string& baseColumn, const std::string& baseFolder, const std::string& changes,
                  const std::string& changesName, int chain, const std::vector<std::string>& report,
                  const std::vector<std::tuple<std::string, double, double>>& vary, long long samples, std::uint64_t seed,
                  const std::vector<std::pair<std::string, double>>& exceed, int jobs, const std::string& start,
                  bool steps)
{
    TTableBatchRequest q;
    q.Table = table;
    q.TableName = name;
    q.KeyColumn = key;
    q.BaseColumn = baseColumn;
    q.BaseFolder = baseFolder;
    q.Changes = changes;
    q.ChangesName = changesName;
    q.Chain = chain;
    q.Report = ReportSymbols(report);
    for (const auto& [symbol, lo, hi] : vary) q.Sampled.push_back({symbol, lo, hi});
    q.Samples = samples;
    q.Seed = seed;
    for (const auto& [symbol, value] : exceed) q.Exceed.push_back({ReportSymbols({symbol}).front(), value});
    q.Jobs = jobs;
    q.Start = start;
    q.KeepSteps = steps;

    std::vector<std::string> keys, status, messages;
    std::vector<int> stepsRun, stepCounts;
    std::vector<long long> samplesOk;
    std::vector<double> numbers, values;
    std::vector<std::string> columns, notes, reported;
    std::vector<std::pair<std::string, std::string>> symbols;
    size_t runs = 1;
    {
        py::gil_scoped_release free;
        TTableBatch batch(base.D, InputPathOf(base), q);
        columns = batch.SummaryColumns();
        symbols = batch.ColumnSymbols();
        notes = batch.Notes();
        for (TOut o : batch.Report()) reported.emplace_back(OutputSymbolName(o));
        runs = batch.Sampled() ? static_cast<size_t>(samples) : 1;
        keys.reserve(batch.Count());
        numbers.reserve(batch.Count() * columns.size());
        batch.Run([&](const TBatchRow& r) {
            keys.push_back(r.Key);
            status.emplace_back(OutcomeText(r.Status));
            messages.push_back(r.Message);
            stepsRun.push_back(r.Steps);
            samplesOk.push_back(r.SamplesOk);
            numbers.insert(numbers.end(), r.Numbers.begin(), r.Numbers.end());
            if (steps) {
                for (size_t s = 0; s < runs; ++s) stepCounts.push_back(s < r.StepCounts.size() ? r.StepCounts[s] : 0);
                values.insert(values.end(), r.StepValues.begin(), r.StepValues.end());
            }
        });
    }
    const auto rows = static_cast<py::ssize_t>(keys.size());
    py::array_t<double> numberArray({rows, static_cast<py::ssize_t>(columns.size())});
    std::copy(numbers.begin(), numbers.end(), numberArray.mutable_data());
    py::dict out;
    out["columns"] = StrList(columns);
    out["notes"] = StrList(notes);
    out["report"] = StrList(reported);
    py::dict typed;
    for (const auto& [column, symbol] : symbols) typed[Str(column)] = Str(symbol);
    out["symbols"] = typed;
    out["keys"] = StrList(keys);
    out["status"] = StrList(status);
    out["message"] = StrList(messages);
    out["steps"] = py::array_t<int>(static_cast<py::ssize_t>(stepsRun.size()), stepsRun.data());
    out["samples_ok"] = py::array_t<long long>(static_cast<py::ssize_t>(samplesOk.size()), samplesOk.data());
    out["numbers"] = numberArray;
    if (steps) {
        py::array_t<int> counts({rows, static_cast<py::ssize_t>(runs)});
        std::copy(stepCounts.begin(), stepCounts.end(), counts.mutable_data());
        const auto symbols = static_cast<py::ssize_t>(reported.size());
        py::array_t<double> stepValues({static_cast<py::ssize_t>(values.size()) / std::max<py::ssize_t>(symbols, 1), symbols});
        std::copy(values.begin(), values.end(), stepValues.mutable_data());
        out["step_counts"] = counts;
        out["step_values"] = stepValues;
    }
    return out;
}

}  // namespace

void BindTables(py::module_& m)
{
    m.def("run_table", &RunTable, py::arg("base"), py::arg("table"), py::arg("name"), py::arg("key"),
          py::arg("base_column") = "", py::arg("base_folder") = "", py::arg("changes") = "",
          py::arg("changes_name") = "changes", py::arg("chain") = 1, py::arg("report") = std::vector<std::string>{},
          py::arg("vary") = std::vector<std::tuple<std::string, double, double>>{}, py::arg("samples") = 0, py::arg("seed") = 1,
          py::arg("exceed") = std::vector<std::pair<std::string, double>>{}, py::arg("jobs") = 1, py::arg("start") = "",
          py::arg("steps") = false,
          "Runs a scenario table as kestramo-cli batch does: a dict of its columns, notes, keys, status, "
          "messages, steps and the summary's numbers (and with steps, every step's values) as arrays.");
}

}  // namespace kestramo::python
