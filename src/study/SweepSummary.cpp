// The summary table of a sweep; see Sweep.h.
#include "study/Sweep.h"

#include "common/CsvText.h"
#include "common/Messages.h"
#include "common/TextLines.h"
#include "engine/RecordLayout.h"

namespace kestramo {

// Builds the CSV text of a sweep's summary. The header and a single row have functions of their
// own, so that a caller can write rows as variants finish, and SweepSummaryCsv joins them for a
// result kept in memory. The header and the row must list their columns in the same order, since
// only position ties a cell to its name.
std::string SweepSummaryHeader(const TSweepPlan& plan, const std::vector<TOut>& report)
{
    std::string text = "variant";
    for (const TVary& v : plan.Vary()) {
        text += ',';
        text += v.Symbol();
    }
    text += ",status,steps,message";
    for (TOut o : report) {
        for (const char* part : {"_last", "_mean", "_max"}) {
            text += ',';
            text += SymbolName(o);
            text += part;
        }
    }
    text += CrLf;
    return text;
}

void AppendSweepSummaryRow(std::string& text, const TSweepPlan& plan, size_t i, const TVariantResult& v,
                           const TSymbolStats* stats, const std::vector<TOut>& report)
{
    text += std::to_string(i + 1);
    for (size_t k = 0; k < plan.Vary().size(); ++k) {
        text += ',';
        text += ValueText(plan.Value(i, k));
    }
    text += ',';
    text += StatusText(v.Status);
    text += ',';
    text += std::to_string(v.StepsRun);
    text += ',';
    AppendCsvCell(text, v.Message);
    for (size_t j = 0; j < report.size(); ++j) {
        const TSymbolStats& st = stats[j];
        text += ',';
        // Last has its own test: a symbol that applied in steps 1 to 9 but not in step 10 leaves
        // this cell empty, yet has a mean and a maximum.
        if (st.LastApplies) text += ValueText(st.Last);
        text += ',';
        if (st.Count > 0) text += ValueText(st.Mean());
        text += ',';
        if (st.Count > 0) text += ValueText(st.Max);
    }
    text += CrLf;
}

std::string SweepSummaryCsv(const TSweepPlan& plan, const TSweepResult& result, const std::vector<TOut>& report)
{
    std::string text = SweepSummaryHeader(plan, report);
    // Needs the results kept in memory; a sweep run with options.Row keeps none to index here.
    for (size_t i = 0; i < plan.Count(); ++i)
        AppendSweepSummaryRow(text, plan, i, result.Variants[i], result.Stats.data() + i * result.ReportCount, report);
    return text;
}

}  // namespace kestramo
