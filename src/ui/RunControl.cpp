// The run control: the save, the step dialogue over the series driver, and the lists.
#include "ui/RunControl.h"

#include "engine/Series.h"
#include "engine/RunFiles.h"
#include "scenario/InputCheck.h"
#include "scenario/InputFile.h"
#include "common/NumberText.h"
#include "common/FileMessages.h"
#include "common/FileRead.h"
#include "common/Messages.h"
#include "common/SafeWrite.h"
#include "ui/InputPage.h"
#include "ui/OutputPage.h"
#include "ui/WarningForm.h"

#include <QFrame>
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

std::string ContinuedSeriesNote(const std::string& endedInput, int lastStep)
{
    // The file's name alone, so that the note fits beside the page's status text.
    return "This series goes on from the water table and salinities after step " + std::to_string(lastStep) +
           " of " + FileNamePart(endedInput) + ".";
}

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
    DataMod.FileName = InputFileNameFor(*path);
    if (FileExists(DataMod.FileName)) return Prompts.AskYesNo("The file already exists, overwrite?");
    return true;
}

// Steps 1 to 8 of " Save / run ": the file name, the page copied into the record, the quick
// check and the rules for the name; false when the save ends there. created tells whether the
// save made the file, empty, for the name.
bool TRunControl::PrepareSave(bool& created)
{
    TInputPage& page = *Desktop.InputPage;
    for (;;) {
        if (!AskInputFileName() || State.SaveDialogCancelled) {
            Prompts.Show(TMessageId::InputNotSaved);
            return false;
        }
        // A name with a line break or a tab would break the lines of the files that name it.
        if (HasControlCharacter(DataMod.FileName)) {
            Prompts.ShowMessage(ControlCharacterMessage(DataMod.FileName));
            continue;
        }
        DataMod.Title1 = page.Text(TPageControl::Title1);
        DataMod.Title2 = page.Text(TPageControl::Title2);
        PageToRecord(DataMod, page);
        // What runs is what the input file holds: the values as its columns keep them, which
        // the checks then judge.
        try {
            RoundAsInputFileHolds(DataMod);
        } catch (const FileError& e) {
            Prompts.ShowFailure(e);
            return false;
        }
        if (!CheckBeforeSave(DataMod, Prompts)) return false;

        created = false;
        if (!FileExists(DataMod.FileName)) {
            // A file that cannot be created now is reported when the input is written.
            try {
                WriteFilePlain(DataMod.FileName, "");
                created = true;
            } catch (const FileError&) {
            }
        }
        const std::string name = FileNamePart(DataMod.FileName);
        if (std::count(name.begin(), name.end(), '.') > 1) {
            Prompts.Show(TMessageId::TooManyDots);
            continue;
        }
        Desktop.Aux.WarningForm->hide();
        NumberTheStep();
        if (SeriesAtStart()) {
            DataMod.SeriesFileName = DataMod.FileName;
            State.RunFolder = FolderPart(DataMod.FileName);
        }
        const std::string seriesFolder = FolderPart(DataMod.SeriesFileName);
        if (!SeriesAtStart() && DataMod.FileName != DataMod.SeriesFileName &&
            FolderPart(DataMod.FileName) != seriesFolder) {
            if (created) RemoveFile(DataMod.FileName);
            Prompts.Show(TMessageId::DataPathFixed, {seriesFolder});
            Desktop.Dialogs.SetInitialFolder(TFileDialog::InputSave, seriesFolder);
            continue;
        }
        return true;
    }
}

bool TRunControl::SeriesAtStart() const { return Desktop.CalcState.StepsDone == 0; }

// Showing the intro page and "Close output" leave the step number at 0. The step about to be
// computed is step 1 when it starts a series, and otherwise the step after the records the
// series holds; a step numbered 0 would add a step to the series and name its records wrongly.
void TRunControl::NumberTheStep()
{
    if (SeriesAtStart()) DataMod.StepNo = 1;
    else if (DataMod.StepNo == 0) DataMod.StepNo = Desktop.CalcState.StepsDone;
}

// The desktop's part in a series: the progress box, the lists, the step's files and the
// step dialogue. After "Run to the end" the remaining steps run without questions and without
// pauses under a progress dialogue whose Cancel stops the series as No would.
class TRunControl::TStepDialogue : public TSeriesControl {
public:
    explicit TStepDialogue(TRunControl& control) : Control(control) {}

    int Steps = 0;         // steps computed in this chain
    std::string Warnings;  // the warnings of those steps, in order

