// The main window: start-up, the pages with their wiring, and the way out through
// the exit window.
#include "ui/MainForm.h"

#include "common/NumberText.h"
#include "common/FileMessages.h"
#include "common/FileRead.h"
#include "ui/GraphicsPage.h"
#include "ui/HelpWindows.h"
#include "ui/InputPage.h"
#include "ui/OutputPage.h"
#include "ui/Pictures.h"
#include "ui/QtText.h"
#include "ui/ScreenFit.h"
#include "ui/CloseForm.h"
#include "ui/InputSymbolsForm.h"
#include "ui/OutputSymbolsForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextEdit>

namespace kestramo::ui {

namespace {

// Rich text for the read-only box of the Intro page. Parts that give no size of their own take the
// 14-pixel font set on that box in CreatePages.
const char* IntroText =
    "<p align='center' style='font-size:20px; letter-spacing:2px'><b>K E S T R A M O</b></p>"
    "<p align='center'>(agro-hydro-salinity calculations)</p><br>"
    "<p>Kestramo predicts the salinity of the soil moisture, of the ground water and of the "
    "drainage water, the depth of the water table and the drain discharge in irrigated "
    "agricultural lands under different hydrologic conditions and water management options, "
    "including the use of ground water for irrigation.</p>"
    "<p>It is a simplified version of the Tessmir model: it leaves out crop rotation schedules "
    "and farmers' responses, but it works with monthly, weekly or daily time steps instead of "
    "seasonal ones.</p>"
    "<p>The water and salt balances that Kestramo uses are explained in the Tessmir manual.</p>";

// A page in a scroll box of its own: the page fills the box at the window's size or larger,
// and scrolls in a window made smaller than the page's room. The box asks for the page's room,
// so that the window's own size gives every page its room.
class TPageBox : public QScrollArea {
public:
    // Takes the larger of the fixed minimum and the layout's minimum, separately for width and
    // height: 300 by 200 and 250 by 400 give 300 by 400. The box must already have its page, which
    // PageBox sees to.
    QSize sizeHint() const override
    {
        return widget()->minimumSize().expandedTo(widget()->minimumSizeHint());
    }
};

// Becomes the owner of the page through setWidget. The page needs its object name before this
// call, because the box's name is made from it: "Intro_Tabsheet" gives "Intro_TabsheetBox".
QScrollArea* PageBox(QWidget* page)
{
    auto* box = new TPageBox;
    box->setObjectName(page->objectName() + QStringLiteral("Box"));
    box->setFrameShape(QFrame::NoFrame);
    box->setWidgetResizable(true);
    box->setWidget(page);
    box->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget, which turns the background filling of the page on.
    page->setAutoFillBackground(false);
    return box;
}

}  // namespace

// Desktop holds references to members of this window and functions that call back into it, so it
// must not be used after the window is gone. PageGrowth never gives a negative size: with an
// OwnSize of 750 by 600, a window of 900 by 500 gives 150 by 0.
TMainForm::TMainForm(TDataMod& d, TCalcState& s, UiPrompts& prompts, FileDialogs& dialogs,
                     const std::string& startFolder, char decimalSeparator)
    : Desktop{.DataMod = d,
              .CalcState = s,
              .State = State,
              .Prompts = prompts,
              .Dialogs = dialogs,
              .Aux = Aux,
              .ShowPage = [this](QWidget* page) { ShowPage(page); },
              .ShowStatus = [this](const std::string& text) { ShowStatus(text); },
              .PageGrowth = [this] { return (size() - OwnSize).expandedTo(QSize(0, 0)); }},
      RunControl(Desktop)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Kestramo, Agro-Hydro-Salinity calculations"));
    Quit = [] { QCoreApplication::exit(0); };
    // Must come before CreatePages, because TInputPage copies the separator when it is
    // constructed.
    State.SavedDecimalSeparator = decimalSeparator;

    // The order matters: the menu and the pages both use the actions, and CreateMenu already sets
    // the state of two of them.
    CreateActions();
    CreateMenu();
    CreatePages();
    // The client area of 750 × 537, with room for the status bar's second line and for the
    // largest page; on a screen too small for it, as much as the screen has room for.
    const int statusLine = StatusPanel()->fontMetrics().lineSpacing();
    // sizeHint counts the room of the largest page only once CreatePages has put the pages in
    // place. OwnSize keeps the full size even if the window is then fitted to a smaller screen;
    // PageGrowth is zero in that case.
    OwnSize = QSize(750, 537 + menuBar()->sizeHint().height() + (StatusLines - 1) * statusLine).expandedTo(sizeHint());
    resize(OwnSize);
    FitIntoScreen(*this);

