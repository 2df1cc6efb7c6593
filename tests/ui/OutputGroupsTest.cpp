// The output groups on the output page: the category panel, "Go" with the group as text and
// as a grid, the grid's texts and size, the frequency view, "to Clipboard", "Save group" with
// its file types and "Group file".
#include "OutputSession.h"
#include "output/GroupFile.h"
#include "output/GroupFileFlow.h"
#include "output/GroupTable.h"
#include "common/FileMessages.h"
#include "common/FileRead.h"
#include "support/TestFiles.h"
#include "ui/GraphicsPage.h"
#include "ui/InputPage.h"
#include "ui/OutputPage.h"
#include "ui/StringGrid.h"

#include <QAction>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>

using namespace kestramo;
using namespace kestramo::test;

namespace {

// Drives the output page through its own buttons and menu actions and checks what the user gets:
// widgets, texts, log messages, clipboard and files. Most tests start from an OutputSession, which
// opens a result file, and then let Go pick a category and show it as text and grid. Answers to
// dialogues and prompts are queued in the scripted program before the click or trigger that uses
// them, so a queue filled late would miss its dialogue. The tests share the application, its
// clipboard and the default locale; the program and its folders are made anew for each run.
QStringList Lines(const QPlainTextEdit* memo) { return memo->toPlainText().split('\n'); }

// Where a rectangle of a picture holds text: its first and last rows and its last column of
// dark pixels; -1 when there are none.
struct TInk {
    // -1 can stand for "no ink" because the rectangles searched lie inside a picture, where rows
    // and columns count from 0.
    int Top = -1;
    int Bottom = -1;
    int Right = -1;
};
// Scans row by row and takes a pixel as text when its grey value is under 100 of 255, so light
// backgrounds and pale grid lines do not count.
TInk InkIn(const QImage& image, const QRect& r)
{
    TInk ink;
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence <= in
    // both loops.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(image.pixel(x, y)) < 100) {
                // Rows come in rising order, so the first dark one fixes Top and each later one
                // may simply overwrite Bottom. Right needs the maximum, because every row starts
                // again at the left.
                if (ink.Top < 0) ink.Top = y;
                ink.Bottom = y;
                ink.Right = std::max(ink.Right, x);
            }
    return ink;
}

}  // namespace

