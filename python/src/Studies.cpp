// Studies: schedules of input changes, sweeps and Monte Carlo samples of a scenario, and
// batches of scenarios for other processes (kestramo.distributed).
#include "Batch.h"
#include "Binding.h"

#include <pybind11/numpy.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <utility>

namespace kestramo::python {

namespace {

using TPySchedule = std::shared_ptr<TChangeSchedule>;

// Takes plain C++ strings, so the GIL can be given up for the whole parse. If Parse throws, free's
// destructor takes the GIL back before the exception reaches pybind11, which needs it to raise the
// Python error.
TPySchedule ParsedSchedule(const std::string& text, const std::string& name)
{
    py::gil_scoped_release free;
    return std::make_shared<TChangeSchedule>(TChangeSchedule::Parse(text, name));
}

// Reads a schedule file as kestramo-cli run --changes does.
TPySchedule ReadScheduleFile(const std::string& path)
{
    py::gil_scoped_release free;
    return std::make_shared<TChangeSchedule>(TChangeSchedule::Read(path));
}

// Reports the variants done to a Python function from the sweep's threads: at most every
// ProgressInterval and at the last one, each call with the GIL taken. An exception the
// function raises stops the reports; Rethrow raises it once the sweep is over.
class TPyProgress {
public:
    // total is the done count of the last report, the one that skips the time limit in operator().
    // The object must be made and destroyed with the GIL held, because it owns a reference to a
    // Python function.
    explicit TPyProgress(py::object function, size_t total) : Function(std::move(function)), Total(total) {}

    // Called from several threads without the GIL. The cheap atomic tests come first, so most
    // calls in a fast sweep end without waiting for the GIL; what they let through is tested again
    // once the GIL is held.
    void operator()(size_t done)
    {
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        auto last = Last.load();
        // The final count passes whatever the time. With Total 200 and a report 30 ms ago, done =
        // 120 is dropped and done = 200 goes on.
        if (Failed.load() || (done < Total && now - last < ProgressInterval)) return;
        // Threads that read the same last compete here: the exchange succeeds for one, which
        // stores its time, and the others leave. The final count doesn't take part, so losing the
        // race can't swallow it.
        if (done < Total && !Last.compare_exchange_strong(last, now)) return;  // another thread reports
        py::gil_scoped_acquire gil;
        // A thread may wait for the GIL while another reports. If 40 waits while 57 is reported,
        // 40 is dropped here, so the function sees strictly rising counts; a count of 0 is not
        // reported either. Failed is read again because the function may have raised during the
        // wait.
        if (Failed.load() || done <= Reported) return;
        // Set before the call, since the function can let go of the GIL while it runs, and another
        // thread entering then must already see this count.
        Reported = done;
        try {
            Function(done);
        } catch (py::error_already_set&) {
            // The exception is kept rather than let out into a sweep thread. The GIL is still held
            // here, as gil was taken outside the try, which the Python objects in the exception
            // need.
            Error = std::current_exception();
            Failed = true;
        }
    }