    ShowPage(Intro_Tabsheet);
    // Called directly because the Intro tab, added first, is already the current one, so ShowPage
    // causes no change of tab and PageChanged does not run.
    Intro_TabsheetShow();
    Desktop.InputPage->ScrollToTop();
    State.StartFolder = startFolder;
    dialogs.SetDialogFolders(State.StartFolder);
    dialogs.SetWorkingFolder(State.StartFolder);
    // " Save / run " stays off until the input page is shown; its show handler switches it on.
    InputSave->setEnabled(false);
    // With OutputLoaded and InputFileOpened both false, the first showing of the input page takes
    // the start defaults and does not fill the page from the record.
    State.OutputLoaded = false;
    State.GraphRequested = false;
    State.InputFileOpened = false;
    State.NewSeriesPending = true;

    // An input file dropped anywhere on the window opens; the text fields, which take dropped
    // text, see such a drop only through the application's filter.
    setAcceptDrops(true);
    qApp->installEventFilter(this);
}

TMainForm::~TMainForm() = default;

// Makes each page, stores it in Desktop where other code needs it, connects its buttons and
// actions, and finally puts all pages into tabs. The pages are made without a parent and get their
// owner when PageBox takes them.
void TMainForm::CreatePages()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    Intro_Tabsheet = new QWidget;
    Intro_Tabsheet->setObjectName(QStringLiteral("Intro_Tabsheet"));
    auto* picture = new TPictureWidget(TPicture::Intro, Intro_Tabsheet);
    picture->setObjectName(QStringLiteral("IntroImage"));
    picture->setToolTip(QStringLiteral("Water and land, soil and plant"));
    auto* intro = new QTextEdit(Intro_Tabsheet);
    intro->setObjectName(QStringLiteral("IntroMemo"));
    intro->setReadOnly(true);
    intro->setHtml(ToQt(IntroText));
    intro->setStyleSheet(QStringLiteral("QTextEdit { background: #c0c0c0; color: #101010; padding: 8px; }"));
    QFont introFont = intro->font();
    introFont.setPixelSize(14);
    intro->setFont(introFont);
    auto* introRow = new QHBoxLayout(Intro_Tabsheet);
    introRow->addWidget(picture, 2);
    introRow->addWidget(intro, 3);

    auto* input = new TInputPage(Desktop);
    input->setObjectName(QStringLiteral("Input_TabSheet"));
    Desktop.InputPage = input;
    connect(InputOpen, &QAction::triggered, this, Guard([input] { input->InputOpen_Execute(); }));
    // An error that ends " Save / run " takes the progress box away with it.
    connect(InputSave, &QAction::triggered, this, Guard([this, input] {
        try {
            RunControl.InputSave_Execute();
        } catch (...) {
            input->HideProgress();
            // Passed on after the box is hidden, so that the surrounding Guard can report the
            // error.
            throw;
        }
    }));
    // The button only triggers the action, so there is one handler to maintain for both.
    connect(input->SaveRunButton(), &QPushButton::clicked, InputSave, &QAction::trigger);
    // Only changes are passed on. Button and action both start enabled, so the connection has to
    // be made before the action is first disabled, or the two would differ.
    connect(InputSave, &QAction::enabledChanged, input->SaveRunButton(), &QWidget::setEnabled);
    connect(input->OpenButton(), &QPushButton::clicked, InputOpen, &QAction::trigger);
    connect(input->SymbolsButton(), &QPushButton::clicked, this, [this] { InputSymbols_ButtonClick(); });

    Figure_TabSheet = new QWidget;
    Figure_TabSheet->setObjectName(QStringLiteral("Figure_TabSheet"));
    auto* diagram = new TPictureWidget(TPicture::BlockDiagram, Figure_TabSheet);
    diagram->setObjectName(QStringLiteral("FigureImage"));
    // The layout counts this in the minimum size of the page, which TPageBox reads, so the
    // diagram's design size also counts in the window's first size.
    diagram->setMinimumSize(DesignSize(TPicture::BlockDiagram));
    auto* figureButton = new QPushButton(QStringLiteral("Symbols list"), Figure_TabSheet);
    figureButton->setObjectName(QStringLiteral("FigureButton"));
    connect(figureButton, &QPushButton::clicked, this, [this] { InputSymbols_ButtonClick(); });
    auto* figureRow = new QHBoxLayout(Figure_TabSheet);
    figureRow->addWidget(diagram, 1);
    figureRow->addWidget(figureButton, 0, Qt::AlignBottom);

    auto* output = new TOutputPage(Desktop);
    output->setObjectName(QStringLiteral("Output_TabSheet"));
    Desktop.OutputPage = output;
    connect(OutputOpen, &QAction::triggered, this, Guard([output] { output->OutputOpen_Execute(); }));
    connect(GroupOpen, &QAction::triggered, this, Guard([output] { output->GroupOpen_Execute(); }));
    connect(GroupSave, &QAction::triggered, this, Guard([output] { output->GroupSave_Execute(); }));
    connect(ObservationsOpen, &QAction::triggered, this, Guard([output] { output->ObservationsOpen_Execute(); }));
    connect(GoodnessOfFit, &QAction::triggered, this, Guard([output] { output->GoodnessOfFit_Execute(); }));
    connect(ObservationsClear, &QAction::triggered, this, Guard([output] { output->ObservationsClear_Execute(); }));
    // After the handlers: what needs observations waits for them.
    for (QAction* a : {ObservationsOpen, ObservationsClear})
        connect(a, &QAction::triggered, this, [this] { UpdateObservationActions(); });
    connect(output->OpenButton(), &QPushButton::clicked, OutputOpen, &QAction::trigger);
    connect(output->SymbolsButton(), &QPushButton::clicked, this, [this] { OutputSymbols_ButtonClick(); });
    connect(output->CloseButton(), &QPushButton::clicked, this,
            Guard([output] { output->CloseOutput_ButtonClick(); }));
    connect(output->GroupButton(), &QPushButton::clicked, this, [output] { output->Group_ButtonClick(); });
    connect(output->CancelButton(), &QPushButton::clicked, this, [output] { output->Cancel_ButtonClick(); });
    connect(output->GoButton(), &QPushButton::clicked, this, Guard([output] { output->Go_ButtonClick(); }));
    connect(output->ClipButton(), &QPushButton::clicked, this, [output] { output->ClipButtonClick(); });
    connect(output->SaveGroupButton(), &QPushButton::clicked, GroupSave, &QAction::trigger);
    connect(output->GroupFileButton(), &QPushButton::clicked, GroupOpen, &QAction::trigger);

    auto* graphics = new TGraphicsPage(Desktop);
    graphics->setObjectName(QStringLiteral("Graphics_TabSheet"));
    Desktop.GraphicsPage = graphics;
    connect(GraphOpen, &QAction::triggered, this, Guard([graphics] { graphics->GraphOpen_Execute(); }));
    connect(GraphSave, &QAction::triggered, this, Guard([graphics] { graphics->GraphSave_Execute(); }));
    connect(FilePrint, &QAction::triggered, this, [graphics] { graphics->FilePrint_Execute(); });
    connect(GraphPrint, &QAction::triggered, this, Guard([graphics] { graphics->GraphPrint_Execute(); }));
    // "See graph" stands on the output page and leads to the graphics page.
    connect(output->ViewGraphButton(), &QPushButton::clicked, this,
            Guard([graphics] { graphics->ViewGraph_ButtonClick(); }));
    // GroupOpen and OutputOpen also serve buttons on the output page; their handlers stay those of
    // the output page wherever they are triggered.
    connect(graphics->GroupFileButton(), &QPushButton::clicked, GroupOpen, &QAction::trigger);
    connect(graphics->OutputFileButton(), &QPushButton::clicked, OutputOpen, &QAction::trigger);
    connect(graphics->ShowSymbolsButton(), &QPushButton::clicked, this,
            [graphics] { graphics->ShowSymbolsButtonClick(); });
    connect(graphics->SaveGraphButton(), &QPushButton::clicked, GraphSave, &QAction::trigger);
    connect(graphics->SeeGraphButton(), &QPushButton::clicked, GraphOpen, &QAction::trigger);

    // Every tab is wrapped by PageBox. BoxOf and CurrentPage depend on this, since they cast a
    // tab's widget to QScrollArea without checking.
    PageControl1->addTab(PageBox(Intro_Tabsheet), QStringLiteral(" Intro "));
    PageControl1->addTab(PageBox(input), QStringLiteral(" Input "));
    PageControl1->addTab(PageBox(Figure_TabSheet), QStringLiteral(" Figure "));
    PageControl1->addTab(PageBox(output), QStringLiteral(" Output "));
    PageControl1->addTab(PageBox(graphics), QStringLiteral(" Graphics "));
    setCentralWidget(PageControl1);
    // Connected after the tabs are added, because the first addTab makes that tab current and
    // would run its show handler in the middle of the construction.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TMainForm::PageChanged);
}

