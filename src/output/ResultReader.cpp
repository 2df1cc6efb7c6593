// The result-file reader; see ResultReader.h. The file is read as lines and by fixed character
// counts, relying only on the record markers, the " #" line that ends every record and the
// positions of the value cells.
#include "output/ResultReader.h"

#include "output/OutputGroups.h"
#include "common/NumberText.h"
#include "common/TextFile.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

namespace kestramo {

namespace {

using Lines = std::vector<std::string>;

std::string_view Head(std::string_view line, size_t n)
{
    return line.substr(0, std::min(n, line.size()));
}

bool EndsRecord(std::string_view line)
{
    return Head(line, 2) == " #";
}

size_t NextRecordEnd(const Lines& lines, size_t from)
{
    while (from < lines.size() && !EndsRecord(lines[from])) ++from;
    return from;
}

// The step number after the marker: blanks, then an integer.
bool ReadStepNumber(std::string_view line, long long& step)
{
    std::string_view rest = line.substr(std::min<size_t>(8, line.size()));
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    size_t end = (!rest.empty() && (rest[0] == '-' || rest[0] == '+')) ? 1 : 0;
    while (end < rest.size() && rest[end] >= '0' && rest[end] <= '9') ++end;
    int value = 0;
    if (!TryParseInt(rest.substr(0, end), value) || value < 0) return false;
    step = value;
    return true;
}

// The step number of the last record whose marker line is the ninth line after a " #" line;
// fallback when there is none.
long long LastCountedStep(const Lines& lines, long long fallback)
{
    long long last = fallback;
    size_t i = 0;
    for (;;) {
        i = NextRecordEnd(lines, i);
        const size_t marker = i + 9;
        if (marker >= lines.size()) break;
        if (!KindOfMarker(Head(lines[marker], 8)).empty()) {
            ReadStepNumber(lines[marker], last);
            i = marker + 2;
        } else {
            i = marker + 1;
        }
    }
    return last;
}

// The marker of the records: the one nine lines after the first " #" line, else the one of
// line 15 where the first record begins; empty when neither is a marker.
std::string_view FindRecordMarker(const Lines& lines)
{
    const size_t afterFirstEnd = NextRecordEnd(lines, 0) + 9;
    if (afterFirstEnd < lines.size()) {
        const std::string_view m = Head(lines[afterFirstEnd], 8);
        if (!KindOfMarker(m).empty()) return m;
    }
    if (lines.size() > 14) {
        const std::string_view m = Head(lines[14], 8);
        if (!KindOfMarker(m).empty()) return m;
    }
    return {};
}

// A record is complete when its " #" line follows its last value line, before the next marker.
bool RecordComplete(const Lines& lines, size_t lastValueLine, std::string_view marker)
{
    for (size_t i = lastValueLine + 1; i < lines.size(); ++i) {
        if (EndsRecord(lines[i])) return true;
        if (Head(lines[i], 8) == marker) return false;
    }
    return false;
}

// Fields of a value line: an 8-character label read (ignored), then a 12-character cell read,
// repeated; a read that reaches the end of the line yields what is left.
void ReadValueLine(std::string_view line, const TLineRead& read, TDataMod& d)
{
    size_t pos = 0;
    for (int f = 0; f < read.FieldCount; ++f) {
        pos = std::min(pos + 8, line.size());
        d.GroupCells[read.Cells[static_cast<size_t>(f)]] = std::string(line.substr(pos, 12));
        pos = std::min(pos + 12, line.size());
    }
}

// One record whose marker line is lines[marker]: reads its value lines into GroupCells and
// converts the group's columns into values[1..]. False, with the message shown, when a cell
// is neither a number nor "-".
bool ConvertRecord(const Lines& lines, size_t marker, const TExtraction& rule, TDataMod& d, int rowsRead,
                   std::array<double, GroupColumns + 1>& values, Prompts& prompts)
{
    std::array<size_t, GroupColumns + 1> lineOfCell{};
    for (size_t k = 0; k < static_cast<size_t>(rule.ReadCount); ++k) {
        const size_t line = marker + static_cast<size_t>(rule.Skip) + 1 + k;
        const TLineRead& read = rule.Reads[k];
        ReadValueLine(lines[line], read, d);
        for (int f = 0; f < read.FieldCount; ++f) lineOfCell[static_cast<size_t>(read.Cells[static_cast<size_t>(f)])] = line;
    }
    for (int c = 1; c <= rule.ColumnCount; ++c) {
        std::string cell = d.GroupCells[c];
        std::erase(cell, ' ');
        double& v = values[static_cast<size_t>(c)];
        if (cell == "-") {
            v = NotApplicable;
        } else if (!TryStringToFloat(cell, '.', v)) {
            const std::string symbol(rule.ColumnSymbols[static_cast<size_t>(c - 1)]);
            prompts.ShowMessage(d.FileName + ", line " + std::to_string(lineOfCell[static_cast<size_t>(c)] + 1) +
                                ": \"" + cell + "\" is not a number (" + symbol + "). Only the first " +
                                std::to_string(rowsRead) + " time steps were read.");
            return false;
        }
    }
    return true;
}

}  // namespace

std::string_view KindOfMarker(std::string_view text)
{
    if (text == MonthMarker) return "Month";
    if (text == WeekMarker) return "Week";
    if (text == DayMarker) return "Day";
    return {};
}

bool ReadTextFile(TDataMod& d, const std::string& path, Prompts& prompts)
{
    std::string text;
    if (!ReadWholeFile(path, text)) {
        prompts.ShowMessage(CouldNotOpenMessage(path));
        return false;
    }
    d.TextLines = SplitLines(text);
    d.TextLineCount = static_cast<int>(d.TextLines.size());
    if (d.TextLines.size() > 14) {
        const std::string_view kind = KindOfMarker(Head(d.TextLines[14], 8));
        if (!kind.empty()) d.Tst = kind;
    }
    return true;
}

double ParseNumber(std::string_view text, char sep)
{
    return StringToFloat(text, sep);
}

TExtractOutcome ExtractGroup(TDataMod& d, const std::string& symbol, Prompts& prompts)
{
    d.FileName = ReplaceExtension(d.FileName, ".res");
    std::string text;
    if (!ReadWholeFile(d.FileName, text)) {
        prompts.ShowMessage(CouldNotOpenMessage(d.FileName));
        return TExtractOutcome::NotOpened;
    }
    return ExtractGroupFromText(d, text, symbol, prompts);
}

TExtractOutcome ExtractGroupFromText(TDataMod& d, std::string_view text, const std::string& symbol,
                                     Prompts& prompts)
{
    const TExtraction* rule = FindExtraction(symbol);
    if (rule == nullptr) throw std::invalid_argument("no output group is extracted with \"" + symbol + "\"");
    const Lines lines = SplitLines(text);

    // The record count: the last step number plus the first record, step 0.
    const long long counted = (LastCountedStep(lines, d.Nm) + 1) * d.NS;

    const std::string_view marker = FindRecordMarker(lines);
    if (marker.empty()) {
        prompts.ShowMessage("The file \"" + d.FileName +
                            "\" holds no time-step records; it is not a result file.");
        return TExtractOutcome::NoRecords;
    }
    d.Tst = KindOfMarker(marker);

    TOneBased<std::vector<double>, GroupColumns> data;
    int rows = 0;
    size_t next = 0;
    TExtractOutcome outcome = TExtractOutcome::Complete;
    while (rows < counted) {
        size_t m = next;
        while (m < lines.size() && Head(lines[m], 8) != marker) ++m;
        const size_t lastValueLine = m + static_cast<size_t>(rule->Skip + rule->ReadCount);
        if (m == lines.size() || !RecordComplete(lines, lastValueLine, marker)) {
            outcome = TExtractOutcome::EndedEarly;
            break;
        }
        std::array<double, GroupColumns + 1> values{};
        if (!ConvertRecord(lines, m, *rule, d, rows, values, prompts)) {
            outcome = TExtractOutcome::BadNumber;
            break;
        }
        for (int c = 1; c <= rule->ColumnCount; ++c) data[c].push_back(values[static_cast<size_t>(c)]);
        ++rows;
        next = lastValueLine + 1;
    }
    if (outcome == TExtractOutcome::EndedEarly)
        prompts.ShowMessage("The result file \"" + d.FileName + "\" ends early: only " + std::to_string(rows) +
                            " of its " + std::to_string(counted) + " time steps could be read.");

    for (int c = 1; c <= GroupColumns; ++c) d.GroupData[c] = std::move(data[c]);
    d.GroupRowCount = rows;
    d.GroupColumnCount = rule->ColumnCount;
    d.Nm = rows;
    return outcome;
}

}  // namespace kestramo
