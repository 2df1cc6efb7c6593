// The main window: start-up, actions and menu, the pages with their wiring, and the way out through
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

// A hint made of two parts separated by a bar shows its first part as the tooltip and its
// second part as the status text; a hint of one part serves as both.
void SetHint(QAction* action, const QString& hint)
{
    action->setToolTip(hint.section('|', 0, 0));
    action->setStatusTip(hint.section('|', -1));
}

QAction* MakeAction(QObject* parent, const char* name, const char* caption, const QKeySequence& keys,
                    const char* hint)
{
    auto* action = new QAction(ToQt(caption), parent);
    action->setObjectName(ToQt(name));
    action->setShortcut(keys);
    if (*hint) SetHint(action, ToQt(hint));
    return action;
}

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
    QSize sizeHint() const override
    {
        return widget()->minimumSize().expandedTo(widget()->minimumSizeHint());
    }
};

QScrollArea* PageBox(QWidget* page)
{
    auto* box = new TPageBox;
    box->setObjectName(page->objectName() + QStringLiteral("Box"));
    box->setFrameShape(QFrame::NoFrame);
    box->setWidgetResizable(true);
    box->setWidget(page);
    box->viewport()->setAutoFillBackground(false);
    page->setAutoFillBackground(false);
    return box;
}

}  // namespace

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
    State.SavedDecimalSeparator = decimalSeparator;

    CreateActions();
    CreateMenu();
    CreatePages();
    // The client area of 750 × 537, with room for the status bar's second line and for the
    // largest page; on a screen too small for it, as much as the screen has room for.
    const int statusLine = StatusPanel()->fontMetrics().lineSpacing();
    OwnSize = QSize(750, 537 + menuBar()->sizeHint().height() + (StatusLines - 1) * statusLine).expandedTo(sizeHint());
    resize(OwnSize);
    FitIntoScreen(*this);

    ShowPage(Intro_Tabsheet);
    Intro_TabsheetShow();
    Desktop.InputPage->ScrollToTop();
    State.StartFolder = startFolder;
    dialogs.SetDialogFolders(State.StartFolder);
    dialogs.SetWorkingFolder(State.StartFolder);
    InputSave->setEnabled(false);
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