// The tabs hold the boxes, not the pages, so the box must be found first. If the tab changes,
// PageChanged runs the page's show handler before this returns; if the page is already current, no
// show handler runs.
void TMainForm::ShowPage(QWidget* page) { PageControl1->setCurrentWidget(BoxOf(page)); }

QScrollArea* TMainForm::BoxOf(QWidget* page) const
{
    for (int i = 0; i < PageControl1->count(); ++i) {
        auto* box = static_cast<QScrollArea*>(PageControl1->widget(i));
        if (box->widget() == page) return box;
    }
    return nullptr;
}

// Null when there is no current tab.
QWidget* TMainForm::CurrentPage() const
{
    auto* box = static_cast<QScrollArea*>(PageControl1->currentWidget());
    return box ? box->widget() : nullptr;
}

// The index is not needed, because the page is recognised by its pointer. An error in a show
// handler is reported, and the tab stays changed.
void TMainForm::PageChanged(int)
{
    QWidget* page = CurrentPage();
    Guarded([this, page] {
        if (page == Intro_Tabsheet) Intro_TabsheetShow();
        else if (page == Desktop.InputPage) Desktop.InputPage->Input_TabSheetShow();
        else if (page == Figure_TabSheet) Figure_TabSheetShow();
        else if (page == Desktop.OutputPage) Desktop.OutputPage->Output_TabSheetShow();
        else if (page == Desktop.GraphicsPage) Desktop.GraphicsPage->Graphics_TabSheetShow();
    });
}

