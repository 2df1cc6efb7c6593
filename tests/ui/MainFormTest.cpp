// The main window: start-up state, menu and actions, the file dialogues' common folder, the
// output page, "Open output file", "Close output", the symbol lists, the status texts and the
// exit flow.
#include "ScriptedUi.h"
#include "support/TestFiles.h"
#include "ui/GraphicsPage.h"
#include "ui/InputPage.h"
#include "ui/OutputPage.h"
#include "ui/Application.h"
#include "ui/Pictures.h"
#include "ui/CloseForm.h"
#include "ui/InputSymbolsForm.h"
#include "ui/OutputSymbolsForm.h"
#include "ui/WarningForm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSvgGenerator>
#include <QBuffer>
#include <QPainter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QtTest>

#include <filesystem>

using namespace kestramo;
using namespace kestramo::test;
using ui::TFileDialog;

namespace {

// A result file whose first record is weekly: 14 banner lines, then the marker line.
std::string WeeklyResultText()
{
    // The entries come to 14 + 1 + 1 = 16, the number of lines openOutputFile expects in the memo,
    // and closeOutput looks for the first banner line there, so a change here must be carried into
    // both tests.
    std::vector<std::string> lines(14, " banner");
    lines.push_back("   WEEK:     0");
    lines.push_back(" #");
    return CrLfLines(lines);
}

// The captions come back in alphabetical order, whatever order the buttons were made in, so the
// lists they are compared with must be written in that order too.
QStringList VisibleButtons(QWidget* page)
{
    // isVisibleTo asks whether a button would be seen if its page were shown, so the answer
    // depends on the button's own state and not on which tab is in front.
    QStringList shown;
    for (QPushButton* b : page->findChildren<QPushButton*>())
        if (b->isVisibleTo(page)) shown << b->text();
    shown.sort();
    return shown;
}

}  // namespace

// Tests that need the program build a ScriptedProgram of their own, so no page, flag or recorded
// dialogue passes from one test to the next. The TempDir is declared before it, so the folder is
// still there while the program is being destroyed. A slot ending in _data fills the table of rows
// for the slot of the same name, which then runs once for each row.
class MainFormTest : public QObject {
    Q_OBJECT
private slots:
    // The web app's Figure page shows the desktop's block diagram, drawn by the desktop's own
    // painter into an SVG picture (KESTRAMO_UPDATE_GOLDEN=1 writes it anew after a change).
    void figureOfTheWebAppIsTheDesktops()
    {
        // The picture is drawn into memory first, so an ordinary run compares it without touching
        // the stored file.
        QByteArray bytes;
        QBuffer file(&bytes);
        file.open(QIODevice::WriteOnly);
        QSvgGenerator generator;
        generator.setOutputDevice(&file);
        const QSize size = ui::DesignSize(ui::TPicture::BlockDiagram);
        generator.setSize(size);
        // The view box has the same size as the picture, so one unit in the SVG is one pixel of
        // the design and the painter's coordinates need no scaling.
        generator.setViewBox(QRect(QPoint(0, 0), size));
        generator.setResolution(96);  // a CSS pixel for a pixel of the design
        generator.setTitle("Water balance of the area: symbols of the input data");
        generator.setDescription("The input page's symbols in a block diagram of the area");
        {
            // The painter lives in a block of its own because the SVG generator completes its
            // output when painting ends. Were the painter still alive at the comparison, the bytes
            // would be incomplete.
            QPainter painter(&generator);
            // The graph's font, which the project's tests have, so that the texts are placed
            // alike on every machine.
            painter.setFont(QFont("DejaVu Sans"));
            ui::PaintPicture(ui::TPicture::BlockDiagram, painter);
        }
        file.close();
        const std::string picture = std::string(KESTRAMO_WEB_APP) + "/public/figure.svg";
        // Only the presence of the variable counts, so a value of 0 switches the writing on as
        // well. The comparison after it then reads back what was just written; without the
        // variable the stored file must match byte for byte.
        if (std::getenv("KESTRAMO_UPDATE_GOLDEN")) WriteFile(picture, bytes.toStdString());
        QCOMPARE(ReadFile(picture), bytes.toStdString());
    }

    // Qt Test runs this once before the first test, although it is declared after one, and
    // QTEST_MAIN has made the application object by then.
    void initTestCase() { ui::SetUpApplication(*qApp); }

