// Goodness of fit; see FitStatistics.h.
#include "study/FitStatistics.h"

#include "common/NumberText.h"
#include "common/TextLines.h"
#include "engine/RecordLayout.h"
#include "engine/ResultText.h"
#include "output/ResultReader.h"
#include "study/Sweep.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace kestramo {

namespace {

// Scores a simulated series against observations, pairing the two by position: simulated[i]
// belongs to observed.Points[i], so the vector needs a value for every observation. FitStatistics
// splits the pairs by symbol and computes the figures, which the CSV, the notes and the screen
// table then render; NaN marks an undefined figure, an empty cell in the CSV and "n.a." on screen.
// TFitObjective works apart from that table: its constructor fixes one factor per observation, and
// the sum, the residuals and the shares per symbol all reuse those factors.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// The least spread of a symbol's observations, as a share of their mean magnitude.
constexpr double MinimumSpread = 0.1;

// The observed and simulated values of one symbol.
void Pairs(const TObservations& observed, const std::vector<double>& simulated, TOut symbol,
           std::vector<double>& o, std::vector<double>& s)
{
    // FitStatistics passes the same two vectors for every symbol, so the previous symbol's values
    // must go first.
    o.clear();
    s.clear();
    for (size_t i = 0; i < observed.Points.size(); ++i) {
        if (observed.Points[i].Symbol != symbol) continue;
        o.push_back(observed.Points[i].Value);
        s.push_back(simulated[i]);
    }
}

// Whether the values are not all the same (their sums of squares would not be exactly 0 then).
bool Varies(const std::vector<double>& v)
{
    // The comparison is exact and avoids the mean: three values of 0.1 have a computed mean
    // slightly above 0.1, so their squared deviations would not sum to 0. An empty vector gives
    // false without front() being reached.
    return std::any_of(v.begin(), v.end(), [&](double x) { return x != v.front(); });
}

double Mean(const std::vector<double>& v)
{
    double sum = 0;
    for (double x : v) sum += x;
    return sum / static_cast<double>(v.size());
}

}  // namespace

std::vector<TFitStats> FitStatistics(const TObservations& observed, const std::vector<double>& simulated)
{
    std::vector<TFitStats> out;
    std::vector<double> o, s;
    for (TOut symbol : observed.Symbols()) {
        Pairs(observed, simulated, symbol, o, s);
        const double n = static_cast<double>(o.size());
        const double om = Mean(o), sm = Mean(s);
        // Observed 1, 2, 3 against simulated 2, 2, 4 gives se = e = ae = 2, oo = 2, ss = 8/3 and
        // os = 2: bias 2/3, NSE 1 - 2/2 = 0 and R2 4 / (2 * 8/3) = 0.75.
        double se = 0, e = 0, ae = 0, oo = 0, ss = 0, os = 0;
        for (size_t i = 0; i < o.size(); ++i) {
            const double d = s[i] - o[i];
            se += d * d;
            e += d;
            ae += std::abs(d);
            oo += (o[i] - om) * (o[i] - om);
            ss += (s[i] - sm) * (s[i] - sm);
            os += (o[i] - om) * (s[i] - sm);
        }
        TFitStats st;
        st.Symbol = symbol;
        st.N = static_cast<int>(o.size());
        st.Rmse = std::sqrt(se / n);
        st.Bias = e / n;
        st.Mae = ae / n;
        st.Nse = Varies(o) ? 1 - se / oo : NaN;
        // The rounding of the sums may take it a hair above 1.
        st.R2 = Varies(o) && Varies(s) ? std::min(1.0, os * os / (oo * ss)) : NaN;
        // Kling-Gupta: the correlation, the ratio of the spreads and the ratio of the means.
        st.Kge = NaN;
        // Each condition protects a division: r needs both spreads, alpha the observed spread,
        // beta an observed mean other than 0.
        if (Varies(o) && Varies(s) && om != 0) {
            const double r = std::clamp(os / std::sqrt(oo * ss), -1.0, 1.0), alpha = std::sqrt(ss / oo), beta = sm / om;
            st.Kge = 1 - std::sqrt((r - 1) * (r - 1) + (alpha - 1) * (alpha - 1) + (beta - 1) * (beta - 1));
        }
        // The efficiency of the logarithms, which weighs low values as much as high ones.
        st.NotPositive = std::any_of(o.begin(), o.end(), [](double v) { return !(v > 0); }) ||
                         std::any_of(s.begin(), s.end(), [](double v) { return !(v > 0); });
        st.LogNse = NaN;
        // The test !(v > 0) also holds for NaN, so only values with a finite or infinite positive
        // size reach the logarithm.
        if (!st.NotPositive) {
            std::vector<double> lo(o.size()), ls(s.size());
            std::transform(o.begin(), o.end(), lo.begin(), [](double v) { return std::log(v); });
            std::transform(s.begin(), s.end(), ls.begin(), [](double v) { return std::log(v); });
            const double lm = Mean(lo);
            double num = 0, den = 0;
            for (size_t i = 0; i < lo.size(); ++i) {
                num += (ls[i] - lo[i]) * (ls[i] - lo[i]);
                den += (lo[i] - lm) * (lo[i] - lm);
            }
            // Tested on the logarithms, not on o: observations that differ in their last digits
            // may share one rounded logarithm, and den would then be no usable divisor.
            if (Varies(lo)) st.LogNse = 1 - num / den;
        }
        out.push_back(st);
    }
    return out;
}

