// The output page's groups: "Output groups" with its category panel, "Go", "Cancel" and
// "to Clipboard". The core cuts and builds the group; the page shows what it returns.
#include "output/GroupTable.h"
#include "output/OutputCategory.h"
#include "ui/Application.h"
#include "ui/OutputPage.h"
#include "ui/QtText.h"
#include "ui/StringGrid.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QPushButton>

namespace kestramo::ui {

void TOutputPage::Group_ButtonClick()
{
    SaveGroupButton()->hide();
    ViewGraphButton()->hide();
    SetGridVisible(false);
    Panel()->show();
    Panel()->raise();
}

void TOutputPage::Cancel_ButtonClick() { Panel()->hide(); }

// A file that cannot be read leaves the page as it was; the user has had the message.
void TOutputPage::Go_ButtonClick()
{
    const TOutputCategory& category = OutputCategories()[static_cast<size_t>(CheckedCategory())];
    TOutputGroup& group = DataMod.Group;
    const TGoResult go = RunOutputCategory(DataMod.FileName, DataMod.Nm, category, group, Prompts, LocaleDecimalSeparator());
    DataMod.FileName = go.FileName;
    if (go.FrequencyView && go.Shown) {
        DataMod.TextLines = go.MemoLines;
        DataMod.TextLineCount = static_cast<int>(go.MemoLines.size());
    }
    // The data module keeps the group as text; the group keeps its own row count and time-step
    // kind, and the scenario stays as the user left it.
    if (!go.FrequencyView && GroupTableFilled(go.Extraction)) DataMod.TextLines = group.TextLines;
    if (!go.Shown) return;
    Panel()->hide();
    SaveGroupButton()->show();
    ViewGraphButton()->show();
    ViewGraphButton()->setEnabled(!go.FrequencyView);
    SetMemoHeight(go.FrequencyView ? MemoFullHeight : MemoStripHeight);
    ShowLines(go.MemoLines, go.MemoLines.size());
    if (!go.FrequencyView) {
        Grid()->ShowGrid(go.Grid);
        SetGridVisible(true);
    }
    if (go.GraphRequested) State.GraphRequested = true;
}

void TOutputPage::ClipButtonClick()
{
    QGuiApplication::clipboard()->setText(ToQt(ClipboardText(Grid()->Cells())));
    Prompts.Show(TMessageId::ClipboardCopied);
}

}  // namespace kestramo::ui
