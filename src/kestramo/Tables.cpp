// The library's scenario tables; see Kestramo.h.
#include "kestramo/Kestramo.h"

#include "study/Batch.h"

#include <optional>

namespace kestramo {

// A batch as TTableBatch holds it: the request's texts read into the study's values.
class TBatchJob {
public:
    TBatchJob(const TScenario& base, const std::string& basePath, const TTableBatchRequest& r)
        : Base(base), Table(TScenarioTable::Parse(r.Table, r.TableName, r.KeyColumn, r.BaseColumn))
    {
        if (!r.Changes.empty()) Changes.emplace(TChangesTable::Parse(r.Changes, r.ChangesName));
        // Request points to Base, Table and Changes in this same object, so a TBatchJob must not
        // be copied or moved: the new object's pointers would still lead to the old one.
        // TTableBatch holds it through a pointer, which keeps these addresses fixed.
        Request.Base = &Base;
        Request.BasePath = basePath;
        Request.Table = &Table;
        Request.BaseFolder = r.BaseFolder;
        Request.Changes = Changes ? &*Changes : nullptr;
        Request.Chain = r.Chain;
        Request.Report = r.Report;
        Request.Sampled = r.Sampled;
        Request.Samples = r.Samples;
        Request.Seed = r.Seed;
        Request.Exceed = r.Exceed;
        Request.Jobs = r.Jobs;
        if (!r.Start.empty()) {
            // A text that is no date leaves Start without a value and is refused; an empty text
            // skips the block, so a batch may go without a start.
            Request.Start = ParseDate(r.Start);
            if (!Request.Start) throw StudyError("the start " + r.Start + " is not a date of the form YYYY-MM-DD");
        }
        Request.KeepSteps = r.KeepSteps;
        // Has to come last, because BatchLayout takes the request as filled in above. The headers,
        // the rows and the run all use this one layout, which keeps their columns in step.
        Layout = BatchLayout(Request);
    }
    TScenario Base;
    TScenarioTable Table;
    std::optional<TChangesTable> Changes;
    TBatchRequest Request;
    TBatchLayout Layout;
};

TTableBatch::TTableBatch(const TScenario& base, const std::string& basePath, const TTableBatchRequest& request)
    : J(std::make_unique<TBatchJob>(base, basePath, request))
{
}

TTableBatch::~TTableBatch() = default;

size_t TTableBatch::Count() const { return J->Table.Count(); }

std::vector<std::string> TTableBatch::Notes() const { return BatchNotes(J->Request, J->Layout); }

std::vector<std::string> TTableBatch::SummaryColumns() const { return J->Layout.SummaryColumns(); }
std::vector<TOut> TTableBatch::Report() const { return J->Layout.Report; }
std::vector<std::pair<std::string, std::string>> TTableBatch::ColumnSymbols() const { return J->Table.ColumnSymbols(); }
int TTableBatch::ChainSteps() const { return J->Layout.ChainSteps; }
int TTableBatch::Years() const { return J->Layout.Years; }
bool TTableBatch::Sampled() const { return J->Layout.Sampled; }
std::string TTableBatch::SummaryHeader() const { return BatchSummaryHeader(J->Layout); }
std::string TTableBatch::StepsHeader() const { return BatchStepsHeader(J->Layout); }

// The row is written by the same layout as SummaryHeader, so the text can begin with that header
// and grow by one call per row from Run's callback.
void TTableBatch::AppendSummaryRow(std::string& text, const TBatchRow& row) const
{
    AppendBatchSummaryRow(text, J->Layout, row);
}

void TTableBatch::AppendSteps(std::string& text, const TBatchRow& row) const { AppendBatchSteps(text, J->Layout, row); }

// Results reach the caller only through row; nothing is returned, so what is needed later must be
// copied or appended to a text in the callback.
void TTableBatch::Run(const std::function<void(const TBatchRow& row)>& row) { RunBatch(J->Request, J->Layout, row); }

}  // namespace kestramo
