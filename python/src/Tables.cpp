// Scenario tables: a table's rows run in C++ (kestramo-cli batch's work), their summaries and
// steps handed back as NumPy arrays, for kestramo.regional and its workers.
#include "Binding.h"

#include <pybind11/numpy.h>

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <tuple>

namespace kestramo::python {

namespace {

// The outcomes of a row, by their code in the "status" array.
constexpr TRunOutcome Outcomes[] = {TRunOutcome::Ok, TRunOutcome::InputErrors, TRunOutcome::BottomReached,
                                    TRunOutcome::StepFailed};

// An array in memory mapped for it alone, given back to the system when the array goes: a
// chunk's steps are large and made on many threads, and the heap would keep each thread's
// share of them after they are freed (the process growing with the rows it has run).
template <typename T>
py::array_t<T> MappedArray(const std::vector<py::ssize_t>& shape)
{
    size_t count = 1;
    for (const py::ssize_t d : shape) count *= static_cast<size_t>(d);
    struct TMapping {
        void* At;
        size_t Bytes;
    };
    auto mapping = std::make_unique<TMapping>(TMapping{nullptr, std::max<size_t>(count * sizeof(T), 1)});
    mapping->At = ::mmap(nullptr, mapping->Bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping->At == MAP_FAILED) throw std::bad_alloc();
    T* data = static_cast<T*>(mapping->At);
    py::capsule owner(mapping.get(), [](void* p) {
        const std::unique_ptr<TMapping> m(static_cast<TMapping*>(p));
        ::munmap(m->At, m->Bytes);
    });
    mapping.release();
    return py::array_t<T>(shape, data, owner);
}

std::int8_t OutcomeCode(TRunOutcome outcome)
{
    for (size_t i = 0; i < std::size(Outcomes); ++i)
        if (Outcomes[i] == outcome) return static_cast<std::int8_t>(i);
    return 0;
}

// The rows of a table run, as arrays: a row per table row in its order. The arrays are made
// at their full size before the rows run and filled as each row is done, so a chunk of rows
// costs its arrays and no more.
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

    std::unique_ptr<TTableBatch> batch;
    {
        py::gil_scoped_release free;
        batch = std::make_unique<TTableBatch>(base.D, InputPathOf(base), q);
    }
    const std::vector<std::string> columns = batch->SummaryColumns();
    std::vector<std::string> reported;
    for (TOut o : batch->Report()) reported.emplace_back(OutputSymbolName(o));
    const auto rows = static_cast<py::ssize_t>(batch->Count());
    const auto runs = static_cast<py::ssize_t>(batch->Sampled() ? samples : 1);
    const auto symbols = static_cast<py::ssize_t>(reported.size());
    const auto full = static_cast<py::ssize_t>(batch->ChainSteps()) + 1;  // steps 0 to the chain's last

    py::array_t<double> numbers = MappedArray<double>({rows, static_cast<py::ssize_t>(columns.size())});
    py::array_t<std::int8_t> status(rows);
    py::array_t<std::int32_t> stepsRun(rows);
    py::array_t<std::int64_t> samplesOk(rows);
    // Every step's values, symbol by symbol (each symbol's block is what a NetCDF variable
    // takes), NaN past the steps a run computed.
    py::array_t<double> stepValues = MappedArray<double>(steps ? std::vector<py::ssize_t>{symbols, rows, runs, full}
                                                                : std::vector<py::ssize_t>{0, 0, 0, 0});
    py::array_t<std::int32_t> stepCounts(steps ? std::vector<py::ssize_t>{rows, runs} : std::vector<py::ssize_t>{0, 0});
    double* numberAt = numbers.mutable_data();
    std::int8_t* statusAt = status.mutable_data();
    std::int32_t* stepsAt = stepsRun.mutable_data();
    std::int64_t* okAt = samplesOk.mutable_data();
    double* valuesAt = stepValues.mutable_data();
    std::int32_t* countsAt = stepCounts.mutable_data();
    std::vector<std::string> keys, messages;
    keys.reserve(static_cast<size_t>(rows));
    messages.reserve(static_cast<size_t>(rows));
    {
        py::gil_scoped_release free;
        if (steps) std::fill_n(valuesAt, symbols * rows * runs * full, std::numeric_limits<double>::quiet_NaN());
        const size_t width = columns.size();
        batch->Run([&](const TBatchRow& r) {
            const auto i = static_cast<py::ssize_t>(keys.size());
            keys.push_back(r.Key);
            messages.push_back(r.Message);
            statusAt[i] = OutcomeCode(r.Status);
            stepsAt[i] = r.Steps;
            okAt[i] = r.SamplesOk;
            std::copy_n(r.Numbers.begin(), std::min(width, r.Numbers.size()), numberAt + i * static_cast<py::ssize_t>(width));
            if (!steps) return;
            const double* v = r.StepValues.data();
            for (py::ssize_t s = 0; s < runs; ++s) {
                const auto count = s < static_cast<py::ssize_t>(r.StepCounts.size())
                                       ? std::min<py::ssize_t>(r.StepCounts[static_cast<size_t>(s)], full)
                                       : 0;
                countsAt[i * runs + s] = static_cast<std::int32_t>(count);
                for (py::ssize_t step = 0; step < count; ++step)
                    for (py::ssize_t j = 0; j < symbols; ++j)
                        valuesAt[((j * rows + i) * runs + s) * full + step] = *v++;
            }
        });
    }
    py::dict out;
    out["columns"] = StrList(columns);
    out["notes"] = StrList(batch->Notes());
    out["report"] = StrList(reported);
    py::dict typed;
    for (const auto& [column, symbol] : batch->ColumnSymbols()) typed[Str(column)] = Str(symbol);
    out["symbols"] = typed;
    py::list outcomes;
    for (TRunOutcome o : Outcomes) outcomes.append(py::str(OutcomeText(o)));
    out["outcomes"] = outcomes;
    out["keys"] = StrList(keys);
    out["status"] = status;
    out["message"] = StrList(messages);
    out["steps"] = stepsRun;
    out["samples_ok"] = samplesOk;
    out["numbers"] = numbers;
    if (steps) {
        out["step_counts"] = stepCounts;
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
          "Runs a scenario table as kestramo-cli batch does: a dict of its columns, notes, keys, status (codes "
          "into outcomes), messages, steps and the summary's numbers (and with steps, every step's values, "
          "symbol x row x run x step) as arrays.");
}

}  // namespace kestramo::python
