// The Observations menu: measured points over the graph of a group that holds their symbols,
// the graph as it was once they are cleared (and with none loaded), the goodness of fit of the
// output file in the output page's text box, and a file that cannot be used.
#include "OutputSession.h"
#include "engine/RecordLayout.h"
#include "output/ResultReader.h"
#include "study/Sweep.h"
#include "support/TestFiles.h"
#include "ui/GraphicsPage.h"
#include "ui/OutputPage.h"

#include <QAction>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QtTest>

using namespace kestramo;
using namespace kestramo::test;

namespace {

// month-13.res with a group drawn, and an observation file of its own CrA and Dw at two steps.
struct ObservedSession : OutputSession {
    explicit ObservedSession(const QString& key)
    {
        Go(key);
        Page().ViewGraphButton()->click();
        const std::vector<TStepRecord> records =
            ReadResultRecords(ReadFile(Fixture("month-13.res")), Fixture("month-13.res"));
        std::string csv = "step,symbol,value\n";
        for (int n : {3, 6}) {
            csv += std::to_string(n) + ",CrA," + ValueText(records[n][TOut::CrA]) + "\n";
            csv += std::to_string(n) + ",Dw," + ValueText(records[n][TOut::Dw]) + "\n";
        }
        WriteFile(Start.File("field.csv"), csv);
    }
    QImage Picture() { return Main().GraphicsPage()->GraphImage()->Picture(); }
    void Load(const std::string& name)
    {
        Program.Dialogs.Paths.push_back(Start.File(name));
        Main().ObservationsOpen->trigger();
    }
};

// The pixels of a colour in the picture.
int PixelsOf(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour;
    return n;
}

}  // namespace

class ObservationsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ui::SetUpApplication(*qApp); }

    void menuInItsOwnPlace()
    {
        ObservedSession s("CrA");
        QStringList titles;
        for (QAction* a : s.Main().menuBar()->actions()) titles << a->text();
        QCOMPARE(titles.indexOf("O&bservations"), titles.indexOf("&Edit") + 1);
        QVERIFY(!s.Main().GoodnessOfFit->isEnabled());
        QVERIFY(!s.Main().ObservationsClear->isEnabled());
    }

    // The points stand over the lines in black-rimmed squares; without them the picture is
    // the one the group alone gives, pixel for pixel.
    void pointsOverTheGraph_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("root-zone salinity") << "CrA";
        QTest::newRow("water level") << "Dw";
    }
    void pointsOverTheGraph()
    {
        QFETCH(QString, key);
        ObservedSession s(key);
        const QImage alone = s.Picture().copy();
        QCOMPARE(PixelsOf(alone, qRgb(0, 0, 0)), 0);
        s.Load("field.csv");
        QVERIFY(s.Program.Prompts.Errors.empty());
        QVERIFY(s.Main().GoodnessOfFit->isEnabled());
        const QImage observed = s.Picture().copy();
        QVERIFY(observed != alone);
        QVERIFY(PixelsOf(observed, qRgb(0, 0, 0)) >= 3 * 24);  // two points and the legend's marker
        QVERIFY(s.Main().StatusText().startsWith("4 measurements of Dw, CrA from field.csv"));

        s.Main().ObservationsClear->trigger();
        QCOMPARE(s.Picture(), alone);
        QVERIFY(!s.Main().GoodnessOfFit->isEnabled());
    }

    void goodnessOfFitInTheTextBox()
    {
        ObservedSession s("CrA");
        s.Load("field.csv");
        s.Main().GoodnessOfFit->trigger();
        QVERIFY(s.Program.Prompts.Errors.empty());
        QCOMPARE(s.Current(), static_cast<QWidget*>(s.Main().OutputPage()));
        const QStringList lines = s.Page().Memo()->toPlainText().split('\n');
        QCOMPARE(lines[0], " Goodness of fit of " + Q(Fixture("month-13.res")));
        QCOMPARE(lines[1], " against " + Q(s.Start.File("field.csv")) + " (4 measurements)");
        QCOMPARE(lines[3], QString(" symbol          n       RMSE       bias        MAE        NSE         R2        KGE    log-NSE"));
        QCOMPARE(lines[4], QString(" Dw              2          0          0          0          1          1          1          1"));
        QCOMPARE(lines[5], QString(" CrA             2          0          0          0          1          1          1          1"));
    }

    void fileThatCannotBeUsed()
    {
        ObservedSession s("CrA");
        WriteFile(s.Start.File("bad.csv"), "step,CrA\n3,salty\n");
        const QImage alone = s.Picture().copy();
        s.Load("bad.csv");
        QCOMPARE(s.Program.Prompts.Errors,
                 std::vector<std::string>{s.Start.File("bad.csv") + ", line 2, column 2: \"salty\" is not a number (CrA)"});
        QVERIFY(!s.Program.Data().Observations);
        QVERIFY(!s.Main().GoodnessOfFit->isEnabled());
        QCOMPARE(s.Picture(), alone);
    }
};

QTEST_MAIN(ObservationsTest)
#include "ObservationsTest.moc"
