// A result file as a tidy table; see TidyTable.h.
#include "study/TidyTable.h"

#include "common/TextLines.h"
#include "engine/RecordLayout.h"
#include "study/Sweep.h"

namespace kestramo {

// Turns step records into CSV rows, in the order given. The header and the rows run through the
// same OutputCount symbols, which keeps each value under its name.
std::string TidyTableCsv(const std::vector<TStepRecord>& records, const TSeriesCalendar* calendar)
{
    std::string text = calendar ? "step,date" : "step";
    for (int o = 0; o < OutputCount; ++o) {
        text += ',';
        text += SymbolName(static_cast<TOut>(o));
    }
    text += CrLf;
    for (const TStepRecord& r : records) {
        text += std::to_string(r.Number);
        if (calendar) text += "," + DateText(calendar->LastDay(r.Number));
        for (int o = 0; o < OutputCount; ++o) {
            text += ',';
            // The comma is already written, so a value that does not apply still holds its column.
            if (r.Applies(static_cast<TOut>(o))) text += ValueText(r.Values[static_cast<size_t>(o)]);
        }
        text += CrLf;
    }
    return text;
}

}  // namespace kestramo
