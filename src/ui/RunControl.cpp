// The run control: " Save / run " saves the input page as an input file, checks it, computes
// one time step and leads the user through the series: go on at once, change the input
// first, or stop. The series driver runs the steps; the desktop's part in it is the progress
// box, the error and warning lists, the step's files and the step dialogue.
#include "engine/Series.h"
#include "engine/RunFiles.h"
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

// The desktop's part in a series.
class TMainForm::TStepDialogue : public TSeriesControl {
public:
    explicit TStepDialogue(TMainForm& form) : Form(form) {}

    // Steps computed in this run; the handler reports the warnings once for each, as the
    // chain of steps always has.
    int Steps = 0;

    void BeforeStep() override { Form.Input_TabSheet->ShowProgress(" Calculating ....."); }

    void InputChecked(const std::vector<std::string>& violations) override
    {
        TMainState& state = Form.State;
        WriteErrorList(Form.ErrorListPath(), violations);
        state.ErrorsFound = !violations.empty();
        if (state.ErrorsFound) {
            Form.DataMod.ErrorLines = ErrorListLines(violations);
            state.ErrorLineCount = static_cast<int>(Form.DataMod.ErrorLines.size());
        }
        RemoveFile(Form.ErrorListPath());
        state.RunDone = true;
        if (state.ErrorsFound) Form.ShowInputErrors();
    }

    void ComputeStep(TScenario&, TSeriesProgress&, TCalcState&, std::vector<TStepRecord>& records) override
    {
        CalcTimeStep(Form.DataMod, Form.CalcState, Form.WarningListPath(), records);
    }

    void StepDone(const std::vector<TStepRecord>& records) override
    {
        ++Steps;
        std::string warnings;
        for (const TStepRecord& r : records) warnings += r.Warnings;
        std::vector<std::string> lines = WarningListLines(warnings);
        Form.State.WarningsGiven = lines.size() > 2;
        if (Form.State.WarningsGiven) {
            Form.State.WarningLineCount = static_cast<int>(lines.size());
            Form.DataMod.WarningLines = std::move(lines);
        }
        RemoveFile(Form.WarningListPath());
        TOutputPage& output = *Form.Output_TabSheet;
        output.CloseButton()->show();
        output.SymbolsButton()->show();
        Form.FinishStep();
    }

    TNextStep Decide(int n) override
    {
        TDataMod& d = Form.DataMod;
        UiPrompts& prompts = Form.Prompts;
        const std::string result = ReplaceExtension(d.SeriesFileName, ".res");
        prompts.ShowMessage(StepEndMessage(ReplaceExtension(Form.CalcState.ResultBaseName, ".INP"), d.Nm, n, result));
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
        Form.Prompts.ShowMessage(SeriesEndMessage(ReplaceExtension(Form.DataMod.SeriesFileName, ".res")));
    }

private:
    TMainForm& Form;
};

void TMainForm::InputSave_Execute()
{
    TInputPage& page = *Input_TabSheet;
    if (!PrepareSave()) return;

    Dialogs.SetDialogFolders(Dialogs.WorkingFolder());
    DataMod.SeriesEnded = false;
    TSeries series(DataMod, DataMod, CalcState);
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
    if (DataMod.SeriesEnded || CalcState.BottomReached) {
        State.OutputLoaded = true;
        ShowPage(Output_TabSheet);
    }
}

// A failed full check: the output page lists the errors. A first step leaves no result files;
// a later one keeps the records already written.
void TMainForm::ShowInputErrors()
{
    TOutputPage& output = *Output_TabSheet;
    Prompts.ShowMessage("One or more errors in the input were detected.");
    State.OutputLoaded = false;
    output.CloseButton()->hide();
    output.SymbolsButton()->hide();
    ShowPage(Output_TabSheet);
    Input_TabSheet->HideProgress();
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

// The warning window gets the last step's warnings before it is shown.
void TMainForm::ShowWarnings()
{
    Prompts.ShowMessage(RuntimeWarningsMessage);
    Aux.WarningForm->Fill(DataMod.WarningLines, static_cast<size_t>(State.WarningLineCount));
    Aux.WarningForm->show();
}

}  // namespace kestramo::ui
