// Packing and batches; see Batch.h.
#include "Batch.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace kestramo::python {

namespace {

// Stands in the value table where an output does not apply to a record, so a gap cannot be
// mistaken for a computed zero.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// The first byte of a packed scenario: the layout's version.
constexpr char PackedVersion = 1;
constexpr std::string_view BatchMagic = "KSB1";

// Copies the value's bytes as they lie in memory, in the machine's own byte order and with no type
// mark. The reader must therefore call Take with the same types in the same order.
template <class T>
void Put(std::string& out, T value)
{
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

// A 32-bit length goes before the characters, so the text may hold any byte: "ab" takes 6 bytes,
// four for the length and two for the text.
void PutText(std::string& out, const std::string& text)
{
    Put<std::uint32_t>(out, static_cast<std::uint32_t>(text.size()));
    out += text;
}

[[noreturn]] void NotPacked()
{
    throw std::invalid_argument("the bytes are not a packed scenario");
}

// Checks the length before copying and moves the caller's view past the value, so successive calls
// walk through the layout. memcpy is used because the bytes need not be aligned for T.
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

// The season slots a symbol has: every season of a season symbol, else one.
int SlotsOf(const TInputSymbol& f) { return f.PerSeason ? MaxSeasons : 1; }

}  // namespace

// Neither names nor counts of symbols are stored: the order and types of InputSymbols() are the
// layout. A change to that table changes the bytes, and ReadPacked can tell only by PackedVersion.
void AppendPacked(std::string& out, const TNamedScenario& s)
{
    out += PackedVersion;
    for (const TInputSymbol& f : InputSymbols()) {
        if (f.Type == TInputType::Text) {
            PutText(out, TextOf(s.D, f));
            continue;
        }
        // Every slot is written, whatever number of seasons the scenario uses, so the numeric part
        // has the same length for every scenario.
        for (int season = 1; season <= SlotsOf(f); ++season) {
            if (f.Type == TInputType::Real) Put(out, RealOf(s.D, f, season));
            else Put<std::int32_t>(out, IntegerOf(s.D, f, season));
        }
    }
    PutText(out, s.Path);
}

// Takes one scenario off the front and leaves the rest in the view, which lets UnpackBatch read
// them back to back. Checking for leftover bytes is up to the caller.
TNamedScenario ReadPacked(std::string_view& in)
{
    if (Take<char>(in) != PackedVersion) NotPacked();
    TNamedScenario s;
    for (const TInputSymbol& f : InputSymbols()) {
        if (f.Type == TInputType::Text) {
            TextIn(s.D, f) = TakeText(in);
            continue;
        }
        for (int season = 1; season <= SlotsOf(f); ++season) {
            if (f.Type == TInputType::Real) RealIn(s.D, f, season) = Take<double>(in);
            else IntegerIn(s.D, f, season) = Take<std::int32_t>(in);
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
        // Written with the field's own type but read back as 64 bits, so the field must stay 8
        // bytes wide.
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
    // A record takes many bytes, so a larger count is damage; it is refused before the vector is
    // sized by it.
    if (count > in.size()) NotPacked();
    std::vector<TStepRecord> out(count);
    for (TStepRecord& r : out) {
        r.Number = Take<std::int32_t>(in);
        const auto kind = Take<std::uint8_t>(in);
        // Checked before the cast, so that no number beyond Day becomes a TStepKind; a kind added
        // after Day needs this bound moved.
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
    // 640 bytes a scenario is only a reservation; the string still grows when long texts need
    // more.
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

// Appends one row of OutputCount values per record, in the order of TOut, so value i of record k
// lies at k * OutputCount + i from where the append began.
void AppendValues(const std::vector<TStepRecord>& records, std::vector<double>& values)
{
    for (const TStepRecord& r : records)
        for (int i = 0; i < OutputCount; ++i) {
            const auto o = static_cast<TOut>(i);
            values.push_back(r.Applies(o) ? r[o] : NaN);
        }
}

// Runs the scenarios one after another and gives one item for each, in their order. With
// RaiseErrors the first StudyError ends the batch; without it the error becomes that scenario's
// item and the next one runs. Other exceptions leave the batch in both cases.
TBatchResult RunBatch(const std::vector<TNamedScenario>& scenarios, const TBatchOptions& options)
{
    TBatchResult result;
    result.Items.reserve(scenarios.size());
    result.Summaries.reserve(scenarios.size() * options.Report.size());
    if (options.KeepSteps) {
        // Room for every record at once: a whole series' records per scenario.
        size_t records = 0;
        // The clamp keeps an odd Nm from asking for absurd room: 120 steps reserve 121 records, -5
        // reserves 1 and 100000 reserves 367.
        for (const TNamedScenario& s : scenarios) records += static_cast<size_t>(std::clamp(s.D.Nm, 0, 366)) + 1;
        result.Numbers.reserve(records);
        result.Values.reserve(records * OutputCount);
        result.RecordCounts.reserve(scenarios.size());
    }
    const TChangeSchedule* schedule = options.Schedule && !options.Schedule->Empty() ? options.Schedule : nullptr;
    for (const TNamedScenario& s : scenarios) {
        TBatchItem item;
        TRunReport run;
        try {
            if (options.RaiseErrors) {
                run = RunNamed(s, schedule);
            } else {
                TRunOptions o;
                o.Changes = schedule;
                o.Name = DisplayNameOf(s);
                run = RunChecked(s.D, InputPathOf(s), o);
            }
            item = {run.Outcome, run.StepsRun, run.Message(), {}};
            for (const std::string& note : run.BoundsNotes) item.Notes.push_back(DisplayNameOf(s) + ": " + note);
            for (const TStepRecord& r : run.Records)
                if (r.Number > 0 && !r.Warnings.empty()) ++item.WarnedSteps;
        } catch (const StudyError& e) {
            if (options.RaiseErrors) throw;
            item = {TRunOutcome::InputErrors, 0, e.what(), {}};
        }
        const std::vector<TSymbolSummary> summaries = Summarize(run.Records, options.Report);
        result.Summaries.insert(result.Summaries.end(), summaries.begin(), summaries.end());
        if (options.KeepSteps) {
            // The counts cut the flat arrays back into scenarios: with counts 3 and 2, the second
            // scenario starts at Numbers[3] and Values[3 * OutputCount]. A scenario whose run
            // threw adds a count of 0, which keeps the counts in step with Items.
            result.RecordCounts.push_back(static_cast<std::int32_t>(run.Records.size()));
            for (const TStepRecord& r : run.Records) result.Numbers.push_back(r.Number);
            AppendValues(run.Records, result.Values);
        }
        result.Items.push_back(std::move(item));
    }
    return result;
}

}  // namespace kestramo::python
