// Field observations; see Observations.h.
#include "study/Observations.h"

#include "common/CsvText.h"
#include "common/NumberText.h"
#include "common/FileMessages.h"
#include "common/FileRead.h"
#include "engine/RecordLayout.h"
#include "engine/ResultText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

namespace kestramo {

namespace {

// Works on a copy, byte by byte. The lambda takes unsigned char because std::tolower is undefined
// for a negative char, which a byte above 127 would be where char is signed.
std::string Lower(std::string_view text)
{
    std::string s(text);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// An empty cell, NA or NaN (R's and pandas' texts for a missing value): nothing measured.
bool NotMeasured(const std::string& cell)
{
    const std::string l = Lower(cell);
    return l.empty() || l == "na" || l == "nan";
}

// Whether one letter added, dropped or changed, or two neighbours swapped, make b of a.
bool WithinOneLetter(std::string_view a, std::string_view b)
{
    // From here a is the longer text, so one test covers both an added and a dropped letter.
    if (a.size() < b.size()) std::swap(a, b);
    if (a.size() - b.size() > 1) return false;
    size_t i = 0;
    while (i < b.size() && a[i] == b[i]) ++i;
    // b is used up without a difference: either a has one letter more at its end (true) or the two
    // are equal (false).
    if (i == b.size()) return a.size() != b.size();
    // Skips the extra letter of a and compares the rests: for "abcd" and "abd", i stops at 2 and
    // "d" equals "d".
    if (a.size() != b.size()) return a.substr(i + 1) == b.substr(i);
    if (a.substr(i + 1) == b.substr(i + 1)) return true;  // one changed
    // Two neighbours swapped: for "acb" and "abc", i stops at 1, the letters at 1 and 2 match
    // crosswise and the rests are empty. The size test keeps a[i + 1] and b[i + 1] within the
    // texts.
    return i + 1 < a.size() && a[i] == b[i + 1] && a[i + 1] == b[i] && a.substr(i + 2) == b.substr(i + 2);
}

// The output symbol that a header cell that names none looks like a typo of: the same in
// another case, or (for a name of three characters or more) within a letter of one.
std::optional<TOut> LikelyTypo(const std::string& cell)
{
    const std::string lower = Lower(cell);
    for (size_t o = 0; o < OutputCount; ++o) {
        const std::string_view name = SymbolName(static_cast<TOut>(o));
        if (Lower(name) == lower || (cell.size() >= 3 && WithinOneLetter(cell, name))) return static_cast<TOut>(o);
    }
    return std::nullopt;
}

// An output symbol that may be observed, or StudyError.
TOut Observable(TOut o, const std::string& where)
{
    if (o == TOut::Cr4) throw StudyError(where + "Cr4 is never computed (the result file shows it as not applicable)");
    return o;
}

// A symbol in a cell of the long form's symbol column, or StudyError.
TOut ObservedSymbol(const std::string& cell, const std::string& where)
{
    if (cell.empty()) throw StudyError(where + "the column has no symbol");
    const std::optional<TOut> o = FindSymbol(cell);
    if (!o) throw StudyError(where + "unknown output symbol \"" + ShownText(cell) + "\"");
    return Observable(*o, where);
}

// Three names come out as "a", "b" and "c": a comma before the middle ones and "and" before the
// last. An empty list gives an empty text.
std::string Quoted(const std::vector<std::string>& names)
{
    std::string out;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += i + 1 == names.size() ? " and " : ", ";
        out += "\"" + ShownText(names[i]) + "\"";
    }
    return out;
}

// Reads the lines of one form into observed.Points.
class TObservationReader {
public:
    TObservationReader(TObservations& observed) : Observed(observed) {}