std::vector<TFitStats> FitStatisticsOfRun(const TObservations& observed, const std::vector<TStepRecord>& records,
                                          const std::string& seriesName)
{
    // The unrounded records must not go to SimulatedValues directly, or the figures would differ
    // from those of the filed series.
    TRunTexts texts;
    AppendRecords(texts, records.data(), records.size(), seriesName);
    const std::vector<TStepRecord> asFiled = ReadResultRecords(texts.Result, seriesName);
    return FitStatistics(observed, SimulatedValues(observed, asFiled, seriesName));
}

std::string FitStatisticsCsv(const std::vector<TFitStats>& stats)
{
    std::string text = std::string("symbol,n,rmse,bias,mae,nse,r2,kge,log_nse") + CrLf;
    // The comma is written even for NaN, so an undefined figure leaves an empty cell and later
    // columns stay in place.
    const auto cell = [&](double v) {
        text += ',';
        if (!std::isnan(v)) text += ValueText(v);
    };
    for (const TFitStats& st : stats) {
        text += SymbolName(st.Symbol);
        text += ',' + std::to_string(st.N);
        // This order must match the header above.
        for (double v : {st.Rmse, st.Bias, st.Mae, st.Nse, st.R2, st.Kge, st.LogNse}) cell(v);
        text += CrLf;
    }
    return text;
}

std::vector<std::string> FitStatisticsNotes(const std::vector<TFitStats>& stats)
{
    std::vector<std::string> notes;
    for (const TFitStats& st : stats) {
        // A log_nse that is empty because the observed logarithms do not vary gets no note.
        if (st.NotPositive) {
            notes.push_back(std::string(SymbolName(st.Symbol)) +
                            ": log_nse is left empty: an observed or simulated value is not above 0, which has no logarithm");
        }
    }
    return notes;
}

std::string ResidualsCsv(const TObservations& observed, const std::vector<double>& simulated)
{
    const bool dated = observed.Calendar.has_value();
    std::string text = dated ? "step,date,symbol,observed,simulated,residual,weight" : "step,symbol,observed,simulated,residual,weight";
    text += CrLf;
    for (size_t i = 0; i < observed.Points.size(); ++i) {
        const TObservation& p = observed.Points[i];
        text += std::to_string(p.Step) + ",";
        // A measurement's own date wins; otherwise the last day of its step stands in.
        if (dated) text += (p.Date ? DateText(*p.Date) : DateText(observed.Calendar->LastDay(p.Step))) + ",";
        text += std::string(SymbolName(p.Symbol)) + "," + ValueText(p.Value) + ",";
        // For NaN both the simulated and the residual cell stay empty: observed 2.1 with weight 1
        // ends the row as "2.1,,,1".
        const double s = simulated[i];
        if (!std::isnan(s)) text += ValueText(s) + "," + ValueText(s - p.Value);
        else text += ",";
        text += "," + ValueText(p.Weight) + CrLf;
    }
    return text;
}