// QtTest runs the private slots as tests. A slot named like another with "_data" added fills that
// test's table, and the test then runs once for each row, fetching its columns by name.
class OutputGroupsTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this slot once before the first test, so the application is set up before a
    // window is built.
    void initTestCase() { ui::SetUpApplication(*qApp); }

    void categoryPanel()
    {
        OutputSession s;
        ui::TOutputPage& page = s.Page();
        QVERIFY(page.GroupButton()->isVisible() && page.GroupButton()->isEnabled());
        QVERIFY(!page.Panel()->isVisible());
        page.GroupButton()->click();
        QVERIFY(page.Panel()->isVisible());
        QStringList captions, names;
        // The index of a radio button is its place in the panel, not the number in its object
        // name: twelve buttons run from RadioButton1 to RadioButton13.
        for (int i = 0; i < CategoryCount; ++i) {
            captions << page.Radio(i)->text();
            names << page.Radio(i)->objectName();
        }
        // The comparison is exact, so the blanks at the ends of the captions count. Their order
        // must also agree with the keys in CategoryOf, which turns a key into a button index.
        QCOMPARE(captions, QStringList({" Soil salinities rootzone           ", "Other salinities               ",
                                        "Salt storage at soil surface (Zs)", "Drain and well discharge     ",
                                        "Depth of the water table (Dw) ", "Percolation from the root zone      ",
                                        "Capillary rise into the rootzone     ", "Canal/field irrigation, bypass      ",
                                        "Irrigation efficiency/sufficiency ", "Actual evaporation fallow land ",
                                        "Crop area fractions", "See the frequency of salinity       "}));
        QCOMPARE(names.first(), QString("RadioButton1"));
        QCOMPARE(names.last(), QString("RadioButton13"));
        QVERIFY(page.Radio(0)->isChecked());
        QCOMPARE(page.GoButton()->text(), QString("Go"));
        page.CancelButton()->click();
        QVERIFY(!page.Panel()->isVisible());
        // Opening the panel and cancelling it must pass without a message.
        QVERIFY(s.Log().empty());
    }

    // A series of twelve months run through the input page gives 13 records.
    void goOnMonthlyGdAfterARun()
    {
        // Both folders are declared before the program and so are destroyed after it. The program
        // starts in one and saves in the other, so the path checked in the text below is that of
        // the chosen file, not of the start folder.
        TempDir start, data;
        ScriptedProgram program(start.Path().string());
        ui::TMainForm& main = program.Main();
        main.ShowPage(main.InputPage());
        main.InputPage()->findChild<QLineEdit*>("MonthsEdit")->setText("12");
        program.Dialogs.Paths.push_back(data.File("gd.inp"));
        // Queues 23 answers: one to begin with, then a yes and a no for each of the steps 2 to 12.
        // The check after the click finds the queue empty, so a run that asks fewer questions
        // fails here.
        program.Prompts.Script.Answers.push_back(true);
        for (int step = 2; step <= 12; ++step) program.Prompts.Script.Answers.insert(program.Prompts.Script.Answers.end(), {true, false});
        main.InputPage()->SaveRunButton()->click();
        QVERIFY(program.Prompts.Script.Answers.empty());
        QCOMPARE(main.CurrentPage(), main.OutputPage());

        ui::TOutputPage& page = *main.OutputPage();
        // The run leads to the output page, but saving and the graph are offered only once a group
        // has been chosen.
        QVERIFY(!page.SaveGroupButton()->isVisible() && !page.ViewGraphButton()->isVisible());
        page.GroupButton()->click();
        page.Radio(CategoryOf("Gd"))->setChecked(true);
        page.GoButton()->click();

        const ui::TStringGrid& grid = *page.Grid();
        QVERIFY(grid.isVisible());
        // Five columns are the month and the four symbols Gd, Ga, Gb and Gw; 14 rows are the
        // heading and the records 0 to 12.
        QCOMPARE(grid.ColCount(), 5);
        QCOMPARE(grid.RowCount(), 14);
        // As high as its 14 rows and its frame: no empty strip under the last row.
        QCOMPARE(grid.geometry(), QRect(150, 104, 309, 14 * 24 + 2 * grid.frameWidth()));
        // Cell takes the column first, then the row, both counted with the heading row and the
        // month column: (4, 0) is the heading of the last symbol and (0, 13) the last month.
        QCOMPARE(Q(grid.Cell(0, 0)), QString("Month"));
        QCOMPARE(Q(grid.Cell(4, 0)), QString(" Gw"));
        QCOMPARE(Q(grid.Cell(0, 13)), QString("12"));
        QCOMPARE(Q(grid.Cell(1, 1)), QString::fromStdString(program.Data().Group.GroupCellTexts[1][1]));
        QCOMPARE(grid.horizontalHeader()->defaultSectionSize(), 60);
        // Tests one flag among the triggers: typing in a cell starts an edit, which the clipboard
        // test relies on being possible.
        QVERIFY(grid.editTriggers() & QAbstractItemView::AnyKeyPressed);

        // The text box shrinks to 75 to make room for the grid; without a grid it is 424 high, as
        // the frequency view and an opened group file show.
        QCOMPARE(page.Memo()->height(), 75);
        const QStringList text = Lines(page.Memo());
        // 17 lines: the quoted source, three lines of which the last is the heading at index 3,
        // and 13 records at the indexes 4 to 16.
        QCOMPARE(text.size(), 1 + 3 + 13);
        QCOMPARE(text[0], Q("\"Data from: " + data.File("gd.res") + "\""));
        QCOMPARE(text[3], QString(" Month    Gd        Ga        Gb        Gw "));
        QVERIFY(text[4].startsWith("  0    "));
        QVERIFY(text[16].startsWith(" 12    "));
        QVERIFY(!page.Panel()->isVisible());
        QVERIFY(page.SaveGroupButton()->isVisible());
        QVERIFY(page.ViewGraphButton()->isVisible() && page.ViewGraphButton()->isEnabled());
        QVERIFY(page.ClipButton()->isVisible());
        QCOMPARE(page.ClipNote()->text().split('\n'),
                 QStringList({"To copy to", "clipboard", "click in the table,", "then use:", "\"to Clipboard\""}));
        // Go leaves this request set; the output page uses it up the next time it is shown, see
        // outputPageShownAgain.
        QVERIFY(main.State.GraphRequested);
        QCOMPARE(program.Data().Group.GroupKey, std::string("Gd"));
    }

    void frequencyView()
    {
        OutputSession s(Fixture("day-3.res"));
        // A group is shown first so that the frequency view has a grid and a clipboard button to
        // take away.
        s.Go("Gd");
        s.Go("");
        ui::TOutputPage& page = s.Page();
        QVERIFY(s.Log().empty());
        // The text box gives its lines without a final line end and with "\n" alone, so one is
        // added here and the file's "\r\n" is reduced before comparing.
        QCOMPARE(page.Memo()->toPlainText() + "\n", Q(ReadFile(Fixture("day-3.frq"))).replace("\r\n", "\n"));
        QCOMPARE(page.Memo()->height(), 424);
        QVERIFY(!page.Grid()->isVisible() && !page.ClipButton()->isVisible() && !page.Panel()->isVisible());
        // The graph button stays in its place but is disabled, unlike the grid and the clipboard
        // button, which are hidden.
        QVERIFY(page.ViewGraphButton()->isVisible() && !page.ViewGraphButton()->isEnabled());
        QVERIFY(page.SaveGroupButton()->isVisible());
        // The text comes from the .frq file, yet the program's file name must remain that of the
        // result file.
        QCOMPARE(s.Program.Data().FileName, Fixture("day-3.res"));
    }

    // Nothing changes when the file to show cannot be read; the user has the message.
    void goOnAMissingFile_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("missing");
        QTest::newRow("group") << "CrA" << "gone.res";
        QTest::newRow("frequencies") << "" << "gone.frq";
    }
    void goOnAMissingFile()
    {
        QFETCH(QString, key);
        QFETCH(QString, missing);
        TempDir dir;
        // The test works on a copy because it deletes the file. The deletion comes after the
        // session has opened it, so that opening succeeds and the failure falls in Go. No gone.frq
        // is ever written, which serves the second row.
        const std::string result = dir.File("gone.res");
        WriteFile(result, ReadFile(Fixture("month-13.res")));
        OutputSession s(result);
        std::filesystem::remove(result);
        s.Go(key);
        QCOMPARE(s.Log(), std::vector<std::string>({CouldNotOpenMessage(dir.File(missing.toStdString()), false, "No such file or directory")}));
        // The panel stays open and the text box keeps its full height, so the user can choose
        // again; no graph request is left behind.
        QVERIFY(s.Page().Panel()->isVisible());
        QVERIFY(!s.Page().Grid()->isVisible() && !s.Page().ViewGraphButton()->isVisible());
        QCOMPARE(s.Page().Memo()->height(), 424);
        QVERIFY(!s.Program.Main().State.GraphRequested);
    }

    // A result file with a number damaged (a character blanked), or cut inside its last
    // number: the rows before the damage are shown, and a message says what is wrong.
    void goOnADamagedFile_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("message");
        // %1 stands for the path of the damaged file, which is known only when the test has made
        // its folder. "rows" counts the records still read: 3 means the steps 0, 1 and 2.
        QTest::newRow("a digit blanked") << "digit" << 3
            << "The result file \"%1\" is damaged at record 3 (line 91: \"  CrA =  4.9 E+000    CrB =  4.64E+000  "
               "...\"): \"4.9 E+000\" is not one whole number (CrA). Only the first 3 time steps were read.";
        QTest::newRow("cut inside its last number") << "cut" << 12
            << "The result file \"%1\" ends early: only 12 of its 13 time steps could be read.";
    }
    void goOnADamagedFile()
    {
        QFETCH(QString, damage);
        TempDir dir;
        const std::string result = dir.File("damaged.res");
        std::string text = ReadFile(Fixture("month-13.res"));
        // The inner search finds the record of month 3, the outer one its CrA. In "  CrA =  4.9"
        // the 4 is at offset 9 and the 9 at offset 11, so offset 12 is the second decimal.
        // Blanking it leaves "4.9 E+000", the text quoted in the message.
        if (damage == "digit") text[text.find("  CrA =", text.find("  MONTH:    3")) + 12] = ' ';
        else text.resize(text.size() - 5);
        WriteFile(result, text);
        OutputSession s(result);
        s.Go("CrA");
        QFETCH(QString, message);
        QCOMPARE(s.Log(), std::vector<std::string>{message.arg(Q(result)).toStdString()});
        QFETCH(int, rows);
        QVERIFY(s.Page().Grid()->isVisible());
        // One row more than the records, for the heading. With 3 records the grid has 4 rows and
        // the last one, row 3, is labelled 2.
        QCOMPARE(s.Page().Grid()->RowCount(), rows + 1);
        QCOMPARE(Q(s.Page().Grid()->Cell(0, rows)), QString::number(rows - 1));
    }

    // The grid of a two-step "Dw" group as the clipboard takes it, in the locale's numbers,
    // with an edit.
    void clipboard_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("point") << QLocale::c() << "Month\t Dw\r0\t-1.5\r1\t-1.4";
        QTest::newRow("comma") << QLocale(QLocale::German, QLocale::Germany) << "Month\t Dw\r0\t-1,5\r1\t-1,4";
    }
    void clipboard()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        // The locale counts while Go writes the numbers as text. It is set back before the
        // clipboard is used, which shows that the copy takes the grid's texts as they are, and
        // before the first check, since a failed check leaves the function and would hand the
        // German locale to later tests.
        QLocale::setDefault(locale);
        OutputSession s(Fixture("month-2.res"));
        s.Go("Dw");
        QLocale::setDefault(QLocale::c());
        s.Page().ClipButton()->click();
        // Columns are parted by tabs and rows by "\r", with nothing after the last cell.
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
        QCOMPARE(s.Log(), std::vector<std::string>({"The data are on the clipboard to be pasted elsewhere."}));
        // section('\t', -1) is the part after the last tab, here -1.4 or -1,4, so the text box
        // must show the same number as the grid.
        QCOMPARE(Lines(s.Page().Memo()).last(), "  1       " + text.section('\t', -1) + "   ");

        // Qt's item takes the row first and counts without the heading row and the month column,
        // so (1, 0) is the Dw of month 1, which Cell would address as (1, 2).
        s.Page().Grid()->item(1, 0)->setText("-1.45");
        s.Page().ClipButton()->click();
        // Everything before the last tab stays as it was and the edit follows it. -1.45 keeps its
        // point in the comma row as well: typed text is copied unchanged.
        QCOMPARE(QGuiApplication::clipboard()->text(), text.section('\t', 0, -2) + "\t-1.45");
    }

    // Showing the output page again after Go keeps the grid for the graph, without the
    // clipboard note; the graph request is spent.
    void outputPageShownAgain()
    {
        OutputSession s;
        s.Go("CrA");
        ui::TMainForm& main = s.Program.Main();
        // The output page has to be left before it can be shown again. The first return finds the
        // request set by Go, keeps the grid and clears the request; the second finds none and
        // hides the grid.
        main.ShowPage(main.FigurePage());
        main.ShowPage(main.OutputPage());
        QVERIFY(s.Page().Grid()->isVisible());
        QVERIFY(!s.Page().ClipButton()->isVisible() && !s.Page().ClipNote()->isVisible());
        QVERIFY(!main.State.GraphRequested);
        main.ShowPage(main.FigurePage());
        main.ShowPage(main.OutputPage());
        QVERIFY(!s.Page().Grid()->isVisible());
    }

    // The numbers stand at the right of their cells, and the time steps of the fixed column on
    // the line of their row's numbers.
    void gridTexts()
    {
        OutputSession s;
        s.Go("CrA");
        ui::TStringGrid& grid = *s.Page().Grid();
        // Checks the drawn pixels rather than the alignment settings, since the fixed column and
        // the cells are drawn by different widgets, the header and the viewport.
        const QImage picture = grid.grab().toImage();
        QHeaderView& labels = *grid.verticalHeader();
        // visualRect counts from the viewport's corner but the picture from the grid's, so the
        // cells have to be shifted by the viewport's position.
        const QPoint cells = grid.viewport()->pos();
        for (int row = 0; row < grid.rowCount(); ++row) {
            // Two pixels are taken off each side, here and for the cells, so that border lines are
            // not mistaken for text.
            const QRect label(labels.x() + 2, labels.y() + labels.sectionViewportPosition(row) + 2, labels.width() - 4,
                              labels.sectionSize(row) - 4);
            const TInk step = InkIn(picture, label);
            for (int column = 0; column < 3; ++column) {
                const QRect cell = grid.visualRect(grid.model()->index(row, column)).translated(cells).adjusted(2, 2, -2, -2);
                const TInk number = InkIn(picture, cell);
                const QString where = QString("row %1, column %2").arg(row).arg(column);
                // Ink is required first: two empty rectangles would both give -1 and pass the
                // comparison of rows below.
                QVERIFY2(number.Top >= 0 && step.Top >= 0, qPrintable(where));
                QVERIFY2(number.Top == step.Top && number.Bottom == step.Bottom, qPrintable(where));
                // The rectangle is already two pixels narrower on the right, so 6 here allows the
                // number to end up to 8 pixels before the cell's edge.
                QVERIFY2(cell.right() - number.Right <= 6, qPrintable(where));
            }
        }
    }

    // The grid is as high as its rows up to its highest; beyond, it scrolls and is wider by
    // the scroll bar, so that every column shows whole.
    void gridOfManyRows_data()
    {
        QTest::addColumn<int>("steps");
        QTest::newRow("13") << 13;
        QTest::newRow("20") << 20;
        QTest::newRow("10000") << 10000;
    }
    void gridOfManyRows()
    {
        QFETCH(int, steps);
        TempDir dir;
        const std::string result = dir.File("long.res");
        // The records are copies of one month under rising numbers, so the length is the only
        // thing that differs between the rows of the table.
        WriteFile(result, RepeatedMonths(steps));
        OutputSession s(result);
        s.Go("Cxf");
        ui::TStringGrid& grid = *s.Page().Grid();
        QCOMPARE(grid.RowCount(), steps + 1);
        QCOMPARE(Q(grid.Cell(0, steps)), QString::number(steps - 1));
        // 13 steps give 14 rows of 24, 336 pixels and the frame; 10000 steps would give 240024, so
        // the limit applies.
        QCOMPARE(grid.height(), std::min(ui::GridMaxHeight, (steps + 1) * 24 + 2 * grid.frameWidth()));
        QCOMPARE(grid.verticalScrollBar()->isVisible(), grid.height() == ui::GridMaxHeight);
        QVERIFY(!grid.horizontalScrollBar()->isVisible());
        QHeaderView& columns = *grid.horizontalHeader();
        for (int c = 0; c < grid.columnCount(); ++c) {
            QVERIFY(columns.sectionSize(c) >= 60);
            // The viewport's width leaves out the scroll bar. A column's right edge within it is
            // therefore not covered, even in the long grids.
            QVERIFY(columns.sectionViewportPosition(c) + columns.sectionSize(c) <= grid.viewport()->width());
        }
        // The text box holds every step however long the file, 10004 lines for 10000 steps; only
        // the grid's height is limited.
        QCOMPARE(s.Page().Memo()->blockCount(), 1 + 3 + steps);
    }

    // "Save group" offers PRN files first, then CSV; a CSV file holds what kestramo-cli group
    // --format csv writes. The frequency view is saved as it is read, under ".prn".
    void saveGroupTypes_data()
    {
        QTest::addColumn<QString>("key");    // "" for the frequency view
        QTest::addColumn<bool>("opened");    // the group opened from its group file
        QTest::addColumn<int>("type");       // selected in the dialogue
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("CrA as CSV") << "CrA" << false << 1 << "g" << "g.csv";
        // An extension that is neither type gives way to that of the selected type: g.txt becomes
        // g.csv.
        QTest::newRow("FfA, percentages") << "FfA" << false << 1 << "g.txt" << "g.csv";
        // A typed .CSV outweighs the PRN type selected in the dialogue, and its capitals are kept
        // in the file name.
        QTest::newRow("Dw by the extension") << "Dw" << false << 0 << "g.CSV" << "g.CSV";
        QTest::newRow("A, from its group file") << "A" << true << 1 << "g" << "g.csv";
        QTest::newRow("PRN selected") << "Gd" << false << 0 << "g" << "g.prn";
        // Only PRN is offered for the frequency view, so a typed .csv is replaced by .prn.
        QTest::newRow("frequency view") << "" << false << 0 << "f.csv" << "f.prn";
    }
    void saveGroupTypes()
    {
        QFETCH(QString, key);
        QFETCH(bool, opened);
        QFETCH(int, type);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        // The frequency file of the daily series lies beside its result file.
        OutputSession s(Fixture(key.isEmpty() ? "day-3.res" : "month-13.res"));
        s.Go(key);
        ScriptedDialogs& dialogs = s.Program.Dialogs;
        // Saves the group and opens it again, so that the CSV is made from what a group file holds
        // and not from the result file. The log is cleared to leave only the message of the save
        // under test.
        if (opened) {
            dialogs.Paths.push_back(s.Start.File("opened.prn"));
            s.Page().SaveGroupButton()->click();
            dialogs.Paths.push_back(s.Start.File("opened.prn"));
            s.Main().GroupOpen->trigger();
            s.Program.Prompts.Script.Log.clear();
        }
        dialogs.Paths.push_back(s.Start.File(typed.toStdString()));
        dialogs.Types.push_back(static_cast<size_t>(type));
        s.Page().SaveGroupButton()->click();
        const std::string path = s.Start.File(saved.toStdString());
        QCOMPARE(s.Log(), std::vector<std::string>({"The group data are saved in " + path}));
        QCOMPARE(dialogs.Shown.back().Types,
                 key.isEmpty() ? std::vector<std::string>({"PRN files (*.prn)"})
                               : std::vector<std::string>({"PRN files (*.prn)", "CSV files (*.csv)"}));

        // Compared byte for byte with the frequency file, line ends included. The comparison with
        // the command line below needs a group key, which this view does not have.
        if (key.isEmpty()) {
            QVERIFY(ReadFile(path) == ReadFile(Fixture("day-3.frq")));
            return;
        }
        // The extension decides the format whatever its case, so g.CSV is compared with the csv
        // output.
        const std::string format = saved.endsWith(".csv", Qt::CaseInsensitive) ? "csv" : "prn";
        // The command line reads the result file in every case. For the group opened from its own
        // file this means that nothing was lost on the way through it.
        const ProcessResult r = RunProcess({KESTRAMO_CLI, "group", key.toStdString(), Fixture("month-13.res"), "--format", format});
        QCOMPARE(r.ExitCode, 0);
        QCOMPARE(Q(ReadFile(path)), Q(r.Out));
    }

    void saveAndReopenGroup()
    {
        OutputSession s;
        s.Go("CrA");
        const std::string result = Fixture("month-13.res");
        const std::string path = s.Start.File("salinity.prn");
        // Typed without an extension; the file must come out as salinity.prn.
        s.Program.Dialogs.Paths.push_back(s.Start.File("salinity"));
        s.Page().SaveGroupButton()->click();
        QCOMPARE(s.Log(), std::vector<std::string>({"The group data are saved in " + path}));
        QCOMPARE(s.Program.Main().StatusText(), QString("Group data are saved as *.PRN files for spreadsheet use"));
        QCOMPARE(s.Program.Data().FileName, result);
        const std::string saved = ReadFile(path);
        const std::string expected = ReadFile(Fixture("month-13-CrA.prn"));
        // The first line names the result file by its full path, which depends on where the tests
        // lie. It is checked by itself, and only the rest, from the first line end on, is compared
        // with the stored file.
        QCOMPARE(Q(saved.substr(0, saved.find('\r'))), Q("\"Data from: " + result + "\""));
        QCOMPARE(Q(saved.substr(saved.find('\n'))), Q(expected.substr(expected.find('\n'))));

        // Opened from the graphics page: the output page comes to the front with the file.
        ui::TMainForm& main = s.Program.Main();
        main.ShowPage(main.GraphicsPage());
        s.Program.Dialogs.Paths.push_back(path);
        main.GroupOpen->trigger();
        // Still the one message of the save: opening a good group file adds none.
        QCOMPARE(s.Log().size(), size_t(1));
        ui::TOutputPage& page = s.Page();
        QCOMPARE(main.CurrentPage(), main.OutputPage());
        QCOMPARE(page.Memo()->toPlainText() + "\n", Q(saved).replace("\r\n", "\n"));
        QVERIFY(page.Memo()->isVisible());
        QCOMPARE(page.Memo()->height(), 424);
        QVERIFY(!page.Grid()->isVisible());
        QVERIFY(page.ViewGraphButton()->isVisible() && page.ViewGraphButton()->isEnabled());
        QVERIFY(page.SaveGroupButton()->isVisible());
        // The result file's other groups are out of reach while a group file is shown, so the
        // button is visible but disabled.
        QVERIFY(page.GroupButton()->isVisible() && !page.GroupButton()->isEnabled());
        QVERIFY(page.CloseButton()->isVisible() && page.SymbolsButton()->isVisible());
        QVERIFY(main.State.OutputLoaded);
        QCOMPARE(s.Program.Data().Group.GroupKey, std::string("CrA"));
        QCOMPARE(s.Program.Data().Group.GroupRowCount, 13);
        QCOMPARE(s.Program.Data().Group.GroupColumnCount, 4);
        // Opening a group file changes the program's file name, whereas saving one, checked above,
        // leaves it at the result file.
        QCOMPARE(s.Program.Data().FileName, path);

        // Another result file makes the groups available again.
        s.Program.Dialogs.Paths.push_back(result);
        main.OutputOpen->trigger();
        QVERIFY(page.GroupButton()->isVisible() && page.GroupButton()->isEnabled());
    }

    void saveGroupAnswers_data()
    {
        QTest::addColumn<QStringList>("paths");  // relative to the session's folder; "" cancels
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("cancelled");
        const QString dots = "The number of dots (.) in the file name should not be greater than 1. Please adjust.";
        QTest::newRow("cancelled") << QStringList{""} << QList<bool>{}
                                   << QStringList{"The group data were not saved"} << "" << true;
        QTest::newRow("overwrite declined") << QStringList{"old.prn"} << QList<bool>{false}
                                            << QStringList{"?: The file already exists, overwrite?", "The group data were not saved"}
                                            << "" << false;
        // old.txt does not exist; the question comes because the extension is replaced first and
        // old.prn is there.
        QTest::newRow("overwrite agreed") << QStringList{"old.txt"} << QList<bool>{true}
                                          << QStringList{"?: The file already exists, overwrite?", "The group data are saved in %1/old.prn"}
                                          << "old.prn" << false;
        // Only the file name's dots are counted, not those of its folders.
        QTest::newRow("a folder with a dot") << QStringList{"runs.2024/g.prn"} << QList<bool>{}
                                             << QStringList{"The group data are saved in %1/runs.2024/g.prn"}
                                             << "runs.2024/g.prn" << false;
        // After the refusal the dialogue comes up again, so a name with two dots needs a second
        // entry in the paths, here a cancel.
        QTest::newRow("two dots, then cancelled") << QStringList{"my.g.prn", ""} << QList<bool>{}
                                                  << QStringList{dots, "The group data were not saved"}
                                                  << "" << true;
        QTest::newRow("two dots, then a good name") << QStringList{"my.group.prn", "group"} << QList<bool>{}
                                                    << QStringList{dots, "The group data are saved in %1/group.prn"}
                                                    << "group.prn" << false;
    }
    void saveGroupAnswers()
    {
        QFETCH(QStringList, paths);
        QFETCH(QList<bool>, answers);
        OutputSession s;
        s.Go("Gd");
        const QString folder = Q(s.Start.Path().string());
        // The folder and the old file are made for every row, so that the rows which write nothing
        // can be checked by the old file's unchanged content.
        std::filesystem::create_directory(s.Start.Path() / "runs.2024");
        WriteFile(s.Start.File("old.prn"), "old");
        for (const QString& p : paths)
            s.Program.Dialogs.Paths.push_back(p.isEmpty() ? std::nullopt : std::optional(s.Start.File(p.toStdString())));
        for (bool a : answers) s.Program.Prompts.Script.Answers.push_back(a);
        s.Program.Main().GroupSave->trigger();

        QFETCH(QStringList, log);
        QStringList shown;
        for (const std::string& l : s.Log()) shown << Q(l);
        // replaceInStrings puts the session's folder in place of %1 in the expected messages, as
        // the folder is not known when the table is filled.
        QCOMPARE(shown, log.replaceInStrings("%1", folder));
        QFETCH(QString, written);
        if (!written.isEmpty()) QCOMPARE(Q(ReadFile(s.Start.File(written.toStdString()))), Q(GroupFileText(s.Program.Data().Group)));
        else QCOMPARE(Q(ReadFile(s.Start.File("old.prn"))), QString("old"));
        // QTEST compares with the table's column of that name. Declining to overwrite does not
        // count as cancelling the dialogue, although both end with the same message.
        QTEST(s.Program.Main().State.SaveDialogCancelled, "cancelled");
        // A name refused for its dots is not written.
        QVERIFY(!FileExists(s.Start.File("my.g.prn")) && !FileExists(s.Start.File("my.group.prn")));
        QCOMPARE(s.Program.Data().FileName, Fixture("month-13.res"));
    }

    // A daily result and its group file keep their own step count and kind; the scenario and
    // the input page stay as the user left them, and the graph names the group's kind.
    void viewingOutputKeepsTheScenario()
    {
        OutputSession s(Fixture("day-3.res"));
        ui::TMainForm& main = s.Main();
        main.ShowPage(main.InputPage());
        main.ShowPage(main.OutputPage());
        const auto page = [&](const char* name) { return main.InputPage()->findChild<QLineEdit*>(name)->text(); };
        const QString months = page("MonthsEdit");
        const std::string tst = s.Program.Data().Tst;
        const int nm = s.Program.Data().Nm;
        // Called after each step that could disturb the scenario. The lambda returns nothing
        // because a failed QCOMPARE leaves it with a plain return; the failure is recorded all the
        // same.
        const auto unchanged = [&] {
            QCOMPARE(s.Program.Data().Nm, nm);
            QCOMPARE(s.Program.Data().Tst, tst);
            QCOMPARE(page("MonthsEdit"), months);
        };
        unchanged();

        s.Go("Dw");
        QCOMPARE(s.Program.Data().Group.Tst, std::string("Day"));
        QCOMPARE(s.Program.Data().Group.Nm, s.Program.Data().Group.GroupRowCount);
        // The group's step count must differ from the scenario's, or unchanged() could not tell
        // whether one had overwritten the other.
        QVERIFY(s.Program.Data().Group.Nm != nm);
        unchanged();

        s.Program.Dialogs.Paths.push_back(Fixture("day-3-Dw.prn"));
        main.GroupOpen->trigger();
        QCOMPARE(s.Program.Data().Group.Tst, std::string("Day"));
        QCOMPARE(s.Program.Data().Group.Nm, s.Program.Data().Group.GroupRowCount);
        unchanged();
        // Showing the input page once more checks its field after a visit, not only while it lies
        // behind the output page.
        main.ShowPage(main.InputPage());
        unchanged();
    }

    void openGroupFileRefused_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("message");
        QTest::newRow("cancelled") << "cancel" << "No output group was selected";
        QTest::newRow("missing") << "missing" << "File does not exist, please select another one,";
        QTest::newRow("frequency text") << "frequency"
                                        << "This frequency group file is only meant for spreadsheet use. Graph cannot be made";
    }
    void openGroupFileRefused()
    {
        QFETCH(QString, how);
        QFETCH(QString, message);
        OutputSession s(Fixture("day-3.res"));
        ui::TOutputPage& page = s.Page();
        // The file is written only in the "frequency" case; in the "missing" case the same path
        // leads to nothing.
        const std::string path = s.Start.File("freq.prn");
        if (how == "frequency") {
            // The frequency view saved as a group file holds the frequency file's lines.
            s.Go("");
            s.Program.Dialogs.Paths.push_back(path);
            page.SaveGroupButton()->click();
            QCOMPARE(Q(ReadFile(path)), Q(ReadFile(Fixture("day-3.frq"))));
            s.Program.Prompts.Script.Log.clear();
        }
        s.Program.Dialogs.Paths.push_back(how == "cancel" ? std::nullopt : std::optional(path));
        s.Program.Main().GroupOpen->trigger();
        QCOMPARE(s.Log(), std::vector<std::string>({message.toStdString()}));
        // Cancelling or naming a missing file leaves the loaded output as it was. The frequency
        // text is shown although it is refused for a graph, so it takes the place of the output
        // and the buttons for groups go.
        QCOMPARE(s.Program.Main().State.OutputLoaded, how != "frequency");
        if (how == "frequency") {
            QCOMPARE(page.Memo()->toPlainText() + "\n", Q(ReadFile(path)).replace("\r\n", "\n"));
            QVERIFY(!page.ViewGraphButton()->isVisible() && !page.SaveGroupButton()->isVisible() &&
                    !page.GroupButton()->isVisible());
        } else {
            QVERIFY(page.GroupButton()->isVisible() && page.GroupButton()->isEnabled());
        }
    }
};

// Supplies main with the QApplication that initTestCase sets up. The .moc file is included after
// it because a class with Q_OBJECT in a .cpp file needs its generated code in the same unit.
QTEST_MAIN(OutputGroupsTest)
#include "OutputGroupsTest.moc"
