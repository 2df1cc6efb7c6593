// How well a run fits field observations: per observed symbol the number of measurements, the
// root mean square error, the mean error (bias, simulated minus observed), the mean absolute
// error, the Nash-Sutcliffe efficiency, R² (the squared correlation), the Kling-Gupta
// efficiency and the Nash-Sutcliffe efficiency of the logarithms, as a table; the residuals of
// each measurement; and the objective that a calibration makes small.
#pragma once

#include "study/Observations.h"

#include <string>
#include <vector>

namespace kestramo {

// The statistics of one symbol; NaN where they are not defined: NSE when the observations do
// not vary, R² and KGE when the observations or the simulated values do not vary (KGE also when
// the observations' mean is 0), log-NSE when a value is not above 0 (NotPositive then) or the
// logarithms of the observations do not vary.
struct TFitStats {
    TOut Symbol = TOut::It;
    int N = 0;
    double Rmse = 0, Bias = 0, Mae = 0, Nse = 0, R2 = 0, Kge = 0, LogNse = 0;
    bool NotPositive = false;  // an observed or simulated value is 0 or below: no log-NSE
};

// One row per observed symbol, in the result file's order; simulated holds one value per
// observation (as TObservationIndex gives them), none of them NaN.
std::vector<TFitStats> FitStatistics(const TObservations& observed, const std::vector<double>& simulated);

// The statistics of a series' records (record 0 first) as its result file holds them: the
// records are written as result-file text and read back, so that the statistics of a run in
// memory are those that compare gives for its result file (values to three digits). Throws
// StudyError as SimulatedValues does; seriesName names the series in its messages.
std::vector<TFitStats> FitStatisticsOfRun(const TObservations& observed, const std::vector<TStepRecord>& records,
                                          const std::string& seriesName);

// The header "symbol,n,rmse,bias,mae,nse,r2,kge,log_nse", then a row per symbol, numbers in
// full precision with a point, an empty cell where a statistic is not defined. Lines end with
// CR LF.
std::string FitStatisticsCsv(const std::vector<TFitStats>& stats);
// What a reader of the table should know: the symbols whose log-NSE is empty because a value
// is not above 0. One line per note.
std::vector<std::string> FitStatisticsNotes(const std::vector<TFitStats>& stats);

// The residuals of each measurement: step (and date, with a calendar), symbol, observed,
// simulated, residual (simulated minus observed) and weight, in the file's order; CR LF line
// ends. simulated: one value per observation, as TObservationIndex gives them.
std::string ResidualsCsv(const TObservations& observed, const std::vector<double>& simulated);

// The statistics as a table for the screen: a heading line and a line per symbol, each
// statistic to four significant digits with sep as the decimal separator, "n.a." where it is
// not defined, in columns of equal width.
std::vector<std::string> FitStatisticsLines(const std::vector<TFitStats>& stats, char sep);

// The weighted sum of squared errors, each error divided by the spread of its symbol's
// observations, so that symbols of different units weigh alike: their standard deviation, but
// at least a tenth of their mean magnitude (observations that hardly vary, or a single one,
// would outweigh all others); 1 when they are all 0.
class TFitObjective {
public:
    explicit TFitObjective(const TObservations& observed);
    // Infinite when a simulated value is missing (NaN).
    double operator()(const std::vector<double>& simulated) const;
    // The terms of the sum as residuals whose squares add up to it: (simulated - observed)
    // times the root of the observation's factor, one per observation.
    std::vector<double> WeightedResiduals(const std::vector<double>& simulated) const;
    // The objective's share of each observed symbol, in the order of TObservations::Symbols.
    std::vector<double> PerSymbol(const std::vector<double>& simulated) const;
    // The spread that scales a symbol's errors.
    double Spread(TOut symbol) const;

private:
    const TObservations& Observed;
    std::vector<double> Factors;  // per observation: its weight over the squared spread
};

}  // namespace kestramo