    // Works in two passes: the loop gives each column its role, then the checks below judge the
    // combination. Rules that involve two columns wait for the second pass because columns may
    // come in any order.
    void Header(const std::vector<std::string>& cells, int line)
    {
        // Columns are counted from 0 in this class and from 1 in messages, hence the + 1 here and
        // in Row.
        const auto at = [&](size_t c) { return CsvPlace(Observed.Name, line, static_cast<int>(c) + 1); };
        // A column index of -1 means not found yet, so a value of 0 or more at this point is a
        // second column of the same name.
        const auto once = [&](int& column, size_t c, const char* word) {
            if (column >= 0) throw StudyError(at(c) + "the file has two \"" + word + "\" columns");
            column = static_cast<int>(c);
        };
        std::vector<std::string> ignored;
        std::vector<std::pair<size_t, TOut>> weights;  // w_SYMBOL columns
        int date = -1, step = -1;
        // The key, symbol, value and weight columns stay Ignored here too; they are reached
        // through their own indexes, and the wide form's loop in Row passes over them.
        Kinds.assign(cells.size(), TColumn::Ignored);
        // TOut::It is only a filler: Symbols[c] is read only where Kinds[c] is Symbol or
        // SymbolWeight.
        Symbols.assign(cells.size(), TOut::It);
        for (size_t c = 0; c < cells.size(); ++c) {
            const std::string& cell = cells[c];
            const std::string word = Lower(cell);
            // The order of the tests matters: reserved words come first, then exact symbols, then
            // w_ names, and the guess at a typo last, so that a valid name is never reported as a
            // misspelling.
            if (word == "step") {
                once(step, c, "step");
            } else if (word == "date") {
                once(date, c, "date");
            } else if (word == "symbol") {
                once(SymbolColumn, c, "symbol");
            } else if (word == "value") {
                once(ValueColumn, c, "value");
            } else if (word == "weight") {
                once(WeightColumn, c, "weight");
            } else if (const std::optional<TOut> o = FindSymbol(cell)) {
                const TOut symbol = Observable(*o, at(c));
                // Only the columns to the left need a look: of two equal ones the second finds the
                // first, and the message points at the second.
                for (size_t b = 0; b < c; ++b)
                    if (Kinds[b] == TColumn::Symbol && Symbols[b] == symbol)
                        throw StudyError(at(c) + std::string(SymbolName(symbol)) + " has two columns");
                Kinds[c] = TColumn::Symbol;
                Symbols[c] = symbol;
            } else if (cell.size() > 2 && word.compare(0, 2, "w_") == 0) {
                const std::string named = cell.substr(2);
                const std::optional<TOut> o = FindSymbol(named);
                if (!o) {
                    const std::optional<TOut> like = LikelyTypo(named);
                    throw StudyError(at(c) + "\"" + ShownText(cell) + "\" is the weight of no output symbol" +
                                     (like ? " (is it w_" + std::string(SymbolName(*like)) + "?)" : std::string()));
                }
                Kinds[c] = TColumn::SymbolWeight;
                Symbols[c] = *o;
                // Whether the symbol has a column of its own is checked after the loop, since the
                // weight may stand to the left of the values it weighs.
                weights.emplace_back(c, *o);
            } else if (cell.empty()) {
                throw StudyError(at(c) + "the column has no name");
            } else if (const std::optional<TOut> like = LikelyTypo(cell)) {
                throw StudyError(at(c) + "\"" + ShownText(cell) + "\" is not an output symbol but looks like a typo of " +
                                 std::string(SymbolName(*like)) + ": name the column " + std::string(SymbolName(*like)) +
                                 ", or something that is not close to a symbol");
            } else {
                ignored.push_back(cell);
            }
        }
        // The message points at whichever of the two columns comes later.
        if (step >= 0 && date >= 0)
            throw StudyError(at(static_cast<size_t>(std::max(step, date))) + "the file gives both steps and dates: keep one of the columns");
        if (step < 0 && date < 0) {
            throw StudyError(CsvPlace(Observed.Name, line, 0) +
                             "the header has no \"step\" column (or \"date\"): it is step,symbol,value[,weight] or step and output symbols");
        }
        Observed.ByDate = date >= 0;
        KeyColumn = static_cast<size_t>(Observed.ByDate ? date : step);
        // Kept from 1, as messages show it: PlaceDates and CheckObservationSteps use it after the
        // reader is gone.
        Observed.StepColumn = static_cast<int>(KeyColumn) + 1;
        // The "symbol" column alone decides the form. In the long form a row holds one
        // measurement; in the wide form it holds one per symbol column.
        Long = SymbolColumn >= 0;
        const bool symbolColumns = std::find(Kinds.begin(), Kinds.end(), TColumn::Symbol) != Kinds.end();
        if (Long) {
            if (ValueColumn < 0)
                throw StudyError(CsvPlace(Observed.Name, line, 0) + "the long form's header is step,symbol,value[,weight]: it has no \"value\" column");
            if (symbolColumns) {
                const size_t c = static_cast<size_t>(std::find(Kinds.begin(), Kinds.end(), TColumn::Symbol) - Kinds.begin());
                throw StudyError(at(c) + "a column of a symbol (" + std::string(SymbolName(Symbols[c])) +
                                 ") belongs to the wide form, and the file has a \"symbol\" column (the long form)");
            }
            if (!weights.empty())
                throw StudyError(at(weights.front().first) + "w_SYMBOL columns belong to the wide form; the long form has a \"weight\" column");
        } else {
            if (ValueColumn >= 0)
                throw StudyError(at(static_cast<size_t>(ValueColumn)) + "a \"value\" column needs a \"symbol\" column (the long form is step,symbol,value)");
            if (!symbolColumns) {
                throw StudyError(CsvPlace(Observed.Name, line, 0) + "the header names no output symbol after \"" +
                                 (Observed.ByDate ? "date" : "step") + "\" (the long form is step,symbol,value)");
            }
            // Each weight column needs a value column of its symbol and must be the only one for
            // it. A plain "weight" column is allowed beside them and gives the row's default.
            for (const auto& [c, o] : weights) {
                bool has = false;
                for (size_t k = 0; k < cells.size(); ++k) has = has || (Kinds[k] == TColumn::Symbol && Symbols[k] == o);
                if (!has) throw StudyError(at(c) + "\"" + ShownText(cells[c]) + "\" weighs " + std::string(SymbolName(o)) + ", which has no column");
                for (size_t k = 0; k < c; ++k)
                    if (Kinds[k] == TColumn::SymbolWeight && Symbols[k] == o)
                        throw StudyError(at(c) + std::string(SymbolName(o)) + " has two weight columns");
                WeightOf[static_cast<size_t>(o)] = static_cast<int>(c);
            }
        }
        if (!ignored.empty()) {
            Observed.Notes.push_back(Observed.Name + ": " + (ignored.size() == 1 ? "the column " : "the columns ") + Quoted(ignored) +
                                     (ignored.size() == 1 ? " is" : " are") +
                                     " not an output symbol, step, date, weight or w_SYMBOL, and ignored");
        }
        // Row refuses cells beyond this count, as no header says what they are.
        Width = cells.size();
    }

