// Field observations, the goodness of fit and calibration: the observations as an object that
// pickles as its text, compare on a series or a result file, and a calibration in its stages,
// so that the package may run its samples on a Dask cluster (calibration_runs on the workers).
// Ctrl-C during a calibration stops its search: the best so far comes back, marked stopped.
#include "Binding.h"

#include <pybind11/numpy.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

namespace kestramo::python {

namespace {

using TPyObservations = std::shared_ptr<TFieldObservations>;
using TPySchedule = std::shared_ptr<TChangeSchedule>;
// The fitted ranges as the package gives them: (symbol, lo, hi) each.
using TPyFitted = std::vector<std::tuple<std::string, double, double>>;

// Keeps the order of the package's list and checks nothing itself: names and bounds go on as they
// came. The number of ranges is the number of columns that Samples gives.
std::vector<TFittedRange> FittedOf(const TPyFitted& fit)
{
    std::vector<TFittedRange> out;
    for (const auto& [symbol, lo, hi] : fit) out.push_back({symbol, lo, hi});
    return out;
}

// Both texts are C++ strings by now, so the GIL can be released for the whole parse. When Parse
// throws, unwinding takes the GIL back before the error is turned into a Python one.
TPyObservations ParsedObservations(const std::string& text, const std::string& name)
{
    py::gil_scoped_release free;
    return std::make_shared<TFieldObservations>(TFieldObservations::Parse(text, name));
}

// The columns run in parallel: symbols[i], n[i] and row i of values belong to the same entry of
// stats. With no entries the table has shape (0, 7) and the lists are empty. Needs the GIL, as it
// makes Python objects.
py::dict StatsDict(const std::vector<TGoodnessOfFit>& stats)
{
    py::list symbols;
    const auto n = static_cast<py::ssize_t>(stats.size());
    py::array_t<std::int64_t> count(n);
    // The width 7, the order of row below and the bound of the inner loop belong together. Python
    // gets the numbers without column names, so a new measure must change all three, and the
    // reader of the table too.
    py::array_t<double> values({n, static_cast<py::ssize_t>(7)});
    for (py::ssize_t i = 0; i < n; ++i) {
        const TGoodnessOfFit& s = stats[static_cast<size_t>(i)];
        symbols.append(std::string(OutputSymbolName(s.Symbol)));
        count.mutable_at(i) = s.N;
        const double row[] = {s.Rmse, s.Bias, s.Mae, s.Nse, s.R2, s.Kge, s.LogNse};
        for (py::ssize_t j = 0; j < 7; ++j) values.mutable_at(i, j) = row[j];
    }
    py::dict out;
    out["symbols"] = symbols;
    out["n"] = count;
    out["values"] = values;
    out["notes"] = StrList(GoodnessOfFitNotes(stats));
    return out;
}

py::dict CompareSeries(const TPySeries& series, const TPyObservations& observed, const std::string& name)
{
    std::vector<TGoodnessOfFit> stats;
    {
        // Only the comparison runs without the GIL; the block ends before StatsDict makes Python
        // objects.
        py::gil_scoped_release free;
        stats = CompareRecords(series.Records, *observed, name);
    }
    return StatsDict(stats);
}

// A run as a tuple: stage, search, typed values, the file's values (None when the page
// refused one), outcome, message, objective.
py::tuple RunTuple(const TCalibrationRun& r)
{
    // RunOf reads these items back by position, so the order here and there must change together.
    // An empty Values travels as None and comes back empty; the message goes through Str so that
    // bytes that are not UTF-8 survive the trip.
    return py::make_tuple(r.Stage, r.Search, r.Typed, r.Values.empty() ? py::object(py::none()) : py::cast(r.Values),
                          static_cast<int>(r.Outcome), Str(r.Message), r.Objective);
}

// The reverse of RunTuple, for runs that were made in another process. A tuple of another size
// throws before anything is read, and an item of the wrong type fails in its cast.
TCalibrationRun RunOf(const py::tuple& t)
{
    if (t.size() != 7) throw std::invalid_argument("a calibration run is a tuple of 7 items");
    TCalibrationRun r;
    r.Stage = t[0].cast<std::string>();
    r.Search = t[1].cast<int>();
    r.Typed = t[2].cast<std::vector<double>>();
    if (!t[3].is_none()) r.Values = t[3].cast<std::vector<double>>();
    // The enum travels as its bare number, so the process that made the run and this one must
    // agree on the order of TRunOutcome.
    r.Outcome = static_cast<TRunOutcome>(t[4].cast<int>());
    r.Message = Bytes(t[5]);
    r.Objective = t[6].cast<double>();
    return r;
}

// The fitted scenario as the package holds scenarios: read from the fitted file's text.
TNamedScenario FittedScenario(const TCalibrationReport& r, const TNamedScenario& base)
{
    // The record comes from the report, but the path is that of the base, so texts made from the
    // result name the input file the calibration started from.
    TNamedScenario s;
    s.D = r.Fitted;
    s.Path = base.Path;
    return s;
}

// Reports the runs to the package's progress function, and takes Ctrl-C, from the thread that
// called finish (only there does Python handle signals): at most every Interval, under the GIL,
// and once more at the end with the runs made.
class TPyCalibrationWatch {
public:
    // Must be built on the thread that calls finish, since Caller is taken here. It keeps only a
    // reference to the stop flag, which has to outlive it.
    TPyCalibrationWatch(py::object progress, std::atomic<bool>& stop) : Progress(std::move(progress)), Stop(stop) {}

