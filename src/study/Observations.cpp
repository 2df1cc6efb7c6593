// Field observations; see Observations.h.
#include "study/Observations.h"

#include "common/CsvText.h"
#include "common/NumberText.h"
#include "common/FileMessages.h"
#include "common/FileRead.h"
#include "engine/RecordLayout.h"
#include "engine/ResultText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

namespace kestramo {

namespace {

std::string Lower(std::string_view text)
{
    std::string s(text);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// A header cell naming an output symbol, or StudyError.
TOut ObservedSymbol(const std::string& cell, const std::string& where)
{
    if (cell.empty()) throw StudyError(where + "the column has no symbol");
    const std::optional<TOut> o = FindSymbol(cell);
    if (!o) throw StudyError(where + "unknown output symbol \"" + ShownText(cell) + "\"");
    if (*o == TOut::Cr4) throw StudyError(where + "Cr4 is never computed (the result file shows it as not applicable)");
    return *o;
}

// Reads the lines of one form into observed.Points.
class TObservationReader {
public:
    TObservationReader(TObservations& observed) : Observed(observed) {}

    void Header(const std::vector<std::string>& cells, int line)
    {
        if (Lower(cells[0]) != "step")
            throw StudyError(CsvPlace(Observed.Name, line, 1) + "the first column must be \"step\", not \"" + ShownText(cells[0]) + "\"");
        Long = cells.size() > 1 && Lower(cells[1]) == "symbol";
        if (Long) {
            static const char* const words[] = {"step", "symbol", "value", "weight"};
            if (cells.size() < 3)
                throw StudyError(CsvPlace(Observed.Name, line, 0) + "the long form's header is step,symbol,value[,weight]");
            for (size_t c = 2; c < cells.size(); ++c) {
                if (c >= std::size(words) || Lower(cells[c]) != words[c]) {
                    throw StudyError(CsvPlace(Observed.Name, line, static_cast<int>(c) + 1) +
                                     "the long form's header is step,symbol,value[,weight], not \"" + ShownText(cells[c]) + "\" here");
                }
            }
            Weighted = cells.size() == 4;
            Width = cells.size();
            return;
        }
        for (size_t c = 1; c < cells.size(); ++c) {
            const TOut o = ObservedSymbol(cells[c], CsvPlace(Observed.Name, line, static_cast<int>(c) + 1));
            if (std::find(Columns.begin(), Columns.end(), o) != Columns.end())
                throw StudyError(CsvPlace(Observed.Name, line, static_cast<int>(c) + 1) + std::string(SymbolName(o)) + " has two columns");
            Columns.push_back(o);
        }
        if (Columns.empty()) {
            throw StudyError(CsvPlace(Observed.Name, line, 0) +
                             "the header names no output symbol after \"step\" (the long form is step,symbol,value)");
        }
        Width = Columns.size() + 1;
    }

    void Row(const std::vector<std::string>& cells, int line)
    {
        if (cells.size() > Width)
            throw StudyError(CsvPlace(Observed.Name, line, static_cast<int>(Width) + 1) + "more cells than the header has columns");
        int step = 0;
        if (!TryParseInt(cells[0], step))
            throw StudyError(CsvPlace(Observed.Name, line, 1) + "the step \"" + ShownText(cells[0]) + "\" is not a whole number");
        if (step < 1) {
            throw StudyError(CsvPlace(Observed.Name, line, 1) + "step " + std::to_string(step) +
                             " is not a computed time step: observations start at step 1");
        }
        if (Long) {
            const auto cell = [&](size_t c) -> const std::string& {
                static const std::string none;
                return c < cells.size() ? cells[c] : none;
            };
            const TOut o = ObservedSymbol(cell(1), CsvPlace(Observed.Name, line, 2));
            TObservation& p = Add(step, o, cell(2), line, 3);
            if (Weighted && !cell(3).empty()) {
                const std::string where = CsvPlace(Observed.Name, line, 4);
                if (!TryParseReal(cell(3), p.Weight) || !std::isfinite(p.Weight) || !(p.Weight > 0))
                    throw StudyError(where + "the weight \"" + ShownText(cell(3)) + "\" is not a number above 0");
            }
            return;
        }
        for (size_t c = 1; c < cells.size(); ++c)
            if (!cells[c].empty()) Add(step, Columns[c - 1], cells[c], line, static_cast<int>(c) + 1);
    }

private:
    TObservation& Add(int step, TOut o, const std::string& text, int line, int column)
    {
        const std::string where = CsvPlace(Observed.Name, line, column);
        const std::string name(SymbolName(o));
        if (text.empty()) throw StudyError(where + "the value of " + name + " is missing");
        double v = 0;
        if (!TryParseReal(text, v)) throw StudyError(where + "\"" + ShownText(text) + "\" is not a number (" + name + ")");
        if (!std::isfinite(v)) throw StudyError(where + "\"" + ShownText(text) + "\" is not a finite number (" + name + ")");
        const auto [at, added] = Seen.emplace(std::make_pair(step, o), line);
        if (!added) {
            throw StudyError(where + name + " at step " + std::to_string(step) + " is given twice (line " +
                             std::to_string(at->second) + ")");
        }
        Observed.Points.push_back({step, o, v, 1.0, line, column});
        return Observed.Points.back();
    }

    TObservations& Observed;
    bool Long = false, Weighted = false;
    size_t Width = 0;
    std::vector<TOut> Columns;  // wide form
    std::map<std::pair<int, TOut>, int> Seen;  // the line of each measurement
};

}  // namespace

std::vector<TOut> TObservations::Symbols() const
{
    std::vector<TOut> out;
    for (const TObservation& p : Points)
        if (std::find(out.begin(), out.end(), p.Symbol) == out.end()) out.push_back(p.Symbol);
    std::sort(out.begin(), out.end());
    return out;
}

int TObservations::LastStep() const
{
    int last = 0;
    for (const TObservation& p : Points) last = std::max(last, p.Step);
    return last;
}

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
    if (observed.Points.empty()) throw StudyError(name + ": the file has a header but no measurement");
    return observed;
}

TObservations ReadObservations(const std::string& path)
{
    const std::string text = ReadWholeFile(path);
    return ParseObservations(text, path);
}

std::vector<TMeasuredValue> MeasuredValues(const TObservations& observed)
{
    std::vector<TMeasuredValue> out;
    for (const TObservation& p : observed.Points) out.push_back({p.Step, p.Symbol, p.Value});
    return out;
}

void CheckObservationSteps(const TObservations& observed, int steps, const std::string& seriesName)
{
    for (const TObservation& p : observed.Points) {
        if (p.Step > steps) {
            throw StudyError(CsvPlace(observed.Name, p.Line, 1) + "step " + std::to_string(p.Step) + " is beyond the " +
                             std::to_string(steps) + " steps of " + seriesName);
        }
    }
}

TObservationIndex::TObservationIndex(const TObservations& observed) : Observed(observed)
{
    const std::vector<TObservation>& points = observed.Points;
    const size_t last = static_cast<size_t>(observed.LastStep());
    First.assign(last + 2, 0);
    for (const TObservation& p : points) ++First[static_cast<size_t>(p.Step) + 1];
    for (size_t s = 1; s < First.size(); ++s) First[s] += First[s - 1];
    Order.resize(points.size());
    std::vector<size_t> next(First.begin(), First.end() - 1);
    for (size_t i = 0; i < points.size(); ++i) Order[next[static_cast<size_t>(points[i].Step)]++] = i;
    Values.resize(points.size());
    Reset();
}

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

void TObservationIndex::Take(const TStepRecord& r)
{
    const size_t step = static_cast<size_t>(r.Number);
    if (r.Number < 1 || step + 1 >= First.size()) return;
    for (size_t k = First[step]; k < First[step + 1]; ++k) {
        const size_t i = Order[k];
        const TOut o = Observed.Points[i].Symbol;
        Values[i] = r.Applies(o) ? AsFiled(r[o]) : std::numeric_limits<double>::quiet_NaN();
    }
}

std::vector<double> SimulatedValues(const TObservations& observed, const std::vector<TStepRecord>& records,
                                    const std::string& seriesName)
{
    int steps = 0;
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
