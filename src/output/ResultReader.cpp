// The result-file reader; see ResultReader.h. The file is read as lines and by fixed character
// counts, relying only on the record markers, the " #" line that ends every record and the
// positions of the value cells, all of which the record layout gives.
#include "output/ResultReader.h"

#include "common/Errors.h"
#include "common/NumberText.h"
#include "common/TextFile.h"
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

// A record is complete when its " #" line follows its last value line, before the next marker.
bool RecordComplete(const Lines& lines, size_t lastValueLine, std::string_view marker)
{
    // If lastValueLine lies beyond the file the loop does not run and the answer is false. A true
    // answer therefore proves that the value lines exist, and Cell can index them without a check
    // of its own.
    for (size_t i = lastValueLine + 1; i < lines.size(); ++i) {
        if (EndsRecord(lines[i])) return true;
        if (MarkerOf(lines[i]) == marker) return false;
    }
    return false;
}

// The 12-character cell of a symbol's value on its line; shorter where the line ends.
std::string Cell(const Lines& lines, size_t marker, TOut symbol, size_t& lineIndex)
{
    const TFieldPosition at = FieldPosition(symbol);
    lineIndex = marker + static_cast<size_t>(at.Line);
    const std::string_view line = lines[lineIndex];
    // substr throws when its start lies behind the end of the text, so the start is capped; a line
    // that is too short gives an empty cell.
    const size_t start = std::min(static_cast<size_t>(ValueStart(at.Field)), line.size());
    std::string cell(line.substr(start, ValueCellWidth));
    std::erase(cell, ' ');
    return cell;
}

