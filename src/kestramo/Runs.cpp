// The library's runs: a scenario run with its checks, a whole series, and a series step by
// step; see Kestramo.h.
#include "kestramo/Kestramo.h"

#include "engine/Series.h"
#include "study/ScenarioRun.h"

namespace kestramo {

namespace {

TRunRequest RequestOf(const TScenario& scenario, const std::string& inputPath, const TRunOptions& options)
{
    TRunRequest request;
    request.Scenario = &scenario;
    request.InputPath = inputPath;
    request.Name = options.Name;
    request.Schedule = options.Changes ? &options.Changes->Changes() : nullptr;
    request.Observer = options.OnRecord ? &options.OnRecord : nullptr;
    request.KeepRecords = options.KeepRecords;
    return request;
}

}  // namespace

TRunReport RunChecked(const TScenario& scenario, const std::string& inputPath, const TRunOptions& options)
{
    TScenarioRunner runner;
    return runner.Run(RequestOf(scenario, inputPath, options));
}

TRunReport CheckRun(const TScenario& scenario, const std::string& inputPath, const TRunOptions& options)
{
    TScenarioRunner runner;
    return runner.Check(RequestOf(scenario, inputPath, options));
}

TSeriesResult RunScenario(const TScenario& scenario, const std::string& inputPath, const TRecordObserver& onRecord,
                          bool keepRecords)
{
    TRunOptions options;
    options.OnRecord = onRecord;
    options.KeepRecords = keepRecords;
    TRunReport report = RunChecked(scenario, inputPath, options);
    if (report.Failure) std::rethrow_exception(report.Failure);
    return std::move(static_cast<TSeriesResult&>(report));
}

// The series of TSeriesSteps, and what its last step left.
struct TSeriesSteps::TSteps {
    TSteps(TScenario scenario, const std::string& inputPath) : D(std::move(scenario)), Series(D, P, S)
    {
        P.SeriesFileName = inputPath;
        Series.StartNew(inputPath);
    }
    TScenario D;
    TSeriesProgress P;
    TCalcState S;
    TSeries Series;
    std::vector<TStepRecord> Last;
    std::vector<std::string> Violations;
    TSeriesStop Stopped = TSeriesStop::InputChange;
    bool Over = false;
};

namespace {

// Stops after every step, so that each run of the series computes one.
class TOneStep : public TSeriesControl {
public:
    TOneStep(std::vector<TStepRecord>& records, std::vector<std::string>& violations)
        : Records(records), Violations(violations)
    {
    }
    void InputChecked(const std::vector<std::string>& violations) override { Violations = violations; }
    void StepDone(const std::vector<TStepRecord>& records) override { Records = records; }
    TNextStep Decide(int) override { return TNextStep::ChangeInput; }

private:
    std::vector<TStepRecord>& Records;
    std::vector<std::string>& Violations;
};

}  // namespace

TSeriesSteps::TSeriesSteps(TScenario scenario, std::string inputPath)
    : P(std::make_unique<TSteps>(std::move(scenario), inputPath))
{
}

TSeriesSteps::~TSeriesSteps() = default;

TScenario& TSeriesSteps::Scenario() { return P->D; }
int TSeriesSteps::StepNo() const { return P->P.StepNo; }
const std::vector<TStepRecord>& TSeriesSteps::Records() const { return P->Last; }
TSeriesStop TSeriesSteps::Stop() const { return P->Stopped; }
const std::vector<std::string>& TSeriesSteps::Errors() const { return P->Violations; }

bool TSeriesSteps::Next()
{
    P->Last.clear();
    if (P->Over) return false;
    TOneStep control(P->Last, P->Violations);
    P->Stopped = P->Series.Run(control);
    P->Over = P->Stopped != TSeriesStop::InputChange;
    return !P->Last.empty();
}

}  // namespace kestramo
