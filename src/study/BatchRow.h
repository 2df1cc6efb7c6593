// What a row of a scenario table's batch came to, and the thresholds whose exceedance a sampled
// batch reports: plain values of the library's public header.
#pragma once

#include "engine/SeriesResult.h"

#include <string>
#include <vector>

namespace kestramo {

// A threshold whose exceedance a sampled batch reports: the share of a row's samples whose
// value of Symbol at the chain's last step lies above Value.
struct TExceedance {
    TOut Symbol{};
    double Value = 0;
};

// What a row came to.
struct TBatchRow {
    size_t Index = 0;  // in the table
    std::string Key;
    TRunOutcome Status = TRunOutcome::Ok;  // with samples: the first that was not ok, else ok
    int Steps = 0;         // the steps of the chain computed (with samples: the fewest)
    std::string Message;   // why it was not ok, or where values went beyond their bounds
    long long SamplesOk = 0;
    std::vector<double> Numbers;  // TBatchLayout::SummaryNumbers(), NaN where there is none
    // With KeepSteps: per run (sample) the steps 0 to the chain's last computed, each with the
    // reported symbols' values (NaN where a value does not apply); StepCounts per run.
    std::vector<double> StepValues;
    std::vector<int> StepCounts;
};

}  // namespace kestramo
