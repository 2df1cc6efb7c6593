// The result-file reader; see ResultReader.h. The file is read as lines and by fixed character
// counts, relying only on the record markers, the " #" line that ends every record and the
// positions of the value cells, all of which the record layout gives.
#include "output/ResultReader.h"

#include "common/Errors.h"
#include "common/NumberText.h"
#include "common/FileMessages.h"
#include "common/FileRead.h"
#include "common/Messages.h"
#include "common/TextLines.h"
#include "engine/RecordLayout.h"
#include "output/OutputGroups.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace kestramo {

namespace {

using Lines = std::vector<std::string>;

// Reads result files by record markers, " #" end lines and fixed cell positions, in two separate
// ways. ExtractGroup cuts one group's columns into a TOutputGroup, reports trouble through prompts
// and keeps the rows read before it. ReadResultRecords converts whole records into TStepRecord
// values and throws on a cell that is no number. DamagedRecordMessage is a separate check of the
// record numbering that changes nothing and returns its finding as text. All of them share the
// small helpers for markers and record ends, whose views point into the split lines and need those
// lines to stay alive.
std::string_view Head(std::string_view line, size_t n)
{
    return line.substr(0, std::min(n, line.size()));
}

std::string_view MarkerOf(std::string_view line)
{
    return Head(line, RecordMarkerWidth);
}

bool EndsRecord(std::string_view line)
{
    return Head(line, RecordEndText.size()) == RecordEndText;
}

// Includes the line at from itself. Without a further end line the result is the line count, or
// from when that is already beyond it, so callers compare it with the size before indexing.
size_t NextRecordEnd(const Lines& lines, size_t from)
{
    while (from < lines.size() && !EndsRecord(lines[from])) ++from;
    return from;
}

// The step number after the marker: blanks, then an integer.
bool ReadStepNumber(std::string_view line, long long& step)
{
    std::string_view rest = line.substr(std::min<size_t>(RecordMarkerWidth, line.size()));
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    // A sign is taken along so that "-3" is read as a negative number and refused below instead of
    // failing to match. Anything after the digits is ignored.
    size_t end = (!rest.empty() && (rest[0] == '-' || rest[0] == '+')) ? 1 : 0;
    while (end < rest.size() && rest[end] >= '0' && rest[end] <= '9') ++end;
    int value = 0;
    // On failure step keeps its old value. LastCountedStep relies on this: an unreadable number
    // leaves the last good one in place.
    if (!TryParseInt(rest.substr(0, end), value) || value < 0) return false;
    step = value;
    return true;
}

// The step number of the last record whose marker line stands where it should after a " #"
// line; fallback when there is none.
long long LastCountedStep(const Lines& lines, long long fallback)
{
    long long last = fallback;
    size_t i = 0;
    for (;;) {
        i = NextRecordEnd(lines, i);
        const size_t marker = i + MarkerAfterRecordEnd;
        if (marker >= lines.size()) break;
        // A record is noticed here through the end line before it, so one with no end line ahead
        // of it does not count. If no record is noticed, the caller's fallback stands.
        if (KindOfMarker(MarkerOf(lines[marker]))) {
            ReadStepNumber(lines[marker], last);
            i = marker + 2;
        } else {
            i = marker + 1;
        }
    }
    return last;
}

// The marker of the records: the one after the first " #" line, else the one of the first
// record's line; empty when neither is a marker.
std::string_view FindRecordMarker(const Lines& lines)
{
    // Without any end line the sum lands at or beyond the line count, and the search falls through
    // to the first record's fixed place.
    const size_t afterFirstEnd = NextRecordEnd(lines, 0) + MarkerAfterRecordEnd;
    if (afterFirstEnd < lines.size()) {
        const std::string_view m = MarkerOf(lines[afterFirstEnd]);
        if (KindOfMarker(m)) return m;
    }
    if (lines.size() > FirstMarkerIndex) {
        const std::string_view m = MarkerOf(lines[FirstMarkerIndex]);
        if (KindOfMarker(m)) return m;
    }
    return {};
}

std::string_view TrimEnd(std::string_view line)
{
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    return line;
}

bool Blank(std::string_view line) { return TrimEnd(line).empty(); }

// A line of labels and value fields as the layout writes it: each label where it belongs,
// nothing but blanks after the last value field.
template <size_t N>
bool FieldsFit(std::string_view line, const std::array<std::string_view, N>& labels, size_t count, size_t first,
               size_t step)
{
    for (size_t f = 0; f < count; ++f) {
        const size_t at = f == 0 ? 0 : first + f * step - labels[f].size();
        if (line.substr(std::min(at, line.size()), labels[f].size()) != labels[f]) return false;
    }
    return TrimEnd(line).size() <= first + (count - 1) * step + ValueWidth;
}

bool ValueLineFits(std::string_view line, const TRecordLine& layout)
{
    std::array<std::string_view, 4> labels{};
    for (int f = 0; f < layout.Count; ++f) labels[static_cast<size_t>(f)] = layout.Fields[static_cast<size_t>(f)].Label;
    return FieldsFit(line, labels, static_cast<size_t>(layout.Count), FirstLabelWidth, ValueStart(1) - ValueStart(0));
}

bool FrequencyLineFits(std::string_view line)
{
    return FieldsFit(line, FrequencyShareLabels, FrequencyShareLabels.size(), FrequencyValueStart(0),
                     FrequencyValueStart(1) - FrequencyValueStart(0));
}

// The lines of a record counted from its marker line.
constexpr size_t EndOffset = RecordEndLine - RecordMarkerLine;        // " #"
constexpr size_t LastOffset = RecordLineCount - 1 - RecordMarkerLine;  // the empty line that ends it
constexpr size_t NextOffset = RecordLineCount;                         // the next record's marker

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return TrimEnd(text);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A value field holds "-" or one number, with blanks around it: no blank inside the number,
// and a number in exponent form as the writer writes it, a digit before its point and a sign
// and three digits after its E. A digit or a point blanked, or an exponent cut short, would
// otherwise read as another number. A field that the end of a cut file cuts short (cut) must
// reach its full width.
bool ValueFieldWhole(std::string_view line, size_t start, bool cut)
{
    const std::string_view field = line.substr(std::min(start, line.size()), ValueWidth);
    if (cut && field.size() < ValueWidth) return false;
    std::string_view value = Trim(field);
    if (value == "-") return true;
    if (value.empty() || value.find(' ') != std::string_view::npos) return false;
    const size_t e = value.find_first_of("Ee");
    if (e == std::string_view::npos) return true;
    const std::string_view exponent = value.substr(e + 1);
    if (exponent.size() != 4 || (exponent[0] != '+' && exponent[0] != '-') ||
        !std::all_of(exponent.begin() + 1, exponent.end(), IsDigit))
        return false;
    if (value.front() == '-' || value.front() == '+') value.remove_prefix(1);
    return !value.empty() && IsDigit(value.front());
}

// A line of the record that does not fit its layout, and why, when a value in it is damaged.
struct TMisfit {
    size_t Line = 0;
    std::string Why;  // empty: the line is not a line of a result record
};

// "TEXT" is not one number (SYMBOL), for the first damaged value field of a line whose fields
// are at the given starts; empty when all are whole.
template <typename Starts, typename Name>
std::string DamagedValue(std::string_view line, size_t count, const Starts& start, const Name& name, bool cut)
{
    for (size_t f = 0; f < count; ++f) {
        if (ValueFieldWhole(line, start(f), cut && f + 1 == count)) continue;
        const std::string_view field = line.substr(std::min(start(f), line.size()), ValueWidth);
        return "\"" + ShownText(std::string(Trim(field))) + "\" is not one whole number (" + std::string(name(f)) + ")";
    }
    return {};
}

// The first line of the record whose marker line is lines[m] that does not fit the record
// layout, among the lines the file holds up to the record's end; nothing when all fit.
// cutInLastLine: the text ends inside its last line.
std::optional<TMisfit> MisfitLine(const Lines& lines, size_t m, bool cutInLastLine)
{
    const size_t last = std::min(lines.size(), m + LastOffset + 1);
    for (size_t i = m + 1; i < last; ++i) {
        const size_t offset = i - m;
        const std::string_view line = lines[i];
        const bool cut = cutInLastLine && i + 1 == lines.size();
        bool fits = true;
        std::string why;
        if (offset == 1) {
            fits = TrimEnd(line) == AsteriskLine;
        } else if (offset < EndOffset) {
            const TRecordLine& layout = RecordValueLines[offset - FirstValueLine];
            fits = ValueLineFits(line, layout);
            if (fits) {
                why = DamagedValue(
                    line, static_cast<size_t>(layout.Count),
                    [](size_t f) { return static_cast<size_t>(ValueStart(static_cast<int>(f))); },
                    [&](size_t f) { return SymbolName(layout.Fields[f].Symbol); }, cut);
                fits = why.empty();
            }
        } else if (offset == EndOffset) {
            fits = TrimEnd(line) == RecordEndText;
        } else if (offset < LastOffset) {
            const size_t land = (offset - EndOffset - 1) / 2;
            const bool heading = (offset - EndOffset - 1) % 2 == 0;
            const std::string_view headingLine = lines[m + EndOffset + 1 + 2 * land];
            if (heading) {
                fits = Blank(line) || TrimEnd(line) == FrequencyHeadings[land];
            } else if (Blank(headingLine)) {
                fits = Blank(line);
            } else {
                fits = FrequencyLineFits(line);
                if (fits) {
                    why = DamagedValue(
                        line, FrequencyShareLabels.size(),
                        [](size_t f) { return static_cast<size_t>(FrequencyValueStart(static_cast<int>(f))); },
                        [](size_t) { return std::string_view("frequency"); }, cut);
                    fits = why.empty();
                }
            }
        } else {
            fits = Blank(line);
        }
        if (!fits) return TMisfit{i, why};
    }
    return std::nullopt;
}

// How the records of a result file stand against the record layout: the marker lines of the
// records that fit it, numbered 0, 1, 2 ... one after the other, and where and why the first
// one that does not stops them.
struct TRecordScan {
    enum TEnd {
        Whole,        // every record fits; blank lines may follow the last
        Cut,          // the file ends inside the record after the last whole one
        Misfit,       // a line of that record does not fit the layout
        Misnumbered,  // its marker has another kind or number
        Misplaced,    // its marker stands elsewhere than where the record before it ends
        NoMarker,     // text follows the last whole record where a marker should be
    };
    std::string_view Marker;  // of the file's records; empty when it holds none
    std::vector<size_t> Markers;
    TEnd End = Whole;
    size_t Line = 0;  // the line (from 0) where the scan stopped
    std::string Why;  // a Misfit's damaged value, when that is what does not fit
};

// A text whose last line has no line end was cut there (or is a text of no lines).
bool EndsInsideALine(std::string_view text) { return !text.empty() && text.back() != '\n' && text.back() != '\r'; }

// The scan of a text's lines; cutInLastLine when the text ends inside its last line, which is
// then cut, not damaged, when it does not fit.
TRecordScan ScanRecords(const Lines& lines, bool cutInLastLine)
{
    TRecordScan scan;
    scan.Marker = FindRecordMarker(lines);
    if (scan.Marker.empty()) return scan;
    const auto stop = [&](TRecordScan::TEnd end, size_t line) {
        scan.End = end;
        scan.Line = line;
        return scan;
    };
    size_t m = 0;
    while (m < lines.size() && !KindOfMarker(MarkerOf(lines[m]))) ++m;
    if (m != FirstMarkerIndex) return stop(TRecordScan::Misplaced, m);
    for (long long expected = 0;; ++expected) {
        long long number = -1;
        if (MarkerOf(lines[m]) != scan.Marker || !ReadStepNumber(lines[m], number) || number != expected)
            return stop(TRecordScan::Misnumbered, m);
        if (const std::optional<TMisfit> misfit = MisfitLine(lines, m, cutInLastLine)) {
            const bool cut = cutInLastLine && misfit->Line + 1 == lines.size();
            scan.Why = misfit->Why;
            return stop(cut ? TRecordScan::Cut : TRecordScan::Misfit, misfit->Line);
        }
        // A record is whole with its frequency lines; its last, empty line may be missing at
        // the end of the file.
        if (m + LastOffset > lines.size()) return stop(TRecordScan::Cut, lines.size());
        scan.Markers.push_back(m);
        const size_t next = m + NextOffset;
        if (next - 1 < lines.size() && !Blank(lines[next - 1])) return stop(TRecordScan::NoMarker, next - 1);
        if (next < lines.size() && KindOfMarker(MarkerOf(lines[next]))) {
            m = next;
            continue;
        }
        // After the last record: blank lines only.
        for (size_t i = next - 1; i < lines.size(); ++i) {
            if (Blank(lines[i])) continue;
            return stop(KindOfMarker(MarkerOf(lines[i])) ? TRecordScan::Misplaced : TRecordScan::NoMarker, i);
        }
        return scan;
    }
}

// "The result file "PATH" is damaged at record K (line N: "TEXT"): WHY." for a scan that stops
// at a record that does not fit; empty for one that is whole or cut.
std::string DamageMessage(const TRecordScan& scan, const Lines& lines, const std::string& path)
{
    std::string why;
    switch (scan.End) {
    case TRecordScan::Whole:
    case TRecordScan::Cut: return {};
    case TRecordScan::Misfit: why = scan.Why.empty() ? "it does not have the lines of a result record" : scan.Why; break;
    case TRecordScan::Misnumbered: why = "its time steps are not numbered 0, 1, 2 ... one after the other"; break;
    case TRecordScan::NoMarker: why = "its step marker is missing"; break;
    case TRecordScan::Misplaced:
        why = "its step marker belongs at line " +
              std::to_string((scan.Markers.empty() ? FirstMarkerIndex : scan.Markers.back() + NextOffset) + 1);
        break;
    }
    return "The result file \"" + path + "\" is damaged at record " + std::to_string(scan.Markers.size()) + " (line " +
           std::to_string(scan.Line + 1) + ": \"" + ShownText(lines[scan.Line]) + "\"): " + why + ".";
}

// A value cell without the blanks around it (the scan has made sure there are none inside):
// "-" for a value that does not apply, else a number with a point or a comma, read whole.
// False when it is neither.
bool ReadCell(std::string_view line, size_t start, std::string& cell, double& value, bool& dash)
{
    cell.assign(Trim(line.substr(std::min(start, line.size()), ValueCellWidth)));
    dash = cell == "-";
    value = dash ? -1 : 0;
    return dash || TryStringToFloat(cell, '.', value);
}

// One record whose marker line is lines[marker]: converts the group's columns into values[1..].
// False, with the message shown, when a cell is neither a number nor "-".
bool ConvertRecord(const Lines& lines, size_t marker, const TExtraction& rule, const std::string& path, int rowsRead,
                   std::array<double, GroupColumns + 1>& values, Prompts& prompts)
{
    for (int c = 1; c <= rule.ColumnCount; ++c) {
        const TOut symbol = rule.Columns[static_cast<size_t>(c - 1)];
        const TFieldPosition at = FieldPosition(symbol);
        const size_t lineIndex = marker + static_cast<size_t>(at.Line);
        std::string cell;
        bool dash = false;
        if (!ReadCell(lines[lineIndex], static_cast<size_t>(ValueStart(at.Field)), cell, values[static_cast<size_t>(c)],
                      dash)) {
            prompts.Show(TMessageId::ResultCellNotANumber, {path, std::to_string(lineIndex + 1), ShownText(cell),
                                                             SymbolName(symbol), std::to_string(rowsRead)});
            return false;
        }
    }
    return true;
}

}  // namespace

