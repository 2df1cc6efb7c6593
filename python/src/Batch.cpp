// Packing, summing up and batches; see Batch.h.
#include "Batch.h"

#include "common/Errors.h"
#include "common/Prompts.h"
#include "kestramo/Kestramo.h"
#include "scenario/InputCheck.h"
#include "study/Schedule.h"
#include "scenario/ScenarioFields.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace kestramo::python {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// The first byte of a packed scenario: the layout's version.
constexpr char PackedVersion = 1;
constexpr std::string_view BatchMagic = "KSB1";

template <class T>
void Put(std::string& out, T value)
{
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

void PutText(std::string& out, const std::string& text)
{
    Put<std::uint32_t>(out, static_cast<std::uint32_t>(text.size()));
    out += text;
}

[[noreturn]] void NotPacked()
{
    throw std::invalid_argument("the bytes are not a packed scenario");
}

template <class T>
T Take(std::string_view& in)
{
    if (in.size() < sizeof(T)) NotPacked();
    T value;
    std::memcpy(&value, in.data(), sizeof(T));
    in.remove_prefix(sizeof(T));
    return value;
}

std::string TakeText(std::string_view& in)
{
    const auto size = Take<std::uint32_t>(in);
    if (in.size() < size) NotPacked();
    std::string text(in.substr(0, size));
    in.remove_prefix(size);
    return text;
}

// Collects the quick check's messages.
struct TCollected : Prompts {
    std::vector<std::string> Messages;
    void ShowMessage(const TMessage& message) override { Messages.push_back(message.Text); }
    bool AskYesNo(const std::string&) override { return false; }
};

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines) {
        if (!text.empty()) text += '\n';
        text += l;
    }
    return text;
}

std::string_view Trim(std::string_view t)
{
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    return t;
}

}  // namespace

std::string InputPathOf(const TNamedScenario& s)
{
    return s.Path.empty() ? std::string("scenario.inp") : s.Path;
}

std::string DisplayNameOf(const TNamedScenario& s)
{
    return s.Path.empty() ? std::string("scenario") : s.Path;
}

void AppendPacked(std::string& out, const TNamedScenario& s)
{
    out += PackedVersion;
    for (const TScenarioField& f : ScenarioFields()) {
        if (f.Text) {
            PutText(out, s.D.*f.Text);
        } else if (f.Real) {
            Put(out, s.D.*f.Real);
        } else if (f.Integer) {
            Put<std::int32_t>(out, s.D.*f.Integer);
        } else if (f.SeasonReal) {
            for (double v : (s.D.*f.SeasonReal).Slot) Put(out, v);
        } else {
            for (int v : (s.D.*f.SeasonInteger).Slot) Put<std::int32_t>(out, v);
        }
    }
    PutText(out, s.Path);
}

TNamedScenario ReadPacked(std::string_view& in)
{
    if (Take<char>(in) != PackedVersion) NotPacked();
    TNamedScenario s;
    for (const TScenarioField& f : ScenarioFields()) {
        if (f.Text) {
            s.D.*f.Text = TakeText(in);
        } else if (f.Real) {
            s.D.*f.Real = Take<double>(in);
        } else if (f.Integer) {
            s.D.*f.Integer = Take<std::int32_t>(in);
        } else if (f.SeasonReal) {
            for (double& v : (s.D.*f.SeasonReal).Slot) v = Take<double>(in);
        } else {
            for (int& v : (s.D.*f.SeasonInteger).Slot) v = Take<std::int32_t>(in);
        }
    }
    s.Path = TakeText(in);
    return s;
}

void AppendPackedRecords(std::string& out, const std::vector<TStepRecord>& records)
{
    out += PackedVersion;
    Put<std::uint64_t>(out, records.size());
    for (const TStepRecord& r : records) {
        Put<std::int32_t>(out, r.Number);
        Put<std::uint8_t>(out, static_cast<std::uint8_t>(r.Kind));
        Put<std::int32_t>(out, r.Season);
        Put<std::uint8_t>(out, r.LastSeason ? 1 : 0);
        for (double v : r.Values) Put(out, v);
        Put(out, r.Applicable);
        for (const TLandFrequency& f : r.Frequencies) {
            Put<std::uint8_t>(out, f.Written ? 1 : 0);
            for (double v : f.Salinity) Put(out, v);
        }
        PutText(out, r.Warnings);
    }
}

