// The windows on a small screen: CTest runs this program with the interface scaled by 2 on a
// screen of 1600 × 1000 pixels, which leaves 800 × 500 for the windows. Every window opens
// inside the screen; the input page's buttons stay in view, and the pages too tall for the
// window scroll to their buttons.
#include "ScriptedUi.h"
#include "support/TestFiles.h"
#include "ui/CloseForm.h"
#include "ui/GraphicsPage.h"
#include "ui/InputPage.h"
#include "ui/InputSymbolsForm.h"
#include "ui/OutputPage.h"
#include "ui/OutputSymbolsForm.h"
#include "ui/WarningForm.h"

#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using namespace kestramo;
using namespace kestramo::test;

namespace {

QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// Whether a page's widget is wholly in view in the page's scroll box, once the box has shown
// or hidden its scroll bars.
bool InView(ui::TMainForm& main, QWidget* page, QWidget* w)
{
    QCoreApplication::processEvents();
    QScrollArea* box = main.BoxOf(page);
    const QRect shown(w->mapTo(box->viewport(), QPoint(0, 0)), w->size());
    return box->viewport()->rect().contains(shown);
}

}  // namespace

class SmallScreenTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QCOMPARE(Available().size(), QSize(800, 500)); }

    void windowsOpenInsideTheScreen()
    {
        TempDir dir;
        ScriptedProgram program(dir.Path().string());
        ui::TMainForm& main = program.Main();
        QVERIFY2(Available().contains(main.frameGeometry()), qPrintable(QString("%1 x %2").arg(main.width()).arg(main.height())));
        program.App.WarningForm().show();
        program.App.InputSymbolsForm().show();
        program.App.OutputSymbolsForm().show();
        main.FileExit1->trigger();
        const QList<QWidget*> windows = {&program.App.WarningForm(), &program.App.InputSymbolsForm(),
                                         &program.App.OutputSymbolsForm(), &program.App.CloseForm()};
        for (QWidget* w : windows) QVERIFY2(Available().contains(w->frameGeometry()), qPrintable(w->objectName()));
    }

    void buttonsWithinReach()
    {
        TempDir dir;
        ScriptedProgram program(dir.Path().string());
        ui::TMainForm& main = program.Main();
        ui::TInputPage& input = *main.InputPage();
        main.ShowPage(&input);
        for (QPushButton* b : {input.OpenButton(), input.SaveRunButton(), input.SymbolsButton()})
            QVERIFY2(InView(main, &input, b), qPrintable(b->text()));

        ui::TOutputPage& output = *main.OutputPage();
        ui::TGraphicsPage& graphics = *main.GraphicsPage();
        const std::vector<std::pair<QWidget*, QPushButton*>> lowest = {
            {&output, output.OpenButton()}, {&output, output.CloseButton()}, {&graphics, graphics.SeeGraphButton()}};
        for (const auto& [page, button] : lowest) {
            main.ShowPage(page);
            QCoreApplication::processEvents();
            main.BoxOf(page)->ensureWidgetVisible(button, 0, 0);
            QVERIFY2(InView(main, page, button), qPrintable(button->text()));
        }
    }
};

QTEST_MAIN(SmallScreenTest)
#include "SmallScreenTest.moc"