TTextFile ReadTextFile(const std::string& path)
{
    TTextFile file;
    file.Lines = SplitLines(ReadWholeFile(path));
    if (file.Lines.size() > FirstMarkerIndex) {
        if (const auto kind = KindOfMarker(MarkerOf(file.Lines[FirstMarkerIndex])))
            file.Kind = StepKindName(*kind);
    }
    return file;
}

double ParseNumber(std::string_view text, char sep)
{
    return StringToFloat(text, sep);
}

TExtractOutcome ExtractGroup(const std::string& resultPath, const std::string& symbol, int scenarioNm,
                             TOutputGroup& g, Prompts& prompts)
{
    std::string text;
    try {
        text = ReadWholeFile(resultPath);
    } catch (const FileError& e) {
        prompts.ShowFailure(e);
        return TExtractOutcome::NotOpened;
    }
    return ExtractGroupFromText(text, resultPath, symbol, scenarioNm, g, prompts);
}

TExtractOutcome ExtractGroupFromText(std::string_view text, const std::string& path, const std::string& symbol,
                                     int scenarioNm, TOutputGroup& g, Prompts& prompts)
{
    const TExtraction* rule = FindExtraction(symbol);
    if (rule == nullptr) throw std::invalid_argument("no output group is extracted with \"" + symbol + "\"");
    const Lines lines = SplitLines(text);

    // The record count: the last step number plus the first record, step 0.
    const long long counted = (LastCountedStep(lines, scenarioNm) + 1) * g.NS;

    const TRecordScan scan = ScanRecords(lines, EndsInsideALine(text));
    if (scan.Marker.empty()) {
        prompts.Show(TMessageId::NoTimeStepRecords, {path});
        return TExtractOutcome::NoRecords;
    }

    TOneBased<std::vector<double>, GroupColumns> data;
    int rows = 0;
    TExtractOutcome outcome = TExtractOutcome::Complete;
    for (const size_t m : scan.Markers) {
        if (rows == counted) break;
        std::array<double, GroupColumns + 1> values{};
        if (!ConvertRecord(lines, m, *rule, path, rows, values, prompts)) {
            outcome = TExtractOutcome::BadNumber;
            break;
        }
        for (int c = 1; c <= rule->ColumnCount; ++c) data[c].push_back(values[static_cast<size_t>(c)]);
        ++rows;
    }
    const std::string damage = DamageMessage(scan, lines, path);
    if (outcome == TExtractOutcome::Complete && (rows < counted || !damage.empty())) {
        if (!damage.empty()) {
            outcome = TExtractOutcome::Damaged;
            prompts.Show(TMessageId::ResultFileDamaged, {damage, std::to_string(rows)});
        } else {
            outcome = TExtractOutcome::EndedEarly;
            prompts.Show(TMessageId::ResultFileEndsEarly, {path, std::to_string(rows), std::to_string(counted)});
        }
    }

    for (int c = 1; c <= GroupColumns; ++c) g.GroupData[c] = std::move(data[c]);
    g.GroupRowCount = rows;
    g.GroupColumnCount = rule->ColumnCount;
    g.Nm = rows;
    g.Tst = StepKindName(*KindOfMarker(scan.Marker));
    g.FileName = path;
    return outcome;
}

