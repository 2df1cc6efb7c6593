// Scenario tables and tables of changes per row; see ScenarioTable.h.
#include "study/ScenarioTable.h"

#include "common/CsvText.h"
#include "common/Errors.h"
#include "common/FileMessages.h"
#include "common/FileRead.h"
#include "common/NumberText.h"
#include "engine/RecordLayout.h"

#include <algorithm>
#include <cctype>

namespace kestramo {

namespace {

// Reads two kinds of CSV table into values typed for input fields. TScenarioTable::Parse resolves
// the header to fields and checks the keys, but keeps only the place of each row in the text; Row
// splits that line again and types its cells, so a bad cell is the problem of its row and not of
// the table. TChangesTable::Parse types its cells at once, throws at the first bad one and gathers
// the changes into one schedule per key, sorted by step. KeysNotIn compares the two tables by key.
constexpr std::string_view InputPrefix = "in_";

std::string Lowered(std::string_view text)
{
    std::string out(text);
    // tolower is undefined for negative values other than EOF, which a plain char of a non-ASCII
    // byte may be, hence the cast through unsigned char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A cell's value typed into its field, or the problem of the cell.
std::string TypedCell(const TStudyField* f, const std::string& cell, const std::string& at, TTypedValue& typed)
{
    double v = 0;
    // An empty return means success. On this path typed is not filled in, so callers must look at
    // the returned text first.
    if (!TryParseReal(cell, v)) return at + "\"" + ShownText(cell) + "\" is not a number (" + f->Symbol + ")";
    typed.Field = f;
    // The cell is kept as written; the parsed number only tests it and, for a list, gives the
    // index.
    typed.Text = cell;
    typed.Index = 0;
    if (f->IsList) {
        // The test is on the number, not on the text: 1.0 passes as index 1, while 2 and 0.5 are
        // refused.
        if (v != 0 && v != 1) return at + f->Symbol + " is 0 (no) or 1 (yes), not " + ShownText(cell);
        typed.Index = static_cast<int>(v);
    }
    return {};
}

// The field a column of a scenario table types: nullptr for a column left out. Throws
// StudyError for a column that cannot be used.
const TStudyField* ColumnField(const std::string& column, const std::string& at)
{
    // The prefix claims that the column is an input, so an unknown name behind it throws; without
    // the prefix an unknown name returns nullptr and the column is left out.
    if (column.compare(0, InputPrefix.size(), InputPrefix) == 0) {
        const std::string symbol = column.substr(InputPrefix.size());
        std::string why;
        const TStudyField* f = FindStudyField(symbol, &why);
        if (!f) throw StudyError(at + (why.empty() ? "\"" + ShownText(symbol) + "\" is no input symbol (" + column + ")" : why));
        return f;
    }
    std::string why;
    const TStudyField* f = FindStudyField(column, &why);
    if (!f) {
        // A reason in why means that the name cannot be used as it stands; an empty one means that
        // it is simply no field.
        if (!why.empty()) throw StudyError(at + why);
        return nullptr;
    }
    // Only a bare name gets this far, so the same symbol with the prefix is accepted.
    if (FindSymbol(column)) {
        throw StudyError(at + column + " is both an input and an output symbol: name the column " +
                         std::string(InputPrefix) + column + " to type the input");
    }
    return f;
}

// An input symbol (or caption) that differs from the column only in case, for a note.
std::string SymbolLike(const std::string& column)
{
    const std::string lowered = Lowered(column);
    // Only symbols are compared, and the first match in the order of StudyFields wins.
    for (const TStudyField& f : StudyFields())
        if (Lowered(f.Symbol) == lowered) return f.Symbol;
    return {};
}

// The offsets of the lines of a text, and the text of line n (from 1) without its line end.
std::vector<size_t> LineStarts(std::string_view text)
{
    // Line n starts at element n - 1: "a\nb\n" gives 0, 2 and 4, where the last is the end of the
    // text and starts no further row.
    std::vector<size_t> starts{0};
    for (size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) starts.push_back(at + 1);
    return starts;
}

}  // namespace

TScenarioTable TScenarioTable::Parse(std::string text, const std::string& name, const std::string& keyColumn,
                                     const std::string& baseColumn)
{
    TScenarioTable t;
    // The table owns the text and its rows hold offsets into it, so the text must not change after
    // this. Offsets, unlike pointers, stay good when the table is moved.
    t.Text = std::move(text);
    t.TableName = name;
    t.Key = keyColumn;
    const std::vector<size_t> starts = LineStarts(t.Text);
    bool header = false;
    size_t width = 0;
    std::vector<std::string> leftOut;
    ForEachCsvLine(t.Text, name, [&](const std::vector<std::string>& cells, int line) {
        if (!header) {
            header = true;
            width = cells.size();
            bool key = false;
            // One entry per header column; nullptr stays for the key, the base and the columns
            // left out, and Row skips those.
            t.Cells.assign(cells.size(), nullptr);
            t.Header = cells;
            for (size_t c = 0; c < cells.size(); ++c) {
                const std::string at = CsvPlace(name, line, static_cast<int>(c) + 1);
                // The key is tested before the base, so naming one column as both leaves the base
                // unfound and throws below.
                if (cells[c] == keyColumn) {
                    if (key) throw StudyError(at + "the key column " + keyColumn + " is there twice");
                    key = true;
                    t.KeyCell = c;
                    continue;
                }
                if (!baseColumn.empty() && cells[c] == baseColumn) {
                    // SIZE_MAX stands for no base column; Row relies on it being beyond any cell.
                    if (t.BaseCell != SIZE_MAX) throw StudyError(at + "the base column " + baseColumn + " is there twice");
                    t.BaseCell = c;
                    continue;
                }
                const TStudyField* f = ColumnField(cells[c], at);
                if (!f) {
                    leftOut.push_back(cells[c]);
                    continue;
                }
                // Fields are compared by pointer, so a bare name and the same name with the prefix
                // count as one field.
                if (std::find(t.FieldColumns.begin(), t.FieldColumns.end(), f) != t.FieldColumns.end())
                    throw StudyError(at + f->Symbol + " has two columns");
                t.Cells[c] = f;
                t.FieldColumns.push_back(f);
            }
            if (!key) throw StudyError(CsvPlace(name, line, 0) + "the header has no key column " + ShownText(keyColumn));
            if (!baseColumn.empty() && t.BaseCell == SIZE_MAX)
                throw StudyError(CsvPlace(name, line, 0) + "the header has no base column " + ShownText(baseColumn));
            return;
        }
        // A shorter row is accepted and its absent cells type nothing. A longer one is refused at
        // its first extra cell: with 5 columns and 7 cells, that is column 6. Row relies on this
        // when it indexes Cells.
        if (cells.size() > width)
            throw StudyError(CsvPlace(name, line, static_cast<int>(width) + 1) + "more cells than the header has columns");
        const std::string key = t.KeyCell < cells.size() ? cells[t.KeyCell] : std::string();
        const std::string at = CsvPlace(name, line, static_cast<int>(t.KeyCell) + 1);
        if (key.empty()) throw StudyError(at + "the row has no key");
        // The key maps to the index its row is about to get. When the key exists already, the
        // entry still points to the earlier row, whose line the message names.
        const auto [it, fresh] = t.Keys.emplace(key, t.Rows.size());
        if (!fresh) {
            throw StudyError(at + "the key " + ShownText(key) + " is there twice (line " +
                             std::to_string(t.Rows[it->second].Number) + ")");
        }
        // Line n runs from starts[n - 1] to starts[n], or to the end of the text for the last one.
        // This needs line to count every line of the text, blank ones too. The length includes the
        // line end, which Row strips.
        const size_t start = starts[static_cast<size_t>(line - 1)];
        const size_t end = static_cast<size_t>(line) < starts.size() ? starts[static_cast<size_t>(line)] : t.Text.size();
        t.Rows.push_back({start, end - start, line});
    });
    // Still false when no line reached the callback.
    if (!header) throw StudyError(name + ": the table is empty: it needs a header line and a line per row");
    if (!leftOut.empty()) {
        std::string note = name + ": columns left out, as they name no input symbol: ";
        for (size_t i = 0; i < leftOut.size(); ++i) {
            if (i > 0) note += ", ";
            note += ShownText(leftOut[i]);
            // Names the symbol when only the case differs, since such a column would otherwise
            // look as if it had been typed.
            if (const std::string like = SymbolLike(leftOut[i]); !like.empty())
                note += " (to type " + like + ", name it " + like + " or " + std::string(InputPrefix) + like + ")";
        }
        t.TableNotes.push_back(std::move(note));
    }
    return t;
}

TScenarioTable TScenarioTable::Read(const std::string& path, const std::string& keyColumn, const std::string& baseColumn)
{
    return Parse(ReadWholeFile(path), path, keyColumn, baseColumn);
}

void TScenarioTable::Row(size_t i, TTableRow& row) const
{
    // The index is not checked: i must be below the number of rows.
    const TLine& l = Rows[i];
    std::string_view line(Text.data() + l.Offset, l.Length);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    // One buffer per thread, so several threads can read rows of the same table at once, each into
    // its own TTableRow, without allocating the cells anew for each row.
    thread_local std::vector<std::string> cells;
    SplitCsvLine(line, cells);  // read once before: it splits
    row.Line = l.Number;
    // The index needs no check, as Parse refuses a row whose key cell is absent or empty.
    row.Key = cells[KeyCell];
    // Empty both for a table without a base column and for a row too short to reach it.
    row.Base = BaseCell < cells.size() ? cells[BaseCell] : std::string();
    // The caller may reuse row, so what the last row left in it goes first.
    row.Values.clear();
    row.Problem.clear();
    for (size_t c = 0; c < cells.size(); ++c) {
        // An empty cell types nothing, so its field keeps the value it has on the page.
        if (!Cells[c] || cells[c].empty()) continue;
        // The entry is added before its cell is checked, so after a problem the last of Values is
        // unfinished: look at Problem before using them.
        TTypedValue& typed = row.Values.emplace_back();
        row.Problem = TypedCell(Cells[c], cells[c], CsvPlace(TableName, l.Number, static_cast<int>(c) + 1), typed);
        if (!row.Problem.empty()) return;
    }
}

std::vector<std::pair<std::string, std::string>> TScenarioTable::ColumnSymbols() const
{
    std::vector<std::pair<std::string, std::string>> out;
    // Pairs each typed column's name as written, prefix included, with the symbol of its field, in
    // the order of the columns.
    for (size_t c = 0; c < Cells.size(); ++c)
        if (Cells[c]) out.emplace_back(Header[c], Cells[c]->Symbol);
    return out;
}

bool TScenarioTable::HasKey(std::string_view key) const { return Keys.find(key) != Keys.end(); }

TChangesTable TChangesTable::Parse(std::string_view text, const std::string& name)
{
    TChangesTable t;
    t.TableName = name;
    static const std::vector<std::string> header = {"key", "step", "symbol", "value"};
    bool headed = false;
    ForEachCsvLine(text, name, [&](const std::vector<std::string>& cells, int line) {
        if (!headed) {
            headed = true;
            // The whole header is compared, so the four names must stand in this order and case,
            // with nothing after them.
            if (cells != header)
                throw StudyError(CsvPlace(name, line, 0) + "the header must be key,step,symbol,value");
            return;
        }
        if (cells.size() != 4) {
            // Points at the first cell that is absent or too many: 2 cells give column 3, and 6
            // cells give column 5.
            throw StudyError(CsvPlace(name, line, static_cast<int>(std::min<size_t>(cells.size(), 4)) + 1) +
                             "a change has four cells: key, step, symbol and value");
        }
        const std::string& key = cells[0];
        if (key.empty()) throw StudyError(CsvPlace(name, line, 1) + "the change has no key");
        int step = 0;
        if (!TryParseInt(cells[1], step))
            throw StudyError(CsvPlace(name, line, 2) + "the step \"" + ShownText(cells[1]) + "\" is not a whole number");
        if (step < 2) {
            throw StudyError(CsvPlace(name, line, 2) + "step " + std::to_string(step) +
                             " cannot change: changes start at step 2 (step 1 computes with the input file)");
        }
        const std::string& symbol = cells[2];
        std::string why;
        // The prefix is optional here, and a name that is also an output symbol is accepted bare,
        // as this column holds nothing but inputs.
        const std::string bare = symbol.compare(0, InputPrefix.size(), InputPrefix) == 0 ? symbol.substr(InputPrefix.size()) : symbol;
        const TStudyField* f = FindStudyField(bare, &why);
        if (!f) throw StudyError(CsvPlace(name, line, 3) + (why.empty() ? "unknown input symbol \"" + ShownText(symbol) + "\"" : why));
        TTypedValue typed;
        if (std::string problem = TypedCell(f, cells[3], CsvPlace(name, line, 4), typed); !problem.empty())
            throw StudyError(problem);
        // Creates the schedule at the first line of its key; the lines of a key need not stand
        // together.
        TSchedule& s = t.Schedules[key];
        s.Name = name;
        // The changes of a key by step; a step's values in the order of their lines.
        auto at = std::lower_bound(s.Changes.begin(), s.Changes.end(), step,
                                   [](const TScheduleChange& c, int n) { return c.Step < n; });
        // Inserting at the lower bound keeps the changes sorted, which the next search needs.
        // Lines for steps 5, 3, 5 give changes 3 and 5, the second 5 joining the first. insert may
        // move the vector's memory, so at is taken anew.
        if (at == s.Changes.end() || at->Step != step) {
            at = s.Changes.insert(at, TScheduleChange{});
            at->Step = step;
            // The change keeps the line that first named its step; later lines of that step only
            // add values.
            at->Line = line;
        }
        for (const TTypedValue& v : at->Values) {
            if (v.Field == f) {
                throw StudyError(CsvPlace(name, line, 3) + "the change of " + f->Symbol + " at step " + std::to_string(step) +
                                 " for " + ShownText(key) + " is there twice");
            }
        }
        at->Values.push_back(std::move(typed));
    });
    if (!headed) throw StudyError(name + ": the table of changes is empty: it needs the header key,step,symbol,value");
    return t;
}

TChangesTable TChangesTable::Read(const std::string& path) { return Parse(ReadWholeFile(path), path); }

// nullptr when the key has no changes. The pointer leads into this table, so the table must
// outlive its use.
const TSchedule* TChangesTable::Of(std::string_view key) const
{
    const auto it = Schedules.find(key);
    return it == Schedules.end() ? nullptr : &it->second;
}

// A key is listed once however many changes it has. Nothing is thrown here: what to do about such
// keys is up to the caller.
std::vector<std::string> TChangesTable::KeysNotIn(const TScenarioTable& table) const
{
    std::vector<std::string> out;
    for (const auto& [key, schedule] : Schedules)
        if (!table.HasKey(key)) out.push_back(key);
    return out;
}

}  // namespace kestramo
