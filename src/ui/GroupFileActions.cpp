// "Save group" and "Group file": the dialogues and the page around the core's group-file
// steps, which give every message.
#include "output/GroupFileFlow.h"
#include "output/OutputCategory.h"
#include "common/NumberText.h"
#include "ui/Application.h"
#include "ui/OutputPage.h"
#include "ui/Pictures.h"

#include <QFrame>
#include <QPushButton>

#include <algorithm>

namespace kestramo::ui {

namespace {

// The CSV type, after the PRN files, in the "Save group" dialogue.
constexpr size_t GroupCsvType = 1;

}  // namespace

void TOutputPage::GroupSave_Execute()
{
    Desktop.ShowStatus(GroupSaveStatus);
    // The writer follows the checked category, not what the page shows.
    const size_t checked = static_cast<size_t>(CheckedCategory());
    const bool frequencyView = OutputCategories()[checked].After == TAfterExtraction::ShowFrequencies;
    // A group is also offered as CSV; a name of the CSV type selected gets its extension.
    const auto dialog = [this, frequencyView]() -> std::optional<std::string> {
        const std::optional<TChosenFile> chosen = Desktop.Dialogs.Choose(TFileDialog::GroupSave, frequencyView ? 1 : 2);
        State.SaveDialogCancelled = !chosen;
        if (!chosen) return std::nullopt;
        if (chosen->Type == GroupCsvType && !IsCsvFileName(chosen->Path)) return ReplaceExtension(chosen->Path, ".csv");
        return chosen->Path;
    };
    const std::vector<std::string> frequencyLines(
        DataMod.TextLines.begin(),
        DataMod.TextLines.begin() + std::clamp<std::ptrdiff_t>(DataMod.TextLineCount, 0, DataMod.TextLines.size()));
    SaveGroupAs(DataMod.Group, frequencyLines, frequencyView, dialog, Prompts);
}

void TOutputPage::GroupOpen_Execute()
{
    const std::optional<std::string> chosen = Desktop.Dialogs.Run(TFileDialog::GroupOpen);
    if (chosen) DataMod.FileName = *chosen;
    const TGroupOpenResult opened = OpenGroupFile(chosen, DataMod.Group, Prompts, LocaleDecimalSeparator());
    if (opened.Outcome == TGroupOpenOutcome::Cancelled || opened.Outcome == TGroupOpenOutcome::Missing ||
        opened.Outcome == TGroupOpenOutcome::NotReadable)
        return;
    DataMod.TextLines = opened.FileLines;
    DataMod.TextLineCount = static_cast<int>(opened.FileLines.size());
    switch (opened.Outcome) {
    case TGroupOpenOutcome::Cancelled:
    case TGroupOpenOutcome::Missing:
    case TGroupOpenOutcome::NotReadable:
        return;
    case TGroupOpenOutcome::NotRead:
        break;
    case TGroupOpenOutcome::NotAGroupFile:
        State.OutputLoaded = false;
        Desktop.ShowPage(this);
        for (QPushButton* b : {ViewGraphButton(), SaveGroupButton(), GroupButton()}) b->hide();
        break;
    case TGroupOpenOutcome::Loaded:
        // The data module keeps the group as text; the group has its own row count and
        // time-step kind, and the scenario stays as the user left it.
        DataMod.TextLines = DataMod.Group.TextLines;
        ViewGraphButton()->setEnabled(true);
        for (QPushButton* b : {ViewGraphButton(), SaveGroupButton(), GroupButton(),
                               CloseButton(), SymbolsButton()})
            b->show();
        // No result file to cut other groups from.
        GroupButton()->setEnabled(false);
        State.OutputLoaded = true;
        Desktop.ShowPage(this);
        break;
    }
    // The file as text in the full text box; a grid left from an earlier group would not
    // belong to it.
    Panel()->hide();
    SetGridVisible(false);
    SetMemoHeight(MemoFullHeight);
    ShowLines(opened.FileLines, opened.FileLines.size());
    Picture()->hide();
}

}  // namespace kestramo::ui
