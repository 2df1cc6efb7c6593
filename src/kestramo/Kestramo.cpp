// The library functions; see Kestramo.h.
#include "kestramo/Kestramo.h"

#include "common/Prompts.h"
#include "common/TextFile.h"
#include "engine/ResultText.h"
#include "engine/RunFiles.h"
#include "output/ResultReader.h"
#include "scenario/InputCheck.h"
#include "scenario/InputFile.h"
#include "scenario/SymbolTable.h"

#include <sstream>

namespace kestramo {

namespace {

// Collects the messages an operation would show, for an exception or a list.
class TCollectedPrompts : public Prompts {
public:
    void ShowMessage(const TMessage& message) override { Messages.push_back(message.Text); }
    bool AskYesNo(const std::string&) override { return false; }
    std::vector<std::string> Messages;
};

}  // namespace

TScenario ReadScenario(const std::string& path)
{
    TScenario d;
    TCollectedPrompts prompts;
    if (!ReadInputFile(d, path, prompts)) throw FileError(prompts.Messages.empty() ? path : prompts.Messages.front());
    return d;
}

void WriteScenario(const TScenario& scenario, const std::string& path)
{
    TCollectedPrompts prompts;
    if (!WriteInputFile(scenario, path, prompts)) throw FileError(prompts.Messages.empty() ? path : prompts.Messages.front());
}

std::vector<std::string> CheckScenario(const TScenario& scenario)
{
    TCollectedPrompts prompts;
    CheckBeforeSave(scenario, prompts);
    std::vector<std::string> problems = std::move(prompts.Messages);
    const std::vector<std::string> violations = InputViolations(scenario);
    problems.insert(problems.end(), violations.begin(), violations.end());
    return problems;
}

TSeriesResult RunScenario(const TScenario& scenario, const std::string& inputPath, const TRecordObserver& onRecord,
                          bool keepRecords)
{
    TScenario d = scenario;
    TCalcState s;
    return RunSeries(d, s, inputPath, onRecord, keepRecords);
}

namespace {

// Stops after every step, so that each run of the series computes one.
class TOneStep : public TSeriesControl {
public:
    std::vector<TStepRecord>* Records = nullptr;
    std::vector<std::string>* Violations = nullptr;
    void InputChecked(const std::vector<std::string>& violations) override { *Violations = violations; }
    void StepDone(const std::vector<TStepRecord>& records) override { *Records = records; }
    TNextStep Decide(int) override { return TNextStep::ChangeInput; }
};

}  // namespace

TSeriesSteps::TSeriesSteps(TScenario scenario, std::string inputPath) : D(std::move(scenario)), Series(D, P, S)
{
    P.SeriesFileName = inputPath;
    Series.StartNew(inputPath);
}

bool TSeriesSteps::Next()
{
    Last.clear();
    if (Over) return false;
    TOneStep control;
    control.Records = &Last;
    control.Violations = &Violations;
    Stopped = Series.Run(control);
    Over = Stopped != TSeriesStop::InputChange;
    return !Last.empty();
}

void WriteResultFiles(const std::vector<TStepRecord>& records, const std::string& inputPath,
                      const std::string& outputFolder)
{
    if (HasControlCharacter(inputPath) || HasControlCharacter(outputFolder))
        throw FileError(ControlCharacterMessage(HasControlCharacter(inputPath) ? inputPath : outputFolder));
    TRunTexts texts;
    // The banner names the result file where it is written.
    AppendRecords(texts, records.data(), records.size(), inputPath,
                  outputFolder.empty() ? std::string() : RunFilePath(inputPath, ".RES", outputFolder));
    WriteRunTexts(texts, RunFilePath(inputPath, ".res", outputFolder), RunFilePath(inputPath, ".frq", outputFolder));
}

std::vector<TStepRecord> ReadResultFile(const std::string& path)
{
    std::string text, reason;
    if (!ReadWholeFile(path, text, &reason)) throw FileError(CouldNotOpenMessage(path, false, reason));
    return ReadResultRecords(text, path);
}

std::vector<TSymbolInfo> Symbols()
{
    std::vector<TSymbolInfo> out;
    for (const TSymbol& s : SymbolTable()) {
        TSymbolInfo i;
        i.Symbol = s.Symbol;
        i.Kind = KindName(s.Kind);
        i.Type = TypeName(s.Type);
        i.PerSeason = s.PerSeason;
        i.Unit = s.Unit;
        i.LongName = s.LongName;
        i.Description = s.Description;
        i.Applies = AppliesText(s);
        i.Default = s.Default;
        i.PageLabel = s.Page.Caption;
        i.InputGroup = s.Inp.Group;
        i.ResultLine = s.Res.Line;
        out.push_back(std::move(i));
    }
    return out;
}

}  // namespace kestramo