    // Called by the search while the GIL is released. Any thread may raise the counters; only the
    // caller's thread goes further, so Last, Told, Error and Interrupted need no lock.
    void operator()(size_t done, size_t planned)
    {
        // Runs finish on every thread; the count kept is the highest.
        for (size_t seen = Seen.load(); seen < done && !Seen.compare_exchange_weak(seen, done);) {
        }
        Planned = planned;
        if (std::this_thread::get_id() != Caller) return;
        const auto now = std::chrono::steady_clock::now();
        // After a report at 0 ms, a call at 20 ms is dropped and one at 60 ms goes through.
        // Signals are looked at after this test, so a Ctrl-C waits for the next call that passes
        // it.
        if (now - Last < Interval) return;
        Last = now;
        py::gil_scoped_acquire gil;
        // Runs the pending Python signal handlers; non-zero means that one raised, and its
        // exception is now set in the interpreter.
        if (PyErr_CheckSignals() != 0) {
            if (PyErr_ExceptionMatches(PyExc_KeyboardInterrupt)) {
                // The interrupt becomes a flag instead of an exception, so that finish can still
                // return the best so far. Left set, the exception would disturb the Python calls
                // that follow.
                PyErr_Clear();
                Interrupted = true;
            } else {
                // Takes the pending exception out of the interpreter and keeps it for Rethrow.
                // Throwing it here would unwind through the search that called this.
                Error = std::make_unique<py::error_already_set>();
            }
            // The same flag that the request's Stop points to, which is how the search learns that
            // it should end.
            Stop = true;
            return;
        }
        Call(done, planned);
    }

    // Under the GIL, once finish is over: the runs made, unless the last call told them or the
    // function failed or was interrupted.
    void Finish()
    {
        // Makes up for a last count that the interval dropped: if the function last heard 120 and
        // 128 runs were made, it now hears 128. With no runs both counts are 0 and nothing is
        // called.
        if (Seen.load() != Told && !Interrupted) Call(Seen.load(), Planned.load());
    }

    // Under the GIL, once finish is over.
    void Rethrow()
    {
        // Comes after Finish, so that a failure in the last progress call is raised too. Unlike an
        // interrupt, a kept error means that the caller gets no result at all.
        if (Error) {
            auto e = std::move(Error);
            throw std::move(*e);
        }
    }
    bool Interrupted = false;

private:
    // Needs the GIL. Once an error is kept the function is not called again, so the first failure
    // is the one that Rethrow raises.
    void Call(size_t done, size_t planned)
    {
        if (Progress.is_none() || Error) return;
        try {
            // Set before the call, so a count counts as told even when the function raises on it.
            Told = done;
            Progress(done, planned);
        } catch (py::error_already_set& e) {
            // Ctrl-C while the function ran (a progress bar drawing) stops the search too.
            if (e.matches(PyExc_KeyboardInterrupt)) Interrupted = true;
            else Error = std::make_unique<py::error_already_set>(std::move(e));
            Stop = true;
        }
    }