    void startUp()
    {
        TempDir dir;
        ScriptedProgram program(dir.Path().string());
        ui::TMainForm& main = program.Main();
        QCOMPARE(QCoreApplication::applicationName(), QString("Agro-Hydro-Salinity model"));
        QCOMPARE(main.windowTitle(), QString("Kestramo, Agro-Hydro-Salinity calculations"));
        QCOMPARE(main.CurrentPage(), main.IntroPage());
        QCOMPARE(main.StatusText(), QString("Use the Input tabsheet to continue"));
        QVERIFY(!main.InputSave->isEnabled());
        QVERIFY(!main.GraphSave->isEnabled());
        QVERIFY(main.GraphOpen->isEnabled() && main.FilePrint->isEnabled());
        QVERIFY(main.State.NewSeriesPending);
        QVERIFY(!main.State.OutputLoaded && !main.State.InputFileOpened && !main.State.GraphRequested);
        QStringList captions;
        // The blanks around a caption are part of the tab's text, so the comparison fails if they
        // are trimmed.
        for (int i = 0; i < main.Pages()->count(); ++i) captions << main.Pages()->tabText(i);
        QCOMPARE(captions, QStringList({" Intro ", " Input ", " Figure ", " Output ", " Graphics "}));
        QCOMPARE(program.App.CloseForm().windowTitle(), QString("Tessmir exit"));
        QCOMPARE(program.App.InputSymbolsForm().windowTitle(), QString("Tessmir input symbols"));
        QCOMPARE(program.App.OutputSymbolsForm().windowTitle(), QString("Tessmir output symbols"));
        QCOMPARE(program.App.WarningForm().windowTitle(), QString("Warning"));
        // geometry() leaves out the window frame, so the point is the corner of the form's inner
        // area, whatever frame the desktop puts around it.
        QCOMPARE(program.App.WarningForm().geometry().topLeft(), QPoint(838, 32));
        // The forms whose titles were just read already exist at the start; they are merely hidden
        // until something asks for them.
        QVERIFY(!program.App.CloseForm().isVisible() && !program.App.WarningForm().isVisible());
        QCOMPARE(main.IntroPage()->findChild<ui::TPictureWidget*>()->toolTip(),
                 QString("Water and land, soil and plant"));
    }

    void actions_data()
    {
        // The name column holds the action's object name, by which the test looks it up, while the
        // row's label merely marks a failure in the report. An empty keys or status text means
        // that the action must have none.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("status");
        QTest::newRow("InputOpen") << "InputOpen" << "&InputOpen" << "Ctrl+I" << "Open an existing datafile" << "Open an existing datafile";
        QTest::newRow("OutputOpen") << "OutputOpen" << "&OutputOpen" << "Ctrl+O" << "Open an output file" << "Open an output file";
        QTest::newRow("exit") << "FileExit1" << "ProgramE&xit" << "Ctrl+Q" << "Exit" << "Quit the application";
        QTest::newRow("cut") << "EditCut1" << "Cu&t" << "Ctrl+X" << "Cut" << "Cuts the selection and puts it on the Clipboard";
        QTest::newRow("copy") << "EditCopy1" << "&Copy" << "Ctrl+C" << "Copy" << "Copies the selection and puts it on the Clipboard";
        QTest::newRow("paste") << "EditPaste1" << "&Paste" << "Ctrl+V" << "Paste" << "Inserts Clipboard contents";
        QTest::newRow("delete") << "EditDelete1" << "&Delete" << "Del" << "Delete" << "Erases the selection";
        QTest::newRow("InputSave") << "InputSave" << "Input&Save" << "" << "Save the data into a datafile" << "Save the data into a datafile";
        QTest::newRow("GraphOpen") << "GraphOpen" << "&GraphOpen" << "Ctrl+G" << "Open a graphis file" << "Open a graphis file";
        // The tip here is the caption without its ampersand, which is what QAction gives when no
        // tip has been set. FilePrint and GroupOpen show the same pattern, so changing one of
        // these captions changes its expected tip as well.
        QTest::newRow("GraphSave") << "GraphSave" << "g&RaphSave" << "Ctrl+R" << "gRaphSave" << "";
        QTest::newRow("FilePrint") << "FilePrint" << "File&Print" << "Ctrl+P" << "FilePrint" << "";
        QTest::newRow("GraphPrint") << "GraphPrint" << "Print graph\u2026" << "" << "Print the graph" << "Prints the graph picture on a printer you choose";
        QTest::newRow("GroupOpen") << "GroupOpen" << "Gro&upOpen" << "Ctrl+U" << "GroupOpen" << "";
        QTest::newRow("GroupSave") << "GroupSave" << "Save group" << "" << "Save the selected data to a *.PRN file" << "Save the selected data to a *.PRN file";
    }
    void actions()
    {
        // Only the name is fetched into a variable; QTEST takes the other expected values straight
        // from the row by the name of their column.
        QFETCH(QString, name);
        TempDir dir;
        ScriptedProgram program(dir.Path().string());
        auto* action = program.Main().findChild<QAction*>(name);
        // A missing action ends the test here, before the pointer is used.
        QVERIFY(action);
        QTEST(action->text(), "caption");
        // toString() gives the portable form of the keys, such as Ctrl+I, which does not change
        // with the language of the desktop.
        QTEST(action->shortcut().toString(), "keys");
        QTEST(action->toolTip(), "tip");
        QTEST(action->statusTip(), "status");
    }

