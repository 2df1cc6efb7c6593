// The run control: the save, the step dialogue over the series driver, and the lists.
#include "ui/RunControl.h"

#include "engine/Series.h"
#include "engine/RunFiles.h"
#include "scenario/InputCheck.h"
#include "scenario/InputFile.h"
#include "common/NumberText.h"
#include "common/TextFile.h"
#include "ui/InputPage.h"
#include "ui/OutputPage.h"
#include "ui/WarningForm.h"

#include <QPushButton>
#include <QThread>

#include <algorithm>
#include <filesystem>

namespace kestramo::ui {

namespace {

constexpr int ProgressPause = 500;

void RemoveFile(const std::string& path)
{
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

}  // namespace

TRunControl::TRunControl(TDesktop& desktop)
    : Desktop(desktop),
      DataMod(desktop.DataMod),
      State(desktop.State),
      Prompts(desktop.Prompts),
      Pause([](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); })
{
}

std::string TRunControl::ErrorListPath() const { return State.StartFolder + "/Error.lst"; }
std::string TRunControl::WarningListPath() const { return State.StartFolder + "/Warning.lst"; }

bool TRunControl::AskInputFileName()
{
    State.SaveDialogCancelled = false;
    const std::optional<std::string> path = Desktop.Dialogs.Run(TFileDialog::InputSave);
    if (!path) {
        State.SaveDialogCancelled = true;
        return false;
    }
    DataMod.FileName = ReplaceExtension(*path, ".INP");
    if (FileExists(DataMod.FileName)) return Prompts.AskYesNo("The file already exists, overwrite?");
    return true;
}

// Steps 1 to 8 of " Save / run ": the file name, the page copied into the record, the quick
// check and the rules for the name; false when the save ends there.
bool TRunControl::PrepareSave()
{
    TInputPage& page = *Desktop.InputPage;
    for (;;) {
        if (!AskInputFileName() || State.SaveDialogCancelled) {
            Prompts.ShowMessage("The input data were not saved");
            return false;
        }
        DataMod.Title1 = page.Text(TPageControl::Title1);
        DataMod.Title2 = page.Text(TPageControl::Title2);
        PageToRecord(DataMod, page);
        if (!CheckBeforeSave(DataMod, Prompts)) return false;

        bool created = false;
        if (!FileExists(DataMod.FileName)) created = WriteFilePlain(DataMod.FileName, "");
        const std::string name = FileNamePart(DataMod.FileName);
        if (std::count(name.begin(), name.end(), '.') > 1) {
            Prompts.ShowMessage("The number of dots (.) in the file name should not be greater than 1. Please adjust.");
            continue;
        }
        Desktop.Aux.WarningForm->hide();
        if (DataMod.StepNo < 2) {
            DataMod.SeriesFileName = DataMod.FileName;
            State.RunFolder = FolderPart(DataMod.FileName);
        }
        const std::string seriesFolder = FolderPart(DataMod.SeriesFileName);
        if (DataMod.StepNo >= 2 && DataMod.FileName != DataMod.SeriesFileName &&
            FolderPart(DataMod.FileName) != seriesFolder) {
            if (created) RemoveFile(DataMod.FileName);
            Prompts.ShowMessage(" During calculations with input changes, the data-path cannot be "
                                "changed. Please save the input file in  " + seriesFolder);
            Desktop.Dialogs.SetInitialFolder(TFileDialog::InputSave, seriesFolder);
            continue;
        }
        return true;
    }
}

// The desktop's part in a series.
class TRunControl::TStepDialogue : public TSeriesControl {
public:
    explicit TStepDialogue(TRunControl& control) : Control(control) {}

    // Steps computed in this run; the handler reports the warnings once for each, as the
    // chain of steps always has.
    int Steps = 0;

    void BeforeStep() override { Control.Desktop.InputPage->ShowProgress(" Calculating ....."); }

    void InputChecked(const std::vector<std::string>& violations) override
    {
        TMainState& state = Control.State;
        WriteErrorList(Control.ErrorListPath(), violations);
        state.ErrorsFound = !violations.empty();
        if (state.ErrorsFound) {
            Control.DataMod.ErrorLines = ErrorListLines(violations);
            state.ErrorLineCount = static_cast<int>(Control.DataMod.ErrorLines.size());
        }
        RemoveFile(Control.ErrorListPath());
        state.RunDone = true;
        if (state.ErrorsFound) Control.ShowInputErrors();
    }

    void ComputeStep(TScenario&, TSeriesProgress&, TCalcState&, std::vector<TStepRecord>& records) override
    {
        CalcTimeStep(Control.DataMod, Control.Desktop.CalcState, Control.WarningListPath(), records);
    }