    // Under the GIL, after the sweep.
    void Rethrow()
    {
        // The exchange empties Error before throwing, so a second call does nothing and this
        // object no longer holds the exception.
        if (Error) std::rethrow_exception(std::exchange(Error, nullptr));
    }

private:
    // The 50 ms are turned into ticks of steady_clock, the unit of now and last in operator(), so
    // the difference compares directly. With a clock of nanosecond ticks this is 50,000,000.
    static constexpr std::int64_t ProgressInterval =
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::milliseconds(50)).count();
    py::object Function;
    size_t Total;
    std::atomic<std::int64_t> Last{0};
    std::atomic<bool> Failed{false};
    size_t Reported = 0;  // under the GIL
    std::exception_ptr Error;
};

// The changes of a schedule given as values: (step, date, [(symbol, value), ...]) each, the
// step 0 where the date (YYYY-MM-DD) gives it, the date None where the step does.
std::vector<TScheduledChange> ChangesOf(const py::list& changes)
{
    // Reads Python objects throughout, so the caller must hold the GIL. Changes and their values
    // keep the order given, and duplicates are passed on as they are.
    std::vector<TScheduledChange> out;
    for (py::handle h : changes) {
        const auto t = h.cast<py::tuple>();
        if (t.size() != 3) throw std::invalid_argument("a change is a tuple (step, date, values)");
        TScheduledChange c;
        // The step is read even where a date is given, so such a change needs a 0 here; None fails
        // the cast.
        c.Step = t[0].cast<int>();
        if (!t[1].is_none()) {
            const std::string text = t[1].cast<std::string>();
            c.Date = ParseDate(text);
            if (!c.Date) throw std::invalid_argument("\"" + text + "\" is not a date of the form YYYY-MM-DD");
        }
        for (py::handle v : t[2].cast<py::list>()) {
            const auto pair = v.cast<py::tuple>();
            c.Values.emplace_back(Bytes(pair[0]), pair[1].cast<double>());
        }
        out.push_back(std::move(c));
    }
    return out;
}

// The reverse of ChangesOf: it builds the same (step, date, values) tuples, so a pickled
// schedule's changes can be read back by ScheduleOfChanges. A change to one layout needs the same
// change in the other.
py::list ChangesList(const std::vector<TScheduledChange>& changes)
{
    py::list out;
    for (const TScheduledChange& c : changes) {
        py::list values;
        for (const auto& [symbol, value] : c.Values) values.append(py::make_tuple(Str(symbol), value));
        out.append(py::make_tuple(c.Step, c.Date ? py::object(py::str(DateText(*c.Date))) : py::object(py::none()), values));
    }
    return out;
}

TPySchedule ScheduleOfChanges(const py::list& changes, const std::string& name, const std::vector<std::string>& places)
{
    // The Python list is turned into C++ values while the GIL is still held; the release below
    // must stay after this line.
    std::vector<TScheduledChange> given = ChangesOf(changes);
    py::gil_scoped_release free;
    return std::make_shared<TChangeSchedule>(TChangeSchedule::Of(std::move(given), name, places));
}

// A schedule pickles as its text and name, the calendar that placed its dates, and, for one
// given as values, its changes and their places; the package pickles it through the module's
// maker (_schedule_from_state), for every protocol.
py::tuple ScheduleState(const TChangeSchedule& s)
{
    const std::optional<TSeriesCalendar> c = s.Calendar();
    const py::object calendar = c ? py::object(CalendarState(*c)) : py::object(py::none());
    // Empty text marks a schedule given as values, which has nothing to parse again. Such a state
    // has five items and any other has three; ScheduleFromState tells the two apart by that length
    // alone.
    if (s.Text().empty())
        return py::make_tuple(py::bytes(s.Text()), py::bytes(s.Name()), calendar, ChangesList(s.Given()), s.Places());
    return py::make_tuple(py::bytes(s.Text()), py::bytes(s.Name()), calendar);
}

TPySchedule ScheduleFromState(const py::tuple& t)
{
    // Accepts two items (text and name, no calendar), three (with a calendar) or five (with
    // changes and places). Four is refused, because it would hold changes without their places.
    if (t.size() < 2 || t.size() > 5 || t.size() == 4) throw std::invalid_argument("the state is not a pickled schedule");
    // With five items the text in t[0] is not read: the changes and places rebuild the schedule.
    // Otherwise the text is parsed again under its old name.
    TPySchedule s = t.size() == 5 ? ScheduleOfChanges(t[3].cast<py::list>(), t[1].cast<std::string>(),
                                                      t[4].cast<std::vector<std::string>>())
                                  : ParsedSchedule(t[0].cast<std::string>(), t[1].cast<std::string>());
    // The calendar comes last, because Dated works on a finished schedule and gives a new one,
    // which takes the place of s. A schedule pickled without a calendar carries None here and
    // stays undated.
    if (t.size() >= 3 && !t[2].is_none()) {
        const auto c = t[2].cast<py::tuple>();
        s = std::make_shared<TChangeSchedule>(s->Dated(CalendarArg(c[0].cast<std::string>(), c[1].cast<std::string>())));
    }
    return s;
}

// The fields of a sweep: the varied ones as (symbol, values, lo, hi, step), the values empty
// for a range with a step; the sampled ones as (symbol, lo, hi), drawn samples times.
TSweepRequest SweepFields(const std::vector<std::tuple<std::string, std::vector<double>, double, double, double>>& varied,
                          const std::vector<std::tuple<std::string, double, double>>& sampled, long long samples)
{
    // Shared by Sweep and the sweep_count binding, so a count asked for beforehand comes from the
    // same request fields as the sweep itself.
    TSweepRequest request;
    for (const auto& [symbol, values, lo, hi, step] : varied) request.Varied.push_back({symbol, values, lo, hi, step});
    for (const auto& [symbol, lo, hi] : sampled) request.Sampled.push_back({symbol, lo, hi});
    request.Samples = samples;
    return request;
}

// A sweep or Monte Carlo study of the base scenario, as kestramo-cli sweep runs it; its summary
// as arrays and lists.
py::dict Sweep(const TNamedScenario& base,
               const std::vector<std::tuple<std::string, std::vector<double>, double, double, double>>& varied,
               const std::vector<std::tuple<std::string, double, double>>& sampled, long long samples,
               std::uint64_t seed, const TPySchedule& schedule, const std::vector<std::string>& reportArg, int jobs,
               const py::object& progress)
{
    TSweepRequest request = SweepFields(varied, sampled, samples);
    request.Report = ReportSymbols(reportArg);
    request.Seed = seed;
    // A borrowed pointer: the caller's shared pointer keeps the schedule alive until Sweep
    // returns. It is null when Python passes None.
    request.Changes = schedule.get();
    request.Jobs = jobs;
    // Copied while the GIL is held. The sweep below runs without it, when other Python threads may
    // change the object behind base, so the work reads b instead.
    const TNamedScenario b = base;
    request.Name = DisplayNameOf(b);
    std::optional<TPyProgress> reports;
    if (!progress.is_none()) {
        // Built in place, since the atomics in TPyProgress make it neither copyable nor movable.
        // The callback holds a reference to reports, which therefore has to outlive the sweep.
        reports.emplace(progress, SweepCount(request));
        request.Progress = [&reports](size_t done) { (*reports)(done); };
    }
    TSweepTable t;
    {
        py::gil_scoped_release free;
        // Assigned to a table declared outside the block, so the GIL is back before any Python
        // object is made from the result.
        t = kestramo::Sweep(b.D, InputPathOf(b), request);
    }
    // A failing progress function doesn't stop the sweep, because operator() keeps the exception
    // to itself. It surfaces here, before the warnings and arrays, and the finished table is then
    // dropped.
    if (reports) reports->Rethrow();
    // As kestramo-cli sweep says it after its summary; each variant's message names the step.
    if (t.BeyondBounds > 0)
        Warn(request.Name + ": " + std::to_string(t.BeyondBounds) + " of " + std::to_string(t.Count) +
             " variants with values beyond physical bounds (see their message)");
    for (const std::string& note : t.RoundedNotes) Warn(request.Name + ": " + note);
    const auto n = static_cast<py::ssize_t>(t.Count);
    const auto k = static_cast<py::ssize_t>(t.Symbols.size());
    const auto r = static_cast<py::ssize_t>(t.Report.size());
    // One row per variant and one column per symbol, filled straight from the flat Values. With 2
    // symbols, row 3 column 1 is element 3 * 2 + 1 = 7. The copy has no bounds check, so Values
    // must not hold more than n * k numbers.
    py::array_t<double> values({n, k});
    std::copy(t.Values.begin(), t.Values.end(), values.mutable_data());
    py::array_t<std::int32_t> steps(n);
    std::copy(t.Steps.begin(), t.Steps.end(), steps.mutable_data());
    // Three columns for each reported symbol: 10 variants and 4 symbols give an array of 10 by 12.
    py::array_t<double> summary({n, 3 * r});
    std::copy(t.Summary.begin(), t.Summary.end(), summary.mutable_data());
    py::list status;
    for (TRunOutcome o : t.Outcomes) status.append(OutcomeText(o));
    py::dict out;
    out["symbols"] = StrList(t.Symbols);
    out["values"] = values;
    out["status"] = status;
    out["steps"] = steps;
    out["message"] = StrList(t.Messages);
    out["summary"] = summary;
    return out;
}

py::bytes PackScenarios(const py::list& scenarios)
{
    // Holds pointers into the Python objects, not copies. They stay valid because the list keeps
    // its scenarios alive during the call.
    std::vector<const TNamedScenario*> all;
    all.reserve(scenarios.size());
    for (py::handle h : scenarios) all.push_back(&h.cast<const TNamedScenario&>());
    // With the GIL held: the scenarios belong to Python, which may change them on other threads.
    return py::bytes(PackBatch(all));
}

py::list UnpackScenarios(const py::bytes& blob)
{
    py::list out;
    // Each scenario is moved from the unpacked vector into a new Python object, which then owns
    // it. The blob is read in place, so it has to live through the unpacking.
    for (TNamedScenario& s : UnpackBatch(std::string_view(blob))) out.append(py::cast(std::move(s)));
    return out;
}

// A NumPy array over the vector's own memory, which the array keeps.
template <class T>
py::array_t<T> ArrayOf(std::vector<T>&& data, std::vector<py::ssize_t> shape)
{
    // Moving the vector to the heap keeps its buffer, so large results reach NumPy without a copy.
    // The data argument is left without its contents.
    auto* owned = new std::vector<T>(std::move(data));
    py::capsule keeper(owned, [](void* p) { delete static_cast<std::vector<T>*>(p); });
    // Passing keeper as the base is what prevents a copy: pybind11 copies the data when no base is
    // given. The capsule frees the vector once the last array or view using it is gone.
    return py::array_t<T>(shape, owned->data(), keeper);
}

// Runs a packed batch; a dict of NumPy arrays and lists that pickles small.
py::dict RunPacked(const py::bytes& blob, const std::vector<std::string>& report, bool keepSteps, bool raiseErrors,
                   const TPySchedule& schedule)
{
    TBatchOptions options;
    options.Schedule = schedule.get();
    options.Report = ReportSymbols(report);
    options.KeepSteps = keepSteps;
    options.RaiseErrors = raiseErrors;
    // Copied out of the Python object while the GIL is held, so that unpacking and running can
    // both go on without it.
    const std::string bytes = blob;
    TBatchResult r;
    {
        py::gil_scoped_release free;
        r = RunBatch(UnpackBatch(bytes), options);
    }
    const auto n = static_cast<py::ssize_t>(r.Items.size());
    py::array_t<std::uint8_t> status(n);
    py::array_t<std::int32_t> steps(n), warned(n);
    py::list messages, notes;
    for (py::ssize_t i = 0; i < n; ++i) {
        const TBatchItem& item = r.Items[static_cast<size_t>(i)];
        // The outcome travels as the number of its enumerator in one byte, which keeps the dict
        // small; the sweep's dict gives text instead.
        status.mutable_at(i) = static_cast<std::uint8_t>(item.Status);
        steps.mutable_at(i) = item.StepsRun;
        warned.mutable_at(i) = item.WarnedSteps;
        messages.append(Str(item.Message));
        // Notes of all items go into one flat list without an index. Two items with 1 and 3 notes
        // give four entries, so notes doesn't line up with the other columns.
        for (const std::string& note : item.Notes) notes.append(Str(note));
    }
    const auto k = static_cast<py::ssize_t>(options.Report.size());
    py::array_t<double> summary({n, k * 3});
    // Summaries is flat, item after item, with k entries each. With k = 2, entry 3 is the second
    // symbol of item 1: it fills elements 9 to 11, which are columns 3 to 5 of row 1 in rows of 6.
    for (size_t i = 0; i < r.Summaries.size(); ++i) {
        summary.mutable_data()[3 * i] = r.Summaries[i].Last;
        summary.mutable_data()[3 * i + 1] = r.Summaries[i].Mean;
        summary.mutable_data()[3 * i + 2] = r.Summaries[i].Max;
    }
    py::dict out;
    out["status"] = status;
    out["steps"] = steps;
    out["message"] = messages;
    out["warnings"] = warned;
    out["notes"] = notes;
    out["summary"] = summary;
    if (keepSteps) {
        // The three arrays are added just when steps were asked for. counts has one entry per
        // item, while numbers and values have one row per record of the whole batch.
        out["counts"] = ArrayOf(std::move(r.RecordCounts), {static_cast<py::ssize_t>(n)});
        // Taken before the next line moves Numbers away, as the size is needed again for the shape
        // of values.
        const auto records = static_cast<py::ssize_t>(r.Numbers.size());
        out["numbers"] = ArrayOf(std::move(r.Numbers), {records});
        out["values"] = ArrayOf(std::move(r.Values), {records, static_cast<py::ssize_t>(OutputCount)});
    }
    return out;
}

// ---- Sensitivity analysis

std::vector<TAnalysisInput> AnalysisInputs(const std::vector<std::tuple<std::string, double, double>>& inputs)
{
    std::vector<TAnalysisInput> out;
    for (const auto& [symbol, lo, hi] : inputs) out.push_back({symbol, lo, hi});
    return out;
}

std::vector<TAnalysisOutput> AnalysisOutputs(const std::vector<std::pair<std::string, std::string>>& outputs)
{
    std::vector<TAnalysisOutput> out;
    for (const auto& [symbol, statistic] : outputs) {
        // Any statistic other than "mean" and "max" is taken as the last value.
        const TRunSummary s = statistic == "mean" ? TRunSummary::Mean : statistic == "max" ? TRunSummary::Max : TRunSummary::Last;
        // The symbol goes through ReportSymbols as a list of one, so outputs are looked up the
        // same way as the report of a sweep.
        out.push_back({ReportSymbols({symbol}).front(), s});
    }
    return out;
}

// A sensitivity analysis in its stages: the design's points, runs made elsewhere (a Dask
// cluster's), then the rest and the indices.
class TPySensitivity {
public:
    // The methods are meant to be called in order: Points gives the design, SetRuns hands in runs
    // made elsewhere, and Finish ends the analysis. Any method name but "morris" selects Sobol.
    TPySensitivity(const TNamedScenario& base, const std::vector<std::tuple<std::string, double, double>>& inputs,
                   const std::vector<std::pair<std::string, std::string>>& outputs, const std::string& method, size_t samples,
                   std::uint64_t seed, const TPySchedule& schedule, int jobs)
        : Schedule(schedule)
    {
        TSensitivityRequest r;
        r.Inputs = AnalysisInputs(inputs);
        r.Outputs = AnalysisOutputs(outputs);
        r.Method = method == "morris" ? TAnalysisMethod::Morris : TAnalysisMethod::Sobol;
        r.Samples = samples;
        r.Seed = seed;
        // Taken from the member rather than the argument, because the job lives on after the
        // constructor returns and needs the pointer to stay valid as long.
        r.Changes = Schedule.get();
        r.Jobs = jobs;
        // All Python values have been converted by now, so the job can be built without the GIL.
        py::gil_scoped_release free;
        Job = std::make_unique<TSensitivityJob>(base.D, InputPathOf(base), r);
    }

