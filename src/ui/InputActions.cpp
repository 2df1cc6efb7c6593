// The input page's show handler and the action "&InputOpen".
#include "scenario/InputFile.h"
#include "common/TextFile.h"
#include "ui/InputPage.h"
#include "ui/MainForm.h"
#include "ui/WarningForm.h"

#include <QAction>

#include <algorithm>

namespace kestramo::ui {

void TMainForm::Input_TabSheetShow()
{
    TInputPage& page = *Input_TabSheet;
    page.ScrollToTop();
    ShowStatus("Enter data or use \"Open\" to see examples of input files in any folder or to edit "
               "existing files. Thereafter use \"Save / run\".");
    InputSave->setEnabled(true);
    if (State.OutputLoaded) RecordToPage(DataMod, page);
    if (!State.InputFileOpened) {
        // Until a file is opened the page starts from the start defaults.
        DataMod.NS = 1;
        DataMod.Kd = 1;
        DataMod.A[1] = 0.5;
        DataMod.B[1] = 0.3;
        page.SetEnabled(TPageControl::GrwtSalIn, false);
        page.SetEnabled(TPageControl::InitSalTrans, false);
        DataMod.Tst = "Month";
        page.SetIndex(TPageControl::TimeStep, 0);
    } else {
        const int index = TimeStepIndex(DataMod.Tst);
        if (index >= 0) page.SetIndex(TPageControl::TimeStep, index);
    }
}

void TMainForm::InputOpen_Execute()
{
    TInputPage& page = *Input_TabSheet;
    const std::optional<std::string> path = Dialogs.Run(TFileDialog::InputOpen);
    if (!path) {
        Prompts.ShowMessage("No input file was selected");
        return;
    }
    DataMod.FileName = *path;
    if (!FileExists(DataMod.FileName)) {
        Prompts.ShowMessage("File does not exist, please select another one,");
        return;
    }
    ReadInputFile(DataMod, DataMod.FileName, Prompts);

    DataMod.Tst.erase(std::remove(DataMod.Tst.begin(), DataMod.Tst.end(), ' '), DataMod.Tst.end());
    const int index = TimeStepIndex(DataMod.Tst);
    if (index >= 0) page.SetIndex(TPageControl::TimeStep, index);
    RecordToPage(DataMod, page);

    CalcState.StepsDone = 0;
    DataMod.StepNo = 0;
    State.NewSeriesPending = true;

    Aux.WarningForm->hide();
    page.ShowFileName(DataMod.FileName);
    ShowStatus("Edit the data.  Then use \"Save/run\", after which calculations will be done.");
    page.SetText(TPageControl::Title1, DataMod.Title1);
    page.SetText(TPageControl::Title2, DataMod.Title2);

    Dialogs.SetDialogFolders(Dialogs.WorkingFolder());
    InputSave->setEnabled(true);
    State.InputFileOpened = true;
}

}  // namespace kestramo::ui