    // A row shorter than the header is accepted: its absent cells read as empty, thus as not
    // measured or as a default weight. An absent key cell still fails, since the step or date is
    // required.
    void Row(const std::vector<std::string>& cells, int line)
    {
        if (cells.size() > Width)
            throw StudyError(CsvPlace(Observed.Name, line, static_cast<int>(Width) + 1) + "more cells than the header has columns");
        // Returns a reference, so the empty text must outlive the call; hence the static. It also
        // answers for column -1, which lets optional columns be read without a test at each use.
        const auto cell = [&](int c) -> const std::string& {
            static const std::string none;
            return c >= 0 && static_cast<size_t>(c) < cells.size() ? cells[static_cast<size_t>(c)] : none;
        };
        const int key = static_cast<int>(KeyColumn);
        // Stays 0 for a dated row until PlaceDates finds its step. Steps typed in the file start
        // at 1, so 0 is free to mean not placed.
        int step = 0;
        std::optional<TDate> date;
        if (Observed.ByDate) {
            date = ParseDate(cell(key));
            if (!date) {
                throw StudyError(CsvPlace(Observed.Name, line, key + 1) + "the date \"" + ShownText(cell(key)) +
                                 "\" is not a date of the form YYYY-MM-DD");
            }
        } else {
            if (!TryParseInt(cell(key), step))
                throw StudyError(CsvPlace(Observed.Name, line, key + 1) + "the step \"" + ShownText(cell(key)) + "\" is not a whole number");
            if (step < 1) {
                throw StudyError(CsvPlace(Observed.Name, line, key + 1) + "step " + std::to_string(step) +
                                 " is not a computed time step: observations start at step 1");
            }
        }
        // Checked even if the row turns out to hold no measurement, so a bad weight is reported in
        // any case.
        const double lineWeight = Weight(cell(WeightColumn), line, WeightColumn, 1);
        if (Long) {
            // A row with neither symbol nor value is skipped as blank. If only the value is
            // missing, the symbol is still checked before Add drops the row.
            if (cell(SymbolColumn).empty() && NotMeasured(cell(ValueColumn))) return;
            const TOut o = ObservedSymbol(cell(SymbolColumn), CsvPlace(Observed.Name, line, SymbolColumn + 1));
            Add(step, date, o, cell(ValueColumn), lineWeight, line, ValueColumn + 1);
            return;
        }
        for (size_t c = 0; c < cells.size(); ++c) {
            if (Kinds[c] != TColumn::Symbol) continue;
            const int w = WeightOf[static_cast<size_t>(Symbols[c])];
            // The symbol's own weight goes before the row's, and the row's before 1. With "weight"
            // 2, an empty w_ cell gives 2, a w_ cell of 0 leaves out that one measurement, and
            // with no weights at all the result is 1.
            Add(step, date, Symbols[c], cells[c], Weight(cell(w), line, w, lineWeight), line, static_cast<int>(c) + 1);
        }
    }

private:
    enum class TColumn : std::uint8_t { Ignored, Symbol, SymbolWeight };
    static constexpr double LargestMeasured = 1e12;