// Follows whether the record holds observations. It runs when the menu is made and after each
// opening or clearing, so a failed or cancelled opening leaves the right state too.
void TMainForm::UpdateObservationActions()
{
    const bool loaded = Desktop.DataMod.Observations.has_value();
    GoodnessOfFit->setEnabled(loaded);
    ObservationsClear->setEnabled(loaded);
}

// Reports anything derived from std::exception and lets other exceptions through. What the handler
// did before the error is not undone.
void TMainForm::Guarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        Desktop.Prompts.ShowError(e.what());
    }
}

// Wraps a handler for connect, so that its errors end in a message and do not travel into Qt's
// event loop. The handler is moved into the result, which makes it independent of the caller's
// variables.
std::function<void()> TMainForm::Guard(std::function<void()> handler)
{
    return [this, handler = std::move(handler)] { Guarded(handler); };
}

// Runs at start-up and whenever the user comes back to this tab, so each visit also sets NS and
// StepNo in the record back.
void TMainForm::Intro_TabsheetShow()
{
    ShowStatus("Use the Input tabsheet to continue");
    InputSave->setEnabled(false);
    Desktop.DataMod.NS = 1;
    Desktop.DataMod.StepNo = 0;
}

void TMainForm::Figure_TabSheetShow()
{
    ShowStatus("The figure gives explanations of symbols used in the input tabsheet");
}

void TMainForm::InputSymbols_ButtonClick() { ShowInFront(Aux.InputSymbolsForm); }

void TMainForm::OutputSymbols_ButtonClick() { ShowInFront(Aux.OutputSymbolsForm); }

void TMainForm::HelpUserGuide_Execute()
{
    const std::string path = DocumentationFolder() + "/user-guide.md";
    // Made at the first use and kept afterwards, with this window as its owner. The text is loaded
    // again each time, so a changed guide file shows up; if loading fails, the message is shown
    // and the window is not brought up.
    if (!UserGuide) UserGuide = new TUserGuideForm(this);
    try {
        UserGuide->Load(path);
    } catch (const FileError& e) {
        Desktop.Prompts.ShowFailure(e);
        return;
    }
    ShowInFront(UserGuide);
}

