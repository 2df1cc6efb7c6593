// Scenario tables: a CSV table with one row per scenario (a field of a regional study), keyed by
// a column, whose symbol columns are typed on a base scenario's input page as a sweep types its
// values; and a long table of input changes per row (key, step, symbol, value), a schedule for
// each key. A table's rows are read one at a time as they are run, so that a table of any length
// costs little more than its text.
#pragma once

#include "study/Schedule.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kestramo {

// One row of a scenario table.
struct TTableRow {
    std::string Key;
    std::string Base;  // the row's base input file as the table names it; empty: the batch's base
    std::vector<TTypedValue> Values;  // the row's symbol cells that are not empty, left to right
    int Line = 0;
    std::string Problem;  // why a cell of the row cannot be used ("FIELDS.csv, line 4, column 3: ..."); empty: none
};

class TScenarioTable {
public:
    // Reads the header of a CSV text and finds its rows. The key column is keyColumn; the base
    // column, when named, gives each row its base input file. A column named in_SYMBOL types the
    // input symbol SYMBOL, as does a column named by an input symbol or its page caption (Pp,
    // Ca0) that is no output symbol; the six input symbols that are also output symbols (A, B,
    // Gw, IaA, IaB, Io) are refused bare as ambiguous. Any other column is left out (Notes says
    // which), but for one that differs from an input symbol only in case (a typo). Throws
    // StudyError naming name, the line and the column: a missing key or base column, a symbol
    // twice, a key that is empty or repeated, a quote left open.
    static TScenarioTable Parse(std::string text, const std::string& name, const std::string& keyColumn,
                                const std::string& baseColumn = {});
    // The same from a file; throws FileError when it cannot be read.
    static TScenarioTable Read(const std::string& path, const std::string& keyColumn, const std::string& baseColumn = {});

    const std::string& Name() const { return TableName; }
    const std::string& KeyColumn() const { return Key; }
    size_t Count() const { return Rows.size(); }
    // The typed fields, in the table's order.
    const std::vector<const TStudyField*>& Fields() const { return FieldColumns; }
    // What a user should know of the table before it runs (the columns left out).
    const std::vector<std::string>& Notes() const { return TableNotes; }
    // Row i (0-based): its key, base and typed values, or the problem of a cell that cannot be
    // used. row keeps its buffers from call to call.
    void Row(size_t i, TTableRow& row) const;
    // The typed columns, each with the input symbol it types, in the table's order.
    std::vector<std::pair<std::string, std::string>> ColumnSymbols() const;
    // Whether a row has the key.
    bool HasKey(std::string_view key) const;

private:
    struct TLine {
        size_t Offset = 0, Length = 0;
        int Number = 0;
    };
    std::string Text, TableName, Key;
    size_t KeyCell = 0;
    size_t BaseCell = SIZE_MAX;  // none
    std::vector<const TStudyField*> Cells;  // per header cell: its field, or nullptr
    std::vector<std::string> Header;
    std::vector<const TStudyField*> FieldColumns;
    std::vector<std::string> TableNotes;
    std::vector<TLine> Rows;
    std::map<std::string, size_t, std::less<>> Keys;
};

// A long table of input changes per row: key,step,symbol,value lines (a header of these four
// names first). The changes of a key make its schedule: the values of a step are typed before it
// in the order of the lines; steps count across a chain as a schedule's do.
class TChangesTable {
public:
    // Throws StudyError naming name, the line and the column of what cannot be used.
    static TChangesTable Parse(std::string_view text, const std::string& name);
    static TChangesTable Read(const std::string& path);

    // The schedule of a key; nullptr when the key has no change.
    const TSchedule* Of(std::string_view key) const;
    // The keys of the changes that no row of table has, for a note (at most a few named).
    std::vector<std::string> KeysNotIn(const TScenarioTable& table) const;
    const std::string& Name() const { return TableName; }

private:
    std::string TableName;
    std::map<std::string, TSchedule, std::less<>> Schedules;
};

}  // namespace kestramo