void TMainForm::CreateActions()
{
    InputOpen = MakeAction(this, "InputOpen", "&InputOpen", QKeySequence(Qt::CTRL | Qt::Key_I),
                           "Open an existing datafile");
    OutputOpen = MakeAction(this, "OutputOpen", "&OutputOpen", QKeySequence(Qt::CTRL | Qt::Key_O),
                            "Open an output file");
    GraphOpen = MakeAction(this, "GraphOpen", "&GraphOpen", QKeySequence(Qt::CTRL | Qt::Key_G),
                           "Open a graphis file");
    FilePrint = MakeAction(this, "FilePrint", "File&Print", QKeySequence(Qt::CTRL | Qt::Key_P), "");
    GraphPrint = MakeAction(this, "GraphPrint", "Print graph…", QKeySequence(),
                            "Print the graph|Prints the graph picture on a printer you choose");
    // The menu item's own hint ("Quit") stands in for the action's ("Quits"). Ctrl+X is Cut's.
    FileExit1 = MakeAction(this, "FileExit1", "ProgramE&xit", QKeySequence(Qt::CTRL | Qt::Key_Q),
                           "Exit|Quit the application");
    GroupOpen = MakeAction(this, "GroupOpen", "Gro&upOpen", QKeySequence(Qt::CTRL | Qt::Key_U), "");
    EditCut1 = MakeAction(this, "EditCut1", "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X),
                          "Cut|Cuts the selection and puts it on the Clipboard");
    EditCopy1 = MakeAction(this, "EditCopy1", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C),
                           "Copy|Copies the selection and puts it on the Clipboard");
    EditPaste1 = MakeAction(this, "EditPaste1", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V),
                            "Paste|Inserts Clipboard contents");
    EditDelete1 = MakeAction(this, "EditDelete1", "&Delete", QKeySequence(Qt::Key_Delete),
                             "Delete|Erases the selection");
    InputSave = MakeAction(this, "InputSave", "Input&Save", QKeySequence(),
                           "Save the data into a datafile");
    GraphSave = MakeAction(this, "GraphSave", "g&RaphSave", QKeySequence(Qt::CTRL | Qt::Key_R), "");
    GroupSave = MakeAction(this, "GroupSave", "Save group", QKeySequence(), "Save the selected data to a *.PRN file");
    HelpUserGuide = MakeAction(this, "HelpUserGuide", "&User guide", QKeySequence(),
                               "User guide|Shows the user guide");
    HelpInputSymbols = MakeAction(this, "HelpInputSymbols", "&Input symbols", QKeySequence(),
                                  "Input symbols|Shows a list of symbols used in the input file");
    HelpOutputSymbols = MakeAction(this, "HelpOutputSymbols", "&Output symbols", QKeySequence(),
                                   "Output symbols|Shows a list of output symbols");
    HelpAbout = MakeAction(this, "HelpAbout", "&About Kestramo", QKeySequence(),
                           "About Kestramo|The program's version and licence");
    GraphSave->setEnabled(false);
    GraphPrint->setEnabled(false);
    ObservationsOpen = MakeAction(this, "ObservationsOpen", "&Observations...", QKeySequence(),
                                  "Observations|Load field observations (CSV) to draw over the graphs and to "
                                  "compare with the output file");
    GoodnessOfFit = MakeAction(this, "GoodnessOfFit", "&Goodness of fit", QKeySequence(),
                               "Goodness of fit|Compare the output file with the field observations");
    ObservationsClear = MakeAction(this, "ObservationsClear", "&Clear observations", QKeySequence(),
                                   "Clear observations|Draw the graphs without the field observations");
    Desktop.InputSave = InputSave;
    Desktop.GraphSave = GraphSave;
    Desktop.GraphPrint = GraphPrint;

    // The editing keys belong to the focused text field, which handles them itself; the
    // menu shows them. So Ctrl+X cuts in a text field and does nothing elsewhere.
    for (QAction* a : {EditCut1, EditCopy1, EditPaste1, EditDelete1})
        a->setShortcutContext(Qt::WidgetShortcut);

    // The other actions' handlers belong to the pages and the run control (CreatePages).
    connect(FileExit1, &QAction::triggered, this, [this] { close(); });
    connect(HelpUserGuide, &QAction::triggered, this, [this] { HelpUserGuide_Execute(); });
    connect(HelpInputSymbols, &QAction::triggered, this, [this] { InputSymbols_ButtonClick(); });
    connect(HelpOutputSymbols, &QAction::triggered, this, [this] { OutputSymbols_ButtonClick(); });
    connect(HelpAbout, &QAction::triggered, this, [this] { HelpAbout_Execute(); });

    // The standard editing actions work on the focused text field.
    const auto onFocused = [](auto line, auto text) {
        return [line, text] {
            QWidget* w = QApplication::focusWidget();
            if (auto* e = qobject_cast<QLineEdit*>(w)) line(e);
            else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) text(t);
        };
    };
    connect(EditCut1, &QAction::triggered, this,
            onFocused([](QLineEdit* e) { e->cut(); }, [](QPlainTextEdit* t) { t->cut(); }));
    connect(EditCopy1, &QAction::triggered, this,
            onFocused([](QLineEdit* e) { e->copy(); }, [](QPlainTextEdit* t) { t->copy(); }));
    connect(EditPaste1, &QAction::triggered, this,
            onFocused([](QLineEdit* e) { e->paste(); }, [](QPlainTextEdit* t) { t->paste(); }));
    connect(EditDelete1, &QAction::triggered, this,
            onFocused(
                [](QLineEdit* e) {
                    if (e->hasSelectedText() && !e->isReadOnly()) e->insert(QString());
                },
                [](QPlainTextEdit* t) {
                    if (!t->isReadOnly()) t->textCursor().removeSelectedText();
                }));
    addActions({InputSave, GraphSave, GroupSave});
}