    // A weight cell: fallback when not given.
    double Weight(const std::string& text, int line, int column, double fallback) const
    {
        if (column < 0 || NotMeasured(text)) return fallback;
        double w = 0;
        // The test for finite numbers is needed apart from w < 0, which is false for NaN and for
        // plus infinity.
        if (!TryParseReal(text, w) || !std::isfinite(w) || w < 0) {
            throw StudyError(CsvPlace(Observed.Name, line, column + 1) + "the weight \"" + ShownText(text) +
                             "\" is not a number of 0 or more (0 leaves the measurement out)");
        }
        if (w > LargestMeasured) {
            throw StudyError(CsvPlace(Observed.Name, line, column + 1) + "the weight \"" + ShownText(text) +
                             "\" is beyond 1e12, where the statistics of a fit lose their sense");
        }
        return w;
    }

    // The order of the checks is deliberate: a blank cell is no measurement and may repeat, while
    // a number must be valid and unique for its step even if its weight of 0 then leaves it out.
    void Add(int step, const std::optional<TDate>& date, TOut o, const std::string& text, double weight, int line, int column)
    {
        if (NotMeasured(text)) return;
        const std::string where = CsvPlace(Observed.Name, line, column);
        const std::string name(SymbolName(o));
        double v = 0;
        if (!TryParseReal(text, v)) throw StudyError(where + "\"" + ShownText(text) + "\" is not a number (" + name + ")");
        if (!std::isfinite(v)) throw StudyError(where + "\"" + ShownText(text) + "\" is not a finite number (" + name + ")");
        // No salinity, depth or flow comes near it, and squares and sums of such numbers would
        // leave the range of a computer's numbers.
        if (std::abs(v) > LargestMeasured)
            throw StudyError(where + "\"" + ShownText(text) + "\" is beyond 1e12 in magnitude (" + name + "): no measured " +
                             name + " comes near it");
        // Dated rows cannot be compared yet, because two different dates may fall in one step;
        // PlaceDates does this check once the steps are known.
        if (!date) {
            // emplace leaves an existing entry alone, so at->second is the line of the first
            // measurement, which the message names.
            const auto [at, added] = Seen.emplace(std::make_pair(step, o), line);
            if (!added) {
                throw StudyError(where + name + " at step " + std::to_string(step) + " is given twice (line " +
                                 std::to_string(at->second) + ")");
            }
        }
        if (weight == 0) {
            ++Observed.Excluded;
            return;
        }
        // The line and column are stored so that checks made long after the reading can still
        // point into the file.
        Observed.Points.push_back({step, o, v, weight, line, column, date});
    }