    py::array_t<double> Points() const
    {
        const auto n = static_cast<py::ssize_t>(Job->RunCount());
        // The first point gives the number of columns. A design without runs gives an array of 0
        // by 0 instead of asking for a point that isn't there.
        const std::vector<double> first = n > 0 ? Job->Point(0) : std::vector<double>{};
        const auto k = static_cast<py::ssize_t>(first.size());
        py::array_t<double> out({n, k});
        for (py::ssize_t i = 0; i < n; ++i) {
            const std::vector<double> p = Job->Point(static_cast<size_t>(i));
            // Rows of the new array are contiguous, so a whole point is copied from the start of
            // row i. Each point must be as long as the first, which set the width.
            std::copy(p.begin(), p.end(), out.mutable_data(i, 0));
        }
        return out;
    }

    void SetRuns(const std::vector<size_t>& indices, const std::vector<int>& outcomes, const std::vector<std::vector<double>>& values)
    {
        // Checked before any run is stored, so lists of unequal length leave the job unchanged.
        if (indices.size() != outcomes.size() || indices.size() != values.size())
            throw std::invalid_argument("as many indices as outcomes and values are needed");
        // indices are row numbers of Points, and outcomes are the integers SensitivityBatch makes
        // from the enumerators. If SetRun throws partway, the runs before it stay set.
        for (size_t n = 0; n < indices.size(); ++n) Job->SetRun(indices[n], static_cast<TRunOutcome>(outcomes[n]), values[n]);
    }