    static constexpr std::chrono::milliseconds Interval{50};
    py::object Progress;
    // Atomic because the threads that finish runs write them while the caller's thread reads them.
    std::atomic<size_t> Seen{0}, Planned{0};
    size_t Told = 0;  // the count the function last heard
    std::atomic<bool>& Stop;
    const std::thread::id Caller = std::this_thread::get_id();
    std::chrono::steady_clock::time_point Last{};
    // Null means no failure. A pointer is needed because this exception type can only be made from
    // an error that is pending.
    std::unique_ptr<py::error_already_set> Error;
};

// A calibration in stages: build it, take Samples, have them run elsewhere with calibration_runs,
// hand the runs back with SetSamples, then call Finish. It owns everything that the request points
// to. The atomic member makes it impossible to copy or move, so those pointers stay valid.
class TPyCalibration {
public:
    TPyCalibration(const TNamedScenario& base, const TPyObservations& observed, const TPyFitted& fit,
                   const TPySchedule& schedule, int jobs, std::uint64_t seed, long long maxRuns, double behavioural)
        : Base(base), Observed(observed), Schedule(schedule)
    {
        // The base scenario and its schedule are checked before the job is made, so a bad input
        // raises the error that carries its lines and problems.
        TRunOptions check;
        check.Changes = schedule.get();
        check.Name = DisplayNameOf(Base);
        const TRunReport problems = CheckRun(Base.D, InputPathOf(Base), check);
        if (problems.Outcome != TRunOutcome::Ok) throw InputErrorsException(problems, check.Name, InputPathOf(Base), {});
        Request.Fitted = FittedOf(fit);
        // A bare pointer, kept alive by the Schedule member; it is null when the package gives no
        // schedule.
        Request.Changes = Schedule.get();
        // Zero or a negative number of jobs becomes 1.
        Request.Jobs = std::max(jobs, 1);
        Request.Seed = seed;
        Request.MaxRuns = maxRuns;
        Request.BehaviouralFactor = behavioural;
        Request.Stop = &Stop;
        // From here to the end of the constructor only C++ data is used, so other Python threads
        // may run while the job is set up.
        py::gil_scoped_release free;
        Job = std::make_unique<TCalibrationJob>(Base.D, InputPathOf(Base), *Observed, Request);
    }

    // One row per sample, one column per fitted range: 64 samples of 3 parameters give shape (64,
    // 3). The row number is the index that SetSamples expects with the run.
    py::array_t<double> Samples() const
    {
        const auto n = static_cast<py::ssize_t>(Job->SampleCount());
        const auto d = static_cast<py::ssize_t>(Request.Fitted.size());
        py::array_t<double> out({n, d});
        for (py::ssize_t i = 0; i < n; ++i) {
            const std::vector<double> v = Job->Sample(static_cast<size_t>(i));
            for (py::ssize_t k = 0; k < d; ++k) out.mutable_at(i, k) = v[static_cast<size_t>(k)];
        }
        return out;
    }

    void SetSamples(const std::vector<size_t>& indices, const std::vector<py::tuple>& runs)
    {
        // indices[i] goes with runs[i], so runs may come back in any order. The sizes are compared
        // before the first sample is set; a malformed tuple, however, throws after those before it
        // were handed over.
        if (indices.size() != runs.size()) throw std::invalid_argument("as many samples as runs are needed");
        for (size_t i = 0; i < runs.size(); ++i) Job->SetSample(indices[i], RunOf(runs[i]));
    }

