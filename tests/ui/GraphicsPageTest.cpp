// The graphics page: its buttons, its show handler and the drawing of the requested group,
// "See graph" with refused groups, "Save graph" with the dots rule and its file types, "Open
// graph " keeping the opened bitmap in view, and printing through lp without a shell.
#include "OutputSession.h"
#include "output/GroupTable.h"
#include "common/FileRead.h"
#include "common/Messages.h"
#include "support/TestFiles.h"
#include "common/NumberText.h"
#include "ui/GraphicsPage.h"
#include "ui/InputPage.h"
#include "ui/OutputPage.h"
#include "ui/Pictures.h"

#include <QAction>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QtTest>

#include <filesystem>

using namespace kestramo;
using namespace kestramo::test;

namespace {

// An "A" group file whose A and B columns hold only zeros.
std::string UnirrigatedAreaGroupFile()
{
    // Builds the text that the opening of a group file expects: a line naming the data source, a
    // quoted title, an empty line, the column heads, the rows and a closing "#". CrLfLines puts CR
    // LF after each line.
    std::vector<std::string> lines = {
        "\"Data from: /runs/u.res\"",
        "\"Area fraction of irrigated A land, B land,  un-irrigated land (U), see symbols list\" ", "",
        " Month     A         B         U"};
    // Each of the three rows has A = 0, B = 0 and U = 1, so the file is not all zeros. The test
    // that opens it still expects a refusal, which must therefore rest on the A and B columns and
    // not on U.
    for (int step = 0; step < 3; ++step)
        lines.push_back(RowLabel(step) + NumberCell(0, '.').Cell + NumberCell(0, '.').Cell + NumberCell(1, '.').Cell);
    lines.push_back("#");
    return CrLfLines(lines);
}

// A program with a result file opened and a group shown on the output page.
struct GraphSession : OutputSession {
    // The base opens the result file first; only then can a group be chosen from it. Nothing is
    // drawn yet: the picture stays null until a test clicks ViewGraphButton.
    explicit GraphSession(const QString& key = "CrA", const std::string& resultFile = Fixture("month-13.res"))
        : OutputSession(resultFile)
    {
        Go(key);
    }
    ui::TGraphicsPage& Graphics() { return *Main().GraphicsPage(); }
    // Returned by value. QImage shares its pixels until one side writes, so a picture kept by a
    // test stays as it was when the page later draws or loads another.
    QImage Picture() { return Graphics().GraphImage()->Picture(); }
};

// The colours of a picture, to tell a drawn graph from an empty one.
int ColourCount(const QImage& image)
{
    // Looks at every third pixel in both directions: a picture of 742 by 447 gives 248 * 149 =
    // 36952 samples. Thin lines can fall between samples, so the result is a lower bound. A
    // picture of one colour gives 1 and a null image gives 0.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for its
// namesake. The tests queue file names, answers and types first, then click a button or trigger a
// menu item, and afterwards read what was logged, shown or written. What a dialogue will need must
// be queued before the click, because the click runs the dialogue to its end.
class GraphicsPageTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test; the application object exists by then because QTEST_MAIN
    // creates it.
    void initTestCase() { ui::SetUpApplication(*qApp); }

    void pageWithoutAGraph()
    {
        TempDir dir;
        // Uses the plain program instead of GraphSession: with no result file opened, there is no
        // group that could be drawn.
        ScriptedProgram program(dir.Path().string());
        ui::TMainForm& main = program.Main();
        ui::TGraphicsPage& page = *main.GraphicsPage();
        // The input page comes first so that the check of InputSave below looks at its state after
        // that page was left.
        main.ShowPage(main.InputPage());
        main.ShowPage(&page);
        QCOMPARE(main.StatusText(), QString("Graphics presentations of output data can be seen and saved. Use "
                                            "\"Output file\" to open an output file and make graphs."));
        QVERIFY(!main.InputSave->isEnabled());
        QVERIFY(page.SaltImage2()->isVisible() && !page.GraphImage()->isVisible());
        QVERIFY(!page.SaveGraphButton()->isEnabled() && !page.ShowSymbolsButton()->isEnabled());
        QVERIFY(!main.GraphSave->isEnabled());
        // QRect::bottomRight() is the last pixel inside the rectangle, at left + width - 1. An x
        // of width - 13 thus leaves 12 free pixels on the right, and a y of height - 51 leaves 50
        // below.
        QCOMPARE(page.SaltImage2()->geometry().bottomRight(), QPoint(page.width() - 13, page.height() - 51));

        QStringList buttons;
        QWidget* w = page.SaveGraphButton();
        // Follows the Tab order from "Save graph". The focus chain is a ring through the whole
        // window, so widgets that are not buttons of this page are skipped, and the limit of 100
        // steps ends the walk if a button is missing.
        for (int i = 0; i < 100 && buttons.size() < 5; ++i, w = w->nextInFocusChain()) {
            auto* b = qobject_cast<QPushButton*>(w);
            if (b && page.isAncestorOf(b))
                buttons << QString("%1|%2|%3,%4").arg(b->text(), b->toolTip()).arg(b->x()).arg(b->width());
        }
        // The order is that of the Tab key, not of the places on the page: it starts at x = 536,
        // goes on to 640 and then back leftwards through 437, 341 and 245. Each entry reads
        // caption, hint, x and width.
        QCOMPARE(buttons, QStringList({
            "Save graph|Saves the graph as bitmap (*.BMP) file|536,89",
            "Open graph |Opens a graph (*.BMP file) that was saved previously|640,97",
            "Symbols|Shows a list of output symbols|437,84",
            "Output file|Open another existing output file|341,84",
            "Group file|Opens another existing *PRN file with selected data for graphics|245,84"}));
    }

    void seeGraph()
    {
        GraphSession s("Gd");
        s.Page().ViewGraphButton()->click();
        ui::TGraphicsPage& page = s.Graphics();
        QCOMPARE(s.Current(), &page);
        QVERIFY(s.Log().empty());
        QVERIFY(page.GraphImage()->isVisible() && !page.SaltImage2()->isVisible());
        QCOMPARE(page.GraphImage()->geometry(), QRect(0, 0, page.width(), 447));
        QCOMPARE(s.Picture().size(), QSize(742, 447));
        // An image filled with one colour counts 1, so more than 3 colours means that a graph was
        // really painted.
        QVERIFY(ColourCount(s.Picture()) > 3);
        QVERIFY(page.SaveGraphButton()->isEnabled() && page.ShowSymbolsButton()->isEnabled());
        QVERIFY(s.Main().GraphSave->isEnabled());
        QVERIFY(s.Main().State.GraphRequested);

        // Another page and back: the group is drawn again. The output page spends the request.
        s.Graphics().GraphImage()->Picture().fill(Qt::black);
        // The picture was just painted black. Finding more than 3 colours after the return shows
        // that the page drew the group anew when it was shown, and that the figure page left the
        // request standing.
        s.Main().ShowPage(s.Main().FigurePage());
        s.Main().ShowPage(&page);
        QVERIFY(ColourCount(s.Picture()) > 3);
        QVERIFY(page.GraphImage()->isVisible());
        // Showing the output page clears the request, so the graphics page falls back to its
        // standing picture until "See graph" is clicked again.
        s.Main().ShowPage(s.Main().OutputPage());
        s.Main().ShowPage(&page);
        QVERIFY(!page.GraphImage()->isVisible() && page.SaltImage2()->isVisible());
        QVERIFY(!page.SaveGraphButton()->isEnabled());
        // The menu item and the button differ here: the button goes off together with the graph,
        // while the menu item stays enabled.
        QVERIFY(s.Main().GraphSave->isEnabled());
    }

    // kestramo-cli graph draws the picture the page shows, for a daily run of an example, a
    // monthly group and a group of two rows; the bars of the water level are all there.
    void sameAsTheCommandLine_data()
    {
        // An input ending in .inp is first run through the command-line tool; another one is taken
        // as a finished result file. The count of bars is compared only where barRow is not
        // negative.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("input");  // an example to run, or a result file of the fixtures
        QTest::addColumn<int>("barRow");     // a row every bar of the water level crosses; -1: none
        QTest::addColumn<int>("bars");
        QTest::newRow("daily water table") << "Dw" << "daily-wells-reuse.inp" << 221 << 61;
        QTest::newRow("monthly salinities") << "CrA" << "month-13.res" << -1 << 0;
        QTest::newRow("two rows") << "Dw" << "month-2.res" << 71 << 2;
    }
    void sameAsTheCommandLine()
    {
        QFETCH(QString, key);
        QFETCH(QString, input);
        QFETCH(int, barRow);
        QFETCH(int, bars);
        TempDir runs;
        std::string result = Fixture(input.toStdString());
        // The path set above holds only for fixtures. For an example, the tool writes its result
        // into the temporary folder under the same base name, so daily-wells-reuse.inp gives
        // daily-wells-reuse.res there.
        if (input.endsWith(".inp")) {
            const ProcessResult run = RunProcess({KESTRAMO_CLI, "run", "--out-dir", runs.Path().string(),
                                                  std::string(KESTRAMO_EXAMPLES) + "/" + input.toStdString()});
            QCOMPARE(run.ExitCode, 0);
            result = runs.File(QString(input).replace(".inp", ".res").toStdString());
        }
        GraphSession s(key, result);
        s.Page().ViewGraphButton()->click();
        const QImage page = s.Picture();
        QCOMPARE(page.size(), QSize(742, 447));

        const std::string png = runs.File("graph.png");
        const ProcessResult graph = RunProcess({KESTRAMO_CLI, "graph", key.toStdString(), result, "-o", png});
        QCOMPARE(graph.ExitCode, 0);
        // QImage equality also compares the pixel format, and a loaded PNG need not have the
        // format of the page's picture, so it is converted before the comparison.
        QCOMPARE(QImage(Q(png)).convertToFormat(QImage::Format_RGB32), page);

        if (barRow < 0) return;
        int runsOfBar = 0;
        // Counts the left edges of bars: a pixel of the bar colour whose left neighbour has
        // another colour. A row of other, bar, bar, other, bar gives 2, whatever the width of the
        // bars. Two bars that touched would count as one, so the expected number also proves the
        // gaps between them.
        for (int x = 70; x <= 670; ++x)
            runsOfBar += page.pixel(x, barRow) == qRgb(192, 220, 192) && page.pixel(x - 1, barRow) != qRgb(192, 220, 192);
        QCOMPARE(runsOfBar, bars);
    }

    // Nothing to draw: the message, and "See graph" leaves the user on the output page.
    void seeGraphRefused_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("no salt above the surface") << "Zs";
        QTest::newRow("no irrigated area") << "A";
    }
    void seeGraphRefused()
    {
        QFETCH(QString, key);
        // No week of this series has salt above the surface.
        GraphSession s("CrA", Fixture("week-4.res"));
        // The two keys take different routes: "Zs" is a group of the opened result file, while "A"
        // comes from a group file opened through the menu.
        if (key == "Zs") {
            s.Go(key);
        } else {
            const std::string path = s.Start.File("u.prn");
            WriteFile(path, UnirrigatedAreaGroupFile());
            s.Program.Dialogs.Paths.push_back(path);
            s.Main().GroupOpen->trigger();
            // Makes sure that the group file was accepted, as otherwise the refusal below could
            // concern the group shown before it.
            QCOMPARE(s.Program.Data().Group.GroupKey, std::string("A"));
        }
        s.Page().ViewGraphButton()->click();
        QCOMPARE(s.Log(), std::vector<std::string>({"Only zero data present. Graph is not made"}));
        QCOMPARE(s.Current(), s.Main().OutputPage());
        // The refusal flag is already reset when the click returns, so it cannot affect a later
        // showing of the page.
        QVERIFY(!s.Main().State.GraphRefused);
        QVERIFY(s.Main().GraphSave->isEnabled());
        QVERIFY(!s.Graphics().SaveGraphButton()->isEnabled());
    }

