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
#include "ui/OutputSymbolsForm.h"
#include "ui/Pictures.h"
#include "ui/QtText.h"

#include <QAction>
#include <QProcess>
#include <QPushButton>

namespace kestramo::ui {

namespace {

constexpr const char* NoImageMessage = "No image file was selected";
constexpr const char* GraphNotSavedMessage = "The graph was not saved";
constexpr const char* GraphSavedMessage = "The graph was saved in  ";

}  // namespace

void TGraphicsPage::Graphics_TabSheetShow()
{
    Desktop.InputSave->setEnabled(false);
    Desktop.ShowStatus("Graphics presentations of output data can be seen and saved. Use \"Output file\" "
                       "to open an output file and make graphs.");
    if (State.GraphRequested) {
        SaltImage2()->hide();
        DrawGraph();
        return;
    }
    GraphImage()->hide();
    SaveGraphButton()->setEnabled(false);
    ShowSymbolsButton()->setEnabled(false);
    SaltImage2()->show();
}

void TGraphicsPage::DrawGraph()
{
    Desktop.GraphSave->setEnabled(true);
    State.GraphRefused = false;
    QImage& picture = GraphImage()->Picture();
    if (picture.isNull()) picture = NewGraphImage();
    const TGraphResult result = DrawGraphOnImage(picture, DataMod.Group, Scaling, Prompts, LocaleDecimalSeparator());
    GraphImage()->update();
    switch (result.Outcome) {
    case TGraphOutcome::Drawn:
        GraphImage()->show();
        SaveGraphButton()->setEnabled(true);
        ShowSymbolsButton()->setEnabled(true);
        break;
    case TGraphOutcome::Refused:
        State.GraphRefused = true;
        break;
    case TGraphOutcome::RefusedShowOutput:
        Desktop.ShowPage(Desktop.OutputPage);
        break;
    }
}

void TGraphicsPage::ViewGraph_ButtonClick()
{
    State.GraphRequested = true;
    SaltImage2()->hide();
    if (!State.GraphRefused) Desktop.ShowPage(this);
    if (State.GraphRefused) Desktop.ShowPage(Desktop.OutputPage);
    State.GraphRefused = false;
}

// An opened bitmap stays in view: the request of a group graph is dropped, so that showing
// the page does not draw over it.
void TGraphicsPage::GraphOpen_Execute()
{
    const std::optional<std::string> path = Desktop.Dialogs.Run(TFileDialog::GraphOpen);
    if (!path) {
        Prompts.ShowMessage(NoImageMessage);
        return;
    }
    if (!FileExists(*path)) {
        Prompts.ShowMessage(GroupFileMissingMessage);
        return;
    }
    if (!LoadGraphBmp(*path, GraphImage()->Picture()))
        throw FileError("The file \"" + *path + "\" is not a bitmap that can be read.");
    State.GraphRequested = false;
    Desktop.ShowPage(this);
    SaltImage2()->hide();
    GraphImage()->show();
    GraphImage()->update();
}

void TGraphicsPage::GraphSave_Execute()
{
    for (;;) {
        const std::optional<std::string> path = Desktop.Dialogs.Run(TFileDialog::GraphSave);
        if (!path) {
            Prompts.ShowMessage(GraphNotSavedMessage);
            return;
        }
        if (FileExists(*path) && !Prompts.AskYesNo(OverwriteQuestion)) return;
        if (TooManyDots(*path)) {
            Prompts.ShowMessage(TooManyDotsMessage);
            continue;
        }
        const QImage& picture = GraphImage()->Picture();
        if (!SaveGraphBmp(picture.isNull() ? NewGraphImage() : picture, *path))
            throw FileError(CouldNotOpenMessage(*path));
        Prompts.ShowMessage(GraphSavedMessage + *path);
        return;
    }
}

void TGraphicsPage::FilePrint_Execute() { Print(DataMod.FileName); }

void TGraphicsPage::ShowSymbolsButtonClick() { ShowInFront(Desktop.Aux.OutputSymbolsForm); }

// The desktop's print command, with the file as its one argument; whether it could be run
// or succeeded is not reported.
void PrintWithLp(const std::string& path)
{
    QProcess::startDetached(QStringLiteral("lp"), {ToQt(path)});
}

}  // namespace kestramo::ui