    void menus()
    {
        TempDir dir;
        ScriptedProgram program(dir.Path().string());
        QStringList titles, file;
        for (QAction* a : program.Main().menuBar()->actions()) titles << a->text();
        QCOMPARE(titles, QStringList({"File", "&Edit", "O&bservations", "&Help"}));
        // first() is the File menu because the titles just compared begin with it. Hidden entries
        // are passed over, so an action may sit in the menu unseen without breaking the list, but
        // the order of the visible ones counts.
        for (QAction* a : program.Main().menuBar()->actions().first()->menu()->actions())
            if (a->isVisible()) file << a->text();
        QCOMPARE(file, QStringList({"&InputOpen", "&OutputOpen", "&GraphOpen", "File&Print", "Print graph\u2026", "ProgramE&xit", "Gro&upOpen"}));
    }

    // Ctrl+X cuts in a text field and does nothing elsewhere; Ctrl+Q asks to end the program.
    void controlX()
    {
        TempDir dir;
        ScriptedProgram program(dir.Path().string());
        ui::TMainForm& main = program.Main();
        // Keyboard focus and shortcuts belong to the active window, and a test run cannot count on
        // the desktop to activate it, so the test does so itself before it sets the focus.
        QApplication::setActiveWindow(&main);
        main.ShowPage(main.InputPage());
        auto* title = main.InputPage()->findChild<QLineEdit*>("Title1_Edit");
        title->setText("cut me");
        title->setFocus();
        title->selectAll();
        QTest::keyClick(title, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(title->text(), QString());
        QVERIFY(!program.App.CloseForm().isVisible());
        // With the focus on the tabs there is no text to cut, so the same keys must pass without
        // any effect that opens the exit window.
        main.Pages()->setFocus();
        QTest::keyClick(main.Pages(), Qt::Key_X, Qt::ControlModifier);
        QVERIFY(!program.App.CloseForm().isVisible());
        title->setFocus();
        QTest::keyClick(title, Qt::Key_Q, Qt::ControlModifier);
        // Ctrl+Q brings up the question and nothing more: the main window stays and no quit has
        // been counted yet.
        QVERIFY(program.App.CloseForm().isVisible());
        QVERIFY(main.isVisible());
        QCOMPARE(program.QuitCount, 0);
    }

    // At the window's own size no page scrolls and the graph picture and the output text box
    // have their own sizes; a larger window lets them grow with it, a smaller one scrolls the
    // pages.
    void windowLargerAndSmaller()
    {
        TempDir dir;
        ScriptedProgram program(dir.Path().string());
        ui::TMainForm& main = program.Main();
        ui::TOutputPage& output = *main.OutputPage();
        ui::TGraphicsPage& graphics = *main.GraphicsPage();
        const QList<QWidget*> pages = {main.IntroPage(), main.InputPage(), main.FigurePage(), &output, &graphics};
        // The page is brought to the front first and stays there afterwards, so callers that need
        // another page must show it again. A scroll bar whose maximum is above 0 has something to
        // scroll to, which means that the page is larger than its box in that direction.
        const auto scrolls = [&main](QWidget* page) {
            main.ShowPage(page);
            QCoreApplication::processEvents();  // the box shows or hides its scroll bars
            const QScrollArea* box = main.BoxOf(page);
            return box->verticalScrollBar()->maximum() > 0 || box->horizontalScrollBar()->maximum() > 0;
        };
        // QVERIFY2 names the page, since a bare failure inside the loop would not tell which one
        // scrolled.
        for (QWidget* page : pages) QVERIFY2(!scrolls(page), qPrintable(page->objectName()));
        output.SetMemoHeight(ui::TOutputPage::MemoFullHeight);
        QCOMPARE(output.Memo()->height(), 424);
        main.ShowPage(&graphics);
        QCOMPARE(graphics.GraphImage()->size(), QSize(graphics.width(), 447));

        const QSize own = main.size();
        // The window gains 150 pixels in height and both growing parts must take all of them: the
        // memo goes from 424 to 574 and the graph picture from 447 to 597.
        main.resize(own + QSize(200, 150));
        main.ShowPage(&output);
        QCOMPARE(output.Memo()->height(), 424 + 150);
        QCOMPARE(output.Memo()->width(), output.width() - 28);
        // As a strip the memo keeps its fixed height in the larger window too; it takes up the
        // extra space only at its full height.
        output.SetMemoHeight(ui::TOutputPage::MemoStripHeight);
        QCOMPARE(output.Memo()->height(), ui::TOutputPage::MemoStripHeight);
        main.ShowPage(&graphics);
        QCOMPARE(graphics.GraphImage()->size(), QSize(graphics.width(), 447 + 150));
        // The button has to move down with the picture: its top must be at 597 or lower, or the
        // enlarged picture would lie over it.
        QVERIFY(graphics.SaveGraphButton()->geometry().top() >= 447 + 150);

        main.resize(360, 260);
        // The size is read back because a minimum size of the window or its contents would hold it
        // above 360 by 260, and the scrolling checked next would not be put to the test.
        QCOMPARE(main.size(), QSize(360, 260));
        // The casts give both pages the common type QWidget*, which the braced list needs in order
        // to be deduced.
        for (QWidget* page : {static_cast<QWidget*>(&output), static_cast<QWidget*>(&graphics)}) {
            QVERIFY(scrolls(page));
            QScrollArea* box = main.BoxOf(page);
            QPushButton* last = page == &output ? output.CloseButton() : graphics.SeeGraphButton();
            // One button on each page is scrolled to, with no margin around it, to show that the
            // box can bring it wholly into view.
            box->ensureWidgetVisible(last, 0, 0);
            QCoreApplication::processEvents();
            // The button's corner is translated into the viewport's coordinates, so the rectangle
            // tells where it stands after scrolling and can be compared with the visible area.
            const QRect shown(last->mapTo(box->viewport(), QPoint(0, 0)), last->size());
            QVERIFY2(box->viewport()->rect().contains(shown), qPrintable(page->objectName()));
        }
    }

    void allDialoguesShareOneFolder()
    {
        // Two separate folders are needed so that the move from the starting folder to the folder
        // of the chosen file can be seen.
        TempDir start, other;
        ScriptedProgram program(start.Path().string());
        for (const ui::TFileDialogSetup& setup : ui::FileDialogSetups())
            QCOMPARE(program.Dialogs.InitialFolder(setup.Which), start.Path().string());

        const std::string result = other.File("run.res");
        WriteFile(result, WeeklyResultText());
        program.Dialogs.Paths.push_back(result);
        // One choice in the output dialogue must change the folder proposed by all the others,
        // those for saving included.
        program.Main().OutputOpen->trigger();
        for (const ui::TFileDialogSetup& setup : ui::FileDialogSetups())
            QCOMPARE(program.Dialogs.InitialFolder(setup.Which), other.Path().string());
    }

    void dialogueTable()
    {
        // Each setup becomes one string, so a failure shows the whole row. The order of the table
        // is compared along with its contents.
        QStringList rows;
        for (const ui::TFileDialogSetup& s : ui::FileDialogSetups())
            rows << QString("%1 %2 %3 %4").arg(s.Name).arg(s.Save ? "save" : "open").arg(s.DefaultExt).arg(s.Filter);
        QCOMPARE(rows, QStringList({
            "InputOpen_Dialog open inp Input files (*.inp)|*.inp",
            "InputSave_Dialog save inp Input files (*.inp)|*.inp",
            "OutputOpen_Dialog open res Result files (*.res)|*.res",
            "GraphOpen_Dialog open bmp Image files (*.bmp)|*.bmp",
            "GraphSave_Dialog save bmp Image files (*.bmp)|*.bmp",
            "GroupOpen_Dialog open prn PRN files (*.prn)|*.prn",
            "GroupSave_Dialog save prn PRN files (*.prn)|*.prn",
            "ObservationsOpen_Dialog open csv Observation files (*.csv)|*.csv"}));
        // A name typed without an extension gets the default one.
        ScriptedDialogs dialogs;
        // The path need not exist, as the scripted dialogue merely hands it back: /data/run has no
        // extension, so the default inp of this dialogue is added and /data/run.inp results.
        dialogs.Paths.push_back("/data/run");
        QCOMPARE(dialogs.Run(TFileDialog::InputSave).value(), std::string("/data/run.inp"));
    }

    void outputPageRightAfterStart()
    {
        TempDir dir;
        ScriptedProgram program(dir.Path().string());
        ui::TMainForm& main = program.Main();
        // The page must be in front before the checks on the picture and the memo, because
        // isVisible() is false for anything on a hidden tab.
        main.ShowPage(main.OutputPage());
        QCOMPARE(VisibleButtons(main.OutputPage()), QStringList({"Group file", "Open output file"}));
        QVERIFY(main.OutputPage()->Picture()->isVisible());
        QVERIFY(!main.OutputPage()->Memo()->isVisible());
        QVERIFY(!main.InputSave->isEnabled());
        QCOMPARE(main.StatusText(), QString("Click \"Output groups\" or \"Group file\" to see graphs. "
                                            "Alternatively click \"Output file\" to open an output file to make graphs."));
    }

    void openOutputFile()
    {
        TempDir dir;
        ScriptedProgram program(dir.Path().string());
        ui::TMainForm& main = program.Main();
        const std::string result = dir.File("run.res");
        WriteFile(result, WeeklyResultText());
        // The value is kept from before the opening, to show afterwards that reading a result file
        // leaves it alone.
        const std::string tst = program.Data().Tst;
        // The warning window is shown on purpose, so that finding it hidden at the end proves that
        // opening a file puts it away.
        program.App.WarningForm().show();
        main.ShowPage(main.OutputPage());
        // The answer has to be queued before the click, since the dialogue runs within the click
        // and takes its path from this queue.
        program.Dialogs.Paths.push_back(result);
        main.OutputPage()->OpenButton()->click();

        QVERIFY(program.Prompts.Script.Messages.empty());
        QCOMPARE(main.CurrentPage(), main.OutputPage());
        QCOMPARE(program.Dialogs.Shown.back().Which, TFileDialog::OutputOpen);
        QCOMPARE(main.OutputPage()->Memo()->toPlainText().split('\n').size(), 16);
        QVERIFY(main.OutputPage()->Memo()->isVisible());
        QCOMPARE(main.OutputPage()->Memo()->height(), 424);
        // Close output, Output groups and Symbols have joined the two buttons that
        // outputPageRightAfterStart finds; they appear once a result is loaded.
        QCOMPARE(VisibleButtons(main.OutputPage()),
                 QStringList({"Close output", "Group file", "Open output file", "Output groups", "Symbols"}));
        QVERIFY(!main.OutputPage()->Picture()->isVisible());
        QVERIFY(main.State.OutputLoaded);
        QCOMPARE(program.Data().Tst, tst);  // the scenario's, not the file's
        QCOMPARE(program.Data().FileName, result);
        QVERIFY(!program.App.WarningForm().isVisible());
        QCOMPARE(main.StatusText(), QString("Click \"Output group\" or \"Group file\" to see graphs. "
                                            "Alternatively click \"Output file\" to open an output file to make graphs."));
    }

    void openOutputFileRefused_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("message");
        // The two rows differ in what becomes of the loaded state: a cancelled choice clears
        // OutputLoaded, while a file that is not there leaves it set.
        QTest::newRow("cancelled") << true << "No output file was selected";
        QTest::newRow("missing") << false << "File does not exist, please select another one,";
    }
    void openOutputFileRefused()
    {
        QFETCH(bool, cancel);
        TempDir dir;
        ScriptedProgram program(dir.Path().string());
        // The flag is set by hand without loading anything, because from its starting value of
        // false a cleared flag could not be told from an untouched one.
        program.Main().State.OutputLoaded = true;
        // No value stands for a cancelled dialogue. The other path lies in the fresh folder, where
        // no file of that name has been written.
        program.Dialogs.Paths.push_back(cancel ? std::nullopt : std::optional(dir.File("none.res")));
        program.Main().OutputOpen->trigger();
        QFETCH(QString, message);
        QCOMPARE(program.Prompts.Script.Messages, std::vector<std::string>({message.toStdString()}));
        QCOMPARE(program.Main().State.OutputLoaded, !cancel);
        // The Intro page is the one shown at the start, so a refused choice must not turn to the
        // output page.
        QCOMPARE(program.Main().CurrentPage(), program.Main().IntroPage());
    }

