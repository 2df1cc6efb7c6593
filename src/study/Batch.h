// Batches of scenario tables: every row of a table (a field of a regional study) typed on its
// base's input page and run as a chain of series, optionally as a Monte Carlo sample of ranges
// around it, and summed up as it finishes: its status, the last value, mean and maximum of each
// reported symbol over all the steps of the chain and its yearly means, and for samples their
// percentiles and the probability of exceeding thresholds; the steps of each row when asked.
// Rows run on the thread pool and are handed over in the table's order as they finish, so that
// memory stays flat however many rows there are, and a row's result never depends on the
// number of jobs: its samples are drawn from a seed made of the study's seed and its key.
#pragma once

#include "engine/SeriesResult.h"
#include "study/BatchRow.h"
#include "study/Calendar.h"
#include "study/ScenarioTable.h"
#include "study/StudyValues.h"
#include "study/Sweep.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kestramo {

struct TBatchRequest {
    const TScenario* Base = nullptr;  // the batch's base, as its input file holds it
    std::string BasePath;             // that file (absolute): the records name it
    const TScenarioTable* Table = nullptr;
    std::string BaseFolder;  // where the rows' own base files are found (the table's folder)
    const TChangesTable* Changes = nullptr;  // changes per row; none: no changes
    int Chain = 1;                           // series in a row per run
    std::vector<TOut> Report;                // empty: DefaultReport()
    // A Monte Carlo sample per row: Samples Latin-hypercube samples of the ranges, typed after
    // the row's values.
    std::vector<TSampledRange> Sampled;
    long long Samples = 0;
    std::uint64_t Seed = 1;
    std::vector<TExceedance> Exceed;
    int Jobs = 1;
    std::optional<TDate> Start;  // the first day of the chains, for the dates of the steps
    bool KeepSteps = false;      // hand over every step's reported values
    // Called after each row with the number done so far, from the thread that ran it.
    std::function<void(size_t done)> Progress;
};

// The shape of a batch's results, from its request and its base.
struct TBatchLayout {
    std::string KeyColumn;
    std::vector<TOut> Report;
    TStepKind Kind = TStepKind::Month;
    int SeriesSteps = 0;   // Nm of the base
    int ChainSteps = 0;    // the steps of a whole chain
    int StepsPerYear = 12;  // 12 months, 52 weeks or 365 days
    int Years = 0;          // the whole years of a chain
    bool Sampled = false;
    long long Samples = 1;  // runs per row
    std::vector<TExceedance> Exceed;
    std::optional<TSeriesCalendar> Calendar;

    // The statistics of a symbol: last, mean, max, then the yearly means y1..yYears.
    size_t StatisticsPerSymbol() const { return 3 + static_cast<size_t>(Years); }
    // The numbers of a summary row after its status: per symbol its statistics (with samples,
    // each as the 10th, 50th and 90th percentile over the samples), then the exceedances.
    size_t SummaryNumbers() const;
    // The names of those numbers' columns ("CrA_last", "CrA_y30", "CrA_last_p90", "p_CrA_above_8").
    std::vector<std::string> SummaryColumns() const;
};
// Throws StudyError for a request that cannot run (a chain below 1, samples without ranges),
// StudyInputError for ranges or a number of samples the sweep's samples refuse.
TBatchLayout BatchLayout(const TBatchRequest& request);

// What a user should know of a batch before it runs: the table's columns left out, the keys of
// changes that no row has, what a year of the yearly means is for weeks and days.
std::vector<std::string> BatchNotes(const TBatchRequest& request, const TBatchLayout& layout);

// Runs every row of the table, on up to request.Jobs threads, and hands each row to row in the
// table's order, one call at a time, as soon as it and every row before it are done. Rows that
// cannot run (a cell that is no number, a base that cannot be read or has other steps than the
// batch's base, a check that refuses) are handed over with their status and message, and the
// others go on. Throws StudyError for a request that cannot run, and what row throws.
void RunBatch(const TBatchRequest& request, const TBatchLayout& layout, const std::function<void(const TBatchRow&)>& row);

// The CSV texts of a batch: the summary, one row per table row (the key, status, steps,
// message, with samples the samples run and those ok, then the numbers), and the steps in long
// form (the key, with samples the sample, the step of the chain, with a start its last day, then
// the reported symbols). Numbers are written in the shortest form that reads back exactly, an
// empty cell where there is none. Lines end with CR LF.
std::string BatchSummaryHeader(const TBatchLayout& layout);
void AppendBatchSummaryRow(std::string& text, const TBatchLayout& layout, const TBatchRow& row);
std::string BatchStepsHeader(const TBatchLayout& layout);
void AppendBatchSteps(std::string& text, const TBatchLayout& layout, const TBatchRow& row);

// The seed of a row's samples: the study's seed and the row's key mixed, so that a row draws the
// same samples however the table is cut into batches.
std::uint64_t RowSeed(std::uint64_t seed, std::string_view key);

}  // namespace kestramo