    void StepDone(const std::vector<TStepRecord>& records) override
    {
        ++Steps;
        std::string warnings;
        for (const TStepRecord& r : records) warnings += r.Warnings;
        std::vector<std::string> lines = WarningListLines(warnings);
        Control.State.WarningsGiven = lines.size() > 2;
        if (Control.State.WarningsGiven) {
            Control.State.WarningLineCount = static_cast<int>(lines.size());
            Control.DataMod.WarningLines = std::move(lines);
        }
        RemoveFile(Control.WarningListPath());
        TOutputPage& output = *Control.Desktop.OutputPage;
        output.CloseButton()->show();
        output.SymbolsButton()->show();
        Control.FinishStep();
    }

    TNextStep Decide(int n) override
    {
        TDataMod& d = Control.DataMod;
        UiPrompts& prompts = Control.Prompts;
        const std::string result = ReplaceExtension(d.SeriesFileName, ".res");
        const std::string input = ReplaceExtension(Control.Desktop.CalcState.ResultBaseName, ".INP");
        prompts.ShowMessage(StepEndMessage(input, d.Nm, n, result));
        if (!prompts.AskYesNo(ContinueQuestion(n + 1))) {
            prompts.ShowMessage(SeriesDiscontinuedMessage(result));
            return TNextStep::Stop;
        }
        if (prompts.AskYesNo(InputChangesQuestion)) {
            prompts.ShowMessage(InputChangesMessage);
            return TNextStep::ChangeInput;
        }
        return TNextStep::Continue;
    }

    void SeriesEnded() override
    {
        Control.Prompts.ShowMessage(SeriesEndMessage(ReplaceExtension(Control.DataMod.SeriesFileName, ".res")));
    }

private:
    TRunControl& Control;
};

void TRunControl::InputSave_Execute()
{
    TInputPage& page = *Desktop.InputPage;
    if (!PrepareSave()) return;

    Desktop.Dialogs.SetDialogFolders(Desktop.Dialogs.WorkingFolder());
    DataMod.SeriesEnded = false;
    TSeries series(DataMod, DataMod, Desktop.CalcState);
    if (State.NewSeriesPending) {
        series.StartNew(DataMod.FileName);
        State.NewSeriesPending = false;
    }
    // A file that cannot be written ends the save with its message: nothing was saved.
    if (!WriteInputFile(DataMod, DataMod.FileName, Prompts)) return;

    page.ShowProgress(" Saving the data");
    Pause(ProgressPause);
    if (!Prompts.AskYesNo("The data were saved in: " + DataMod.FileName + ". Do you wish" +
                          " to do the calculations?")) {
        page.HideProgress();
        return;
    }
    TStepDialogue steps(*this);
    series.Run(steps);
    if (steps.Steps == 0) return;  // the input errors are on the output page
    for (int step = 0; step < steps.Steps && State.WarningsGiven; ++step) ShowWarnings();
    if (DataMod.SeriesEnded || Desktop.CalcState.BottomReached) {
        State.OutputLoaded = true;
        Desktop.ShowPage(Desktop.OutputPage);
    }
}

// A failed full check: the output page lists the errors. A first step leaves no result files;
// a later one keeps the records already written.
void TRunControl::ShowInputErrors()
{
    TOutputPage& output = *Desktop.OutputPage;
    Prompts.ShowMessage("One or more errors in the input were detected.");
    State.OutputLoaded = false;
    output.CloseButton()->hide();
    output.SymbolsButton()->hide();
    Desktop.ShowPage(Desktop.OutputPage);
    Desktop.InputPage->HideProgress();
    if (DataMod.StepNo < 2) {
        RemoveFile(ReplaceExtension(DataMod.FileName, ".res"));
        DataMod.FileName = ReplaceExtension(DataMod.FileName, ".frq");
        RemoveFile(DataMod.FileName);
    }
    RemoveFile(WarningListPath());
}

void TRunControl::FinishStep()
{
    Desktop.InputPage->AddProgress(" Finalizing ......");
    Pause(ProgressPause);
    Desktop.InputPage->HideProgress();
}

// The warning window gets the last step's warnings before it is shown.
void TRunControl::ShowWarnings()
{
    Prompts.ShowMessage(RuntimeWarningsMessage);
    Desktop.Aux.WarningForm->Fill(DataMod.WarningLines, static_cast<size_t>(State.WarningLineCount));
    Desktop.Aux.WarningForm->show();
}

}  // namespace kestramo::ui