    py::dict Finish(const py::object& progress)
    {
        std::optional<TPyProgress> reports;
        // Stays an empty function when progress is None, and is passed to the job in that state.
        std::function<void(size_t)> report;
        if (!progress.is_none()) {
            // The total is every run of the design, including those handed in through SetRuns.
            reports.emplace(progress, Job->RunCount());
            report = [&reports](size_t done) { (*reports)(done); };
        }
        TSensitivityTable t;
        {
            py::gil_scoped_release free;
            t = Job->Finish(report);
        }
        if (reports) reports->Rethrow();
        // The rows are turned into parallel columns: entry i of each list belongs to row i of the
        // table.
        py::list methods, inputs, outputs, names;
        std::vector<double> values, lows, highs;
        for (const TSensitivityRow& row : t.Rows) {
            methods.append(row.Method);
            inputs.append(Str(row.Input));
            outputs.append(row.Output);
            names.append(row.Index);
            values.push_back(row.Value);
            lows.push_back(row.Low);
            highs.push_back(row.High);
        }
        py::dict out;
        out["method"] = methods;
        out["input"] = inputs;
        out["output"] = outputs;
        out["index"] = names;
        out["value"] = values;
        out["low"] = lows;
        out["high"] = highs;
        out["runs"] = t.Runs;
        out["failed_runs"] = t.FailedRuns;
        out["samples"] = t.Samples;
        out["used"] = t.Used;
        out["csv"] = t.Csv;
        return out;
    }