    void closeOutput()
    {
        TempDir dir;
        ScriptedProgram program(dir.Path().string());
        ui::TMainForm& main = program.Main();
        const std::string result = dir.File("run.res");
        WriteFile(result, WeeklyResultText());
        program.Dialogs.Paths.push_back(result);
        main.OutputOpen->trigger();
        // Both values are moved away from what the test expects after closing, so that the reset
        // by the button can be seen.
        program.Data().StepNo = 4;
        program.Data().SeriesEnded = true;
        main.OutputPage()->CloseButton()->click();
        QCOMPARE(program.Data().StepNo, 0);
        QVERIFY(!program.Data().SeriesEnded);
        QCOMPARE(main.CurrentPage(), main.InputPage());
        // Closing the output goes back to the Input page but does not empty the memo, which still
        // begins with the text of the file.
        QVERIFY(main.OutputPage()->Memo()->toPlainText().startsWith(" banner"));
    }

    void symbolLists()
    {
        TempDir dir;
        ScriptedProgram program(dir.Path().string());
        ui::TMainForm& main = program.Main();
        auto& list = program.App.InputSymbolsForm();
        main.InputPage()->SymbolsButton()->click();
        // The second click must bring up the same form again and not make another, which the count
        // of 1 among the main window's children confirms.
        main.InputPage()->SymbolsButton()->click();
        QVERIFY(list.isVisible());
        QCOMPARE(main.findChildren<ui::TInputSymbolsForm*>().size(), 1);
        list.findChild<QPushButton*>("InputSymbolsButton")->click();
        QVERIFY(!list.isVisible());
        // The Figure page's button opens the very form that was just closed from the Input page,
        // so both pages share one list.
        main.FigurePage()->findChild<QPushButton*>("FigureButton")->click();
        QVERIFY(list.isVisible());

        const QStringList input = list.Memo()->toPlainText().split('\n');
        QCOMPARE(input[1], QString(33, ' ') + "LIST OF SYMBOLS OF INPUT DATA");
        QVERIFY(input.contains("A\tFraction of total area occupied by irrigated group A crops (-)"));
        QVERIFY(input.contains("Dc\tCritical depth of the water table for capillary rise (m), Dc > Dr"));
        // indexOf matches a whole line, so the blank at the end of the text belongs to it. If the
        // line is missing the result is -1, and value(0) then compares the first line instead of
        // reading outside the list.
        const int kd = input.indexOf("Kd\tKey for the presence of a subsurface drainage system: ");
        QCOMPARE(input.value(kd + 1), QString(14, ' ') + "yes -> Kd = 1, no -> Kd = 0");

        main.OutputPage()->SymbolsButton()->click();
        const QStringList output = program.App.OutputSymbolsForm().Memo()->toPlainText().split('\n');
        QCOMPARE(output[0], QString(15, ' ') + "LIST OF SYMBOLS OF OUTPUT DATA");
        QCOMPARE(output[1], QString(15, ' ') + "(equation numbers refer to the Tessmir manual)");
        QCOMPARE(output[3], QString("A\tFraction of the area under irrigated group A crop(s) (-), equal to the input value A1, A2,"));
        QCOMPARE(output[4], QString(16, ' ') + "A3 or A4, depending on the month, or determined by eqn. 106 when the key for farmers'");
        // This entry is spaced with blanks where the A entry has a tab. As it is the last line,
        // the text must also end without a line break.
        QCOMPARE(output.last(), QString("Zs           Amount of salt stored above the soil surface (m.dS/m)"));
        // Exactly three empty lines stand in the whole text, so an extra or a lost one fails even
        // where no line is compared by its position.
        QCOMPARE(output.count(QString()), 3);

        // Escape closes the output list as its close box does.
        auto& outputList = program.App.OutputSymbolsForm();
        QVERIFY(outputList.isVisible());
        QApplication::setActiveWindow(&outputList);
        // The key is sent to the text box and not to the form, so the box must let Escape through
        // for the form to close.
        QTest::keyClick(outputList.Memo(), Qt::Key_Escape);
        QVERIFY(!outputList.isVisible());
    }