    // Refers to the caller's object, which must outlive the reader and receives points, notes and
    // counts as they are read.
    TObservations& Observed;
    bool Long = false;
    size_t Width = 0, KeyColumn = 0;
    int SymbolColumn = -1, ValueColumn = -1, WeightColumn = -1;
    std::vector<TColumn> Kinds;   // per column
    std::vector<TOut> Symbols;    // per column: the symbol of a Symbol or SymbolWeight column
    std::array<int, OutputCount> WeightOf = MakeNoColumns();  // per symbol: its w_ column
    std::map<std::pair<int, TOut>, int> Seen;  // the line of each measurement by step

    // Plain {} would fill the array with 0, which is a valid column; -1 marks a symbol without a
    // weight column.
    static std::array<int, OutputCount> MakeNoColumns()
    {
        std::array<int, OutputCount> a{};
        a.fill(-1);
        return a;
    }
};

}  // namespace

// Each symbol once, in the order of TOut and not of the file, so the result does not depend on how
// the file is laid out.
std::vector<TOut> TObservations::Symbols() const
{
    std::vector<TOut> out;
    for (const TObservation& p : Points)
        if (std::find(out.begin(), out.end(), p.Symbol) == out.end()) out.push_back(p.Symbol);
    std::sort(out.begin(), out.end());
    return out;
}

// Gives 0 when there are no points or when dated ones have not been placed.
int TObservations::LastStep() const
{
    int last = 0;
    for (const TObservation& p : Points) last = std::max(last, p.Step);
    return last;
}

// The first line that ForEachCsvLine hands over is the header and the others are rows. A result
// that is returned holds at least one point with a weight above 0; dated points still need
// PlaceDates.
TObservations ParseObservations(std::string_view text, const std::string& name)
{
    TObservations observed;
    observed.Name = name;
    TObservationReader reader(observed);
    bool header = false;
    ForEachCsvLine(text, name, [&](const std::vector<std::string>& cells, int line) {
        if (!header) {
            reader.Header(cells, line);
            header = true;
        } else {
            reader.Row(cells, line);
        }
    });
    if (!header) {
        throw StudyError(name + ": the file is empty: it needs a header (step,symbol,value or step and output "
                                "symbols) and a line per measurement");
    }
    if (observed.Points.empty()) {
        // Tells a file whose measurements were all left out from one that never had any, since the
        // remedy differs.
        if (observed.Excluded > 0) {
            throw StudyError(name + ": every measurement of the file has weight 0 (" + std::to_string(observed.Excluded) +
                             "): nothing is left to compare");
        }
        throw StudyError(name + ": the file has a header but no measurement");
    }
    if (observed.Excluded > 0) {
        observed.Notes.push_back(name + ": " + std::to_string(observed.Excluded) +
                                 (observed.Excluded == 1 ? " measurement has" : " measurements have") +
                                 " weight 0 and " + (observed.Excluded == 1 ? "is" : "are") + " left out");
    }
    return observed;
}

// Does nothing for a file given by steps. The dates are kept, so the steps are always worked out
// from them and not from an earlier placing.
void PlaceDates(TObservations& observed, const TSeriesCalendar& calendar)
{
    if (!observed.ByDate) return;
    // Holds pointers into observed.Points, which stay valid because the loop changes points in
    // place and adds or removes none.
    std::map<std::pair<int, TOut>, const TObservation*> seen;
    for (TObservation& p : observed.Points) {
        p.Step = calendar.StepOf(*p.Date);
        if (p.Step < 1) {
            throw StudyError(CsvPlace(observed.Name, p.Line, observed.StepColumn) + DateText(*p.Date) +
                             " is before the series, which starts on " + DateText(calendar.Start()));
        }
        const auto [at, added] = seen.emplace(std::make_pair(p.Step, p.Symbol), &p);
        if (!added) {
            throw StudyError(CsvPlace(observed.Name, p.Line, p.Column) + std::string(SymbolName(p.Symbol)) + " of " +
                             DateText(*p.Date) + " falls in step " + std::to_string(p.Step) + ", as that of " +
                             DateText(*at->second->Date) + " (line " + std::to_string(at->second->Line) +
                             ") does: a symbol is measured once per step");
        }
    }
    // Set last, after every point has found its step without a clash.
    observed.Calendar = calendar;
}

TObservations ReadObservations(const std::string& path)
{
    const std::string text = ReadWholeFile(path);
    return ParseObservations(text, path);
}

// Dated points that have no step yet are left out rather than refused, unlike in the functions
// that call RequirePlaced.
std::vector<TMeasuredValue> MeasuredValues(const TObservations& observed)
{
    std::vector<TMeasuredValue> out;
    for (const TObservation& p : observed.Points)
        if (p.Step > 0) out.push_back({p.Step, p.Symbol, p.Value});
    return out;
}

namespace {

// Guards the functions that use Step as a real step: an unplaced point has step 0, which would
// pass a check against the last step unnoticed.
void RequirePlaced(const TObservations& observed)
{
    if (observed.Unplaced())
        throw StudyError(observed.Name + ": the observations are given by date: they need the date the series starts on");
}

}  // namespace

void CheckObservationSteps(const TObservations& observed, int steps, const std::string& seriesName)
{
    RequirePlaced(observed);
    for (const TObservation& p : observed.Points) {
        if (p.Step <= steps) continue;
        const std::string at = CsvPlace(observed.Name, p.Line, observed.StepColumn);
        if (p.Date) {
            // Only a point read by date has a Date, and RequirePlaced has run above, so the
            // calendar is read only for placed observations.
            throw StudyError(at + DateText(*p.Date) + " is after the series: the " + std::to_string(steps) + " steps of " +
                             seriesName + " end on " + DateText(observed.Calendar->LastDay(steps)));
        }
        throw StudyError(at + "step " + std::to_string(p.Step) + " is beyond the " + std::to_string(steps) + " steps of " +
                         seriesName);
    }
}

// Returns notes and refuses nothing: at such steps the comparison goes ahead, and the user is told
// what the measured Cd is set against.
std::vector<std::string> MeasurementNotes(const TObservations& observed, const std::vector<TStepRecord>& records,
                                          const std::string& seriesName)
{
    std::vector<std::string> notes;
    std::vector<int> dry;
    for (const TObservation& p : observed.Points) {
        if (p.Symbol != TOut::Cd) continue;
        for (const TStepRecord& r : records) {
            // Written as !(Gd > 0.001) so that a Gd that is NaN also counts as dry. Cd must apply
            // and be exactly 0.
            if (r.Number == p.Step && r.Applies(TOut::Cd) && r[TOut::Cd] == 0 && !(r[TOut::Gd] > 0.001))
                dry.push_back(p.Step);
        }
    }
    if (dry.empty()) return notes;
    std::string steps;
    // Names at most five steps and then "...", while the count in the note covers them all.
    for (size_t i = 0; i < dry.size() && i < 5; ++i) steps += (i ? ", " : "") + std::to_string(dry[i]);
    if (dry.size() > 5) steps += ", ...";
    notes.push_back(observed.Name + ": Cd is measured at " + std::to_string(dry.size()) +
                    (dry.size() == 1 ? " step" : " steps") + " where the drains of " + seriesName +
                    " run dry (Gd at most 0.001 at " + (dry.size() == 1 ? "step " : "steps ") + steps +
                    "): nothing flows, so the result shows Cd as 0, and " + (dry.size() == 1 ? "that measurement is" : "those measurements are") +
                    " compared with 0");
    return notes;
}

// Groups the points by step with a counting sort, so that Take finds those of a step directly. For
// points at steps 2, 1, 2, First ends as 0, 0, 1, 3 and Order as 1, 0, 2: step 1 owns Order[0],
// and step 2 owns Order[1] and Order[2], in file order.
TObservationIndex::TObservationIndex(const TObservations& observed) : Observed(observed)
{
    RequirePlaced(observed);
    const std::vector<TObservation>& points = observed.Points;
    const size_t last = static_cast<size_t>(observed.LastStep());
    // Two more than the last step: one because steps index from 0, one for the end mark, so
    // First[s + 1] exists for every step s that has points.
    First.assign(last + 2, 0);
    // Counts go one place to the right, so that the running sum below turns First[s] into the
    // number of points before step s, which is where its group starts.
    for (const TObservation& p : points) ++First[static_cast<size_t>(p.Step) + 1];
    for (size_t s = 1; s < First.size(); ++s) First[s] += First[s - 1];
    Order.resize(points.size());
    // A working copy of the group starts, moved on as the groups fill; First itself must keep the
    // starts for Take.
    std::vector<size_t> next(First.begin(), First.end() - 1);
    for (size_t i = 0; i < points.size(); ++i) Order[next[static_cast<size_t>(points[i].Step)]++] = i;
    Values.resize(points.size());
    Reset();
}

// NaN marks a value not taken yet. Call it before another run's records, or values of the previous
// run remain at steps the new one does not reach.
void TObservationIndex::Reset()
{
    std::fill(Values.begin(), Values.end(), std::numeric_limits<double>::quiet_NaN());
}

namespace {

// A value as the result file holds it: written to three digits and read back.
double AsFiled(double v)
{
    std::string text;
    AppendResultNumber(text, v);
    double filed = v;
    TryStringToFloat(text, '.', filed);
    return filed;
}

}  // namespace

// Values keeps the order of the points, whatever the order in which records arrive. A record of a
// step without points changes nothing.
void TObservationIndex::Take(const TStepRecord& r)
{
    const size_t step = static_cast<size_t>(r.Number);
    // Rejects step 0 and steps after the last observed one, for which First has no pair of bounds.
    if (r.Number < 1 || step + 1 >= First.size()) return;
    for (size_t k = First[step]; k < First[step + 1]; ++k) {
        const size_t i = Order[k];
        const TOut o = Observed.Points[i].Symbol;
        // Rounding as the result file does makes the comparison agree with what a reader of that
        // file would work out. A symbol that does not apply gives NaN, which SimulatedValues
        // reports.
        Values[i] = r.Applies(o) ? AsFiled(r[o]) : std::numeric_limits<double>::quiet_NaN();
    }
}

// Returns one value per point, in the order of observed.Points. Steps past the end are refused
// first, with a message of their own, before the search for values that do not apply.
std::vector<double> SimulatedValues(const TObservations& observed, const std::vector<TStepRecord>& records,
                                    const std::string& seriesName)
{
    int steps = 0;
    // The highest step number counts, not the number of records, so the records need not be in
    // order.
    for (const TStepRecord& r : records) steps = std::max(steps, r.Number);
    CheckObservationSteps(observed, steps, seriesName);
    TObservationIndex index(observed);
    for (const TStepRecord& r : records) index.Take(r);
    for (size_t i = 0; i < observed.Points.size(); ++i) {
        const TObservation& p = observed.Points[i];
        if (std::isnan(index.Simulated()[i])) {
            throw StudyError(CsvPlace(observed.Name, p.Line, p.Column) + std::string(SymbolName(p.Symbol)) +
                             " does not apply at step " + std::to_string(p.Step) + " of " + seriesName +
                             " (the result file shows a dash)");
        }
    }
    return index.Simulated();
}

}  // namespace kestramo