    void saveGraph_data()
    {
        // Each entry of paths serves one opening of the file dialogue, in order. An empty
        // "written" means that no new file may appear, and %1 in the log stands for the session's
        // folder, whose name is known only at run time.
        QTest::addColumn<QStringList>("paths");  // relative to the session's folder; "" cancels
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QString>("written");
        const QString dots = "The number of dots (.) in the file name should not be greater than 1. Please adjust.";
        QTest::newRow("typed without extension") << QStringList{"graph"} << QList<bool>{}
                                                 << QStringList{"The graph was saved in  %1/graph.bmp"} << "graph.bmp";
        QTest::newRow("cancelled") << QStringList{""} << QList<bool>{} << QStringList{"The graph was not saved"} << "";
        // Two entries are needed because the dialogue opens again after the message about the
        // dots; the second one cancels it.
        QTest::newRow("dots in the name, then cancelled") << QStringList{"my.graph.bmp", ""} << QList<bool>{}
                                                          << QStringList{dots, "The graph was not saved"} << "";
        // The whole path has two dots but the file name only one: folders do not count for the
        // rule.
        QTest::newRow("dots in the folder") << QStringList{"run.2/graph.bmp"} << QList<bool>{}
                                            << QStringList{"The graph was saved in  %1/run.2/graph.bmp"}
                                            << "run.2/graph.bmp";
        // Declining ends the saving with the question alone. Unlike a cancelled dialogue, it
        // brings no "not saved" message.
        QTest::newRow("overwrite declined") << QStringList{"old.bmp"} << QList<bool>{false}
                                            << QStringList{"?: The file already exists, overwrite?"} << "";
        QTest::newRow("overwrite agreed") << QStringList{"old.bmp"} << QList<bool>{true}
                                          << QStringList{"?: The file already exists, overwrite?", "The graph was saved in  %1/old.bmp"}
                                          << "old.bmp";
    }
    void saveGraph()
    {
        QFETCH(QStringList, paths);
        QFETCH(QList<bool>, answers);
        GraphSession s;
        s.Page().ViewGraphButton()->click();
        // The folder and the old file are made for every row, so each row can also check that it
        // left alone what it was not asked to write.
        std::filesystem::create_directory(s.Start.Path() / "run.2");
        WriteFile(s.Start.File("old.bmp"), "old");
        for (const QString& p : paths)
            s.Program.Dialogs.Paths.push_back(p.isEmpty() ? std::nullopt : std::optional(s.Start.File(p.toStdString())));
        for (bool a : answers) s.Program.Prompts.Script.Answers.push_back(a);
        s.Graphics().SaveGraphButton()->click();

        QFETCH(QStringList, log);
        QStringList shown;
        for (const std::string& l : s.Log()) shown << Q(l);
        QCOMPARE(shown, log.replaceInStrings("%1", Q(s.Start.Path().string())));
        // Saving a picture must not change the current file, which is still the result file.
        QCOMPARE(s.Program.Data().FileName, Fixture("month-13.res"));
        QVERIFY(!FileExists(s.Start.File("run.2/graph.bmp")) || paths.first().startsWith("run.2"));
        QVERIFY(!FileExists(s.Start.File("my.graph.bmp")));
        QFETCH(QString, written);
        // With nothing to be written, old.bmp must keep its three letters. This covers the
        // declined overwrite, where a file opened for writing too early would already be empty.
        if (written.isEmpty()) {
            QCOMPARE(Q(ReadFile(s.Start.File("old.bmp"))), QString("old"));
            QVERIFY(!FileExists(s.Start.File("graph.bmp")));
            return;
        }
        // A 24-bit device-independent bitmap of the picture.
        const std::string bytes = ReadFile(s.Start.File(written.toStdString()));
        QCOMPARE(Q(bytes.substr(0, 2)), QString("BM"));
        // The file header of a bitmap takes 14 bytes, and the bits per pixel stand 14 bytes into
        // the header after it, hence byte 28. The cast keeps a value above 127 from turning
        // negative.
        QCOMPARE(static_cast<int>(static_cast<unsigned char>(bytes[28])), 24);
        QImage saved(Q(s.Start.File(written.toStdString())), "BMP");
        // The file is read back with 24 bits per pixel, so it is brought to the page's format
        // first; otherwise equal pixels would still compare as different.
        QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), s.Picture());
    }

    // An opened bitmap is shown and stays in view; a later showing of the page does not draw
    // the group over it.
    void openGraph_data()
    {
        // Both ways to open a bitmap are tried: the button of the graphics page, with another
        // graph already drawn, and the menu item while the output page is in view.
        QTest::addColumn<bool>("fromGraphicsPage");
        QTest::newRow("over a drawn graph") << true;
        QTest::newRow("from the output page") << false;
    }
    void openGraph()
    {
        QFETCH(bool, fromGraphicsPage);
        GraphSession s("Gd");
        s.Page().ViewGraphButton()->click();
        const std::string path = s.Start.File("gd.bmp");
        s.Program.Dialogs.Paths.push_back(path);
        s.Main().GraphSave->trigger();
        const QImage gd = s.Picture();

        // Selects another group than the one saved. From here on, a picture equal to gd can only
        // come from the file, not from drawing the selected group.
        s.Main().ShowPage(s.Main().OutputPage());
        s.Go("CrA");
        if (fromGraphicsPage) s.Page().ViewGraphButton()->click();
        // In both rows a drawing request is pending at this point. Opening a bitmap has to clear
        // it, or the next showing of the page would draw CrA over the bitmap.
        QVERIFY(s.Main().State.GraphRequested);
        s.Program.Dialogs.Paths.push_back(path);
        if (fromGraphicsPage) s.Graphics().SeeGraphButton()->click();
        else s.Main().GraphOpen->trigger();

        // The one entry is the message of the saving above; opening a bitmap adds none.
        QCOMPARE(s.Log().size(), size_t(1));
        QCOMPARE(s.Current(), s.Main().GraphicsPage());
        QVERIFY(s.Graphics().GraphImage()->isVisible() && !s.Graphics().SaltImage2()->isVisible());
        QCOMPARE(s.Picture(), gd);
        QVERIFY(!s.Main().State.GraphRequested);
        QCOMPARE(s.Program.Data().FileName, Fixture("month-13.res"));
        // Leaving the page and coming back is what would draw a requested group again, so the
        // bitmap must survive it.
        s.Main().ShowPage(s.Main().FigurePage());
        s.Main().ShowPage(s.Main().GraphicsPage());
        QCOMPARE(s.Picture(), gd);
    }

    void openGraphRefused_data()
    {
        // A cancelled dialogue and a missing file give a message box, an unreadable file an error
        // report. For "missing", the name is passed on but no such file is made.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("error");
        QTest::newRow("cancelled") << "cancel" << "No image file was selected" << "";
        QTest::newRow("missing") << "missing" << "File does not exist, please select another one," << "";
        QTest::newRow("not a bitmap") << "text" << "" << "The file \"%1\" is not a bitmap that can be read.";
    }
    void openGraphRefused()
    {
        QFETCH(QString, how);
        QFETCH(QString, message);
        QFETCH(QString, error);
        GraphSession s;
        const std::string path = s.Start.File("g.bmp");
        if (how == "text") WriteFile(path, "not a picture");
        s.Program.Dialogs.Paths.push_back(how == "cancel" ? std::nullopt : std::optional(path));
        s.Main().GraphOpen->trigger();
        // Both lists are compared in full, so an empty expectation also proves that no box of that
        // kind appeared.
        QCOMPARE(s.Program.Prompts.Script.Messages,
                 message.isEmpty() ? std::vector<std::string>{} : std::vector<std::string>{message.toStdString()});
        QCOMPARE(s.Program.Prompts.Errors,
                 error.isEmpty() ? std::vector<std::string>{} : std::vector<std::string>{error.arg(Q(path)).toStdString()});
        QCOMPARE(s.Current(), s.Main().OutputPage());
        // A refused opening changes nothing: the request for the group's graph is still pending,
        // and no picture was loaded.
        QVERIFY(s.Main().State.GraphRequested);
        QVERIFY(s.Picture().isNull());
    }

    // "Save graph" offers BMP files first, then PNG and SVG. The type follows the name's
    // extension, else the type selected; the files are those kestramo-cli graph makes.
    void saveGraphTypes_data()
    {
        QTest::addColumn<int>("type");  // selected in the dialogue
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("format");
        QTest::newRow("bitmap") << 0 << "g" << "g.bmp" << "bmp";
        QTest::newRow("PNG selected") << 1 << "g" << "g.png" << "png";
        QTest::newRow("SVG selected") << 2 << "g" << "g.svg" << "svg";
        // The extension is recognised in capitals too, wins over the selected bitmap type and
        // keeps its spelling in the file name.
        QTest::newRow("SVG by its extension") << 0 << "g.SVG" << "g.SVG" << "svg";
        // An unknown extension is neither replaced nor added to: the name stays g.pic, and the
        // selected type decides that the contents are PNG.
        QTest::newRow("PNG selected, another extension") << 1 << "g.pic" << "g.pic" << "png";
    }
    void saveGraphTypes()
    {
        QFETCH(int, type);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QFETCH(QString, format);
        GraphSession s("FfA");
        s.Page().ViewGraphButton()->click();
        s.Program.Dialogs.Paths.push_back(s.Start.File(typed.toStdString()));
        s.Program.Dialogs.Types.push_back(static_cast<size_t>(type));
        s.Graphics().SaveGraphButton()->click();
        const std::string path = s.Start.File(saved.toStdString());
        QCOMPARE(s.Log(), std::vector<std::string>({"The graph was saved in  " + path}));
        QCOMPARE(s.Program.Dialogs.Shown.back().Types,
                 std::vector<std::string>({"Image files (*.bmp)", "PNG images (*.png)", "SVG pictures (*.svg)"}));

        // The tool's file is named after the expected format, not after the typed name: for g.pic
        // the page's file is compared with cli.png, byte for byte.
        const std::string cli = s.Start.File("cli." + format.toStdString());
        const ProcessResult r = RunProcess({KESTRAMO_CLI, "graph", "FfA", Fixture("month-13.res"), "-o", cli});
        QCOMPARE(r.ExitCode, 0);
        QVERIFY(ReadFile(path) == ReadFile(cli));
    }

    // An opened bitmap has no lines to draw anew: its SVG file holds the picture. It is written
    // as every output is, under a short temporary name: a name as long as a name may be works.
    void saveOpenedBitmapAsSvg_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("short name") << "gd.svg";
        // 251 letters and the 4 characters of ".svg" make 255 bytes, the longest name usual file
        // systems take. A temporary name made by adding to it would be too long.
        QTest::newRow("255-byte name") << QString(251, 'g') + ".svg";
        QTest::newRow("a link") << "link.svg";
    }
    void saveOpenedBitmapAsSvg()
    {
        QFETCH(QString, name);
        GraphSession s("Gd");
        s.Page().ViewGraphButton()->click();
        const std::string bmp = s.Start.File("gd.bmp");
        s.Program.Dialogs.Paths.push_back(bmp);
        s.Main().GraphSave->trigger();
        s.Program.Dialogs.Paths.push_back(bmp);
        s.Main().GraphOpen->trigger();
        const std::string path = s.Start.File(name.toStdString());
        const bool link = name == "link.svg";
        if (link) {
            WriteFile(s.Start.File("target.svg"), "old");
            // The target is relative, so it is looked up in the folder of the link itself. As the
            // target exists, saving asks before overwriting.
            std::filesystem::create_symlink("target.svg", path);
            s.Program.Prompts.Script.Answers.push_back(true);  // overwrite it
        }
        s.Program.Dialogs.Paths.push_back(path);
        s.Main().GraphSave->trigger();
        QCOMPARE(s.Program.Prompts.Errors, std::vector<std::string>{});
        // A saved link must still be a link: replacing it with a plain file would leave the old
        // contents in target.svg. Reading through the path below then checks what the target
        // received.
        QCOMPARE(std::filesystem::is_symlink(path), link);
        const std::string svg = ReadFile(path);
        // The picture is embedded as an image; lines or text elements would mean that the group
        // was drawn anew instead.
        QVERIFY(svg.find("<image") != std::string::npos);
        QVERIFY(svg.find("<polyline") == std::string::npos && svg.find("<text") == std::string::npos);
    }

    // lp gets the current file as its one argument, blanks and shell characters included, and
    // runs beside the program. The status bar then names the printer; a failure gives one
    // error box with lp's own message; without a current file nothing is run.
    void print_data()
    {
        QTest::addColumn<QString>("lp");  // what the stand-in lp does; "" for no lp at all
        QTest::addColumn<bool>("currentFile");
        QTest::addColumn<QString>("status");  // %1: the file
        QTest::addColumn<QString>("error");   // the start of the error report
        const QString printed = "echo 'request id is Office-2nd-12 (1 file(s))'";
        // The printer's name is the request id without its last hyphen and number: Office-2nd-12
        // gives Office-2nd. Cutting at the first hyphen would give only Office.
        QTest::newRow("printed") << printed << true
                                 << "The file \"%1\" was sent to the printer Office-2nd (request Office-2nd-12)." << "";
        QTest::newRow("no request id") << "true" << true << "The file \"%1\" was sent to the default printer." << "";
        QTest::newRow("lp fails") << "echo 'lp: Error - No default destination.' >&2; exit 1" << true << ""
                                  << "The file \"%1\" was not printed: lp: Error - No default destination.";
        QTest::newRow("lp fails silently") << "exit 2" << true << ""
                                           << "The file \"%1\" was not printed: lp ended with exit code 2.";
        // The expected text stops at the bracket because the reason that follows comes from the
        // system; the test compares only the start of the report.
        QTest::newRow("no lp") << "" << true << ""
                               << "The file \"%1\" was not printed: the print command lp could not be started (";
        QTest::newRow("no current file") << printed << false << "" << "";
    }
    void print()
    {
        QFETCH(QString, lp);
        QFETCH(bool, currentFile);
        QFETCH(QString, status);
        QFETCH(QString, error);
        TempDir bin;
        GraphSession s("CrA");
        const std::string file = s.Start.File("a b;c'd.res");
        s.Program.Data().FileName = currentFile ? file : std::string();
        const QString before = s.Main().StatusText();
        const std::string args = bin.File("lp.args");
        if (!lp.isEmpty()) {
            // The script writes the number of its arguments and the first one, each on a line, and
            // then acts as the row says. The commands it uses are built into the shell, so it
            // works although PATH holds nothing but this folder.
            WriteFile(bin.File("lp"), "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + args + "'\n" + lp.toStdString() + "\n");
            std::filesystem::permissions(bin.File("lp"), std::filesystem::perms::owner_all);
        }
        const QByteArray path = qgetenv("PATH");
        // With only the temporary folder in PATH, an lp installed on the machine cannot be run by
        // the test, and the row without a script finds none.
        qputenv("PATH", QByteArray::fromStdString(bin.Path().string()));
        s.Main().FilePrint->trigger();
        // Put back before the first check, because a failing check leaves the function at once and
        // later tests would inherit the changed PATH.
        qputenv("PATH", path);

        ui::TGraphicsPage& page = s.Graphics();
        if (!currentFile) {
            QVERIFY(page.findChildren<QProcess*>().isEmpty());
            QCOMPARE(s.Log(), std::vector<std::string>({Message(TMessageId::NoFileToPrint).Text}));
            return;
        }
        // lp has ended once its process is gone.
        QTRY_VERIFY_WITH_TIMEOUT(page.findChildren<QProcess*>().isEmpty(), 10000);
        // The leading 1 proves that the whole name arrived as a single argument.
        if (!lp.isEmpty()) QCOMPARE(Q(ReadFile(args)), Q("1\n" + file + "\n"));
        QVERIFY(s.Program.Prompts.Script.Messages.empty());
        const std::vector<std::string>& errors = s.Program.Prompts.Errors;
        if (error.isEmpty()) {
            QVERIFY(errors.empty());
            QCOMPARE(s.Main().StatusText(), status.arg(Q(file)));
        } else {
            QCOMPARE(errors.size(), size_t(1));
            QVERIFY2(Q(errors[0]).startsWith(error.arg(Q(file))), errors[0].c_str());
            // A failure must not touch the status bar, which still shows the text from before the
            // printing.
            QCOMPARE(s.Main().StatusText(), before);
        }
    }

    // "Print graph..." prints the picture through the print dialogue, landscape unless the
    // user turns it; it waits for a picture, and a cancelled dialogue prints nothing.
    void printGraph()
    {
        GraphSession s("CrA");
        QVERIFY(!s.Main().GraphPrint->isEnabled());
        s.Page().ViewGraphButton()->click();
        QVERIFY(s.Main().GraphPrint->isEnabled());
        const std::string pdf = s.Start.File("graph.pdf");
        // The queued name stands for the user's choice in the print dialogue; each printing takes
        // one, and none left means cancelled.
        s.Program.Prompts.PrintFiles.push_back(pdf);
        s.Main().GraphPrint->trigger();
        QVERIFY(s.Program.Prompts.Errors.empty());
        QCOMPARE(s.Program.Prompts.PrintOrientations, std::vector<QPageLayout::Orientation>{QPageLayout::Landscape});
        // A PDF file is proposed where the file dialogues open, not in the home folder.
        QCOMPARE(s.Program.Prompts.ProposedPdfs,
                 std::vector<std::string>{s.Program.Dialogs.InitialFolder(ui::TFileDialog::GraphSave) + "/Kestramo graph.pdf"});
        // The proposed folder is that of the opened result file.
        QCOMPARE(Q(s.Program.Dialogs.InitialFolder(ui::TFileDialog::GraphSave)), Q(FolderPart(Fixture("month-13.res"))));
        QCOMPARE(s.Main().StatusText(), Q("The graph was sent to the file \"" + pdf + "\"."));
        const std::string printed = ReadFile(pdf);
        QCOMPARE(Q(printed.substr(0, 5)), QString("%PDF-"));
        // One page, wider than high.
        const QRegularExpression box("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]");
        const QRegularExpressionMatch m = box.match(Q(printed));
        QVERIFY(m.hasMatch());
        QVERIFY(m.captured(1).toDouble() > m.captured(2).toDouble());
        // The picture's pixels as they are, not JPEG-compressed.
        QVERIFY(printed.find("/DCTDecode") == std::string::npos);

        s.Main().GraphPrint->trigger();  // cancelled
        // The second entry shows that the dialogue did open; only the unchanged status text tells
        // that nothing was printed.
        QCOMPARE(s.Program.Prompts.PrintOrientations.size(), size_t(2));
        QCOMPARE(s.Main().StatusText(), Q("The graph was sent to the file \"" + pdf + "\"."));

        // A PDF file that cannot be written is named; nothing is said to have been sent.
        const std::string nowhere = s.Start.File("no-such-folder/graph.pdf");
        // The folder does not exist, so the file cannot be created. The status bar must go on
        // naming the earlier file, the last one really written.
        s.Program.Prompts.PrintFiles.push_back(nowhere);
        s.Main().GraphPrint->trigger();
        QCOMPARE(s.Program.Prompts.Errors, std::vector<std::string>{
            "The graph could not be printed: the file \"" + nowhere + "\" could not be written."});
        QCOMPARE(s.Main().StatusText(), Q("The graph was sent to the file \"" + pdf + "\"."));
    }

    // A graph that cannot be saved says why.
    void saveGraphFails()
    {
        GraphSession s("CrA");
        s.Page().ViewGraphButton()->click();
        // The missing folder is not created for the user: the saving fails, and the report holds
        // the path and the system's reason.
        const std::string path = s.Start.File("no-such-folder/graph.bmp");
        s.Program.Dialogs.Paths.push_back(path);
        s.Graphics().SaveGraphButton()->click();
        QCOMPARE(s.Program.Prompts.Errors, std::vector<std::string>{
            "The file \"" + path + "\"could not be opened. It may be damaged or in use by another program. "
            "(No such file or directory)"});
    }
};

// Creates the application and runs the slots. The .moc file has to be included after the class,
// because a class with Q_OBJECT in a source file needs its generated code there.
QTEST_MAIN(GraphicsPageTest)
#include "GraphicsPageTest.moc"
