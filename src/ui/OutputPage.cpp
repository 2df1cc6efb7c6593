// The output page: its widgets, its show handler, "Open output file" and "Close output".
#include "ui/OutputPage.h"

#include "engine/Series.h"
#include "output/GroupTable.h"
#include "output/OutputCategory.h"
#include "output/ResultReader.h"
#include "common/NumberText.h"
#include "common/FileRead.h"
#include "common/Messages.h"
#include "ui/InputPage.h"
#include "ui/Buttons.h"
#include "ui/Pictures.h"
#include "ui/QtText.h"
#include "ui/StringGrid.h"
#include "ui/WarningForm.h"

#include <QAction>
#include <QButtonGroup>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <filesystem>

namespace kestramo::ui {

// Builds the output page and switches it between a picture, a text listing and a grid with its
// clipboard note. The widgets are created once and afterwards only shown, hidden and moved;
// PlaceWidgets works out their positions from the page size and the current height of the text
// box. A file's lines go through LoadTextFile into the shared DataMod and from there through
// ShowLines into the text box. Output_TabSheetShow reads the flags in the shared State to decide
// what is visible, and clears the ones that stand for a single event, so code that opens this page
// must set its flags beforehand.
TOutputPage::TOutputPage(TDesktop& desktop, QWidget* parent)
    : QWidget(parent), Desktop(desktop), DataMod(desktop.DataMod), State(desktop.State), Prompts(desktop.Prompts)
{
    // Created before its siblings because Qt stacks later children on top: the picture lies
    // underneath the text box and the grid where they overlap.
    SaltImage1 = new TPictureWidget(TPicture::OutputDecor, this);
    SaltImage1->setObjectName(QStringLiteral("SaltImage1"));
    Output_Memo = new QPlainTextEdit(this);
    Output_Memo->setObjectName(QStringLiteral("Output_Memo"));
    Output_Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A fixed-pitch font keeps columns that are lined up with spaces in line.
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(12);
    Output_Memo->setFont(mono);

    OutGrid = new TStringGrid(this);
    OutGrid->setObjectName(QStringLiteral("OutGrid"));
    ClipMemo = new QLabel(this);
    ClipMemo->setObjectName(QStringLiteral("ClipMemo"));
    QStringList note;
    for (const char* line : ClipNoteLines) note << ToQt(line);
    ClipMemo->setText(note.join('\n'));
    ClipMemo->setMargin(4);
    ClipMemo->setFrameShape(QFrame::Box);
    // A label does not paint its palette's Window colour by itself; without this the tooltip
    // background set below would not show.
    ClipMemo->setAutoFillBackground(true);
    QPalette tip = ClipMemo->palette();
    tip.setColor(QPalette::Window, QToolTip::palette().color(QPalette::ToolTipBase));
    tip.setColor(QPalette::WindowText, QToolTip::palette().color(QPalette::ToolTipText));
    ClipMemo->setPalette(tip);
    Clip_Button = NamedButton("to Clipboard", "ClipButton", "", this);
    SetGridVisible(false);

    OutputOpen_Button = NamedButton("Open output file", "OutputOpen_Button", "Open an output file", this);
    Group_Button = NamedButton("Output groups", "Group_Button", "", this);
    SaveGroup_Button = NamedButton("Save group", "SaveGroupButton", "Save the selected data to a *.PRN file", this);
    ViewGraph_Button = NamedButton("See graph", "ViewGraph_Button", "", this);
    GroupFile_Button = NamedButton("Group file", "GroupFileButton",
                              "Select an existing saved group file with selected output data", this);
    OutputSymbols_Button = NamedButton("Symbols", "OutputSymbols_Button", "See a list of symbols used in the output", this);
    CloseOutput_Button = NamedButton("Close output", "CloseOutput_Button", "Close the present output file", this);
    // Has to run before PlaceWidgets, which asks Panel1 for its size hint.
    CreatePanel();
    // Room for the highest grid above the row of buttons.
    setMinimumSize(744, GridTop + GridMaxHeight + 6 + 26 + 8);
    PlaceWidgets();
}

// The category panel floats over the text box until a category is chosen.
void TOutputPage::CreatePanel()
{
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setAutoFillBackground(true);
    auto* box = new QGroupBox(QStringLiteral("Output categories"), Panel1);
    box->setObjectName(QStringLiteral("RadioGroup1"));
    auto* radios = new QVBoxLayout(box);
    radios->setSpacing(2);
    auto* group = new QButtonGroup(Panel1);
    // The position in Radios is also the position in OutputCategories(), and CheckedCategory
    // returns it as the category number. The two must keep the same order, and the category table
    // needs at least as many entries as there are buttons.
    for (size_t i = 0; i < Radios.size(); ++i) {
        Radios[i] = new QRadioButton(ToQt(std::string(OutputCategories()[i].Caption)), box);
        // The twelfth button is RadioButton13.
        Radios[i]->setObjectName(QStringLiteral("RadioButton%1").arg(i < 11 ? i + 1 : 13));
        group->addButton(Radios[i]);
        radios->addWidget(Radios[i]);
    }
    // With one button checked from the start, and the group exclusive, there is a choice even if
    // the user goes straight to "Go".
    Radios[0]->setChecked(true);
    Go_Button = NamedButton("Go", "Go_Button", "", Panel1);
    Cancel_Button = NamedButton("Cancel", "Cancel_Button", "", Panel1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Go_Button);
    buttons->addWidget(Cancel_Button);
    auto* layout = new QVBoxLayout(Panel1);
    layout->addWidget(box);
    layout->addLayout(buttons);
    // A child hidden explicitly stays hidden when its parent is shown, so the panel does not
    // appear with the page.
    Panel1->hide();
}

// The number counts from 0, unlike the buttons' object names, which start at 1.
int TOutputPage::CheckedCategory() const
{
    for (size_t i = 0; i < Radios.size(); ++i)
        if (Radios[i]->isChecked()) return static_cast<int>(i);
    return 0;
}

void TOutputPage::SetGridVisible(bool visible)
{
    OutGrid->setVisible(visible);
    ClipMemo->setVisible(visible);
    Clip_Button->setVisible(visible);
}

// The height is remembered, not just applied, because each resize places the widgets afresh from
// it.
void TOutputPage::SetMemoHeight(int height)
{
    MemoHeight = height;
    PlaceWidgets();
}

// Only the first count lines are shown, which lets callers pass a vector together with a separate
// line count. Earlier text is replaced.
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

// The text box at (14, 16), as wide as the page allows, at its full height as much taller as
// the window is made taller than its own size; the grid (placed by ShowGrid) under the text
// strip with the clipboard note and button to its right; the buttons in a row below the
// lowest grid.
void TOutputPage::PlaceWidgets()
{
    // Before it is laid out, a widget can be smaller than its minimum. Taking the larger value
    // keeps the positions sensible: a width of 640 is treated as 744, which gives a text box 716
    // wide.
    const int w = std::max(width(), minimumWidth());
    const int h = std::max(height(), minimumHeight());
    // Extra height is given only at full height; a lower text box has the grid beneath it and
    // would grow over it. PageGrowth is tested before the call because it may not be set.
    const int grown = MemoHeight == MemoFullHeight && Desktop.PageGrowth ? Desktop.PageGrowth().height() : 0;
    Output_Memo->setGeometry(14, 16, w - 28, MemoHeight + grown);
    const QSize panel = Panel1->sizeHint();
    Panel1->setGeometry((w - panel.width()) / 2, 24, panel.width(), panel.height());
    // Right-aligned with a margin of 14: on a page 744 wide the note runs from 590 to 730.
    ClipMemo->setGeometry(w - 14 - 140, GridTop, 140, 100);
    Clip_Button->setGeometry(w - 14 - 140, GridTop + 110, 140, 26);

    // The 34 is the button height of 26 and 8 below it, the same figures that go into the minimum
    // height.
    const int y = h - 34;
    int x = 14;
    const std::pair<QPushButton*, int> row[] = {
        {OutputOpen_Button, 116}, {Group_Button, 100}, {SaveGroup_Button, 88}, {ViewGraph_Button, 84}, {GroupFile_Button, 84}};
    // At these widths the buttons start at 14, 136, 242, 336 and 426, and the row ends at 510. On
    // the narrowest page "Symbols" starts at 538, so 28 pixels remain for a wider or additional
    // button.
    for (const auto& [button, bw] : row) {
        button->setGeometry(x, y, bw, 26);
        x += bw + 6;
    }
    OutputSymbols_Button->setGeometry(w - 14 - 84 - 8 - 100, y, 84, 26);
    CloseOutput_Button->setGeometry(w - 14 - 100, y, 100, 26);
    const QSize picture = DesignSize(TPicture::OutputDecor);
    SaltImage1->setGeometry((w - picture.width()) / 2, (y - picture.height()) / 2, picture.width(),
                            picture.height());
}

// Works in two parts. The first sets the buttons and the picture each time the page is shown; the
// second, after the test of RunDone, brings in the results of a finished run, normally once, so
// later visits leave the text box's contents alone.
void TOutputPage::Output_TabSheetShow()
{
    Desktop.InputSave->setEnabled(false);
    Desktop.ShowStatus("Click \"Output groups\" or \"Group file\" to see graphs. Alternatively click "
                       "\"Output file\" to open an output file to make graphs.");
    // The list of a failed input check is never covered by the table of another run.
    const bool errorList = State.ErrorsFound && !State.OutputLoaded;
    if (!State.GraphRequested || errorList) Grid()->hide();
    // The request counts for one showing only; it is cleared after the test above has used it.
    State.GraphRequested = false;
    GroupButton()->show();
    ClipNote()->hide();
    ClipButton()->hide();
    // With no output loaded the group buttons have nothing to work on. The picture fills the page
    // then, unless an input check failed: its error list has to remain readable.
    if (!State.OutputLoaded) {
        for (QPushButton* b : {GroupButton(), SaveGroupButton(), ViewGraphButton(),
                               CloseButton(), SymbolsButton()})
            b->hide();
        if (!State.ErrorsFound) {
            Memo()->hide();
            Picture()->show();
        }
    }
    if (!State.RunDone) return;

    SetMemoHeight(MemoFullHeight);
    // Sets the file name from the series just run, replacing that of any output file opened
    // before. The branches below all work on this name.
    DataMod.FileName = ReplaceExtension(DataMod.SeriesFileName, ".res");
    if (State.ErrorsFound) {
        // A failed first step leaves no result file; a later one keeps the records written.
        if (Desktop.CalcState.StepsDone == 0) {
            // The overload with an error code does not throw, so a file that is missing or cannot
            // be deleted does not stop the error list from being shown.
            std::error_code ec;
            std::filesystem::remove(DataMod.FileName, ec);
        }
        // The count is capped at the vector's size so that the end iterator cannot pass the last
        // line. The lines are copied because ErrorLines is cut to its first line further down.
        std::vector<std::string> lines(DataMod.ErrorLines.begin(),
                                       DataMod.ErrorLines.begin() +
                                           std::min<size_t>(State.ErrorLineCount, DataMod.ErrorLines.size()));
        lines.insert(lines.end(), {"", " CALCULATIONS COULD NOT BE DONE", " Please adjust the input."});
        ShowLines(lines, lines.size());
        Picture()->hide();
        DataMod.ErrorLines.resize(1);
        State.RunDone = false;
        return;
    }
    // Clearing the flag keeps the warning window from being filled again at the next visit to the
    // page.
    if (State.WarningsGiven) {
        Desktop.Aux.WarningForm->Fill(DataMod.WarningLines, static_cast<size_t>(State.WarningLineCount));
        State.WarningsGiven = false;
    }
    ShowBottomMessage();
    // When the file cannot be read, LoadTextFile has already told the user. RunDone is still set
    // at this point, so the next showing of the page tries again.
    if (!LoadTextFile(DataMod.FileName)) return;
    ShowLines(DataMod.TextLines, static_cast<size_t>(DataMod.TextLineCount));
    GroupFileButton()->show();
    CloseButton()->show();
    SymbolsButton()->show();
    // A result file is shown: its groups can be cut, also after a group file was opened.
    GroupButton()->setEnabled(true);
    Picture()->hide();
    ViewGraphButton()->hide();
    SaveGroupButton()->hide();
    State.RunDone = false;
}

// The text box, panel and graph buttons are hidden before the dialogue opens. Cancelling counts as
// having no output loaded, which makes the show handler hide the buttons that need it.
void TOutputPage::OutputOpen_Execute()
{
    Memo()->hide();
    Panel()->hide();
    SaveGroupButton()->hide();
    ViewGraphButton()->hide();
    const std::optional<std::string> path = Desktop.Dialogs.Run(TFileDialog::OutputOpen);
    if (!path) {
        Prompts.Show(TMessageId::NoOutputFileSelected);
        State.OutputLoaded = false;
        return;
    }
    DataMod.FileName = *path;
    if (!FileExists(DataMod.FileName)) {
        Prompts.Show(TMessageId::FileMissing);
        return;
    }
    LoadTextFile(DataMod.FileName);
    Desktop.ShowStatus("Click \"Output group\" or \"Group file\" to see graphs. Alternatively click "
                       "\"Output file\" to open an output file to make graphs.");
    ShowLines(DataMod.TextLines, static_cast<size_t>(DataMod.TextLineCount));

    // Set before ShowPage at the end, because the show handler reads this flag and would otherwise
    // hide the text box and buttons again.
    State.OutputLoaded = true;
    for (QPushButton* b : {GroupFileButton(), CloseButton(), SymbolsButton(), GroupButton()})
        b->show();
    GroupButton()->setEnabled(true);
    ViewGraphButton()->hide();
    Picture()->hide();
    State.GraphRequested = false;
    Desktop.Aux.WarningForm->hide();
    SetGridVisible(false);

    // Read after the dialogue has run, then handed back to the dialogues so that they share the
    // folder.
    State.CurrentFolder = Desktop.Dialogs.WorkingFolder();
    Desktop.Dialogs.SetDialogFolders(State.CurrentFolder);
    SetMemoHeight(MemoFullHeight);
    Desktop.ShowPage(this);
}

// Reads into a local, so a failure leaves the lines and count in DataMod as they were. Only
// FileError is turned into a message and false; other exceptions pass to the caller.
bool TOutputPage::LoadTextFile(const std::string& path)
{
    TTextFile file;
    try {
        file = ReadTextFile(path);
    } catch (const FileError& e) {
        Prompts.ShowFailure(e);
        return false;
    }
    DataMod.TextLines = std::move(file.Lines);
    // Counted from the destination, since file.Lines has just been moved from. Lines and count
    // must change together: callers pass both to ShowLines.
    DataMod.TextLineCount = static_cast<int>(DataMod.TextLines.size());
    return true;
}

// Stays silent once the series has ended, even if the bottom was reached.
void TOutputPage::ShowBottomMessage()
{
    if (Desktop.CalcState.BottomReached && !DataMod.SeriesEnded) Prompts.Show(TMessageId::BottomReached);
}

// The step counter and end mark are reset before the page changes, so whatever showing the input
// page sets off already finds them at their starting values.
void TOutputPage::CloseOutput_ButtonClick()
{
    DataMod.StepNo = 0;
    DataMod.SeriesEnded = false;
    Desktop.ShowPage(Desktop.InputPage);
}

}  // namespace kestramo::ui
