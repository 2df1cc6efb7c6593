// The main window's actions, created once and shared by its menu and its buttons, and its menu
// bar; see MainForm.h.
#include "ui/MainForm.h"

#include "ui/GraphicsPage.h"
#include "ui/InputPage.h"
#include "ui/OutputPage.h"
#include "ui/QtText.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace kestramo::ui {

namespace {

// A hint made of two parts separated by a bar shows its first part as the tooltip and its
// second part as the status text; a hint of one part serves as both.
void SetHint(QAction* action, const QString& hint)
{
    // For "Exit|Quit the application" this gives "Exit" and the next line gives "Quit the
    // application". In "Open an output file" there is no bar, so the first section and the last
    // section are both the whole text.
    action->setToolTip(hint.section('|', 0, 0));
    action->setStatusTip(hint.section('|', -1));
}

// The parent owns the action. An empty key sequence means no shortcut, and the name is what the
// action can be found by among the parent's children.
QAction* MakeAction(QObject* parent, const char* name, const char* caption, const QKeySequence& keys,
                    const char* hint)
{
    auto* action = new QAction(ToQt(caption), parent);
    action->setObjectName(ToQt(name));
    action->setShortcut(keys);
    // Without a hint the status text stays empty and Qt makes the tooltip from the caption.
    if (*hint) SetHint(action, ToQt(hint));
    return action;
}

}  // namespace

// Must run before CreateMenu and CreatePages, which take the action pointers as they find them.
// Only the actions the main window handles itself are connected here. A menu item and a button
// that use the same action share its handler and its enabled state.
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
    // Both start disabled. Code that is given Desktop can switch them through the pointers stored
    // there below.
    GraphSave->setEnabled(false);
    GraphPrint->setEnabled(false);
    ObservationsOpen = MakeAction(this, "ObservationsOpen", "&Observations...", QKeySequence(),
                                  "Observations|Load field observations (CSV) to draw over the graphs and to "
                                  "compare with the output file");
    GoodnessOfFit = MakeAction(this, "GoodnessOfFit", "&Goodness of fit", QKeySequence(),
                               "Goodness of fit|Compare the output file with the field observations");
    ObservationsClear = MakeAction(this, "ObservationsClear", "&Clear observations", QKeySequence(),
                                   "Clear observations|Draw the graphs without the field observations");
    // The pages reach these actions only through Desktop. The input page's show handler, for one,
    // uses Desktop.InputSave without a null test, so the pointers have to be set before any page
    // is shown.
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
    // The same handler serves the "Symbols" button of the input page and the "Symbols list" button
    // of the figure page.
    connect(HelpInputSymbols, &QAction::triggered, this, [this] { InputSymbols_ButtonClick(); });
    connect(HelpOutputSymbols, &QAction::triggered, this, [this] { OutputSymbols_ButtonClick(); });
    connect(HelpAbout, &QAction::triggered, this, [this] { HelpAbout_Execute(); });

    // The standard editing actions work on the focused text field.
    const auto onFocused = [](auto line, auto text) {
        // Builds a handler from two functions, one for each kind of text widget. Both are captured
        // by value, because the handler outlives this call. The focused widget is looked up when
        // the action is triggered, not now; with no focus, or with the focus in another kind of
        // widget such as the QTextEdit of the Intro page, nothing happens.
        return [line, text] {
            QWidget* w = QApplication::focusWidget();
            if (auto* e = qobject_cast<QLineEdit*>(w)) line(e);
            else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) text(t);
        };
    };
    // The first function serves one-line fields and the second serves QPlainTextEdit boxes; the
    // three connections that follow have the same form.
    connect(EditCut1, &QAction::triggered, this,
            onFocused([](QLineEdit* e) { e->cut(); }, [](QPlainTextEdit* t) { t->cut(); }));
    connect(EditCopy1, &QAction::triggered, this,
            onFocused([](QLineEdit* e) { e->copy(); }, [](QPlainTextEdit* t) { t->copy(); }));
    connect(EditPaste1, &QAction::triggered, this,
            onFocused([](QLineEdit* e) { e->paste(); }, [](QPlainTextEdit* t) { t->paste(); }));
    connect(EditDelete1, &QAction::triggered, this,
            onFocused(
                [](QLineEdit* e) {
                    // Inserting an empty text replaces the selection with nothing, which deletes
                    // it. insert would change a read-only field too, so that is tested first, and
                    // without a selection the action leaves the field alone.
                    if (e->hasSelectedText() && !e->isReadOnly()) e->insert(QString());
                },
                [](QPlainTextEdit* t) {
                    // textCursor returns a copy of the cursor, but the removal works on the
                    // document itself, so the cursor need not be set back.
                    if (!t->isReadOnly()) t->textCursor().removeSelectedText();
                }));
    // CreateMenu puts none of these three in a menu, and a shortcut works only for an action that
    // has been added to some widget. Adding them to the window is what makes Ctrl+R reach
    // GraphSave.
    addActions({InputSave, GraphSave, GroupSave});
}

// The menus only refer to the actions; the window stays their owner. CreateActions must have run,
// since the pointers are added as they are.
void TMainForm::CreateMenu()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("FileMenu"));
    // Menus do not show tooltips unless told to; without this the first part of a hint would not
    // be seen here. The same holds for the other menus below.
    file->setToolTipsVisible(true);
    file->addActions({InputOpen, OutputOpen, GraphOpen, FilePrint, GraphPrint, FileExit1, GroupOpen});
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("EditMenu"));
    edit->setToolTipsVisible(true);
    // These four carry the widget shortcut context set in CreateActions, so choosing them from the
    // menu is what runs their handlers here.
    edit->addActions({EditCut1, EditCopy1, EditPaste1, EditDelete1});
    // A menu of its own, so that the pages' buttons and menus stay as they are.
    QMenu* observations = menuBar()->addMenu(QStringLiteral("O&bservations"));
    observations->setObjectName(QStringLiteral("ObservationsMenu"));
    observations->setToolTipsVisible(true);
    observations->addActions({ObservationsOpen, GoodnessOfFit, ObservationsClear});
    // Sets the first enabled state of "Goodness of fit" and "Clear observations"; CreatePages
    // arranges the later updates.
    UpdateObservationActions();
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("HelpMenu"));
    help->setToolTipsVisible(true);
    help->addActions({HelpUserGuide, HelpInputSymbols, HelpOutputSymbols});
    help->addSeparator();
    help->addAction(HelpAbout);
}

}  // namespace kestramo::ui