    // Every page's status text is seen whole on the status bar's two lines, and so is the exit
    // window's; a window too narrow for a text shows it whole as the tooltip.
    void statusTextsShownWhole()
    {
        TempDir dir;
        ScriptedProgram program(dir.Path().string());
        ui::TMainForm& main = program.Main();
        QLabel& status = *main.StatusPanel();
        // A text fits when the height it needs at the label's present width is no more than the
        // label has. The tooltip must be empty as well, because it is filled when a text is cut
        // off.
        const auto fits = [](const QLabel& label) {
            return label.heightForWidth(label.width()) <= label.height() && label.toolTip().isEmpty();
        };
        // The Intro page comes last because it is in front at the start; in this order each step
        // of the loop really changes the page.
        const QList<QWidget*> pages = {main.InputPage(), main.FigurePage(), main.OutputPage(), main.GraphicsPage(),
                                       main.IntroPage()};
        for (QWidget* page : pages) {
            main.ShowPage(page);
            QVERIFY2(fits(status), qPrintable(status.text()));
        }
        main.ShowPage(main.InputPage());
        // The label itself is narrowed, not the window, which is enough to make the text too long
        // for it and bring up the tooltip.
        status.resize(200, status.height());
        QCOMPARE(status.toolTip(), status.text());

        main.FileExit1->trigger();
        ui::TCloseForm& exit = program.App.CloseForm();
        QVERIFY(fits(*exit.StatusPanel()));
    }