void TMainForm::CreateMenu()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("FileMenu"));
    file->setToolTipsVisible(true);
    file->addActions({InputOpen, OutputOpen, GraphOpen, FilePrint, GraphPrint, FileExit1, GroupOpen});
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("EditMenu"));
    edit->setToolTipsVisible(true);
    edit->addActions({EditCut1, EditCopy1, EditPaste1, EditDelete1});
    // A menu of its own, so that the pages' buttons and menus stay as they are.
    QMenu* observations = menuBar()->addMenu(QStringLiteral("O&bservations"));
    observations->setObjectName(QStringLiteral("ObservationsMenu"));
    observations->setToolTipsVisible(true);
    observations->addActions({ObservationsOpen, GoodnessOfFit, ObservationsClear});
    UpdateObservationActions();
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("HelpMenu"));
    help->setToolTipsVisible(true);
    help->addActions({HelpUserGuide, HelpInputSymbols, HelpOutputSymbols});
    help->addSeparator();
    help->addAction(HelpAbout);
}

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
            throw;
        }
    }));
    connect(input->SaveRunButton(), &QPushButton::clicked, InputSave, &QAction::trigger);
    connect(InputSave, &QAction::enabledChanged, input->SaveRunButton(), &QWidget::setEnabled);
    connect(input->OpenButton(), &QPushButton::clicked, InputOpen, &QAction::trigger);
    connect(input->SymbolsButton(), &QPushButton::clicked, this, [this] { InputSymbols_ButtonClick(); });

    Figure_TabSheet = new QWidget;
    Figure_TabSheet->setObjectName(QStringLiteral("Figure_TabSheet"));
    auto* diagram = new TPictureWidget(TPicture::BlockDiagram, Figure_TabSheet);
    diagram->setObjectName(QStringLiteral("FigureImage"));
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
    connect(graphics->GroupFileButton(), &QPushButton::clicked, GroupOpen, &QAction::trigger);
    connect(graphics->OutputFileButton(), &QPushButton::clicked, OutputOpen, &QAction::trigger);
    connect(graphics->ShowSymbolsButton(), &QPushButton::clicked, this,
            [graphics] { graphics->ShowSymbolsButtonClick(); });
    connect(graphics->SaveGraphButton(), &QPushButton::clicked, GraphSave, &QAction::trigger);
    connect(graphics->SeeGraphButton(), &QPushButton::clicked, GraphOpen, &QAction::trigger);

    PageControl1->addTab(PageBox(Intro_Tabsheet), QStringLiteral(" Intro "));
    PageControl1->addTab(PageBox(input), QStringLiteral(" Input "));
    PageControl1->addTab(PageBox(Figure_TabSheet), QStringLiteral(" Figure "));
    PageControl1->addTab(PageBox(output), QStringLiteral(" Output "));
    PageControl1->addTab(PageBox(graphics), QStringLiteral(" Graphics "));
    setCentralWidget(PageControl1);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TMainForm::PageChanged);
}

void TMainForm::ShowPage(QWidget* page) { PageControl1->setCurrentWidget(BoxOf(page)); }

QScrollArea* TMainForm::BoxOf(QWidget* page) const
{
    for (int i = 0; i < PageControl1->count(); ++i) {
        auto* box = static_cast<QScrollArea*>(PageControl1->widget(i));
        if (box->widget() == page) return box;
    }
    return nullptr;
}

QWidget* TMainForm::CurrentPage() const
{
    auto* box = static_cast<QScrollArea*>(PageControl1->currentWidget());
    return box ? box->widget() : nullptr;
}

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

void TMainForm::UpdateObservationActions()
{
    const bool loaded = Desktop.DataMod.Observations.has_value();
    GoodnessOfFit->setEnabled(loaded);
    ObservationsClear->setEnabled(loaded);
}

void TMainForm::Guarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        Desktop.Prompts.ShowError(e.what());
    }
}

std::function<void()> TMainForm::Guard(std::function<void()> handler)
{
    return [this, handler = std::move(handler)] { Guarded(handler); };
}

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
        Desktop.Dialogs.SetWorkingFolder(FolderPart(path));
        if (FileExists(path)) ShowPage(Desktop.InputPage);
        Desktop.InputPage->OpenInputFile(path);
    });
}

namespace {

// The input file a drag brings: one local file whose name ends in .inp (in any case).
std::string DraggedInputFile(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1) return {};
    const QUrl url = mime->urls().first();
    if (!url.isLocalFile()) return {};
    const QString path = url.toLocalFile();
    if (!path.endsWith(QStringLiteral(".inp"), Qt::CaseInsensitive)) return {};
    return FromQt(path);
}

}  // namespace

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::ShortcutOverride) return MenuShortcutInTextField(watched, static_cast<QKeyEvent*>(event));
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this) return false;
    auto* drop = static_cast<QDropEvent*>(event);
    const std::string path = DraggedInputFile(drop->mimeData());
    if (path.empty()) return false;
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    // The drop opens the file once the drag is over.
    if (type == QEvent::Drop) QTimer::singleShot(0, this, [this, path] { OpenInputFile(path); });
    return true;
}

// A text field claims some keys of the menu for itself (Ctrl+U erases its line on X11): the
// menu's own shortcuts reach the menu, the editing keys stay the field's.
bool TMainForm::MenuShortcutInTextField(QObject* watched, QKeyEvent* key)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit || edit->window() != this) return false;
    const QKeySequence pressed(key->keyCombination());
    for (QAction* a : {InputOpen, OutputOpen, GraphOpen, FilePrint, FileExit1, GroupOpen, GraphSave})
        if (a->isEnabled() && a->shortcut() == pressed) return true;  // not accepted: the shortcut runs
    return false;
}

void TMainForm::EndProgram()
{
    Ending = true;
    Quit();
}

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
    if (Aux.CloseForm && Aux.CloseForm->isVisible()) EndProgram();
}

}  // namespace kestramo::ui