std::string DamagedRecordMessage(std::string_view text, const std::string& path)
{
    const Lines lines = SplitLines(text);
    return DamageMessage(ScanRecords(lines, EndsInsideALine(text)), lines, path);
}

std::vector<TStepRecord> ReadResultRecords(std::string_view text, const std::string& name)
{
    const Lines lines = SplitLines(text);
    const TRecordScan scan = ScanRecords(lines, EndsInsideALine(text));
    if (scan.Marker.empty())
        throw FileError(Message(TMessageId::NoTimeStepRecords, {name}));
    if (const std::string damage = DamageMessage(scan, lines, name); !damage.empty()) throw FileError(damage);
    if (scan.End == TRecordScan::Cut) {
        const size_t whole = scan.Markers.size();
        throw FileError("The result file \"" + name + "\" ends early: only " + std::to_string(whole) + " of its " +
                        std::to_string(whole + 1) + " time steps could be read (record " + std::to_string(whole) +
                        " is cut off after line " + std::to_string(lines.size()) + ").");
    }
    const auto read = [&](size_t index, size_t start, std::string_view symbol, bool& dash) {
        std::string cell;
        double v = 0;
        if (!ReadCell(lines[index], start, cell, v, dash))
            throw ConversionError(name + ", line " + std::to_string(index + 1) + ": \"" + ShownText(cell) +
                                  "\" is not a number (" + std::string(symbol) + ")");
        return dash ? 0.0 : v;
    };
    std::vector<TStepRecord> records;
    records.reserve(scan.Markers.size());
    for (const size_t m : scan.Markers) {
        TStepRecord r;
        r.Kind = *KindOfMarker(scan.Marker);
        r.Number = static_cast<int>(records.size());
        for (size_t l = 0; l < RecordValueLines.size(); ++l) {
            const TRecordLine& line = RecordValueLines[l];
            const size_t index = m + FirstValueLine + l;
            for (int f = 0; f < line.Count; ++f) {
                const TRecordField& field = line.Fields[static_cast<size_t>(f)];
                bool dash = false;
                r[field.Symbol] = read(index, static_cast<size_t>(ValueStart(f)), SymbolName(field.Symbol), dash);
                r.SetApplies(field.Symbol, !dash);
            }
        }
        // Two lines per land type after the " #" line: the heading and the four values.
        for (size_t land = 0; land < LandCount; ++land) {
            const size_t heading = m + EndOffset + 1 + 2 * land;
            TLandFrequency& f = r.Frequencies[land];
            f.Written = !Blank(lines[heading]);
            if (!f.Written) continue;
            for (size_t i = 0; i < f.Salinity.size(); ++i) {
                bool dash = false;
                f.Salinity[i] = read(heading + 1, static_cast<size_t>(FrequencyValueStart(static_cast<int>(i))),
                                     "frequency", dash);
            }
        }
        records.push_back(std::move(r));
    }
    return records;
}

}  // namespace kestramo