    py::dict Finish(const py::object& progress)
    {
        TPyCalibrationWatch watch(progress, Stop);
        TCalibrationReport r;
        // Refers to the watch of this call, a local, so it is set anew each time.
        Request.Progress = [&watch](size_t done, size_t planned) { watch(done, planned); };
        {
            // Must be released here: the watch takes the GIL from inside the search, and the block
            // has to end before the watch's Finish and the dict below use Python.
            py::gil_scoped_release free;
            r = Job->Finish(Request.Progress);
        }
        watch.Finish();
        watch.Rethrow();
        constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
        // Turns infinities into NaN, so Python meets one mark for a value that does not exist.
        // {0.4, inf, NaN} becomes {0.4, NaN, NaN}; the length stays, so entries still line up with
        // their symbols.
        const auto finite = [&](const std::vector<double>& v) {
            std::vector<double> out;
            for (double x : v) out.push_back(std::isfinite(x) ? x : NaN);
            return out;
        };
        py::list runs;
        for (const TCalibrationRun& run : r.Runs) runs.append(RunTuple(run));
        // Copies the records into a series of its own. StepsRun is the number of the last record,
        // or 0 without records; End stays empty, so no other series can go on from this one.
        const auto series = [&](const std::vector<TStepRecord>& records) {
            auto s = std::make_shared<TPySeries>();
            s->Records = records;
            s->StepsRun = records.empty() ? 0 : records.back().Number;
            s->InputPath = InputPathOf(Base);
            return s;
        };
        py::dict out;
        out["symbols"] = r.Symbols;
        out["lo"] = r.Lo;
        out["hi"] = r.Hi;
        out["base_values"] = finite(r.BaseValues);
        out["search_values"] = r.SearchValues;
        out["fitted_values"] = r.FittedValues;
        out["behavioural_min"] = finite(r.BehaviouralMin);
        out["behavioural_max"] = finite(r.BehaviouralMax);
        out["base_stats"] = StatsDict(r.BaseStats);
        out["fitted_stats"] = StatsDict(r.FittedStats);
        out["base_objective"] = std::isfinite(r.BaseObjective) ? r.BaseObjective : NaN;
        out["fitted_objective"] = r.FittedObjective;
        out["behavioural_factor"] = r.BehaviouralFactor;
        out["f_test"] = r.FTest;
        out["behavioural_threshold"] = r.BehaviouralThreshold;
        out["observations"] = r.Observations;
        out["excluded_observations"] = r.ExcludedObservations;
        py::list observedSymbols;
        for (TOut o : r.ObservedSymbols) observedSymbols.append(std::string(OutputSymbolName(o)));
        out["observed_symbols"] = observedSymbols;
        out["base_objectives"] = finite(r.BaseObjectives);
        out["fitted_objectives"] = finite(r.FittedObjectives);
        out["standard_errors"] = finite(r.StandardErrors);
        out["low_95"] = finite(r.Low95);
        out["high_95"] = finite(r.High95);
        out["identifiability"] = r.Identifiability;
        out["steps"] = r.Steps;
        out["covariance"] = finite(r.Covariance);
        out["correlation"] = finite(r.Correlation);
        out["singular_values"] = r.SingularValues;
        out["residual_variance"] = r.ResidualVariance;
        out["uncertainty_why"] = Str(r.UncertaintyWhy);
        out["profile_values"] = r.ProfileValues;
        py::list profileObjectives;
        for (const std::vector<double>& o : r.ProfileObjectives) profileObjectives.append(finite(o));
        out["profile_objectives"] = profileObjectives;
        out["fitted_simulated"] = finite(r.FittedSimulated);
        out["residuals_csv"] = Str(r.ResidualsCsv);
        out["runs"] = runs;
        out["best"] = r.Best;
        out["behavioural"] = r.Behavioural;
        out["warnings"] = StrList(r.Warnings);
        out["stopped"] = r.Stopped;
        // Taken from the watch, not from the report: the Ctrl-C was swallowed there, and this
        // entry is how the package learns of it.
        out["interrupted"] = watch.Interrupted;
        out["seed"] = r.Seed;
        out["scenario"] = FittedScenario(r, Base);
        out["base_series"] = series(r.BaseRecords);
        out["fitted_series"] = series(r.FittedRecords);
        out["report_csv"] = Str(r.ReportCsv);
        out["runs_csv"] = Str(r.RunsCsv);
        out["summary"] = StrList(r.Summary);
        return out;
    }

private:
    TNamedScenario Base;
    TPyObservations Observed;
    TPySchedule Schedule;
    TCalibrationRequest Request;
    std::atomic<bool> Stop{false};
    // Declared last and so destroyed first, while the request, the schedule and the stop flag that
    // it was given still exist.
    std::unique_ptr<TCalibrationJob> Job;
};

}  // namespace

void BindCalibration(py::module_& m)
{
    py::class_<TFieldObservations, TPyObservations>(m, "_Observations")
        .def_property_readonly("name", [](const TFieldObservations& o) { return Str(o.Name()); })
        .def_property_readonly("text", [](const TFieldObservations& o) { return Str(o.Text()); })
        .def_property_readonly("count", &TFieldObservations::Count)
        .def_property_readonly("excluded", &TFieldObservations::Excluded)
        .def_property_readonly("by_date", &TFieldObservations::ByDate)
        .def_property_readonly("placed", [](const TFieldObservations& o) { return o.Calendar().has_value(); })
        .def("notes", [](const TFieldObservations& o) { return StrList(o.Notes()); })
        .def("dated",
             [](const TFieldObservations& o, const std::string& start, const std::string& kind) {
                 // Gives a new object; the observations it is called on stay as they were.
                 return std::make_shared<TFieldObservations>(o.Dated(CalendarArg(start, kind)));
             },
             py::arg("start"), py::arg("kind"))
        .def("measurement_notes",
             [](const TFieldObservations& o, const TPySeries& s, py::handle name) {
                 return StrList(MeasurementNotes(s.Records, o, Bytes(name)));
             },
             py::arg("series"), py::arg("name"))
        .def_property_readonly("symbols",
                               [](const TFieldObservations& o) {
                                   std::vector<std::string> out;
                                   for (TOut s : o.Symbols()) out.emplace_back(OutputSymbolName(s));
                                   return out;
                               })
        // The measurements as columns: steps, symbols, values, weights, dates (None where the
        // file gives steps).
        .def("points",
             [](const TFieldObservations& o) {
                 py::list steps, symbols, values, weights, dates;
                 for (const TMeasurement& m : o.Measurements()) {
                     steps.append(m.Step);
                     symbols.append(std::string(OutputSymbolName(m.Symbol)));
                     values.append(m.Value);
                     weights.append(m.Weight);
                     dates.append(m.Date ? py::object(py::str(DateText(*m.Date))) : py::object(py::none()));
                 }
                 return py::make_tuple(steps, symbols, values, weights, dates);
             })
        // Pickled as their text and name, and the calendar that placed their dates.
        .def(py::pickle(
            [](const TFieldObservations& o) {
                const std::optional<TSeriesCalendar> c = o.Calendar();
                // Bytes rather than str, so that text in any 8-bit encoding is pickled unchanged.
                return py::make_tuple(py::bytes(o.Text()), py::bytes(o.Name()),
                                      c ? py::object(CalendarState(*c)) : py::object(py::none()));
            },
            [](const py::tuple& t) {
                // A state of two items is read as one without a calendar.
                if (t.size() != 2 && t.size() != 3) throw std::invalid_argument("the state is not pickled observations");
                TPyObservations o = ParsedObservations(t[0].cast<std::string>(), t[1].cast<std::string>());
                if (t.size() == 3 && !t[2].is_none()) {
                    const auto c = t[2].cast<py::tuple>();
                    // The text alone does not hold the calendar, so the dates are placed again
                    // after parsing, with the start and kind that CalendarState gave.
                    o = std::make_shared<TFieldObservations>(o->Dated(CalendarArg(c[0].cast<std::string>(), c[1].cast<std::string>())));
                }
                return o;
            }));
    m.def("observations", [](py::handle text, py::handle name) { return ParsedObservations(Bytes(text), Bytes(name)); },
          py::arg("text"), py::arg("name"));
    m.def("read_observations",
          [](py::handle path) {
              // Reads a Python object, so it has to come before the GIL is released.
              const std::string p = PathArg(path, "observed");
              py::gil_scoped_release free;
              TPyObservations o;
              o = std::make_shared<TFieldObservations>(TFieldObservations::Read(p));
              return o;
          },
          py::arg("path"));
    m.def("compare", [](const TPySeries& s, const TPyObservations& o, py::handle name) { return CompareSeries(s, o, Bytes(name)); },
          py::arg("series"), py::arg("observed"), py::arg("name"));

    py::class_<TPyCalibration>(m, "_Calibration")
        .def(py::init<const TNamedScenario&, const TPyObservations&, const TPyFitted&, const TPySchedule&,
                      int, std::uint64_t, long long, double>(),
             py::arg("base"), py::arg("observed"), py::arg("fit"), py::arg("schedule"), py::arg("jobs"), py::arg("seed"),
             py::arg("max_runs"), py::arg("behavioural"))
        .def("samples", &TPyCalibration::Samples)
        .def("set_samples", &TPyCalibration::SetSamples, py::arg("indices"), py::arg("runs"))
        .def("finish", &TPyCalibration::Finish, py::arg("progress"));
    m.def("default_max_runs", &DefaultCalibrationRuns, py::arg("parameters"),
          "The most runs a calibration of this many parameters makes unless told otherwise.");
    m.def(
        "calibration_runs",
        [](const TNamedScenario& base, const TPyObservations& observed, const TPyFitted& fit,
           const TPySchedule& schedule, const std::vector<std::vector<double>>& typed) {
            // A copy made under the GIL, so that another Python thread changing the scenario
            // cannot disturb the runs while the GIL is released.
            const TNamedScenario b = base;
            std::vector<TCalibrationRun> runs;
            {
                py::gil_scoped_release free;
                runs = CalibrationRuns(b.D, InputPathOf(b), *observed, FittedOf(fit), schedule.get(), typed);
            }
            std::vector<py::tuple> out;
            // Back under the GIL, each run becomes a tuple in the form that set_samples takes.
            for (const TCalibrationRun& r : runs) out.push_back(RunTuple(r));
            return out;
        },
        py::arg("base"), py::arg("observed"), py::arg("fit"), py::arg("schedule"), py::arg("typed"),
        "The runs of typed parameter values that a calibration makes: a cluster's share of its samples.");
}

}  // namespace kestramo::python
