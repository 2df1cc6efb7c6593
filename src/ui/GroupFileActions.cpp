// "Save group" and "Group file": the dialogues and the page around the core's group-file
// steps, which give every message.
#include "output/GroupFileFlow.h"
#include "output/OutputCategory.h"
#include "ui/Application.h"
#include "ui/OutputPage.h"
#include "ui/Pictures.h"
#include "ui/MainForm.h"

#include <QFrame>
#include <QPushButton>

namespace kestramo::ui {

void TMainForm::GroupSave_Execute()
{
    ShowStatus(GroupSaveStatus);
    // The writer follows the checked category, not what the page shows.
    const size_t checked = static_cast<size_t>(Output_TabSheet->CheckedCategory());
    const bool frequencyView = OutputCategories()[checked].After == TAfterExtraction::ShowFrequencies;
    const auto dialog = [this] {
        std::optional<std::string> chosen = Dialogs.Run(TFileDialog::GroupSave);
        State.SaveDialogCancelled = !chosen;
        return chosen;
    };
    SaveGroupAs(DataMod, frequencyView, dialog, Prompts);
}

void TMainForm::GroupOpen_Execute()
{
    TOutputPage& page = *Output_TabSheet;
    const TGroupOpenResult opened =
        OpenGroupFile(DataMod, Dialogs.Run(TFileDialog::GroupOpen), Prompts, LocaleDecimalSeparator());
    switch (opened.Outcome) {
    case TGroupOpenOutcome::Cancelled:
    case TGroupOpenOutcome::Missing:
    case TGroupOpenOutcome::NotReadable:
        return;
    case TGroupOpenOutcome::NotRead:
        break;
    case TGroupOpenOutcome::NotAGroupFile:
        State.OutputLoaded = false;
        ShowPage(Output_TabSheet);
        for (QPushButton* b : {page.ViewGraphButton(), page.SaveGroupButton(), page.GroupButton()}) b->hide();
        break;
    case TGroupOpenOutcome::Loaded:
        page.ViewGraphButton()->setEnabled(true);
        for (QPushButton* b : {page.ViewGraphButton(), page.SaveGroupButton(), page.GroupButton(),
                               page.CloseButton(), page.SymbolsButton()})
            b->show();
        // No result file to cut other groups from.
        page.GroupButton()->setEnabled(false);
        State.OutputLoaded = true;
        ShowPage(Output_TabSheet);
        break;
    }
    // The file as text in the full text box; a grid left from an earlier group would not
    // belong to it.
    page.Panel()->hide();
    page.SetGridVisible(false);
    page.SetMemoHeight(MemoFullHeight);
    page.ShowLines(opened.FileLines, opened.FileLines.size());
    page.Picture()->hide();
}

}  // namespace kestramo::ui
