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

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// The least spread of a symbol's observations, as a share of their mean magnitude.
constexpr double MinimumSpread = 0.1;

// The observed and simulated values of one symbol.
void Pairs(const TObservations& observed, const std::vector<double>& simulated, TOut symbol,
           std::vector<double>& o, std::vector<double>& s)
{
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
        out.push_back(st);
    }
    return out;
}

std::vector<TFitStats> FitStatisticsOfRun(const TObservations& observed, const std::vector<TStepRecord>& records,
                                          const std::string& seriesName)
{
    TRunTexts texts;
    AppendRecords(texts, records.data(), records.size(), seriesName);
    const std::vector<TStepRecord> asFiled = ReadResultRecords(texts.Result, seriesName);
    return FitStatistics(observed, SimulatedValues(observed, asFiled, seriesName));
}

std::string FitStatisticsCsv(const std::vector<TFitStats>& stats)
{
    std::string text = std::string("symbol,n,rmse,bias,mae,nse,r2") + CrLf;
    const auto cell = [&](double v) {
        text += ',';
        if (!std::isnan(v)) text += ValueText(v);
    };
    for (const TFitStats& st : stats) {
        text += SymbolName(st.Symbol);
        text += ',' + std::to_string(st.N);
        for (double v : {st.Rmse, st.Bias, st.Mae, st.Nse, st.R2}) cell(v);
        text += CrLf;
    }
    return text;
}

std::vector<std::string> FitStatisticsLines(const std::vector<TFitStats>& stats, char sep)
{
    constexpr int Width = 11;
    const auto cell = [&](const std::string& text) {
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
                                      cell("R2")};
    for (const TFitStats& st : stats) {
        std::string line(SymbolName(st.Symbol));
        line.resize(6, ' ');
        line += cell(std::to_string(st.N)) + number(st.Rmse) + number(st.Bias) + number(st.Mae) + number(st.Nse) +
                number(st.R2);
        lines.push_back(line);
    }
    return lines;
}

TFitObjective::TFitObjective(const TObservations& observed) : Observed(observed)
{
    for (const TObservation& p : observed.Points) {
        const double spread = Spread(p.Symbol);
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
    return spread > 0 ? spread : 1.0;
}

double TFitObjective::operator()(const std::vector<double>& simulated) const
{
    double sum = 0;
    for (size_t i = 0; i < Factors.size(); ++i) {
        const double d = simulated[i] - Observed.Points[i].Value;
        if (std::isnan(d)) return std::numeric_limits<double>::infinity();
        sum += Factors[i] * d * d;
    }
    return sum;
}

}  // namespace kestramo