    void BeforeStep() override
    {
        Control.Desktop.InputPage->ShowProgress(" Calculating .....");
        if (Progress) Progress->SetStep(Control.DataMod.StepNo, Control.DataMod.Nm);
    }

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
        // The series' last step so far: where a series started after it goes on from.
        Control.EndedSeriesSteps = Control.DataMod.StepNo;
        Control.EndedSeriesInput = Control.Desktop.CalcState.ResultBaseName;
        for (const TStepRecord& r : records) Warnings += r.Warnings;
        RemoveFile(Control.WarningListPath());
        TOutputPage& output = *Control.Desktop.OutputPage;
        for (QPushButton* b : {output.GroupFileButton(), output.CloseButton(), output.SymbolsButton()}) b->show();
        if (Progress) {
            Control.Desktop.InputPage->HideProgress();
        } else {
            Control.FinishStep();
        }
    }

    TNextStep Decide(int n) override
    {
        TDataMod& d = Control.DataMod;
        UiPrompts& prompts = Control.Prompts;
        const std::string result = ReplaceExtension(d.SeriesFileName, ".res");
        if (Progress) {
            if (!Progress->Cancelled()) return TNextStep::Continue;
            prompts.ShowMessage(SeriesDiscontinuedMessage(result));
            return TNextStep::Stop;
        }
        // The series' first input file as it was saved (myfield.INP, or the myfield.inp it
        // replaced).
        const std::string input = Control.Desktop.CalcState.ResultBaseName;
        prompts.ShowMessage(StepEndMessage(input, d.Nm, n, result));
        switch (prompts.AskContinue(ContinueQuestion(n + 1))) {
        case TContinueAnswer::No:
            prompts.ShowMessage(SeriesDiscontinuedMessage(result));
            return TNextStep::Stop;
        case TContinueAnswer::RunToEnd:
            Progress = prompts.StartProgress(d.Nm);
            Control.Desktop.OutputPage->SetGridVisible(false);
            return TNextStep::Continue;
        case TContinueAnswer::Yes:
            break;
        }
        if (prompts.AskYesNo(InputChangesQuestion)) {
            prompts.Show(TMessageId::InputChanges);
            return TNextStep::ChangeInput;
        }
        Control.Desktop.OutputPage->SetGridVisible(false);
        return TNextStep::Continue;
    }

    void SeriesEnded() override
    {
        Progress.reset();
        Control.Prompts.ShowMessage(SeriesEndMessage(ReplaceExtension(Control.DataMod.SeriesFileName, ".res")));
    }

    // Closes the progress dialogue of a run to the end.
    void EndProgress() { Progress.reset(); }

private:
    TRunControl& Control;
    std::unique_ptr<StepProgress> Progress;
};

void TRunControl::InputSave_Execute()
{
    TInputPage& page = *Desktop.InputPage;
    bool created = false;
    if (!PrepareSave(created)) return;

    Desktop.Dialogs.SetDialogFolders(Desktop.Dialogs.WorkingFolder());
    DataMod.SeriesEnded = false;
    TSeries series(DataMod, Desktop.CalcState);
    if (State.NewSeriesPending) {
        series.StartNew(DataMod.FileName);
        State.NewSeriesPending = false;
        EndedSeriesSteps = 0;
    } else if (SeriesAtStart()) {
        // A series that goes on from where the last one ended writes files of its own, named
        // after its first input file as its messages and the output page name them; the
        // files of the series before are left as they are. Its initial values are that
        // series' last state, not the page's, and the status bar says so while it runs.
        if (EndedSeriesSteps > 0)
            Desktop.ShowStatus(std::string(InputPageStatus) + "  " +
                               ContinuedSeriesNote(EndedSeriesInput, EndedSeriesSteps));
        Desktop.CalcState.ResultBaseName = DataMod.FileName;
    }

    // A file that cannot be written ends the save with its message: nothing was saved, and
    // the empty file made for the name goes again.
    try {
        WriteInputFile(DataMod, DataMod.FileName);
    } catch (const FileError& e) {
        if (created) RemoveFile(DataMod.FileName);
        Prompts.ShowFailure(e);
        return;
    } catch (...) {
        if (created) RemoveFile(DataMod.FileName);
        throw;
    }
    page.PageSaved();
    page.ShowFileName(DataMod.FileName);

    page.ShowProgress(" Saving the data");
    Pause(ProgressPause);
    if (!Prompts.AskYesNo("The data were saved in: " + DataMod.FileName + ". Do you wish" +
                          " to do the calculations?")) {
        page.HideProgress();
        return;
    }
    TStepDialogue steps(*this);
    try {
        series.Run(steps);
    } catch (...) {
        // A step that failed: the warnings of the steps before it are still reported.
        steps.EndProgress();
        page.HideProgress();
        ReportWarnings(steps.Warnings);
        throw;
    }
    steps.EndProgress();
    if (steps.Steps == 0) return;  // the input errors are on the output page
    ReportWarnings(steps.Warnings);
    TOutputPage& output = *Desktop.OutputPage;
    if (DataMod.SeriesEnded || Desktop.CalcState.BottomReached) {
        State.OutputLoaded = true;
        output.SaveGroupButton()->hide();
        output.ViewGraphButton()->hide();
        Desktop.ShowPage(Desktop.OutputPage);
    }
    output.Panel()->hide();
}

// A failed full check: the output page lists the errors. A first step leaves no result files;
// a later one keeps the records already written.
void TRunControl::ShowInputErrors()
{
    TOutputPage& output = *Desktop.OutputPage;
    Prompts.Show(TMessageId::InputErrors);
    State.OutputLoaded = false;
    for (QPushButton* b : {output.GroupFileButton(), output.CloseButton(), output.SymbolsButton()}) b->hide();
    Desktop.ShowPage(Desktop.OutputPage);
    Desktop.InputPage->HideProgress();
    if (SeriesAtStart()) {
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

// The warnings of a chain of steps, reported once when it ends: the message, then the warning
// window with every step's lines in order.
void TRunControl::ReportWarnings(const std::string& warnings)
{
    std::vector<std::string> lines = WarningListLines(warnings);
    State.WarningsGiven = lines.size() > 2;
    if (!State.WarningsGiven) return;
    State.WarningLineCount = static_cast<int>(lines.size());
    DataMod.WarningLines = std::move(lines);
    Prompts.Show(TMessageId::RuntimeWarnings);
    Desktop.Aux.WarningForm->Fill(DataMod.WarningLines, static_cast<size_t>(State.WarningLineCount));
    Desktop.Aux.WarningForm->show();
}

}  // namespace kestramo::ui
