// The runs of a calibration; see FitRunner.h.
#include "study/FitRunner.h"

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

TFitParameter ParseFit(std::string_view argument)
{
    const std::string arg(argument);
    const std::string at = "--fit " + arg + ": ";
    const size_t eq = argument.find('=');
    if (eq == std::string_view::npos) throw StudyError(at + "give SYMBOL=LO:HI, as Flr=0.2:1");
    TFitParameter p;
    p.Argument = arg;
    const std::string symbol(Trim(argument.substr(0, eq)));
    std::string why;
    p.Field = FindStudyField(symbol, &why);
    if (!p.Field) {
        if (why.empty()) {
            why = FindSymbol(symbol) ? symbol + " is an output symbol; --fit takes an input symbol"
                                     : "unknown input symbol \"" + symbol + "\"";
        }
        throw StudyError(at + why);
    }
    if (p.Field->IsList) throw StudyError(at + p.Field->Symbol + " is a list (0 or 1) and cannot be fitted");
    const std::string_view range = Trim(argument.substr(eq + 1));
    const size_t colon = range.find(':');
    if (colon == std::string_view::npos || range.find(':', colon + 1) != std::string_view::npos)
        throw StudyError(at + "give the range as LO:HI");
    const auto number = [&](std::string_view text) {
        text = Trim(text);
        double v = 0;
        if (text.empty()) throw StudyError(at + "a bound is missing");
        if (!TryParseReal(text, v) || !std::isfinite(v)) throw StudyError(at + "\"" + std::string(text) + "\" is not a number");
        return v;
    };
    p.Lo = number(range.substr(0, colon));
    p.Hi = number(range.substr(colon + 1));
    if (!(p.Lo < p.Hi)) throw StudyError(at + "LO must be below HI");
    return p;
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
    TRunRequest request;
    request.Scenario = &d;
    const TRunReport& r = runner.Check(request);
    if (r.Errors.empty()) return {};
    std::string first(Trim(r.Errors.front()));
    if (all) *all = r.RefusedBy == TRefusingCheck::Quick ? std::vector<std::string>{first} : r.Errors;
    return first;
}

}  // namespace

void CheckCalibration(const TFitProblem& problem)
{
    std::vector<std::string> errors;
    if (const std::string first = FirstProblem(problem.Base, &errors); !first.empty())
        throw InputErrorsFound(problem.BasePath + ": the base scenario has input errors", errors);
    if (problem.Parameters.empty()) throw StudyError("a calibration needs at least one --fit SYMBOL=LO:HI");
    TPageModel basePage;
    basePage.Open(problem.Base);
    for (size_t k = 0; k < problem.Parameters.size(); ++k) {
        const TFitParameter& p = problem.Parameters[k];
        const std::string at = "--fit " + p.Argument + ": ";
        for (size_t j = 0; j < k; ++j)
            if (problem.Parameters[j].Field == p.Field) throw StudyError(at + std::string(p.Symbol()) + " is already fitted");
        if (!basePage.IsEnabled(p.Field->Control)) {
            throw StudyError(at + std::string(p.Symbol()) + " does not apply in " + FileNamePart(problem.BasePath) +
                             ": the input page greys it");
        }
        for (double bound : {p.Lo, p.Hi}) {
            TPageModel page = basePage;
            const std::string text = ValueText(bound);
            std::string refused = page.Type(p.Field->Control, text).Message;
            if (refused.empty()) {
                TScenario d;
                std::string file;
                SaveAsFileHolds(page, problem.Base, problem.BasePath, d, file);
                refused = FirstProblem(d);
            }
            if (!refused.empty())
                throw StudyError(at + "the checks refuse " + std::string(p.Symbol()) + " = " + text + ": " + refused);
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
    SaveAsFileHolds(Page, Problem.Base, Problem.BasePath, D, Text);
    for (const TFitParameter& p : Problem.Parameters) run.Values.push_back(ParameterValue(D, p));
    return true;
}

// The one place where a calibration runs a scenario: the prepared scenario (the values typed on
// the base's page, the page saved, the scenario as its input file holds it) run by the run
// service, with the schedule's changes.
void TFitRunner::Compute(TFitRun& run)
{
    Index.Reset();
    TRunRequest request;
    request.Scenario = &D;
    request.InputPath = Problem.BasePath;
    request.Schedule = &Problem.Schedule;
    request.Observer = &Observer;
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
