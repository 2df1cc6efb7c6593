// The run control: " Save / run " saves the input page as an input file, checks it, computes
// one time step and leads the user through the series: go on at once, change the input
// first, or stop. The steps that follow one another without input changes run in a loop.
#include "engine/Series.h"
#include "engine/TimeStep.h"
#include "scenario/InputCheck.h"
#include "scenario/InputFile.h"
#include "common/NumberText.h"
#include "common/TextFile.h"
#include "ui/InputPage.h"
#include "ui/OutputPage.h"
#include "ui/MainForm.h"
#include "ui/WarningForm.h"

#include <QAction>
#include <QPushButton>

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

std::string TMainForm::ErrorListPath() const { return State.StartFolder + "/Error.lst"; }
std::string TMainForm::WarningListPath() const { return State.StartFolder + "/Warning.lst"; }

bool TMainForm::AskInputFileName()
{
    State.SaveDialogCancelled = false;
    const std::optional<std::string> path = Dialogs.Run(TFileDialog::InputSave);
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
bool TMainForm::PrepareSave()
{
    TInputPage& page = *Input_TabSheet;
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
        Aux.WarningForm->hide();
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
            Dialogs.SetInitialFolder(TFileDialog::InputSave, seriesFolder);
            continue;
        }
        return true;
    }
}

void TMainForm::InputSave_Execute()
{
    TInputPage& page = *Input_TabSheet;
    if (!PrepareSave()) return;

    Dialogs.SetDialogFolders(Dialogs.WorkingFolder());
    CalcState.WarningListPath = WarningListPath();
    DataMod.SeriesEnded = false;
    if (State.NewSeriesPending) {
        DataMod.FirstStep = 1;
        DataMod.StepNo = 1;
        State.NewSeriesPending = false;
        CalcState.ResultBaseName = DataMod.FileName;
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
    RunCalculation();
    if (State.ErrorsFound) return;
    FinishStep();
    // The steps that follow without input changes. Each step of the chain, and this handler
    // itself, ends by reporting the warnings of the last step computed, as the chain did when
    // each step called the next.
    int levels = 1;
    if (!CalcState.BottomReached) {
        while (AskNextStep()) {
            const TStepOutcome step = FinishRun();
            if (!step.Ran) break;
            ++levels;
            if (!step.GoOn) break;
        }
    }
    for (int level = 0; level < levels && State.WarningsGiven; ++level) ShowWarnings();
    if (DataMod.SeriesEnded || CalcState.BottomReached) {
        State.OutputLoaded = true;
        ShowPage(Output_TabSheet);
    }
}

void TMainForm::RunCalculation()
{
    TInputPage& page = *Input_TabSheet;
    TOutputPage& output = *Output_TabSheet;
    page.ShowProgress(" Calculating .....");
    CheckInput(DataMod, ErrorListPath());
    const TListResult errors = ReadErrorList(DataMod, ErrorListPath());
    State.ErrorsFound = errors.HasEntries;
    if (errors.HasEntries) State.ErrorLineCount = errors.LineCount;
    RemoveFile(ErrorListPath());
    State.RunDone = true;

    if (!State.ErrorsFound) {
        CalcState.BottomReached = false;
        CalcTimeStep(DataMod, CalcState);
        const TListResult warnings = ReadWarningList(DataMod, WarningListPath());
        State.WarningsGiven = warnings.HasEntries;
        if (warnings.HasEntries) State.WarningLineCount = warnings.LineCount;
        RemoveFile(WarningListPath());
        output.CloseButton()->show();
        output.SymbolsButton()->show();
        return;
    }
    Prompts.ShowMessage("One or more errors in the input were detected.");
    State.OutputLoaded = false;
    output.CloseButton()->hide();
    output.SymbolsButton()->hide();
    ShowPage(Output_TabSheet);
    page.HideProgress();
    if (DataMod.StepNo < 2) {
        RemoveFile(ReplaceExtension(DataMod.FileName, ".res"));
        DataMod.FileName = ReplaceExtension(DataMod.FileName, ".frq");
        RemoveFile(DataMod.FileName);
    }
    RemoveFile(WarningListPath());
}

void TMainForm::FinishStep()
{
    Input_TabSheet->AddProgress(" Finalizing ......");
    Pause(ProgressPause);
    Input_TabSheet->HideProgress();
}

TMainForm::TStepOutcome TMainForm::FinishRun()
{
    RunCalculation();
    if (State.ErrorsFound) return {};
    FinishStep();
    return {true, !CalcState.BottomReached};
}

bool TMainForm::AskNextStep()
{
    const std::string result = ReplaceExtension(DataMod.SeriesFileName, ".res");
    const int n = DataMod.StepNo;
    DataMod.StepNo = n + 1;
    if (DataMod.StepNo <= DataMod.Nm) {
        Prompts.ShowMessage(StepEndMessage(ReplaceExtension(CalcState.ResultBaseName, ".INP"),
                                           DataMod.Nm, n, result));
        if (!Prompts.AskYesNo(ContinueQuestion(n + 1))) {
            Prompts.ShowMessage(SeriesDiscontinuedMessage(result));
            EndSeries(DataMod, CalcState);
            return false;
        }
        if (Prompts.AskYesNo(InputChangesQuestion)) {
            Prompts.ShowMessage(InputChangesMessage);
            return false;
        }
        return true;
    }
    if (DataMod.StepNo == DataMod.Nm + 1) {
        Prompts.ShowMessage(SeriesEndMessage(result));
        EndSeries(DataMod, CalcState);
    }
    return false;
}

// The warning window gets the last step's warnings before it is shown.
void TMainForm::ShowWarnings()
{
    Prompts.ShowMessage(RuntimeWarningsMessage);
    Aux.WarningForm->Fill(DataMod.WarningLines, static_cast<size_t>(State.WarningLineCount));
    Aux.WarningForm->show();
}

void TMainForm::ShowBottomMessage()
{
    if (CalcState.BottomReached && !DataMod.SeriesEnded) Prompts.ShowMessage(BottomReachedMessage);
}

}  // namespace kestramo::ui
