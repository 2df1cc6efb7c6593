// The library's schedules, summaries and sweeps; see Kestramo.h.
#include "kestramo/Kestramo.h"

#include "engine/RecordLayout.h"
#include "study/Schedule.h"
#include "study/Sweep.h"

#include <limits>

namespace kestramo {

// Wraps change schedules for the library's callers, summarizes step records per symbol, and runs
// sweeps over a base scenario. A TChangeSchedule holds its parts as shared pointers to const data,
// so copies share them and Dated can replace the schedule while the text and given values stay.
// SweepCount and Sweep both build their plan with PlanOf, so the count told beforehand is that of
// the runs made. Summarize and Sweep take their figures from SummaryOf, so a statistic that does
// not apply is NaN in both.
TChangeSchedule TChangeSchedule::Parse(std::string_view text, const std::string& name)
{
    TChangeSchedule s;
    s.Schedule = std::make_shared<const TSchedule>(ParseSchedule(text, name));
    s.Csv = std::make_shared<const std::string>(text);
    return s;
}

TChangeSchedule TChangeSchedule::Read(const std::string& path)
{
    std::string text;
    TChangeSchedule s;
    // ReadSchedule also fills text, so it has to come before text is moved into Csv.
    s.Schedule = std::make_shared<const TSchedule>(ReadSchedule(path, &text));
    s.Csv = std::make_shared<const std::string>(std::move(text));
    return s;
}

TChangeSchedule TChangeSchedule::Of(std::vector<TScheduledChange> changes, const std::string& name,
                                    std::vector<std::string> places)
{
    TChangeSchedule s;
    // ScheduleOf reads changes and places, so it must run before they are moved into the shared
    // members below.
    s.Schedule = std::make_shared<const TSchedule>(ScheduleOf(changes, name, places));
    // An empty string rather than a null pointer, because Text() dereferences Csv without a check.
    s.Csv = std::make_shared<const std::string>();
    s.Values = std::make_shared<const std::vector<TScheduledChange>>(std::move(changes));
    s.ValuePlaces = std::make_shared<const std::vector<std::string>>(std::move(places));
    return s;
}

const std::string& TChangeSchedule::Name() const { return Schedule->Name; }
const std::string& TChangeSchedule::Text() const { return *Csv; }

// Of sets Values, while Parse and Read do not; for their schedules this returns the empty vector,
// which is static so that the reference outlives the call.
const std::vector<TScheduledChange>& TChangeSchedule::Given() const
{
    static const std::vector<TScheduledChange> none;
    return Values ? *Values : none;
}

const std::vector<std::string>& TChangeSchedule::Places() const
{
    static const std::vector<std::string> none;
    return ValuePlaces ? *ValuePlaces : none;
}
bool TChangeSchedule::Empty() const { return Schedule->Empty(); }
std::vector<std::string> TChangeSchedule::Notes() const { return ScheduleNotes(*Schedule); }
bool TChangeSchedule::ByDate() const { return Schedule->ByDate; }
std::optional<TSeriesCalendar> TChangeSchedule::Calendar() const { return Schedule->Calendar; }

// A schedule that is not by date comes back unchanged. Otherwise the dates are placed in a copy,
// since the schedule itself is const and may be shared with other objects.
TChangeSchedule TChangeSchedule::Dated(const TSeriesCalendar& calendar) const
{
    if (!Schedule->ByDate) return *this;
    TSchedule placed = *Schedule;
    PlaceDates(placed, calendar);
    TChangeSchedule s = *this;
    s.Schedule = std::make_shared<const TSchedule>(std::move(placed));
    return s;
}

TSeriesCalendar CalendarOf(const TScenario& scenario, TDate start) { return TSeriesCalendar(start, StepKindOf(scenario.Tst)); }

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TSymbolSummary SummaryOf(const TSymbolStats& st)
{
    // Last has its own condition, apart from Count, so a symbol can have a mean and a maximum
    // while its last value is NaN.
    return {st.LastApplies ? st.Last : NaN, st.Count > 0 ? st.Mean() : NaN, st.Count > 0 ? st.Max : NaN};
}

}  // namespace

std::vector<TSymbolSummary> Summarize(const std::vector<TStepRecord>& records, const std::vector<TOut>& report)
{
    std::vector<TSymbolSummary> out;
    out.reserve(report.size());
    for (TOut o : report) {
        TSymbolStats st;
        for (const TStepRecord& r : records) st.Add(r, o);
        out.push_back(SummaryOf(st));
    }
    return out;
}

const std::vector<TOut>& DefaultSweepReport() { return DefaultReport(); }

namespace {

// Samples and Seed matter only when Sampled is not empty; without sampled ranges the plan is a
// grid over Varied.
TSweepPlan PlanOf(const TSweepRequest& request)
{
    if (request.Sampled.empty()) return TSweepPlan::Grid(request.Varied);
    if (!request.Varied.empty()) throw StudyError("a sweep varies a grid of fields or samples ranges, not both");
    return TSweepPlan::Samples(request.Sampled, request.Samples, request.Seed);
}

}  // namespace

size_t SweepCount(const TSweepRequest& request)
{
    return PlanOf(request).Count();
}

TSweepTable Sweep(const TScenario& base, const std::string& basePath, const TSweepRequest& request)
{
    const TSweepPlan plan = PlanOf(request);
    const TSchedule* schedule = request.Changes ? &request.Changes->Changes() : nullptr;
    // request.Name replaces basePath for this check alone; RunSweep still gets basePath.
    if (schedule) CheckScheduleSteps(*schedule, base.Nm, request.Name.empty() ? basePath : request.Name);

    TSweepOptions options;
    options.Report = request.Report.empty() ? DefaultReport() : request.Report;
    options.Jobs = std::max(request.Jobs, 1);
    options.Schedule = schedule;
    options.Progress = request.Progress;
    const TSweepResult r = RunSweep(base, basePath, plan, options);

    TSweepTable t;
    // Taken from the options, not the request, so that the default symbols are listed when the
    // request names none.
    t.Report = options.Report;
    t.Count = plan.Count();
    for (const TVary& v : plan.Vary()) t.Symbols.emplace_back(v.Symbol());
    t.Values.reserve(t.Count * t.Symbols.size());
    // Each variant has three figures per symbol, in the order Last, Mean, Max, so those of symbol
    // j in variant i begin at 3 * (i * Report.size() + j). With 4 symbols, variant 2 and symbol 1
    // begin at 27.
    t.Summary.reserve(t.Count * 3 * t.Report.size());
    TRoundedNotes rounded;
    for (size_t i = 0; i < t.Count; ++i) {
        for (size_t k = 0; k < t.Symbols.size(); ++k) t.Values.push_back(plan.Value(i, k));
        const TVariantResult& v = r.Variants[i];
        rounded.Add(v.Rounded);
        t.Outcomes.push_back(v.Status);
        t.Steps.push_back(v.StepsRun);
        t.Messages.push_back(v.Message);
        if (v.BeyondBounds) ++t.BeyondBounds;
        for (size_t j = 0; j < t.Report.size(); ++j) {
            const TSymbolSummary s = SummaryOf(r.Stat(i, j));
            t.Summary.insert(t.Summary.end(), {s.Last, s.Mean, s.Max});
        }
    }
    t.RoundedNotes = rounded.Lines();
    return t;
}

}  // namespace kestramo