    std::string PlotSvg(const std::string& title) const { return Job->PlotSvg(title); }

private:
    TPySchedule Schedule;  // kept alive for the job
    // Declared after Schedule so that it is destroyed first; in the other order the job's raw
    // pointer could outlive the schedule.
    std::unique_ptr<TSensitivityJob> Job;
};

// The runs of a batch of points on a worker: their outcomes and their values of the outputs.
py::tuple SensitivityBatch(const TNamedScenario& base, const std::vector<std::tuple<std::string, double, double>>& inputs,
                           const std::vector<std::pair<std::string, std::string>>& outputs, const TPySchedule& schedule,
                           const std::vector<std::vector<double>>& points)
{
    std::vector<std::pair<TRunOutcome, std::vector<double>>> runs;
    {
        const std::vector<TAnalysisInput> in = AnalysisInputs(inputs);
        const std::vector<TAnalysisOutput> out = AnalysisOutputs(outputs);
        py::gil_scoped_release free;
        runs = SensitivityRuns(base.D, InputPathOf(base), in, out, schedule.get(), points);
    }
    std::vector<int> outcomes;
    std::vector<std::vector<double>> values;
    for (auto& [outcome, v] : runs) {
        // Plain integers and lists of floats pickle without the module's types, and SetRuns casts
        // the integers back to the same enumerators.
        outcomes.push_back(static_cast<int>(outcome));
        values.push_back(std::move(v));
    }
    return py::make_tuple(outcomes, values);
}

// The input problems of each scenario of a list, for a check before a batch is sent: the index
// and the exception's message and problems of each scenario that cannot run.
py::list ProblemsOf(const py::list& scenarios, const TPySchedule& schedule)
{
    // The GIL stays held for all the checks, since they read the scenarios in place inside their
    // Python objects.
    py::list out;
    for (size_t i = 0; i < scenarios.size(); ++i) {
        const auto& s = scenarios[i].cast<const TNamedScenario&>();
        TRunOptions options;
        options.Changes = schedule.get();
        options.Name = DisplayNameOf(s);
        const TRunReport r = CheckRun(s.D, InputPathOf(s), options);
        // Other outcomes add nothing, so the result is shorter than the list: with scenarios 1 and
        // 4 of five at fault, it has two tuples that start with 1 and 4. An empty result means no
        // input errors were found.
        if (r.Outcome != TRunOutcome::InputErrors) continue;
        // Built but not thrown, to get the same message lines and problems as the exception would
        // carry.
        const InputErrorsException e(r, options.Name, InputPathOf(s), {});
        out.append(py::make_tuple(i, StrList(e.Lines), StrList(e.Problems)));
    }
    return out;
}

}  // namespace