std::vector<std::string> FitStatisticsLines(const std::vector<TFitStats>& stats, char sep)
{
    constexpr int Width = 11;
    const auto cell = [&](const std::string& text) {
        // The max keeps the padding from going negative; a text of 11 characters or more is
        // neither padded nor cut.
        return std::string(static_cast<size_t>(std::max(0, Width - static_cast<int>(text.size()))), ' ') + text;
    };
    const auto number = [&](double v) {
        if (std::isnan(v)) return cell("n.a.");
        std::string text = SignificantText(v, 4);
        for (char& c : text)
            if (c == '.') c = sep;
        return cell(text);
    };
    std::vector<std::string> lines = {"symbol" + cell("n") + cell("RMSE") + cell("bias") + cell("MAE") + cell("NSE") +
                                      cell("R2") + cell("KGE") + cell("log-NSE")};
    for (const TFitStats& st : stats) {
        std::string line(SymbolName(st.Symbol));
        // Six is the length of the heading "symbol"; a longer name would be cut to keep the
        // columns aligned.
        line.resize(6, ' ');
        line += cell(std::to_string(st.N)) + number(st.Rmse) + number(st.Bias) + number(st.Mae) + number(st.Nse) +
                number(st.R2) + number(st.Kge) + number(st.LogNse);
        lines.push_back(line);
    }
    return lines;
}

// Only a reference to observed is kept, so it must outlive this object, and its Points must not
// change, since Factors follows their order.
TFitObjective::TFitObjective(const TObservations& observed) : Observed(observed)
{
    for (const TObservation& p : observed.Points) {
        const double spread = Spread(p.Symbol);
        // Observations 10 and 14 have spread 2, so weight 1 gives the factor 0.25, and an error of
        // 2 adds 0.25 * 4 = 1 to the objective.
        Factors.push_back(p.Weight / (spread * spread));
    }
}

double TFitObjective::Spread(TOut symbol) const
{
    std::vector<double> values;
    for (const TObservation& p : Observed.Points)
        if (p.Symbol == symbol) values.push_back(p.Value);
    const double n = static_cast<double>(values.size());
    double magnitude = 0;
    for (double v : values) magnitude += std::abs(v);
    magnitude /= n;
    double sd = 0;
    if (Varies(values)) {
        const double mean = Mean(values);
        double squares = 0;
        for (double v : values) squares += (v - mean) * (v - mean);
        sd = std::sqrt(squares / n);
    }
    // Observations that hardly vary, or a single one, would make their symbol outweigh all others.
    const double spread = std::max(sd, MinimumSpread * magnitude);
    // A single observation of 5 has sd 0 and gets 0.5 from the minimum. Observations that are all
    // 0 would give 0, and the factor would divide by it, hence 1.
    return spread > 0 ? spread : 1.0;
}

std::vector<double> TFitObjective::WeightedResiduals(const std::vector<double>& simulated) const
{
    std::vector<double> r(Factors.size());
    // A missing simulated value stays NaN here, while the sum and the shares turn it into
    // infinity.
    for (size_t i = 0; i < Factors.size(); ++i) r[i] = (simulated[i] - Observed.Points[i].Value) * std::sqrt(Factors[i]);
    return r;
}

std::vector<double> TFitObjective::PerSymbol(const std::vector<double>& simulated) const
{
    const std::vector<TOut> symbols = Observed.Symbols();
    std::vector<double> shares(symbols.size(), 0);
    for (size_t i = 0; i < Factors.size(); ++i) {
        // Relies on Symbols listing the symbol of every point; otherwise the index would lie one
        // past the end of shares.
        const size_t at = static_cast<size_t>(std::find(symbols.begin(), symbols.end(), Observed.Points[i].Symbol) - symbols.begin());
        const double d = simulated[i] - Observed.Points[i].Value;
        // A missing value makes only its own symbol's share infinite.
        shares[at] += std::isnan(d) ? std::numeric_limits<double>::infinity() : Factors[i] * d * d;
    }
    return shares;
}

double TFitObjective::operator()(const std::vector<double>& simulated) const
{
    double sum = 0;
    for (size_t i = 0; i < Factors.size(); ++i) {
        const double d = simulated[i] - Observed.Points[i].Value;
        // One missing value decides the result, which TFitRun::Failed then recognises as not
        // finite.
        if (std::isnan(d)) return std::numeric_limits<double>::infinity();
        sum += Factors[i] * d * d;
    }
    return sum;
}

}  // namespace kestramo