// One record whose marker line is lines[marker]: converts the group's columns into values[1..].
// False, with the message shown, when a cell is neither a number nor "-".
bool ConvertRecord(const Lines& lines, size_t marker, const TExtraction& rule, const std::string& path, int rowsRead,
                   std::array<double, GroupColumns + 1>& values, Prompts& prompts)
{
    // Column numbers start at 1 as in GroupData, so values[0] is unused. After a failure values
    // may be half filled, and the caller must drop it.
    for (int c = 1; c <= rule.ColumnCount; ++c) {
        const TOut symbol = rule.Columns[static_cast<size_t>(c - 1)];
        size_t lineIndex = 0;
        const std::string cell = Cell(lines, marker, symbol, lineIndex);
        double& v = values[static_cast<size_t>(c)];
        if (cell == "-") {
            // The group's mark for "does not apply"; the table build turns it into "-" or "n.a.".
            v = -1;
        } else if (!TryStringToFloat(cell, '.', v)) {
            prompts.ShowMessage(path + ", line " + std::to_string(lineIndex + 1) + ": \"" + cell +
                                "\" is not a number (" + std::string(SymbolName(symbol)) + "). Only the first " +
                                std::to_string(rowsRead) + " time steps were read.");
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<TTextFile> ReadTextFile(const std::string& path, Prompts& prompts)
{
    std::string text, reason;
    if (!ReadWholeFile(path, text, &reason)) {
        prompts.ShowMessage(CouldNotOpenMessage(path, false, reason));
        return std::nullopt;
    }
    TTextFile file;
    file.Lines = SplitLines(text);
    // Looking for the marker is optional: a text without one is still returned, with Kind left at
    // its default.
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
    std::string text, reason;
    // When the file cannot be read, g has not been touched and the page can go on showing the
    // previous group.
    if (!ReadWholeFile(resultPath, text, &reason)) {
        prompts.ShowMessage(CouldNotOpenMessage(resultPath, false, reason));
        return TExtractOutcome::NotOpened;
    }
    return ExtractGroupFromText(text, resultPath, symbol, scenarioNm, g, prompts);
}

// The caller must set g.NS beforehand, since the number of expected rows is multiplied by it: a
// last step of 23 gives 24 rows with NS = 1 and 48 with NS = 2. scenarioNm replaces the last step
// when no numbered record could be counted. An unknown symbol throws; other trouble is shown and
// returned as an outcome.
TExtractOutcome ExtractGroupFromText(std::string_view text, const std::string& path, const std::string& symbol,
                                     int scenarioNm, TOutputGroup& g, Prompts& prompts)
{
    const TExtraction* rule = FindExtraction(symbol);
    if (rule == nullptr) throw std::invalid_argument("no output group is extracted with \"" + symbol + "\"");
    const Lines lines = SplitLines(text);

    // The record count: the last step number plus the first record, step 0.
    const long long counted = (LastCountedStep(lines, scenarioNm) + 1) * g.NS;

    const std::string_view marker = FindRecordMarker(lines);
    if (marker.empty()) {
        prompts.ShowMessage("The file \"" + path + "\" holds no time-step records; it is not a result file.");
        return TExtractOutcome::NoRecords;
    }

    // Rows are gathered here and handed to g after the loop, so the return for a file without
    // records leaves the previous group whole.
    TOneBased<std::vector<double>, GroupColumns> data;
    int rows = 0;
    size_t next = 0;
    TExtractOutcome outcome = TExtractOutcome::Complete;
    while (rows < counted) {
        size_t m = next;
        while (m < lines.size() && MarkerOf(lines[m]) != marker) ++m;
        // For "Cxf", with 10 lines skipped and 2 read, the last value line is 12 lines below the
        // marker.
        const size_t lastValueLine = m + static_cast<size_t>(rule->Skip + rule->ReadCount);
        // This must come before ConvertRecord, which indexes the value lines directly.
        if (m == lines.size() || !RecordComplete(lines, lastValueLine, marker)) {
            outcome = TExtractOutcome::EndedEarly;
            break;
        }
        std::array<double, GroupColumns + 1> values{};
        if (!ConvertRecord(lines, m, *rule, path, rows, values, prompts)) {
            outcome = TExtractOutcome::BadNumber;
            break;
        }
        // Reached once the whole record is converted, so all extracted columns keep the same
        // length even when a later record fails.
        for (int c = 1; c <= rule->ColumnCount; ++c) data[c].push_back(values[static_cast<size_t>(c)]);
        ++rows;
        // Moves the search beyond the marker just used; starting at m again would read the same
        // record over and over.
        next = lastValueLine + 1;
    }
    // A bad number has already been reported by ConvertRecord, so the user sees one message per
    // failure.
    if (outcome == TExtractOutcome::EndedEarly)
        prompts.ShowMessage("The result file \"" + path + "\" ends early: only " + std::to_string(rows) + " of its " +
                            std::to_string(counted) + " time steps could be read.");

    // Runs over all seven columns, so those outside this extraction become empty and hold nothing
    // from an earlier group.
    for (int c = 1; c <= GroupColumns; ++c) g.GroupData[c] = std::move(data[c]);
    g.GroupRowCount = rows;
    g.GroupColumnCount = rule->ColumnCount;
    g.Nm = rows;
    // The dereference relies on FindRecordMarker, which returns either an empty text, dealt with
    // above, or one that KindOfMarker accepts.
    g.Tst = StepKindName(*KindOfMarker(marker));
    g.FileName = path;
    return outcome;
}

namespace {

[[noreturn]] void NotANumber(const std::string& name, size_t line, const std::string& cell, std::string_view symbol)
{
    throw ConversionError(name + ", line " + std::to_string(line + 1) + ": \"" + cell + "\" is not a number (" +
                          std::string(symbol) + ")");
}

double ReadCell(const std::string& name, size_t lineIndex, std::string_view line, size_t start, bool& dash,
                std::string_view symbol)
{
    std::string cell(line.substr(std::min(start, line.size()), ValueCellWidth));
    std::erase(cell, ' ');
    dash = cell == "-";
    double v = 0;
    // A dash is reported through the flag and gives 0, unlike the -1 used in the group table. A
    // caller that ignores the flag cannot tell it from a real 0.
    if (!dash && !TryParseReal(cell, v)) NotANumber(name, lineIndex, cell, symbol);
    return v;
}

}  // namespace

std::string DamagedRecordMessage(std::string_view text, const std::string& path)
{
    const Lines lines = SplitLines(text);
    const std::string_view marker = FindRecordMarker(lines);
    if (marker.empty()) return {};  // not a result file: the reader says so
    long long expected = 0;
    size_t end = 0;
    for (size_t m = 0; m < lines.size(); ++m) {
        if (!KindOfMarker(MarkerOf(lines[m]))) continue;
        long long number = -1;
        const bool numbered = ReadStepNumber(lines[m], number);
        // The first record may stand anywhere. Each later one must follow the previous end line at
        // the fixed distance, which reveals lost or added lines between records.
        const bool placed = expected == 0 || m == end + MarkerAfterRecordEnd;
        // With markers numbered 0, 1, 3 the third one is compared with expected = 2, and the
        // message names record 2 and the line where 3 stands.
        if (MarkerOf(lines[m]) != marker || !numbered || number != expected || !placed) {
            return "The result file \"" + path + "\" is damaged at record " + std::to_string(expected) + " (line " +
                   std::to_string(m + 1) + ": \"" + lines[m] + "\"); its time steps are not numbered 0, 1, 2 ... " +
                   "one after the other.";
        }
        // If this record has lost its end line, the search runs on to a later one, and the next
        // marker is then reported as misplaced.
        end = NextRecordEnd(lines, m);
        ++expected;
    }
    // A record after the last one whose " #" line stands but whose marker is gone.
    if (expected > 0 && NextRecordEnd(lines, end + 1) < lines.size())
        return "The result file \"" + path + "\" is damaged at record " + std::to_string(expected) + " (line " +
               std::to_string(end + MarkerAfterRecordEnd + 1) + "): its step marker is missing.";
    return {};
}

std::vector<TStepRecord> ReadResultRecords(std::string_view text, const std::string& name)
{
    const Lines lines = SplitLines(text);
    std::vector<TStepRecord> records;
    for (size_t m = 0; m < lines.size(); ++m) {
        const auto kind = KindOfMarker(MarkerOf(lines[m]));
        if (!kind) continue;
        const size_t end = m - RecordMarkerLine + RecordEndLine;  // the " #" line
        // The whole record must be there, including the frequency lines after the end line.
        // Otherwise reading stops without an error and the records gathered so far are returned.
        if (end + (RecordLineCount - RecordEndLine - 1) >= lines.size() || !EndsRecord(lines[end])) break;
        TStepRecord r;
        r.Kind = *kind;
        long long number = 0;
        ReadStepNumber(lines[m], number);
        r.Number = static_cast<int>(number);
        for (size_t l = 0; l < RecordValueLines.size(); ++l) {
            const TRecordLine& line = RecordValueLines[l];
            const size_t index = m + FirstValueLine + l;
            for (int f = 0; f < line.Count; ++f) {
                const TRecordField& field = line.Fields[static_cast<size_t>(f)];
                bool dash = false;
                r[field.Symbol] = ReadCell(name, index, lines[index], static_cast<size_t>(ValueStart(f)), dash,
                                           SymbolName(field.Symbol));
                // Keeps the difference between a dash and a real 0, as both are stored as 0.
                r.SetApplies(field.Symbol, !dash);
            }
        }
        // Two lines per land type after the " #" line: the heading and the four values.
        for (size_t land = 0; land < LandCount; ++land) {
            // Land 0 has its heading at end + 1 and its values at end + 2; land 1 follows at end +
            // 3 and end + 4.
            const size_t heading = end + 1 + 2 * land;
            TLandFrequency& f = r.Frequencies[land];
            // An empty heading means no frequencies for this land type, so its value line is not
            // read and cannot cause a conversion error.
            f.Written = !lines[heading].empty();
            if (!f.Written) continue;
            for (size_t i = 0; i < f.Salinity.size(); ++i) {
                bool dash = false;
                // The cells start at characters 8, 26, 44 and 62 of the value line.
                f.Salinity[i] = ReadCell(name, heading + 1, lines[heading + 1], 8 + 18 * i, dash, "frequency");
            }
        }
        records.push_back(std::move(r));
        // Skips the value lines just read; the loop's own increment then continues the marker
        // search right after the end line.
        m = end;
    }
    return records;
}

}  // namespace kestramo