    // The exit window's text box holds its text without wrapping or scrolling.
    void exitTextFitsItsBox()
    {
        TempDir dir;
        ScriptedProgram program(dir.Path().string());
        program.Main().FileExit1->trigger();
        auto& memo = *program.App.CloseForm().findChild<QPlainTextEdit*>("Finish_MemoMemo");
        QVERIFY(memo.width() >= 201 && memo.height() >= 113);
        // A block is one paragraph of the text and a line is one row as laid out, so equal counts
        // mean that no paragraph was wrapped.
        QCOMPARE(memo.document()->lineCount(), memo.document()->blockCount());
        QCOMPARE(memo.verticalScrollBar()->maximum(), 0);
        QCOMPARE(memo.horizontalScrollBar()->maximum(), 0);
        // The widths are measured in the memo's own font and must stay below the width of the
        // viewport, not of the memo, whose frame takes some of the room.
        const QFontMetrics metrics(memo.font());
        for (const QString& line : memo.toPlainText().split('\n'))
            QVERIFY(metrics.horizontalAdvance(line) < memo.viewport()->width());
    }

    void exitFlow_data()
    {
        QTest::addColumn<QString>("how");
        // The three rows are three ways of answering the exit window, and each must end in a
        // single quit.
        QTest::newRow("Finish") << "finish";
        QTest::newRow("exit window's close box") << "close";
        QTest::newRow("main window shown again") << "show";
    }
    void exitFlow()
    {
        QFETCH(QString, how);
        TempDir dir;
        ScriptedProgram program(dir.Path().string());
        ui::TMainForm& main = program.Main();
        ui::TCloseForm& exit = program.App.CloseForm();
        // close() returns false because the main window refuses the request and opens the exit
        // window in its place.
        QVERIFY(!main.close());
        QVERIFY(main.isVisible());
        QVERIFY(exit.isVisible());
        QCOMPARE(exit.StatusText(), QString("Click on the Finish button to end the program."));
        QCOMPARE(exit.findChild<QPlainTextEdit*>("Finish_MemoMemo")->toPlainText().split('\n').value(1),
                 QString("  Thank you for using Kestramo"));
        QCOMPARE(program.QuitCount, 0);
        if (how == "finish") exit.FinishButton()->click();
        if (how == "close") exit.close();
        if (how == "show") {
            // The window is already visible, so show() alone would do nothing; hiding it first
            // makes it truly appear again.
            main.hide();
            main.show();
        }
        // The count must be exactly 1, so a way out that asked to quit twice would fail as well as
        // one that never did.
        QCOMPARE(program.QuitCount, 1);
        // Once the program ends, the main window lets itself be closed.
        QVERIFY(main.close());
    }

