// The graphics page's handlers: its show handler with the drawing of the requested group,
// "See graph" on the output page, "Open graph ", "Save graph" and printing.
#include "graph/GraphRender.h"
#include "graph/qt/GraphPicture.h"
#include "output/GroupFileFlow.h"
#include "common/Errors.h"
#include "common/TextFile.h"
#include "ui/Application.h"
#include "ui/GraphicsPage.h"
#include "ui/OutputPage.h"
#include "ui/Pictures.h"
#include "ui/QtText.h"
#include "ui/MainForm.h"

#include <QAction>
#include <QProcess>
#include <QPushButton>

namespace kestramo::ui {

namespace {

constexpr const char* NoImageMessage = "No image file was selected";
constexpr const char* GraphNotSavedMessage = "The graph was not saved";
constexpr const char* GraphSavedMessage = "The graph was saved in  ";

}  // namespace

void TMainForm::Graphics_TabSheetShow()
{
    TGraphicsPage& page = *Graphics_TabSheet;
    InputSave->setEnabled(false);
    ShowStatus("Graphics presentations of output data can be seen and saved. Use \"Output file\" "
               "to open an output file and make graphs.");
    if (State.GraphRequested) {
        page.SaltImage2()->hide();
        DrawGraph();
        return;
    }
    page.GraphImage()->hide();
    page.SaveGraphButton()->setEnabled(false);
    page.ShowSymbolsButton()->setEnabled(false);
    page.SaltImage2()->show();
}

void TMainForm::DrawGraph()
{
    TGraphicsPage& page = *Graphics_TabSheet;
    GraphSave->setEnabled(true);
    State.GraphRefused = false;
    QImage& picture = page.GraphImage()->Picture();
    if (picture.isNull()) picture = NewGraphImage();
    const TGraphResult result = DrawGraphOnImage(picture, DataMod.Group, Scaling, Prompts, LocaleDecimalSeparator());
    page.GraphImage()->update();
    switch (result.Outcome) {
    case TGraphOutcome::Drawn:
        page.GraphImage()->show();
        page.SaveGraphButton()->setEnabled(true);
        page.ShowSymbolsButton()->setEnabled(true);
        break;
    case TGraphOutcome::Refused:
        State.GraphRefused = true;
        break;
    case TGraphOutcome::RefusedShowOutput:
        ShowPage(Output_TabSheet);
        break;
    }
}

void TMainForm::ViewGraph_ButtonClick()
{
    State.GraphRequested = true;
    Graphics_TabSheet->SaltImage2()->hide();
    if (!State.GraphRefused) ShowPage(Graphics_TabSheet);
    if (State.GraphRefused) ShowPage(Output_TabSheet);
    State.GraphRefused = false;
}

// An opened bitmap stays in view: the request of a group graph is dropped, so that showing
// the page does not draw over it.
void TMainForm::GraphOpen_Execute()
{
    TGraphicsPage& page = *Graphics_TabSheet;
    const std::optional<std::string> path = Dialogs.Run(TFileDialog::GraphOpen);
    if (!path) {
        Prompts.ShowMessage(NoImageMessage);
        return;
    }
    if (!FileExists(*path)) {
        Prompts.ShowMessage(GroupFileMissingMessage);
        return;
    }
    if (!LoadGraphBmp(*path, page.GraphImage()->Picture()))
        throw FileError("The file \"" + *path + "\" is not a bitmap that can be read.");
    State.GraphRequested = false;
    ShowPage(Graphics_TabSheet);
    page.SaltImage2()->hide();
    page.GraphImage()->show();
    page.GraphImage()->update();
}

void TMainForm::GraphSave_Execute()
{
    for (;;) {
        const std::optional<std::string> path = Dialogs.Run(TFileDialog::GraphSave);
        if (!path) {
            Prompts.ShowMessage(GraphNotSavedMessage);
            return;
        }
        if (FileExists(*path) && !Prompts.AskYesNo(OverwriteQuestion)) return;
        if (TooManyDots(*path)) {
            Prompts.ShowMessage(TooManyDotsMessage);
            continue;
        }
        const QImage& picture = Graphics_TabSheet->GraphImage()->Picture();
        if (!SaveGraphBmp(picture.isNull() ? NewGraphImage() : picture, *path))
            throw FileError(CouldNotOpenMessage(*path));
        Prompts.ShowMessage(GraphSavedMessage + *path);
        return;
    }
}

void TMainForm::FilePrint_Execute() { Print(DataMod.FileName); }

void TMainForm::ShowSymbolsButtonClick() { OutputSymbols_ButtonClick(); }

// The desktop's print command, with the file as its one argument; whether it could be run
// or succeeded is not reported.
void PrintWithLp(const std::string& path)
{
    QProcess::startDetached(QStringLiteral("lp"), {ToQt(path)});
}

}  // namespace kestramo::ui