void TMainForm::HelpAbout_Execute()
{
    // Remembered because About is set on the next line, while the move below must happen only
    // once: later the window opens where the user left it. With the main window's middle at (500,
    // 400) and its own at (150, 100), it goes to (350, 300).
    const bool first = !About;
    if (first) About = new TAboutForm(this);
    About->SetText(AboutText);
    // Over the middle of the main window.
    if (first) About->move(frameGeometry().center() - About->rect().center());
    ShowInFront(About);
}

// As the user opens a file: the Input page is shown, then " Open " reads the file, so that
// the page ends as Open leaves it (its status line too). A missing file leaves the page where
// it was, with Open's message.
void TMainForm::OpenInputFile(const std::string& path)
{
    Guarded([&] {
        // Opening a file ends by pointing the dialogs at the working folder, so that folder has to
        // be the file's own by then.
        Desktop.Dialogs.SetWorkingFolder(FolderPart(path));
        if (FileExists(path)) ShowPage(Desktop.InputPage);
        // Called for a missing file as well, since this is what shows the message.
        Desktop.InputPage->OpenInputFile(path);
    });
}

namespace {

// The input file a drag brings: one local file whose name ends in .inp (in any case).
std::string DraggedInputFile(const QMimeData* mime)
{
    // An empty result means that the drag is not ours. Two files at once are refused, as it would
    // be unclear which one to open.
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1) return {};
    const QUrl url = mime->urls().first();
    if (!url.isLocalFile()) return {};
    const QString path = url.toLocalFile();
    // "Field.INP" is accepted, "field.inp.bak" is not.
    if (!path.endsWith(QStringLiteral(".inp"), Qt::CaseInsensitive)) return {};
    return FromQt(path);
}

}  // namespace

// Sees the events of the whole application, so it returns false for everything except a menu key
// claimed in a text field and a drag that brings one input file to this window.
bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::ShortcutOverride) return MenuShortcutInTextField(watched, static_cast<QKeyEvent*>(event));
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Leaves drags over other windows of the program, such as dialogs, to those windows.
    if (!widget || widget->window() != this) return false;
    // The enter and move events are derived from QDropEvent, so the one cast fits all three types.
    auto* drop = static_cast<QDropEvent*>(event);
    const std::string path = DraggedInputFile(drop->mimeData());
    if (path.empty()) return false;
    // Reports a copy, so the program the file is dragged from has no reason to remove it.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    // The drop opens the file once the drag is over.
    if (type == QEvent::Drop) QTimer::singleShot(0, this, [this, path] { OpenInputFile(path); });
    // Stops the event here; a text field would otherwise take the path as dropped text.
    return true;
}

// A text field claims some keys of the menu for itself (Ctrl+U erases its line on X11): the
// menu's own shortcuts reach the menu, the editing keys stay the field's.
bool TMainForm::MenuShortcutInTextField(QObject* watched, QKeyEvent* key)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit || edit->window() != this) return false;
    // Ctrl+U in a field equals the shortcut of GroupOpen, so the field does not get to claim it.
    // Ctrl+C equals none of those listed and stays with the field.
    const QKeySequence pressed(key->keyCombination());
    for (QAction* a : {InputOpen, OutputOpen, GraphOpen, FilePrint, FileExit1, GroupOpen, GraphSave})
        if (a->isEnabled() && a->shortcut() == pressed) return true;  // not accepted: the shortcut runs
    // The key of a disabled action ends here too: while GraphSave is off, the field may use Ctrl+R
    // itself.
    return false;
}

void TMainForm::EndProgram()
{
    // Set before Quit, so that a close event arriving from now on is accepted and does not bring
    // up the exit window again.
    Ending = true;
    Quit();
}

// Closing the window, by its frame or by FileExit1, only brings up the exit window. The close goes
// through once EndProgram has set Ending.
void TMainForm::closeEvent(QCloseEvent* event)
{
    if (Ending) {
        event->accept();
        return;
    }
    event->ignore();
    ShowInFront(Aux.CloseForm);
}

void TMainForm::showEvent(QShowEvent* event)
{
    TBaseForm::showEvent(event);
    // Showing the main window while the exit window is open ends the program. The null test is
    // needed because the main window can be shown before the exit window is made.
    if (Aux.CloseForm && Aux.CloseForm->isVisible()) EndProgram();
}

}  // namespace kestramo::ui