    // Escape closes the windows beside the main window as their close boxes do; the exit
    // window, whose closing ends the program, it leaves open.
    void escape_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("input symbols") << "InputSymbolsForm";
        QTest::newRow("output symbols") << "OutputSymbolsForm";
        QTest::newRow("about") << "AboutForm";
        QTest::newRow("user guide") << "UserGuideForm";
        QTest::newRow("exit window") << "CloseForm";
    }
    void escape()
    {
        QFETCH(QString, window);
        TempDir dir;
        ScriptedProgram program(dir.Path().string());
        ui::TMainForm& main = program.Main();
        // The folder of the documents is set before a window is opened, and the variable is
        // removed again before the first check, because a failing QVERIFY leaves the function at
        // once and the setting would remain for later tests.
        qputenv("KESTRAMO_DOC_DIR", KESTRAMO_DOCS);
        if (window == "InputSymbolsForm") main.HelpInputSymbols->trigger();
        if (window == "OutputSymbolsForm") main.HelpOutputSymbols->trigger();
        if (window == "AboutForm") main.HelpAbout->trigger();
        if (window == "UserGuideForm") main.HelpUserGuide->trigger();
        if (window == "CloseForm") main.FileExit1->trigger();
        qunsetenv("KESTRAMO_DOC_DIR");
        QWidget* shown = nullptr;
        // The window is looked up by its object name among the top-level widgets, so the names in
        // the rows must match those of the forms. If none matches, the pointer stays null and the
        // next check stops the test.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == window) shown = w;
        QVERIFY(shown && shown->isVisible());
        QApplication::setActiveWindow(shown);
        // The key goes where a user's typing would go, to the widget in the window that has the
        // focus, or to the window itself if it has none.
        QWidget* focus = shown->focusWidget() ? shown->focusWidget() : shown;
        QTest::keyClick(focus, Qt::Key_Escape);
        // The expected value is true for CloseForm alone, so this one line checks both that the
        // other windows close and that the exit window stays.
        QCOMPARE(shown->isVisible(), window == "CloseForm");
        QCOMPARE(program.QuitCount, 0);
        QVERIFY(main.isVisible());
    }

    // The menu's shortcuts work in a text field too: Ctrl+U opens the group-file dialogue and
    // leaves the field's text as it was (the field took it to erase its line).
    void menuShortcutInATextField()
    {
        TempDir dir;
        ScriptedProgram program(dir.Path().string());
        ui::TMainForm& main = program.Main();
        QApplication::setActiveWindow(&main);
        main.ShowPage(main.InputPage());
        auto* title = main.InputPage()->findChild<QLineEdit*>("Title1_Edit");
        title->setText("my field");
        title->setFocus();
        // No path is queued, as the test needs only the request for the group-file dialogue to be
        // recorded.
        QTest::keyClick(title, Qt::Key_U, Qt::ControlModifier);
        QCOMPARE(title->text(), QString("my field"));
        QCOMPARE(program.Dialogs.Shown.size(), size_t(1));
        QCOMPARE(program.Dialogs.Shown[0].Which, TFileDialog::GroupOpen);
        // The editing keys stay the field's.
        title->selectAll();
        QTest::keyClick(title, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QString("my field"));
        // The count is still the 1 left by Ctrl+U, so copying reached the field and opened no
        // further dialogue.
        QCOMPARE(program.Dialogs.Shown.size(), size_t(1));
    }

    // A file named on the command line is taken by its bytes, whatever their encoding: a name
    // (and a folder) that is not UTF-8 is found and opened.
    void commandLineFileNotUtf8()
    {
        TempDir dir;
        // The byte FF cannot occur in UTF-8, so a conversion of the path to text and back would
        // lose it. In a literal the escape takes in all hexadecimal digits that follow, so a
        // letter from a to f must not come directly after it.
        const std::filesystem::path folder = dir.Path() / "d\xff";
        std::filesystem::create_directory(folder);
        std::filesystem::copy_file(std::string(KESTRAMO_EXAMPLES) + "/page-defaults.inp", folder / "p\xff.inp");
        const std::filesystem::path before = std::filesystem::current_path();
        // The relative name and the starting folder both depend on the current folder, so the two
        // calls are made while it is the odd folder. It is set back before the first comparison,
        // since a failure there would otherwise leave the whole test process in a folder about to
        // be removed.
        std::filesystem::current_path(folder);
        const std::string file = ui::CommandLineFile("p\xff.inp");
        const std::string start = ui::StartingFolder();
        std::filesystem::current_path(before);
        // The bare name has become a full path, which still means the same file now that the
        // current folder is another one.
        QCOMPARE(file, (folder / "p\xff.inp").string());
        QCOMPARE(start, folder.string());
        // An absolute name with a superfluous dot must come out the same as the bare name did, so
        // one file has one spelling.
        QCOMPARE(ui::CommandLineFile((folder / "." / "p\xff.inp").string()), file);
        ScriptedProgram program(start);
        program.Main().OpenInputFile(file);
        // An empty list of messages shows that the file was found and read without complaint,
        // before the flag and the stored name are looked at.
        QCOMPARE(program.Prompts.Script.Messages, std::vector<std::string>{});
        QVERIFY(program.Main().State.InputFileOpened);
        QCOMPARE(program.Data().FileName, file);
    }

    void exitMenuItemOpensExitWindow()
    {
        TempDir dir;
        ScriptedProgram program(dir.Path().string());
        // The menu item takes the same path as closing the main window in exitFlow: it asks
        // through the exit window, and no quit is counted until that is answered.
        program.Main().FileExit1->trigger();
        QVERIFY(program.Main().isVisible());
        QVERIFY(program.App.CloseForm().isVisible());
        QCOMPARE(program.QuitCount, 0);
    }
};

QTEST_MAIN(MainFormTest)
#include "MainFormTest.moc"
