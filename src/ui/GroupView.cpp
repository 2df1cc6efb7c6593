// The output page's groups: "Output groups" with its category panel, "Go", "Cancel" and
// "to Clipboard". The core cuts and builds the group; the page shows what it returns.
#include "output/GroupTable.h"
#include "output/OutputCategory.h"
#include "ui/Application.h"
#include "ui/OutputPage.h"
#include "ui/QtText.h"
#include "ui/StringGrid.h"
#include "ui/MainForm.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QPushButton>

namespace kestramo::ui {

void TMainForm::Group_ButtonClick()
{
    TOutputPage& page = *Output_TabSheet;
    page.SaveGroupButton()->hide();
    page.ViewGraphButton()->hide();
    page.SetGridVisible(false);
    page.Panel()->show();
    page.Panel()->raise();
}

void TMainForm::Cancel_ButtonClick() { Output_TabSheet->Panel()->hide(); }

// A file that cannot be read leaves the page as it was; the user has had the message.
void TMainForm::Go_ButtonClick()
{
    TOutputPage& page = *Output_TabSheet;
    const TOutputCategory& category = OutputCategories()[static_cast<size_t>(page.CheckedCategory())];
    TOutputGroup& group = DataMod.Group;
    const TGoResult go = RunOutputCategory(DataMod.FileName, DataMod.Nm, category, group, Prompts, LocaleDecimalSeparator());
    DataMod.FileName = go.FileName;
    if (go.FrequencyView && go.Shown) {
        DataMod.TextLines = go.MemoLines;
        DataMod.TextLineCount = static_cast<int>(go.MemoLines.size());
    }
    if (!go.FrequencyView && GroupTableFilled(go.Extraction)) {
        // The data module keeps what the cut found and the group as text.
        DataMod.Nm = group.Nm;
        DataMod.Tst = group.Tst;
        DataMod.TextLines = group.TextLines;
    }
    if (!go.Shown) return;
    page.Panel()->hide();
    page.SaveGroupButton()->show();
    page.ViewGraphButton()->show();
    page.ViewGraphButton()->setEnabled(!go.FrequencyView);
    page.SetMemoHeight(go.FrequencyView ? TOutputPage::MemoFullHeight : TOutputPage::MemoStripHeight);
    page.ShowLines(go.MemoLines, go.MemoLines.size());
    if (!go.FrequencyView) {
        page.Grid()->ShowGrid(go.Grid);
        page.SetGridVisible(true);
    }
    if (go.GraphRequested) State.GraphRequested = true;
}

void TMainForm::ClipButtonClick()
{
    QGuiApplication::clipboard()->setText(ToQt(ClipboardText(Output_TabSheet->Grid()->Cells())));
    Prompts.ShowMessage(ClipboardMessage);
}

}  // namespace kestramo::ui