std::vector<TStepRecord> ReadPackedRecords(std::string_view& in)
{
    if (Take<char>(in) != PackedVersion) NotPacked();
    const auto count = Take<std::uint64_t>(in);
    if (count > in.size()) NotPacked();
    std::vector<TStepRecord> out(count);
    for (TStepRecord& r : out) {
        r.Number = Take<std::int32_t>(in);
        const auto kind = Take<std::uint8_t>(in);
        if (kind > static_cast<std::uint8_t>(TStepKind::Day)) NotPacked();
        r.Kind = static_cast<TStepKind>(kind);
        r.Season = Take<std::int32_t>(in);
        r.LastSeason = Take<std::uint8_t>(in) != 0;
        for (double& v : r.Values) v = Take<double>(in);
        r.Applicable = Take<std::uint64_t>(in);
        for (TLandFrequency& f : r.Frequencies) {
            f.Written = Take<std::uint8_t>(in) != 0;
            for (double& v : f.Salinity) v = Take<double>(in);
        }
        r.Warnings = TakeText(in);
    }
    return out;
}

std::string PackBatch(const std::vector<const TNamedScenario*>& scenarios)
{
    std::string out(BatchMagic);
    Put<std::uint64_t>(out, scenarios.size());
    out.reserve(out.size() + scenarios.size() * 640);
    for (const TNamedScenario* s : scenarios) AppendPacked(out, *s);
    return out;
}

std::vector<TNamedScenario> UnpackBatch(std::string_view blob)
{
    if (blob.substr(0, BatchMagic.size()) != BatchMagic) NotPacked();
    blob.remove_prefix(BatchMagic.size());
    const auto count = Take<std::uint64_t>(blob);
    // Every scenario takes more than a byte: a count beyond the bytes is damage, not a size.
    if (count > blob.size()) NotPacked();
    std::vector<TNamedScenario> out;
    out.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) out.push_back(ReadPacked(blob));
    if (!blob.empty()) NotPacked();
    return out;
}

TInputProblems InputProblems(const TNamedScenario& s)
{
    TInputProblems p;
    const std::string prefix = DisplayNameOf(s) + ": ";
    // The quick check first, as kestramo-cli run does: when it refuses, the full check is not run.
    TCollected quick;
    if (!CheckBeforeSave(s.D, quick)) {
        for (const std::string& m : quick.Messages) {
            p.Lines.push_back(prefix + m);
            p.Problems.push_back(m);
        }
        return p;
    }
    p.Problems = InputViolations(s.D);
    if (p.Problems.empty()) return p;
    p.Lines.push_back(prefix + ErrorListHeading);
    for (const std::string& v : p.Problems) p.Lines.push_back(prefix + v);
    return p;
}

InputErrorsException::InputErrorsException(TInputProblems problems, int refusedStep, std::vector<TStepRecord> records,
                                           std::string inputPath)
    : std::runtime_error(JoinLines(problems.Lines)),
      P(std::move(problems)),
      Step(refusedStep),
      Kept(std::move(records)),
      Input(std::move(inputPath))
{
}

TScheduledResult RunNamed(const TNamedScenario& s, const TSchedule* schedule)
{
    if (TInputProblems problems = InputProblems(s); !problems.Empty()) throw InputErrorsException(std::move(problems));
    const std::string name = DisplayNameOf(s);
    if (schedule && schedule->Empty()) schedule = nullptr;
    if (schedule) CheckScheduleSteps(*schedule, s.D.Nm, name);
    TScenario d = s.D;
    TCalcState state;
    TScheduledResult r;
    try {
        if (schedule) r = RunScheduledSeries(d, state, InputPathOf(s), *schedule, {}, true);
        else static_cast<TSeriesResult&>(r) = RunSeries(d, state, InputPathOf(s), {}, true);
    } catch (const KestramoError& e) {
        throw KestramoError(name + ": " + e.what());
    }
    if (!r.Errors.empty()) {
        // A change refused by a field's check, the quick check or the full check, with the
        // lines kestramo-cli run prints for it.
        TInputProblems problems;
        const std::string prefix = name + ": ";
        problems.Lines.push_back(prefix + "the input changes for step " + std::to_string(r.RefusedStep) + " (" +
                                 schedule->Name + ") are refused:");
        problems.Lines.push_back(prefix + ErrorListHeading);
        for (const std::string& e : r.Errors) problems.Lines.push_back(prefix + e);
        problems.Problems = r.Errors;
        throw InputErrorsException(std::move(problems), r.RefusedStep, std::move(r.Records), InputPathOf(s));
    }
    return r;
}