// Used for calendars from Python and for those in a pickled schedule. Any kind other than "Week"
// and "Day" becomes Month.
TSeriesCalendar CalendarArg(const std::string& start, const std::string& kind)
{
    const std::optional<TDate> date = ParseDate(start);
    if (!date) throw py::value_error("start is a date YYYY-MM-DD, not '" + start + "'");
    const TStepKind k = kind == "Week" ? TStepKind::Week : kind == "Day" ? TStepKind::Day : TStepKind::Month;
    return TSeriesCalendar(*date, k);
}

py::tuple CalendarState(const TSeriesCalendar& calendar)
{
    const TStepKind k = calendar.Kind();
    // Gives the two arguments CalendarArg takes, so the pair rebuilds the calendar. It stores the
    // date as given, not the calendar's Start, which calendar_start returns.
    return py::make_tuple(DateText(calendar.Given()), k == TStepKind::Week ? "Week" : k == TStepKind::Day ? "Day" : "Month");
}

void BindStudies(py::module_& m)
{
    // Held by a shared pointer, so the functions taking a TPySchedule share ownership with Python,
    // and None arrives there as an empty pointer.
    py::class_<TChangeSchedule, TPySchedule>(m, "_Schedule")
        .def_static("read", [](py::handle path) { return ReadScheduleFile(PathArg(path, "changes")); }, py::arg("path"))
        .def_static("parse", [](const std::string& text, const std::string& name) { return ParsedSchedule(text, name); },
                    py::arg("text"), py::arg("name"))
        .def_static("of", &ScheduleOfChanges, py::arg("changes"), py::arg("name"), py::arg("places"))
        .def_property_readonly("name", [](const TChangeSchedule& s) { return Str(s.Name()); })
        .def("notes", [](const TChangeSchedule& s) { return StrList(s.Notes()); })
        .def_property_readonly("by_date", &TChangeSchedule::ByDate)
        .def_property_readonly("placed", [](const TChangeSchedule& s) { return s.Calendar().has_value(); })
        .def("dated",
             [](const TChangeSchedule& s, const std::string& start, const std::string& kind) {
                 // Returns a new schedule and leaves the one it is called on unchanged.
                 return std::make_shared<TChangeSchedule>(s.Dated(CalendarArg(start, kind)));
             },
             py::arg("start"), py::arg("kind"))
        .def(py::pickle(&ScheduleState, &ScheduleFromState));
    // The days of a calendar: the first day of step 1, and the last day of each step of numbers.
    m.def("calendar_start", [](const std::string& start, const std::string& kind) {
        return DateText(CalendarArg(start, kind).Start());
    });
    m.def("step_dates", [](const std::string& start, const std::string& kind, const std::vector<int>& numbers) {
        const TSeriesCalendar c = CalendarArg(start, kind);
        std::vector<std::string> out;
        out.reserve(numbers.size());
        // One date per number, in the order given, with repeated numbers giving repeated dates.
        for (int n : numbers) out.push_back(DateText(c.LastDay(n)));
        return out;
    });
    // The same function as in the pickle pair above, so both ways of restoring a schedule accept
    // the same states.
    m.def("_schedule_from_state", &ScheduleFromState);

    m.def("default_report", [] {
        std::vector<std::string> out;
        for (TOut o : DefaultSweepReport()) out.emplace_back(OutputSymbolName(o));
        return out;
    });
    m.def("sweep", &Sweep, py::arg("base"), py::arg("varied"), py::arg("sampled"), py::arg("samples"), py::arg("seed"),
          py::arg("schedule"), py::arg("report"), py::arg("jobs"), py::arg("progress") = py::none());
    m.def(
        "sweep_count",
        [](const std::vector<std::tuple<std::string, std::vector<double>, double, double, double>>& varied,
           const std::vector<std::tuple<std::string, double, double>>& sampled,
           long long samples) { return SweepCount(SweepFields(varied, sampled, samples)); },
        py::arg("varied"), py::arg("sampled"), py::arg("samples"), "The number of variants of a sweep.");
    m.def("pack", &PackScenarios, py::arg("scenarios"));
    m.def("unpack", &UnpackScenarios, py::arg("blob"));
    // Without a schedule the pointer is empty, and RunPacked passes null in the options.
    m.def("run_packed", &RunPacked, py::arg("blob"), py::arg("report"), py::arg("keep_steps"), py::arg("raise_errors"),
          py::arg("schedule") = nullptr);
    m.def("problems", &ProblemsOf, py::arg("scenarios"), py::arg("schedule") = nullptr);

    py::class_<TPySensitivity>(m, "_Sensitivity")
        .def(py::init<const TNamedScenario&, const std::vector<std::tuple<std::string, double, double>>&,
                      const std::vector<std::pair<std::string, std::string>>&, const std::string&, size_t, std::uint64_t,
                      const TPySchedule&, int>(),
             py::arg("base"), py::arg("inputs"), py::arg("outputs"), py::arg("method"), py::arg("samples"), py::arg("seed"),
             py::arg("schedule"), py::arg("jobs"))
        .def("points", &TPySensitivity::Points)
        .def("set_runs", &TPySensitivity::SetRuns, py::arg("indices"), py::arg("outcomes"), py::arg("values"))
        .def("finish", &TPySensitivity::Finish, py::arg("progress"))
        .def("plot_svg", &TPySensitivity::PlotSvg, py::arg("title"));
    // A free function, so a worker needs just the scenario, the definitions and some points, not
    // the _Sensitivity object, which has no pickle support here. Its pair of outcomes and values
    // fits the last two arguments of set_runs.
    m.def("sensitivity_runs", &SensitivityBatch, py::arg("base"), py::arg("inputs"), py::arg("outputs"), py::arg("schedule"),
          py::arg("points"));
}

}  // namespace kestramo::python
