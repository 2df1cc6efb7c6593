// The input page's show handler and the action "&InputOpen".
#include "scenario/InputFile.h"
#include "common/FileRead.h"
#include "common/Messages.h"
#include "ui/InputPage.h"
#include "ui/WarningForm.h"

#include <QAction>

#include <algorithm>

namespace kestramo::ui {

const char* const InputPageStatus = "Enter data or use \"Open\" to see examples of input files in any folder or to "
                                    "edit existing files. Thereafter use \"Save / run\".";

void TInputPage::Input_TabSheetShow()
{
    const TMainState& state = Desktop.State;
    ScrollToTop();
    Desktop.ShowStatus(InputPageStatus);
    Desktop.InputSave->setEnabled(true);
    // What the user typed since the last save or open stays as typed: neither the record nor
    // the start defaults (the time step among them) replace it.
    if (Edited) return;
    if (state.OutputLoaded) RecordToPage(DataMod, *this);
    if (!state.InputFileOpened) {
        // Until a file is opened the page starts from the start defaults.
        DataMod.NS = 1;
        DataMod.Kd = 1;
        DataMod.A[1] = 0.5;
        DataMod.B[1] = 0.3;
        SetEnabled(TPageControl::GrwtSalIn, false);
        SetEnabled(TPageControl::InitSalTrans, false);
        DataMod.Tst = "Month";
        SetIndex(TPageControl::TimeStep, 0);
    } else {
        const int index = TimeStepIndex(DataMod.Tst);
        if (index >= 0) SetIndex(TPageControl::TimeStep, index);
    }
}

void TInputPage::InputOpen_Execute()
{
    FileDialogs& dialogs = Desktop.Dialogs;
    const std::optional<std::string> path = dialogs.Run(TFileDialog::InputOpen);
    if (!path) {
        Prompts.Show(TMessageId::NoInputFileSelected);
        return;
    }
    OpenInputFile(*path);
}

bool TInputPage::OpenInputFile(const std::string& path)
{
    FileDialogs& dialogs = Desktop.Dialogs;
    DataMod.FileName = path;
    if (!FileExists(DataMod.FileName)) {
        Prompts.Show(TMessageId::FileMissing);
        return false;
    }
    // A file that cannot be read is reported, and the page is filled from the record as it is.
    try {
        ReadInputFile(DataMod, DataMod.FileName, Prompts);
    } catch (const FileError& e) {
        Prompts.ShowFailure(e);
    }

    DataMod.Tst.erase(std::remove(DataMod.Tst.begin(), DataMod.Tst.end(), ' '), DataMod.Tst.end());
    const int index = TimeStepIndex(DataMod.Tst);
    if (index >= 0) SetIndex(TPageControl::TimeStep, index);
    RecordToPage(DataMod, *this);

    Desktop.CalcState.StepsDone = 0;
    DataMod.StepNo = 0;
    Desktop.State.NewSeriesPending = true;

    Desktop.Aux.WarningForm->hide();
    ShowFileName(DataMod.FileName);
    Desktop.ShowStatus("Edit the data.  Then use \"Save/run\", after which calculations will be done.");
    SetText(TPageControl::Title1, DataMod.Title1);
    SetText(TPageControl::Title2, DataMod.Title2);

    dialogs.SetDialogFolders(dialogs.WorkingFolder());
    Desktop.InputSave->setEnabled(true);
    Desktop.State.InputFileOpened = true;
    Edited = false;
    return true;
}

}  // namespace kestramo::ui
