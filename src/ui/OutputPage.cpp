// The output page: its widgets, its show handler, "Open output file" and "Close output".
#include "ui/OutputPage.h"

#include "scenario/NumberText.h"
#include "scenario/TextFile.h"
#include "ui/InputPage.h"
#include "ui/Pictures.h"
#include "ui/QtText.h"
#include "ui/TextFileView.h"
#include "ui/UMainForm.h"
#include "ui/UWarningForm.h"

#include <QAction>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>

#include <filesystem>

namespace kestramo::ui {

namespace {

QPushButton* Button(const char* caption, const char* name, const char* hint, QWidget* parent)
{
    auto* b = new QPushButton(ToQt(caption), parent);
    b->setObjectName(ToQt(name));
    if (*hint) b->setToolTip(ToQt(hint));
    return b;
}

}  // namespace

TOutputPage::TOutputPage(QWidget* parent) : QWidget(parent)
{
    SaltImage1 = new TPictureWidget(TPicture::OutputDecor, this);
    SaltImage1->setObjectName(QStringLiteral("SaltImage1"));
    Output_Memo = new QPlainTextEdit(this);
    Output_Memo->setObjectName(QStringLiteral("Output_Memo"));
    Output_Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(12);
    Output_Memo->setFont(mono);
    OutputOpen_Button = Button("Open output file", "OutputOpen_Button", "Open an output file", this);
    OutputSymbols_Button = Button("Symbols", "OutputSymbols_Button", "See a list of symbols used in the output", this);
    CloseOutput_Button = Button("Close output", "CloseOutput_Button", "Close the present output file", this);
    PlaceWidgets();
}

void TOutputPage::SetMemoHeight(int height)
{
    MemoHeight = height;
    PlaceWidgets();
}

void TOutputPage::ShowLines(const std::vector<std::string>& lines, size_t count)
{
    Output_Memo->setPlainText(JoinLines(lines, count));
    Output_Memo->show();
}

void TOutputPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceWidgets();
}

// The text box at (14, 16), as wide as the page allows; the buttons in a row under it, with
// room between "Open output file" and "Close output" for the group buttons.
void TOutputPage::PlaceWidgets()
{
    const int w = std::max(width(), 744);
    const int h = std::max(height(), 480);
    Output_Memo->setGeometry(14, 16, w - 28, MemoHeight);
    const int y = h - 34;
    OutputOpen_Button->setGeometry(14, y, 110, 26);
    OutputSymbols_Button->setGeometry(w - 14 - 84 - 8 - 100, y, 84, 26);
    CloseOutput_Button->setGeometry(w - 14 - 100, y, 100, 26);
    const QSize picture = DesignSize(TPicture::OutputDecor);
    SaltImage1->setGeometry((w - picture.width()) / 2, (y - picture.height()) / 2, picture.width(),
                            picture.height());
}

void TMainForm::Output_TabSheetShow()
{
    TOutputPage& page = *Output_TabSheet;
    InputSave->setEnabled(false);
    ShowStatus("Click \"Output groups\" or \"Group file\" to see graphs. Alternatively click "
               "\"Output file\" to open an output file to make graphs.");
    State.GraphRequested = false;
    if (!State.OutputLoaded) {
        page.CloseButton()->hide();
        page.SymbolsButton()->hide();
        if (!State.ErrorsFound) {
            page.Memo()->hide();
            page.Picture()->show();
        }
    }
    if (!State.RunDone) return;

    page.SetMemoHeight(424);
    DataMod.FileName = ReplaceExtension(DataMod.SeriesFileName, ".res");
    if (State.ErrorsFound) {
        // A failed first step leaves no result file; a later one keeps the records written.
        if (DataMod.StepNo < 2) {
            std::error_code ec;
            std::filesystem::remove(DataMod.FileName, ec);
        }
        std::vector<std::string> lines(DataMod.ErrorLines.begin(),
                                       DataMod.ErrorLines.begin() +
                                           std::min<size_t>(State.ErrorLineCount, DataMod.ErrorLines.size()));
        lines.insert(lines.end(), {"", " CALCULATIONS COULD NOT BE DONE", " Please adjust the input."});
        page.ShowLines(lines, lines.size());
        page.Picture()->hide();
        DataMod.ErrorLines.resize(1);
        State.RunDone = false;
        return;
    }
    if (State.WarningsGiven) {
        Aux.WarningForm->Fill(DataMod.WarningLines, static_cast<size_t>(State.WarningLineCount));
        State.WarningsGiven = false;
    }
    ShowBottomMessage();
    if (!ReadTextFile(DataMod, DataMod.FileName, Prompts)) return;
    page.ShowLines(DataMod.TextLines, static_cast<size_t>(DataMod.TextLineCount));
    page.CloseButton()->show();
    page.SymbolsButton()->show();
    page.Picture()->hide();
    State.RunDone = false;
}

void TMainForm::OutputOpen_Execute()
{
    TOutputPage& page = *Output_TabSheet;
    page.Memo()->hide();
    const std::optional<std::string> path = Dialogs.Run(TFileDialog::OutputOpen);
    if (!path) {
        Prompts.ShowMessage("No output file was selected");
        State.OutputLoaded = false;
        return;
    }
    DataMod.FileName = *path;
    if (!FileExists(DataMod.FileName)) {
        Prompts.ShowMessage("File does not exist, please select another one,");
        return;
    }
    ReadTextFile(DataMod, DataMod.FileName, Prompts);
    ShowStatus("Click \"Output group\" or \"Group file\" to see graphs. Alternatively click "
               "\"Output file\" to open an output file to make graphs.");
    page.ShowLines(DataMod.TextLines, static_cast<size_t>(DataMod.TextLineCount));

    State.OutputLoaded = true;
    page.CloseButton()->show();
    page.SymbolsButton()->show();
    page.Picture()->hide();
    State.GraphRequested = false;
    Aux.WarningForm->hide();

    State.CurrentFolder = Dialogs.WorkingFolder();
    Dialogs.SetDialogFolders(State.CurrentFolder);
    page.SetMemoHeight(424);
    ShowPage(Output_TabSheet);
}

void TMainForm::CloseOutput_ButtonClick()
{
    DataMod.StepNo = 0;
    DataMod.SeriesEnded = false;
    ShowPage(Input_TabSheet);
}

}  // namespace kestramo::ui
