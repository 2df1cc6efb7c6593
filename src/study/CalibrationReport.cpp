// The report of a calibration; see CalibrationReport.h.
#include "study/CalibrationReport.h"

#include "common/CsvText.h"
#include "common/NumberText.h"
#include "common/TextLines.h"
#include "engine/RecordLayout.h"

#include <cmath>

namespace kestramo {

namespace {

// A number cell: empty for NaN and infinities.
std::string NumberCell(double v)
{
    // Infinity does occur here: the objective of a profile point is infinite when all its runs
    // failed. An empty cell keeps the column numeric for whoever reads the table.
    return std::isfinite(v) ? ValueText(v) : std::string();
}

// One line of the report: section,symbol,run,quantity,value.
void ReportLine(std::string& text, std::string_view section, std::string_view symbol, std::string_view run,
                std::string_view quantity, const std::string& value)
{
    // The cells are appended as they are, with no quoting, so an argument must not hold a comma, a
    // quote or a line break. An unused cell is passed as empty and still gets its comma, which
    // keeps each line at the five cells of the header.
    text.append(section).append(",").append(symbol).append(",").append(run).append(",").append(quantity);
    text.append(",").append(value).append(CrLf);
}

// The statistics are empty when the run failed, and the loop then writes no line at all for that
// run. The run argument lands in the run column and tells the base's lines from the fitted ones.
void StatisticLines(std::string& text, const std::vector<TFitStats>& stats, const char* run)
{
    for (const TFitStats& st : stats) {
        const std::string_view symbol = SymbolName(st.Symbol);
        // The count is an integer and always has a text; the measures below go through NumberCell
        // because they may be undefined.
        ReportLine(text, "statistic", symbol, run, "n", std::to_string(st.N));
        ReportLine(text, "statistic", symbol, run, "rmse", NumberCell(st.Rmse));
        ReportLine(text, "statistic", symbol, run, "bias", NumberCell(st.Bias));
        ReportLine(text, "statistic", symbol, run, "mae", NumberCell(st.Mae));
        ReportLine(text, "statistic", symbol, run, "nse", NumberCell(st.Nse));
        ReportLine(text, "statistic", symbol, run, "r2", NumberCell(st.R2));
        ReportLine(text, "statistic", symbol, run, "kge", NumberCell(st.Kge));
        ReportLine(text, "statistic", symbol, run, "log_nse", NumberCell(st.LogNse));
    }
}

}  // namespace

// Writes the sections one after another into one text, each line through ReportLine. Needs a
// finished result: BaseValues, BehaviouralRange and the best run's Typed and Values are indexed by
// parameter without a size check, so each must hold one entry per parameter, in the problem's
// order.
std::string CalibrationReportCsv(const TFitProblem& problem, const TCalibrationResult& result)
{
    std::string text = std::string("section,symbol,run,quantity,value") + CrLf;
    // Best counts over the searches, the profiles and the Jacobian's runs together, so this run
    // may come from any of them; result.Runs[result.Best] would be wrong for the later ones.
    const TFitRun& best = result.BestRun();
    for (size_t k = 0; k < problem.Parameters.size(); ++k) {
        const TFitParameter& p = problem.Parameters[k];
        const std::string_view symbol = p.Symbol();
        ReportLine(text, "parameter", symbol, "", "lo", ValueText(p.Lo));
        ReportLine(text, "parameter", symbol, "", "hi", ValueText(p.Hi));
        ReportLine(text, "parameter", symbol, "base", "value", NumberCell(result.BaseValues[k]));
        // "search" is the value the search asked for and "fitted" the value the input file holds
        // after rounding to its columns. The fitted outputs and statistics belong to the second.
        ReportLine(text, "parameter", symbol, "search", "value", ValueText(best.Typed[k]));
        ReportLine(text, "parameter", symbol, "fitted", "value", ValueText(best.Values[k]));
        ReportLine(text, "parameter", symbol, "behavioural", "min", NumberCell(result.BehaviouralRange[k].first));
        ReportLine(text, "parameter", symbol, "behavioural", "max", NumberCell(result.BehaviouralRange[k].second));
    }
    // The linear uncertainty at the fitted values.
    const size_t d = problem.Parameters.size();
    const TLinearUncertainty& u = result.Uncertainty;
    // The vectors of the uncertainty are read only when it was computed. Otherwise the
    // uncertainty, correlation and covariance sections are absent altogether, while the
    // residual_variance line further down stays, with an empty value.
    if (u.Computed) {
        for (size_t k = 0; k < d; ++k) {
            const std::string_view symbol = problem.Parameters[k].Symbol();
            ReportLine(text, "uncertainty", symbol, "fitted", "standard_error", NumberCell(u.StandardError[k]));
            ReportLine(text, "uncertainty", symbol, "fitted", "low_95", NumberCell(u.Low[k]));
            ReportLine(text, "uncertainty", symbol, "fitted", "high_95", NumberCell(u.High[k]));
            ReportLine(text, "uncertainty", symbol, "fitted", "identifiability", NumberCell(u.Identifiability[k]));
            ReportLine(text, "uncertainty", symbol, "fitted", "step", NumberCell(u.Step[k]));
        }
        // Both matrices are stored row by row, d by d: with three parameters the pair k = 1, l = 2
        // is at 1 * 3 + 2 = 5. The whole matrix is written, diagonal and both halves, so d * d
        // lines each, with the second parameter's symbol in the quantity column.
        for (const char* section : {"correlation", "covariance"}) {
            // The string_view makes this a comparison of the text; two const char* would compare
            // addresses.
            const std::vector<double>& m = std::string_view(section) == "correlation" ? u.Correlation : u.Covariance;
            for (size_t k = 0; k < d; ++k)
                for (size_t l = 0; l < d; ++l)
                    ReportLine(text, section, problem.Parameters[k].Symbol(), "", problem.Parameters[l].Symbol(), NumberCell(m[k * d + l]));
        }
    }
    // Each profile: the parameter's value at each point and the least objective there.
    for (size_t k = 0; k < result.ProfileCurves.size(); ++k) {
        // A calibration stopped before its profiles has no curves, and the loops then write
        // nothing.
        for (size_t j = 0; j < result.ProfileCurves[k].size(); ++j) {
            const TProfilePoint& point = result.ProfileCurves[k][j];
            // The run column holds the point's number from 1, not a run's number. It is what ties
            // the value line to the objective line of the same point.
            const std::string at = std::to_string(j + 1);
            ReportLine(text, "profile", problem.Parameters[k].Symbol(), at, "value", ValueText(point.Value));
            ReportLine(text, "profile", problem.Parameters[k].Symbol(), at, "objective", NumberCell(point.Objective));
        }
    }
    StatisticLines(text, result.BaseStats, "base");
    StatisticLines(text, result.FittedStats, "fitted");
    ReportLine(text, "objective", "", "base", "value", NumberCell(result.BaseObjective));
    ReportLine(text, "objective", "", "fitted", "value", NumberCell(result.FittedObjective));
    // The objective's share of each observed symbol.
    const std::vector<TOut> symbols = problem.Observed.Symbols();
    // The pairs hold pointers so that the vectors are not copied into the initializer list. The
    // shares follow the order of Symbols(), hence one index for both; an empty vector gives no
    // lines.
    for (const auto& [run, shares] : {std::pair{"base", &result.BaseObjectives}, std::pair{"fitted", &result.FittedObjectives}})
        for (size_t s = 0; s < shares->size() && s < symbols.size(); ++s)
            ReportLine(text, "objective", SymbolName(symbols[s]), run, "value", NumberCell((*shares)[s]));
    // From here on the lines describe the calibration as a whole, so symbol and run stay empty.
    ReportLine(text, "calibration", "", "", "runs", std::to_string(result.RunCount()));
    ReportLine(text, "calibration", "", "", "failed_runs", std::to_string(result.FailedRuns));
    ReportLine(text, "calibration", "", "", "behavioural_runs", std::to_string(result.BehaviouralCount));
    ReportLine(text, "calibration", "", "", "behavioural_factor", ValueText(result.BehaviouralFactor));
    // "factor" covers both a factor given by the caller and the fallback of 2 when there are too
    // few observations; only the summary tells these apart, by FactorGiven.
    ReportLine(text, "calibration", "", "", "behavioural_rule", result.FTest ? "f_test" : "factor");
    ReportLine(text, "calibration", "", "", "behavioural_threshold", NumberCell(result.BehaviouralThreshold));
    ReportLine(text, "calibration", "", "", "observations", std::to_string(result.Observations));
    ReportLine(text, "calibration", "", "", "excluded_observations", std::to_string(result.ExcludedObservations));
    ReportLine(text, "calibration", "", "", "residual_variance", u.Computed ? NumberCell(u.ResidualVariance) : std::string());
    // These runs are already part of the "runs" total above, so the two must not be added.
    ReportLine(text, "calibration", "", "", "jacobian_runs", std::to_string(result.JacobianRuns.size()));
    ReportLine(text, "calibration", "", "", "seed", std::to_string(result.Seed));
    ReportLine(text, "calibration", "", "", "stopped", result.Stopped ? "1" : "0");
    // A warning is written by its kind and number only. Its Text is for the summary; as free text
    // it could break the unquoted cells of ReportLine.
    for (const TParameterWarning& w : result.Warnings) {
        const std::string_view symbol = problem.Parameters[w.Parameter].Symbol();
        switch (w.Kind) {
        case TFitWarning::OnBound: ReportLine(text, "warning", symbol, "", "on_bound", ValueText(w.Bound)); break;
        // Bound is a step number here, the first one at which the schedule sets the field, and not
        // a value of the parameter.
        case TFitWarning::SetBySchedule: ReportLine(text, "warning", symbol, "", "set_by_schedule", ValueText(w.Bound)); break;
        case TFitWarning::NotIdentifiable: ReportLine(text, "warning", symbol, "", "not_identifiable", ""); break;
        case TFitWarning::Correlated:
            // The other parameter's symbol takes the run column, and Bound holds the correlation.
            ReportLine(text, "warning", symbol, problem.Parameters[w.Other].Symbol(), "correlated", NumberCell(w.Bound));
            break;
        }
    }
    return text;
}

// One row per run in the order of Run(i): searches, profiles, Jacobian. A row has 3 + 2p + 3 cells
// for p parameters, so 10 for two; the header and the row below are built separately and must
// change together.
std::string CalibrationRunsCsv(const TFitProblem& problem, const TCalibrationResult& result)
{
    std::string text = "run,stage,search";
    // All values as the file holds them come first, then all typed ones; the two loops over a
    // run's values keep this order.
    for (const TFitParameter& p : problem.Parameters) text.append(",").append(p.Symbol());
    for (const TFitParameter& p : problem.Parameters) text.append(",").append(p.Symbol()).append("_typed");
    text += ",status,objective,message";
    text += CrLf;
    for (size_t i = 0; i < result.RunCount(); ++i) {
        const TFitRun& run = result.Run(i);
        // Rows are numbered from 1 while Run counts from 0, so a Best of 0 is row 1.
        text += std::to_string(i + 1) + "," + StageText(run.Stage) + ",";
        // In the other stages the cell stays empty; its comma is already written.
        if (run.Stage == TFitStage::Search) text += std::to_string(run.Search);
        // A run without file values still gets one empty cell per parameter, or its later cells
        // would slide under the wrong headings.
        for (size_t k = 0; k < problem.Parameters.size(); ++k)
            text += "," + (run.Values.empty() ? std::string() : ValueText(run.Values[k]));
        // This loop follows the run's own vector, so Typed must hold exactly one value per
        // parameter for the row to fit the header.
        for (double v : run.Typed) text += "," + ValueText(v);
        text += std::string(",") + StatusText(run.Status) + "," + NumberCell(run.Objective) + ",";
        // The message is free text, so unlike the other cells it goes through the CSV quoting.
        AppendCsvCell(text, run.Message);
        text += CrLf;
    }
    return text;
}

namespace {

// A number for people, to a few significant digits.
std::string ForPeople(double v, int digits = 4)
{
    // A dash, where the tables leave the cell empty: a gap in a sentence would read as a mistake.
    if (!std::isfinite(v)) return "-";
    return SignificantText(v, digits);
}

}  // namespace

// The lines come in a fixed order: totals, one per parameter, the reason for a missing
// uncertainty, the behavioural rule, the warnings. Like the report it indexes the result's vectors
// by parameter unchecked.
std::vector<std::string> CalibrationSummary(const TFitProblem& problem, const TCalibrationResult& result)
{
    std::vector<std::string> lines;
    const TFitRun& best = result.BestRun();
    std::string head = std::to_string(result.RunCount()) + " runs";
    if (result.FailedRuns > 0) head += " (" + std::to_string(result.FailedRuns) + " failed)";
    head += ", objective " + ForPeople(result.BaseObjective) + " -> " + ForPeople(result.FittedObjective);
    if (result.Stopped) head += "; stopped: the best so far";
    lines.push_back(head);
    const TLinearUncertainty& u = result.Uncertainty;
    for (size_t k = 0; k < problem.Parameters.size(); ++k) {
        const std::string symbol(problem.Parameters[k].Symbol());
        std::string line = symbol + " = " + ValueText(best.Values[k]);
        // A single parameter can lack a finite error though the rest was computed; only its own
        // interval is then left out.
        if (u.Computed && std::isfinite(u.StandardError[k]))
            line += " +- " + ForPeople(u.StandardError[k], 2) + " (95 %: " + ForPeople(u.Low[k]) + " to " + ForPeople(u.High[k]) + ")";
        std::string notes;
        // The comparison is exact, so even a tiny rounding is mentioned; six digits instead of the
        // usual four help to show it.
        if (best.Values[k] != best.Typed[k]) notes += "the search's " + ForPeople(best.Typed[k], 6) + " rounded to the input file's columns; ";
        notes += "base " + NumberCell(result.BaseValues[k]);
        const TFitParameter& p = problem.Parameters[k];
        // Written as a negation so that a NaN base counts as outside too. With a range of 1 to 5,
        // a base of 5 gets no note, while 7 and NaN do.
        if (!(result.BaseValues[k] >= p.Lo && result.BaseValues[k] <= p.Hi)) notes += ", outside the range";
        notes += "; behavioural (GLUE) " + ValueText(result.BehaviouralRange[k].first) + " to " +
                 ValueText(result.BehaviouralRange[k].second);
        lines.push_back(line + " (" + notes + ")");
    }
    if (!u.Computed && !u.Why.empty()) lines.push_back("no linear uncertainty: " + u.Why);
    const size_t d = problem.Parameters.size();
    // FTest is asked first; FactorGiven only decides between the two remaining reasons.
    lines.push_back(std::to_string(result.BehaviouralCount) + " behavioural (GLUE) runs: objective at most " +
                    ForPeople(result.BehaviouralThreshold) + ", " + ForPeople(result.BehaviouralFactor) + " times the best (" +
                    (result.FTest ? "the F-test at 95 % for " + std::to_string(d) + (d == 1 ? " parameter" : " parameters") +
                                        " and " + std::to_string(result.Observations) + " observations"
                                  : result.FactorGiven ? std::string("the factor given")
                                                       : std::string("too few observations for the F-test")) +
                    "); their ranges are not confidence intervals");
    for (const TParameterWarning& w : result.Warnings) lines.push_back("warning: " + w.Text);
    return lines;
}

}  // namespace kestramo
