// The runs of a calibration; see FitRunner.h.
#include "study/FitRunner.h"

#include "common/FileMessages.h"
#include "common/NumberText.h"
#include "common/Prompts.h"
#include "common/TextLines.h"
#include "engine/RecordLayout.h"
#include "scenario/InputFile.h"
#include "scenario/ScenarioFields.h"
#include "study/Sweep.h"

#include <cmath>
#include <limits>

namespace kestramo {

namespace {

constexpr double Infinite = std::numeric_limits<double>::infinity();

}  // namespace

double ParameterValue(const TScenario& d, const TFitParameter& p)
{
    return FindScenarioField(p.Field->Symbol)->RealIn(d);
}

TFitParameter FitParameterOf(const TFittedRange& range, size_t index)
{
    constexpr TStudyInput at = TStudyInput::Fitted;
    TFitParameter p;
    std::string why;
    p.Field = FindStudyField(range.Symbol, &why);
    if (!p.Field) {
        if (why.empty()) {
            why = FindSymbol(range.Symbol) ? range.Symbol + " is an output symbol; only input symbols are fitted"
                                           : "unknown input symbol \"" + ShownText(range.Symbol) + "\"";
        }
        throw StudyInputError(at, index, why);
    }
    if (p.Field->IsList) throw StudyInputError(at, index, std::string(p.Field->Symbol) + " is a list (0 or 1) and cannot be fitted");
    for (double bound : {range.Lo, range.Hi})
        if (!std::isfinite(bound)) throw StudyInputError(at, index, "\"" + ValueText(bound) + "\" is not a number");
    p.Lo = range.Lo;
    p.Hi = range.Hi;
    if (!(p.Lo < p.Hi)) throw StudyInputError(at, index, "the low bound " + ValueText(p.Lo) + " must be below the high bound " + ValueText(p.Hi));
    return p;
}

std::vector<TFitParameter> FitParametersOf(const std::vector<TFittedRange>& ranges)
{
    std::vector<TFitParameter> parameters;
    for (size_t k = 0; k < ranges.size(); ++k) parameters.push_back(FitParameterOf(ranges[k], k));
    return parameters;
}

namespace {

// The scenario a page gives once saved and written to its input file and read back.
void SaveAsFileHolds(TPageModel& page, const TScenario& base, const std::string& name, TScenario& d, std::string& text)
{
    TScenario saved = base;
    page.Save(saved);
    text = InputFileText(saved);
    d = TScenario{};
    SilentPrompts silent;
    ReadInputText(d, text, name, silent);
}

// The first problem of the two checks, as a run meets them; empty when the scenario may run.
// all, when given, gets the full check's lines, or the quick check's first message.
std::string FirstProblem(const TScenario& d, std::vector<std::string>* all = nullptr)
{
    TScenarioRunner runner;
    const TRunReport& r = runner.Check(TRunRequest(d, {}));
    if (r.Errors.empty()) return {};
    std::string first(Trim(r.Errors.front()));
    if (all) *all = r.RefusedBy == TRefusingCheck::Quick ? std::vector<std::string>{first} : r.Errors;
    return first;
}

}  // namespace

double HeldWithin(double v, double lo, double hi, int decimals)
{
    if (decimals < 0) return v;
    const auto held = [decimals](double x) {
        double h = x;
        TryParseReal(FixedText(x, 0, decimals), h);
        return h;
    };
    const double step = std::pow(10.0, -decimals);
    double h = held(v);
    if (h < lo) h = held(h + step);
    else if (h > hi) h = held(h - step);
    return h;
}

bool WithinRanges(const TFitProblem& problem, const TFitRun& run)
{
    if (run.Values.size() != problem.Parameters.size()) return false;
    for (size_t k = 0; k < run.Values.size(); ++k)
        if (!(run.Values[k] >= problem.Parameters[k].Lo && run.Values[k] <= problem.Parameters[k].Hi)) return false;
    return true;
}

void CheckCalibration(const TFitProblem& problem)
{
    std::vector<std::string> errors;
    if (const std::string first = FirstProblem(problem.Base, &errors); !first.empty())
        throw InputErrorsFound(problem.BasePath + ": the base scenario has input errors", errors);
    if (problem.Parameters.empty()) throw StudyError("a calibration needs at least one fitted range");
    TPageModel basePage;
    basePage.Open(problem.Base);
    // Every run starts from the base as the page holds it: the page's rules may set fields to -1
    // that the file holds otherwise, and then the checks may refuse what they pass in the file.
    const TScenario& held = basePage.Record();
    if (!FirstProblem(held, &errors).empty()) {
        for (const TScenarioField& f : ScenarioFields()) {
            if (f.Kind != TFieldKind::Real || f.RealIn(held) == f.RealIn(problem.Base)) continue;
            errors.push_back("the input page holds " + std::string(f.Symbol) + " = " + ValueText(f.RealIn(held)) +
                             " where the file has " + ValueText(f.RealIn(problem.Base)));
        }
        throw PageRefusesBase(problem.BasePath + ": the base scenario as the input page holds it has input errors",
                              errors);
    }
    for (size_t k = 0; k < problem.Parameters.size(); ++k) {
        const TFitParameter& p = problem.Parameters[k];
        const auto refuse = [&](const std::string& problem) { return StudyInputError(TStudyInput::Fitted, k, problem); };
        for (size_t j = 0; j < k; ++j)
            if (problem.Parameters[j].Field == p.Field) throw refuse(std::string(p.Symbol()) + " is already fitted");
        if (!basePage.IsEnabled(p.Field->Control)) {
            throw refuse(std::string(p.Symbol()) + " does not apply in " + FileNamePart(problem.BasePath) +
                         ": the input page greys it");
        }
        // The range must hold a value that the input file can write.
        const int decimals = InputFileDecimals(held, p.Symbol());
        if (const double low = HeldWithin(p.Lo, p.Lo, p.Hi, decimals); !(low >= p.Lo && low <= p.Hi)) {
            throw refuse("the input file holds " + std::string(p.Symbol()) + " with " + std::to_string(decimals) +
                         (decimals == 1 ? " decimal" : " decimals") + ", and no such value lies from " + ValueText(p.Lo) +
                         " to " + ValueText(p.Hi));
        }
        for (double bound : {p.Lo, p.Hi}) {
            TPageModel page = basePage;
            const std::string text = ValueText(bound);
            std::string refused = page.Type(p.Field->Control, text).Message;
            if (refused.empty()) {
                TScenario d;
                std::string file;
                try {
                    SaveAsFileHolds(page, problem.Base, problem.BasePath, d, file);
                    refused = FirstProblem(d);
                } catch (const FileError& e) {
                    throw refuse(e.what());
                }
            }
            if (!refused.empty()) throw refuse("the checks refuse " + std::string(p.Symbol()) + " = " + text + ": " + refused);
        }
    }
}

const char* StageText(TFitStage stage)
{
    switch (stage) {
    case TFitStage::Base: return "base";
    case TFitStage::Sample: return "sample";
    case TFitStage::Search: return "search";
    case TFitStage::Profile: return "profile";
    case TFitStage::Jacobian: return "jacobian";
    }
    return "";
}

bool TFitRun::Failed() const
{
    return !std::isfinite(Objective);
}

TFitRunner::TFitRunner(const TFitProblem& problem, bool keepRecords)
    : Problem(problem), Objective(problem.Observed), Keep(keepRecords), Index(problem.Observed)
{
    BasePage.Open(problem.Base);
}

TFitRun TFitRunner::Run(const std::vector<double>& typed, TFitStage stage, int search)
{
    TFitRun run;
    if (Prepare(typed, stage, search, run)) Compute(run);
    return run;
}

bool TFitRunner::Prepare(const std::vector<double>& typed, TFitStage stage, int search, TFitRun& run)
{
    run = TFitRun{};
    run.Stage = stage;
    run.Search = search;
    run.Typed = typed;
    run.Objective = Infinite;
    Page = BasePage;
    for (size_t k = 0; k < typed.size(); ++k) {
        const TFitParameter& p = Problem.Parameters[k];
        // A field that an earlier one greyed (Ch once Gi is 0) takes no value.
        if (!Page.IsEnabled(p.Field->Control)) {
            run.Status = TVariantStatus::InputErrors;
            run.Message = std::string(p.Symbol()) + " does not apply: the input page greys it";
            return false;
        }
        if (std::string refused = Page.Type(p.Field->Control, ValueText(typed[k])).Message; !refused.empty()) {
            run.Status = TVariantStatus::InputErrors;
            run.Message = std::move(refused);
            return false;
        }
    }
    SaveAsFileHolds(Page, Problem.Base, Problem.BasePath, Prepared, Text);
    // A value that the file's rounding took out of its range at a bound is typed again one last
    // decimal inward (the base stays as its file holds it, inside its ranges or not).
    if (stage != TFitStage::Base) {
        bool moved = false;
        std::vector<double> inward = typed;
        for (size_t k = 0; k < typed.size(); ++k) {
            const TFitParameter& p = Problem.Parameters[k];
            const double v = ParameterValue(Prepared, p);
            if (v >= p.Lo && v <= p.Hi) continue;
            inward[k] = HeldWithin(v, p.Lo, p.Hi, InputFileDecimals(Prepared, p.Symbol()));
            moved = true;
        }
        if (moved) {
            Page = BasePage;
            for (size_t k = 0; k < typed.size(); ++k) {
                const TFitParameter& p = Problem.Parameters[k];
                if (std::string refused = Page.Type(p.Field->Control, ValueText(inward[k])).Message; !refused.empty()) {
                    run.Status = TVariantStatus::InputErrors;
                    run.Message = std::move(refused);
                    return false;
                }
            }
            SaveAsFileHolds(Page, Problem.Base, Problem.BasePath, Prepared, Text);
        }
    }
    for (const TFitParameter& p : Problem.Parameters) run.Values.push_back(ParameterValue(Prepared, p));
    return true;
}

// The one place where a calibration runs a scenario: the prepared scenario (the values typed on
// the base's page, the page saved, the scenario as its input file holds it) run by the run
// service, with the schedule's changes.
void TFitRunner::Compute(TFitRun& run)
{
    Index.Reset();
    TRunRequest request(Prepared, Problem.BasePath, Problem.Schedule);
    request.Observer = Observer;
    request.KeepRecords = Keep;
    const TRunReport& r = Runner.Run(request);
    Series.Records = r.Records;
    if (r.Outcome != TRunOutcome::Ok) {
        run.Status = r.Outcome;
        run.Message = r.Message();
        return;
    }
    run.Objective = Objective(Index.Simulated());
    if (std::isfinite(run.Objective)) return;
    for (size_t i = 0; i < Index.Simulated().size(); ++i) {
        if (!std::isnan(Index.Simulated()[i])) continue;
        const TObservation& o = Problem.Observed.Points[i];
        run.Message = std::string(SymbolName(o.Symbol)) + " does not apply at step " + std::to_string(o.Step);
        break;
    }
}

}  // namespace kestramo