void Summarize(const std::vector<TStepRecord>& records, const std::vector<TOut>& report,
               std::vector<TSymbolSummary>& out)
{
    for (TOut o : report) {
        int count = 0;
        double sum = 0, max = NaN, last = NaN;
        for (const TStepRecord& r : records) {
            if (r.Number == 0) continue;
            last = NaN;
            if (!r.Applies(o)) continue;
            const double v = r[o];
            sum += v;
            max = count == 0 ? v : std::max(max, v);
            last = v;
            ++count;
        }
        out.push_back({last, count > 0 ? sum / count : NaN, max});
    }
}

TBatchItem ItemOf(const TSeriesResult& series)
{
    TBatchItem item;
    item.StepsRun = series.StepsRun;
    if (series.Stop == TSeriesStop::InputErrors) item.Status = TVariantStatus::InputErrors;
    if (series.BottomReached()) {
        item.Status = TVariantStatus::BottomReached;
        item.Message = "the water table reached the bottom of the aquifer in step " + std::to_string(series.StepsRun);
    }
    return item;
}

void AppendValues(const std::vector<TStepRecord>& records, std::vector<double>& values)
{
    for (const TStepRecord& r : records)
        for (int i = 0; i < OutputCount; ++i) {
            const auto o = static_cast<TOut>(i);
            values.push_back(r.Applies(o) ? r[o] : NaN);
        }
}

TBatchResult RunBatch(const std::vector<TNamedScenario>& scenarios, const TBatchOptions& options)
{
    TBatchResult result;
    result.Items.reserve(scenarios.size());
    result.Summaries.reserve(scenarios.size() * options.Report.size());
    if (options.KeepSteps) {
        // Room for every record at once: a whole series' records per scenario.
        size_t records = 0;
        for (const TNamedScenario& s : scenarios) records += static_cast<size_t>(std::clamp(s.D.Nm, 0, 366)) + 1;
        result.Numbers.reserve(records);
        result.Values.reserve(records * OutputCount);
        result.RecordCounts.reserve(scenarios.size());
    }
    for (const TNamedScenario& s : scenarios) {
        TBatchItem item;
        TScheduledResult series;
        try {
            series = RunNamed(s, options.Schedule);
            item = ItemOf(series);
        } catch (InputErrorsException& e) {
            if (options.RaiseErrors) throw;
            // As a sweep reports a variant: the first problem, and the step of a refused change.
            item.Status = TVariantStatus::InputErrors;
            item.Message = std::string(Trim(e.Problems().Problems.front()));
            if (e.RefusedStep() > 0) item.Message = "step " + std::to_string(e.RefusedStep()) + ": " + item.Message;
            series.Records = std::move(e.Records());
            for (const TStepRecord& r : series.Records) item.StepsRun = std::max(item.StepsRun, r.Number);
        } catch (const StudyError& e) {
            if (options.RaiseErrors) throw;
            item.Status = TVariantStatus::InputErrors;
            item.Message = e.what();
        } catch (const KestramoError& e) {
            if (options.RaiseErrors) throw;
            item.Status = TVariantStatus::StepFailed;
            // Without the scenario's name, which RunNamed put in front: a sweep's message.
            const std::string prefix = DisplayNameOf(s) + ": ";
            const std::string what = e.what();
            item.Message = what.rfind(prefix, 0) == 0 ? what.substr(prefix.size()) : what;
        }
        Summarize(series.Records, options.Report, result.Summaries);
        if (options.KeepSteps) {
            result.RecordCounts.push_back(static_cast<std::int32_t>(series.Records.size()));
            for (const TStepRecord& r : series.Records) result.Numbers.push_back(r.Number);
            AppendValues(series.Records, result.Values);
        }
        result.Items.push_back(std::move(item));
    }
    return result;
}

}  // namespace kestramo::python
