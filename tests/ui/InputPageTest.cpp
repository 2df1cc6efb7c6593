// The input page: its start texts and enabled states, the explanations, the field checks on
// leaving a field, the drainage and time-step lists, PageToRecord, and "&InputOpen" with
// RecordToPage.
#include "ScriptedUi.h"
#include "common/Errors.h"
#include "scenario/InputFile.h"
#include "scenario/PageBinding.h"
#include "support/PageTypingCases.h"
#include "support/TestFiles.h"
#include "ui/InputPage.h"
#include "ui/WarningForm.h"

#include <QAction>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMimeData>
#include <QUrl>
#include <QtTest>

using namespace kestramo;
using namespace kestramo::test;

namespace {

// The returned reference belongs to the main form, so it must not outlive the program passed in.
// The pointer is dereferenced unchecked, which requires that the input page already exists.
ui::TInputPage& Page(ScriptedProgram& p) { return *p.Main().InputPage(); }

// Looks a control up by its object name at any depth below the page. An unknown name ends the
// whole test process through qFatal, so callers can use the result without a null check.
QWidget* Control(ScriptedProgram& p, const QString& name)
{
    auto* w = Page(p).findChild<QWidget*>(name);
    if (!w) qFatal("no control %s", qPrintable(name));
    return w;
}

// Derives the label's object name from the control's: "AreaAEdit" gives "AreaALabel",
// "Title1_Edit" gives "Title1_Label" and "TimeStepCombo" gives "TimeStepLabel". The result is null
// when the page has no label of that name, which CheckControls accepts.
QLabel* LabelOf(ScriptedProgram& p, const QString& controlName)
{
    QString name = controlName;
    name.replace("_Edit", "_Label").replace("Edit", "Label").replace("Combo", "Label");
    return Page(p).findChild<QLabel*>(name);
}

// Whatever is not a line edit is taken to be a combo box by an unchecked cast, so pass nothing but
// these two kinds of control.
QString TextOf(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    return static_cast<QComboBox*>(w)->currentText();
}

// Sends the focus-out event straight to the widget, so its leaving handlers have run by the time
// this returns. The real focus does not move, and the window need not be active.
void Leave(QWidget* w)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(w, &out);
}

// Types a text into a field and leaves it.
void Enter(ScriptedProgram& p, const QString& name, const QString& text)
{
    // Works for line edits alone: for a combo box the cast gives null and the next line would
    // dereference it. Lists are handled in typing() instead.
    auto* e = qobject_cast<QLineEdit*>(Control(p, name));
    e->clear();
    QTest::keyClicks(e, text);
    Leave(e);
}

// Checks "Name=text:on" / "Name=text:off" / "Name:on": a control's text and the enabled
// state of the control and its label.
void CheckControls(ScriptedProgram& p, const QStringList& expectations)
{
    // QCOMPARE and QVERIFY2 return from this helper and not from the test that called it. A
    // mismatch marks the test as failed and skips the remaining expectations, but the caller
    // carries on.
    for (const QString& x : expectations) {
        const QString name = x.section(QRegularExpression("[=:]"), 0, 0);
        // Any ending other than ":on" counts as off, so a misspelled state is checked as disabled.
        const bool on = x.endsWith(":on");
        QWidget* w = Control(p, name);
        // For "AreaAEdit=0.5:on" the name is "AreaAEdit" and the text "0.5". "Title1_Edit=:on"
        // demands an empty text, while "SurfInUEdit:on" has no "=" and leaves the text unchecked.
        // The expected text ends at its first colon, so it cannot contain one.
        if (x.contains('=')) QCOMPARE(TextOf(w), x.section('=', 1).section(':', 0, 0));
        QVERIFY2(w->isEnabled() == on, qPrintable(x));
        if (QLabel* label = LabelOf(p, name)) QVERIFY2(label->isEnabled() == on, qPrintable(x + " (label)"));
    }
}

// Collects the script's messages first and then the errors, each error marked with "!". The order
// between the two kinds is lost, but a comparison with a list that has no "!" also proves that no
// error was reported.
QStringList Messages(ScriptedProgram& p)
{
    QStringList out;
    for (const std::string& m : p.Prompts.Script.Messages) out << QString::fromStdString(m);
    for (const std::string& m : p.Prompts.Errors) out << "!" + QString::fromStdString(m);
    return out;
}

void CheckRecord(ScriptedProgram& p, const QStringList& expectations)
{
    for (const QString& x : expectations) {
        const double* field = RealField(p.Data(), x.section('=', 0, 0).toStdString());
        // A name that RealField does not know gives null, so this check must stay ahead of the
        // dereference below.
        QVERIFY2(field, qPrintable(x));
        // qFuzzyCompare has a relative tolerance that shrinks to nothing at 0, and many expected
        // values are 0. Adding 10 to both sides moves 0 to 10 and -1 to 9, where the comparison
        // tolerates rounding.
        QVERIFY2(qFuzzyCompare(*field + 10, x.section('=', 1).toDouble() + 10), qPrintable(x + " got " + QString::number(*field)));
    }
}

// Expected state of the U fields when they do not apply. openInputFile_data adds this list to its
// row for the file with A = 1.
const QStringList UFieldsRuledOut = {"EvapUEdit=-1:off", "StorEffUEdit=-1:off", "SurfInUEdit=-1:off",
                                     "SurfOutUEdit=-1:off", "InitSalRootUEdit=-1:off"};
// An input file with A = 1, B not applicable and no drains.
std::string ALandOnlyFile(const TempDir& dir)
{
    TScenario d;
    // The defaults come first because they would overwrite the settings below. What is not set
    // here keeps its default value in the file.
    ApplyPageDefaults(d);
    d.Title1 = "A land only";
    d.Title2 = "no drains";
    d.Tst = "Day";
    d.A[1] = 1;
    d.B[1] = -1;
    d.Kd = 0;
    d.Gw[1] = 0;
    d.Gi[1] = 0.2;
    const std::string path = dir.File("aonly.inp");
    WriteFile(path, InputFileText(d));
    return path;
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot with the suffix "_data" fills the table of
// rows for the test of that name. Every test builds its own temporary folder and ScriptedProgram,
// so no page, record or queued answer carries over from one test or row to the next.
class InputPageTest : public QObject {
    Q_OBJECT
private slots:
    void startTexts_data()
    {
        QTest::addColumn<QStringList>("controls");
        QTest::newRow("general") << QStringList{"TotAreaEdit=100:on", "MonthsEdit=12:on", "TimeStepCombo=month:on", "DrainageCombo=yes:on"};
        QTest::newRow("areas") << QStringList{"AreaAEdit=0.5:on", "AreaBEdit=0.3:on", "RiceACombo=no:on", "RiceBCombo=no:on"};
        QTest::newRow("start disabled") << QStringList{"GrwtSalInEdit=0:off", "InitSalTransEdit=7:off"};
        // Texts are compared as strings and not as numbers: the start page shows "1.0" here, while
        // the same field shows "1" after a file is opened in openInputFile.
        QTest::newRow("drainage") << QStringList{"DrainDepthEdit=1.0:on", "QH1Edit=0.002:on", "InitSalTransBEdit=8:on", "DrReuseEdit=0:on"};
        QTest::newRow("soil") << QStringList{"LeachEffAquifEdit=1.0:on", "TotPorTransEdit=0.45:on", "DepthWTEdit=0.8:on"};
    }
    void startTexts()
    {
        QFETCH(QStringList, controls);
        TempDir dir;
        ScriptedProgram program(dir.Path().string());
        program.Main().ShowPage(&Page(program));
        CheckControls(program, controls);
    }

    void startState()
    {
        TempDir dir;
        ScriptedProgram program(dir.Path().string());
        program.Main().ShowPage(&Page(program));
        ui::TDataMod& d = program.Data();
        QCOMPARE(d.NS, 1);
        QCOMPARE(d.Kd, 1);
        QCOMPARE(d.A[1], 0.5);
        QCOMPARE(d.B[1], 0.3);
        QCOMPARE(d.Tst, std::string("Month"));
        QVERIFY(program.Main().InputSave->isEnabled());
        QCOMPARE(program.Main().StatusText(), QString("Enter data or use \"Open\" to see examples of input files in any folder or to edit existing files. Thereafter use \"Save / run\"."));
        QCOMPARE(Page(program).findChild<QLabel*>("Line14Label")->text(), QString("14 Drainage system properties , control and reuse parameters"));
        QCOMPARE(Page(program).findChild<QLabel*>("InitSalTransBLabel")->text(), QString("Cbx0"));
        QCOMPARE(Page(program).findChild<QLabel*>("GrwtSalInLabel")->text(), QString("Chi"));
        QCOMPARE(Page(program).findChild<QLineEdit*>("ExplainEdit1")->text(), QString("When not applicable, values may be -1."));
        QCOMPARE(Page(program).findChild<QLineEdit*>("ExplainEdit2")->text(), QString("Click in a data field or on its label to see the explanation"));
    }

    // Until an input file is opened, showing the page loads the start defaults into the
    // record; once the user has typed or chosen anything, the page and the record stay as they
    // are (the time step chosen among them).
    void showingThePageResetsTheStartDefaults()
    {
        TempDir dir;
        ScriptedProgram program(dir.Path().string());
        ui::TMainForm& main = program.Main();
        main.ShowPage(&Page(program));
        // These two changes go straight into the record, past the page, so they do not count as
        // something the user typed. Going to another page and back must therefore restore 0.5 and
        // "Month".
        program.Data().A[1] = 0.7;
        program.Data().Tst = "Day";
        main.ShowPage(main.FigurePage());
        main.ShowPage(&Page(program));
        QCOMPARE(program.Data().A[1], 0.5);
        QCOMPARE(program.Data().Tst, std::string("Month"));

        Enter(program, "AreaAEdit", "0.6");
        auto* step = static_cast<QComboBox*>(Control(program, "TimeStepCombo"));
        step->setFocus();
        // A key press makes the combo box emit activated, as a user's choice does. Calling
        // setCurrentIndex would emit just the change of index.
        QTest::keyClick(step, Qt::Key_Down);  // from "month" to "week"
        Leave(step);
        QCOMPARE(program.Data().Tst, std::string("Week"));
        // The same round trip as before, but after real input: this time the record and the page
        // must both keep the new values.
        main.ShowPage(main.FigurePage());
        main.ShowPage(&Page(program));
        QCOMPARE(program.Data().Tst, std::string("Week"));
        CheckControls(program, {"TimeStepCombo=week:on", "AreaAEdit=0.6:on"});
    }

    void explanations_data()
    {
        // "label" selects a click on the control's label instead of focus on the control itself.
        // The two can give different texts for one control, as the two Ntst rows show. An empty
        // "upper" means that the first box must be hidden.
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("label");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("lower");
        QTest::newRow("FsA label") << "StorEffAEdit" << true << "Storage efficiency of water in the soil of the irrigated land under   " << "group A crops (fraction, 0<FsA<1)";
        QTest::newRow("Dr label") << "RootZoneEdit" << true << "" << "Thickness of the root zone (m)";
        QTest::newRow("Ntst label") << "MonthsEdit" << true << "" << "Nr of time steps for the model to run";
        QTest::newRow("Ntst field") << "MonthsEdit" << false << "" << "Number of timesteps for the model to run";
        QTest::newRow("Kd list") << "DrainageCombo" << false << "Presence of a subsurface drainage system: no/yes.                     " << "On change from no to yes, check line 14";
    }
    void explanations()
    {
        QFETCH(QString, control);
        QFETCH(bool, label);
        QFETCH(QString, upper);
        TempDir dir;
        ScriptedProgram program(dir.Path().string());
        program.Main().ShowPage(&Page(program));
        if (label) {
            QTest::mouseClick(LabelOf(program, control), Qt::LeftButton);
        } else {
            // Focus is simulated with an event, so the explanation can be tested without an active
            // window.
            QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
            QCoreApplication::sendEvent(Control(program, control), &in);
        }
        auto* box1 = Page(program).findChild<QLineEdit*>("ExplainEdit1");
        // isVisible is true only if all the parents of the box are visible as well, so the input
        // page has to be on show before this check.
        QCOMPARE(box1->isVisible(), !upper.isEmpty());
        if (!upper.isEmpty()) QCOMPARE(box1->text(), upper);
        // QTEST compares with the "lower" column of the current row directly, which is why that
        // column is not fetched above.
        QTEST(Page(program).findChild<QLineEdit*>("ExplainEdit2")->text(), "lower");
    }

    // The page's rules, typed as a user does: the table that the windowless page runs too.
    void typing_data()
    {
        QTest::addColumn<int>("index");
        // The table holds just an index into the shared cases, so TPageTyping needs no
        // registration as a Qt meta type. The case names become the row names and identify a
        // failure.
        for (size_t i = 0; i < PageTypingCases().size(); ++i) QTest::newRow(PageTypingCases()[i].Name) << static_cast<int>(i);
    }
    void typing()
    {
        QFETCH(int, index);
        const TPageTyping& c = PageTypingCases()[static_cast<size_t>(index)];
        TempDir dir;
        ScriptedProgram program(dir.Path().string());
        program.Main().ShowPage(&Page(program));
        program.Data().Nm = 12;  // as the page shows it
        // The entries are played in order, and each one is left before the next begins, so a later
        // entry meets the page as the earlier checks left it. The split is at the first "=".
        for (const std::string& e : c.Entries) {
            const QString name = QString::fromStdString(e.substr(0, e.find('=')));
            const QString text = QString::fromStdString(e.substr(e.find('=') + 1));
            if (auto* list = qobject_cast<QComboBox*>(Control(program, name))) {
                const int item = list->findText(text);
                QVERIFY2(item >= 0, qPrintable(QString::fromStdString(e)));
                list->setCurrentIndex(item);
                // Setting the index from code does not emit activated, so the signal is sent by
                // hand to reach the handlers that answer a user's choice.
                emit list->activated(item);
                Leave(list);
            } else {
                Enter(program, name, text);
            }
        }
        QStringList messages;
        for (const std::string& m : c.Messages) messages << QString::fromStdString(m);
        // The complete list is compared, so an extra message, a repeated one or a different order
        // fails the case too.
        QCOMPARE(Messages(program), messages);
        QStringList controls;
        for (const std::string& x : c.Controls) controls << QString::fromStdString(x);
        CheckControls(program, controls);
        for (const std::string& x : c.Record) {
            // RecordMismatch returns an empty text when the record agrees with the expectation,
            // and otherwise what it found.
            const std::string got = RecordMismatch(program.Data(), x);
            QVERIFY2(got.empty(), qPrintable(QString::fromStdString(x + " got " + got)));
        }
    }

    // Leaving "A" with the Tab key for "B": the check of "A" says its message first and rules
    // out the B group, "B" among it, with "-1"; "B", disabled under the focus, is not left by the
    // user, so its own check does not run.
    void areaAboveOneThenTab()
    {
        TempDir dir;
        ScriptedProgram program(dir.Path().string());
        program.Main().show();
        // The Tab key moves the focus only in an active window. This test needs that real move,
        // unlike those that send focus events themselves, so it waits for activation first.
        QVERIFY(QTest::qWaitForWindowActive(&program.Main()));
        program.Main().ShowPage(&Page(program));
        auto* a = qobject_cast<QLineEdit*>(Control(program, "AreaAEdit"));
        a->setFocus();
        a->clear();
        QTest::keyClicks(a, "1.2");
        QTest::keyClick(a, Qt::Key_Tab);
        // Exactly one message is expected. A second one would show that the check of "B" ran as
        // well.
        QCOMPARE(Messages(program), QStringList{"The irrigated area fraction cannot be greater than unity"});
        // The text 1.2 has been cut back to 1, and the fields of the B group hold -1 although
        // nothing was typed into them.
        CheckControls(program, {"AreaAEdit=1:on", "AreaBEdit=-1:off", "IrrBEdit=-1:off", "RiceBCombo=no:off"});
    }

    // "Gw" changes the "Fw" field while it is typed; a half-typed text changes nothing.
    void pumpingWhileTyping()
    {
        TempDir dir;
        ScriptedProgram program(dir.Path().string());
        // The field is neither left nor is its page shown here, so the changes checked below can
        // come from the typing alone.
        auto* gw = static_cast<QLineEdit*>(Control(program, "WellsPumpEdit"));
        gw->clear();
        QTest::keyClicks(gw, "0");
        CheckControls(program, {"WellsUseEdit=-1:off"});
        QTest::keyClicks(gw, ".");
        QTest::keyClicks(gw, "1");
        // With "0.1" in the field "Fw" is enabled again, but its text stays at -1: enabling does
        // not bring back the value it had before.
        CheckControls(program, {"WellsUseEdit=-1:on"});
        gw->clear();
        // Both the emptied field and the lone "-" are texts without a number. "Fw" must stay as
        // "0.1" left it, and no message may appear.
        QTest::keyClicks(gw, "-");
        CheckControls(program, {"WellsUseEdit=-1:on"});
        QVERIFY(Messages(program).isEmpty());
    }

    void pageToRecord_data()
    {
        QTest::addColumn<QStringList>("texts");  // "Field=text", set without leaving the field
        QTest::addColumn<int>("drainage");
        QTest::addColumn<QStringList>("record");
        QTest::addColumn<QStringList>("controls");
        QTest::newRow("defaults") << QStringList{} << 1
            << QStringList{"A=0.5", "B=0.3", "SiU=0", "SoU=0", "EpU=0.9", "Fw=0", "Dd=1", "QH1=0.002", "Cx0=7", "Ch=0"}
            << QStringList{"SurfInUEdit:on", "SurfOutUEdit:on", "AreaBEdit:on"};
        // With 1 and 0 as the area texts, the listed B and U values must be read as -1 while IaA
        // keeps its 0.8. The "yes" set in RiceBCombo must end as "no", yet AreaBEdit keeps its
        // typed 0 and is disabled.
        QTest::newRow("A 1, B 0") << QStringList{"AreaAEdit=1", "AreaBEdit=0", "RiceBCombo=yes"} << 1
            << QStringList{"IaB=-1", "EpB=-1", "SoB=-1", "FsB=-1", "EpU=-1", "FsU=-1", "SiU=-1", "SoU=-1", "IaA=0.8"}
            << QStringList{"AreaBEdit=0:off", "RiceBCombo=no:off", "EvapBEdit:off", "SurfDrBEdit:off", "SurfInUEdit:off", "SurfOutUEdit:off"};
        // Without drains the drainage values become -1, but Cxa0 and Cxb0 must still be read as 6
        // and 8.
        QTest::newRow("no drains") << QStringList{} << 0
            << QStringList{"Dd=-1", "QH1=-1", "QH2=-1", "Frd=-1", "Gu=-1", "Cxa0=6", "Cxb0=8"} << QStringList{};
        // The 0.5 typed for "Fw" must not reach the record: a "Gw" of 0 forces it to -1.
        QTest::newRow("no pumping") << QStringList{"WellsPumpEdit=0", "WellsUseEdit=0.5"} << 1
            << QStringList{"Gw=0", "Fw=-1"} << QStringList{};
        QTest::newRow("either separator") << QStringList{"TotAreaEdit=0,5", "LossesEdit=0.5"} << 1
            << QStringList{"Area=0.5", "Lc=0.5"} << QStringList{};
    }
    void pageToRecord()
    {
        QFETCH(QStringList, texts);
        QFETCH(int, drainage);
        TempDir dir;
        ScriptedProgram program(dir.Path().string());
        ui::TInputPage& page = Page(program);
        // setText and setCurrentText send no focus-out event, so the checks made on leaving a
        // field do not run. The expected record therefore has to come out right without them.
        for (const QString& t : texts) {
            QWidget* w = Control(program, t.section('=', 0, 0));
            if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(t.section('=', 1));
            else static_cast<QComboBox*>(w)->setCurrentText(t.section('=', 1));
        }
        // The list index matches the value of Kd: 0 is "no" and 1 is "yes". It is set after the
        // texts, so a row gives its drainage in a column of its own.
        static_cast<QComboBox*>(Control(program, "DrainageCombo"))->setCurrentIndex(drainage);
        PageToRecord(program.Data(), page);
        QFETCH(QStringList, record);
        CheckRecord(program, record);
        QFETCH(QStringList, controls);
        CheckControls(program, controls);
    }

    void pageToRecordStopsAtATextThatIsNoNumber()
    {
        TempDir dir;
        ScriptedProgram program(dir.Path().string());
        static_cast<QLineEdit*>(Control(program, "RainEdit"))->setText("wet");
        // QFAIL returns from the test if nothing is thrown. An exception of another type is not
        // caught here and so does not pass as the expected error.
        try {
            PageToRecord(program.Data(), Page(program));
            QFAIL("no error");
        } catch (const ConversionError& e) {
            QCOMPARE(QString(e.what()), QString("\"wet\" in the field \"Pp (rain)\" is not a valid number"));
        }
        // The reading is not undone when it fails: fields ahead of the bad one are already in the
        // record, while the rain keeps the value it had.
        QCOMPARE(program.Data().Area, 100.0);  // read before the rain
        QCOMPARE(program.Data().Pp[1], 0.0);
    }

    void openInputFile_data()
    {
        QTest::addColumn<bool>("aLandOnly");
        QTest::addColumn<QStringList>("controls");
        // The two rows mirror each other. With drains InitSalTransEdit is off at -1 and the A and
        // B fields are in use; without drains it is on with 7, and those two are off at -1.
        QTest::newRow("page defaults, drains") << false
            << QStringList{"Title1_Edit=Example scenario:on", "TimeStepCombo=month:on", "InitSalTransEdit=-1:off",
                           "DrainDepthEdit=1:on", "InitSalTransAEdit=6:on", "AreaBEdit=0.3:on", "WellsUseEdit=0:on",
                           "GrwtSalInEdit=-1:off", "EvapUEdit=0.9:on"};
        QTest::newRow("A land only, no drains") << true
            << (QStringList{"Title1_Edit=A land only:on", "TimeStepCombo=day:on", "InitSalTransEdit=7:on",
                            "InitSalTransAEdit=-1:off", "InitSalTransBEdit=-1:off", "DrainDepthEdit=-1:off",
                            "QH1Edit=-1:off", "QH2Edit=-1:off", "DrControlEdit=-1:off", "DrReuseEdit=-1:off",
                            "AreaBEdit=-1:off", "IrrBEdit=-1:off", "EvapBEdit=-1:off", "StorEffBEdit=-1:off",
                            "InitSalRootBEdit=-1:off", "RiceBCombo=no:off", "WellsUseEdit=-1:off",
                            "GrwtSalInEdit=0:on"}
                + UFieldsRuledOut);
    }
    void openInputFile()
    {
        QFETCH(bool, aLandOnly);
        QFETCH(QStringList, controls);
        // The program starts in another folder than the one holding the input file, so the folder
        // checks below can pass only if opening the file moved the dialogs there.
        TempDir dir, start;
        ScriptedProgram program(start.Path().string());
        ui::TMainForm& main = program.Main();
        const std::string path = aLandOnly ? ALandOnlyFile(dir) : std::string(KESTRAMO_EXAMPLES "/page-defaults.inp");
        main.ShowPage(&Page(program));
        // Puts the program into the state of an earlier run: a step count of 3, no new series
        // pending and the warning form on show. Opening a file has to reset all three, which could
        // not be seen from a fresh program.
        program.Data().StepNo = 3;
        main.State.NewSeriesPending = false;
        program.App.WarningForm().show();
        // The path must be queued before the click, because the scripted dialog takes its answer
        // from this list while the click is being handled.
        program.Dialogs.Paths.push_back(path);
        Page(program).OpenButton()->click();

        QCOMPARE(Messages(program), QStringList{});
        CheckControls(program, controls);
        QCOMPARE(program.Data().FileName, path);
        QCOMPARE(program.Data().StepNo, 0);
        QVERIFY(main.State.NewSeriesPending);
        QVERIFY(main.State.InputFileOpened);
        QVERIFY(main.InputSave->isEnabled());
        QVERIFY(!program.App.WarningForm().isVisible());
        QCOMPARE(Page(program).findChild<QLabel*>("FileNameLabel")->text(), QString::fromStdString(path));
        QVERIFY(Page(program).findChild<QLabel*>("Filename_Label")->isVisible());
        QCOMPARE(main.StatusText(), QString("Edit the data.  Then use \"Save/run\", after which calculations will be done."));
        const std::string folder = std::filesystem::path(path).parent_path().string();
        // Opening an input file sets the initial folder for all the file dialogs, not just for the
        // one that was used.
        for (const ui::TFileDialogSetup& setup : ui::FileDialogSetups())
            QCOMPARE(program.Dialogs.InitialFolder(setup.Which), folder);

        // Showing the page again keeps the opened file's values.
        main.ShowPage(main.IntroPage());
        main.ShowPage(&Page(program));
        QCOMPARE(program.Data().Tst, std::string(aLandOnly ? "Day" : "Month"));
        // Takes the first two expectations of the row, which are the title and the time step. Keep
        // these two at the front when changing the table.
        CheckControls(program, controls.mid(0, 2));
    }

    // The File label names the input file opened or saved last, and " Save / run " proposes
    // its name; a save that is cancelled changes neither.
    void fileLabelAndProposedName()
    {
        TempDir start, data;
        ScriptedProgram program(start.Path().string());
        ui::TMainForm& main = program.Main();
        auto* label = Page(program).findChild<QLabel*>("FileNameLabel");
        const std::string opened = KESTRAMO_EXAMPLES "/page-defaults.inp";
        program.Dialogs.Paths.push_back(opened);
        main.InputOpen->trigger();
        QCOMPARE(label->text(), QString::fromStdString(opened));

        // The name is given without an extension; the label checked below shows that the save
        // added ".INP".
        program.Dialogs.Paths.push_back(data.File("saved"));
        program.Prompts.Script.Answers.push_back(false);  // no calculations
        Page(program).SaveRunButton()->click();
        // The proposal is the bare file name of the file opened before, without its folder.
        QCOMPARE(program.Dialogs.Shown.back().ProposedName, std::string("page-defaults.inp"));
        QCOMPARE(label->text(), QString::fromStdString(data.File("saved.INP")));
        // isHidden looks at the label's own state, so the result does not depend on whether its
        // page is on show.
        QVERIFY(!label->isHidden());

        // No path is queued this time, which the scripted dialog answers as a cancel. The proposal
        // and the label must still name the file saved before.
        Page(program).SaveRunButton()->click();  // cancelled
        QCOMPARE(program.Dialogs.Shown.back().ProposedName, std::string("saved.INP"));
        QCOMPARE(program.Prompts.Script.Messages.back(), std::string("The input data were not saved"));
        QCOMPARE(label->text(), QString::fromStdString(data.File("saved.INP")));
    }

    void openInputFileRefused_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("message");
        QTest::newRow("cancelled") << true << "No input file was selected";
        QTest::newRow("missing") << false << "File does not exist, please select another one,";
    }
    void openInputFileRefused()
    {
        QFETCH(bool, cancel);
        QFETCH(QString, message);
        TempDir dir;
        ScriptedProgram program(dir.Path().string());
        // std::nullopt stands for a cancelled dialog. The other row gives a path in the new
        // temporary folder where no file has been written.
        program.Dialogs.Paths.push_back(cancel ? std::nullopt : std::optional(dir.File("none.inp")));
        program.Main().InputOpen->trigger();
        QCOMPARE(Messages(program), QStringList{message});
        QVERIFY(!program.Main().State.InputFileOpened);
        // A refused open must leave the page at its start texts, the empty title included.
        CheckControls(program, {"AreaAEdit=0.5:on", "Title1_Edit=:on"});
    }

    // Where the decimal separator is a comma the page shows commas and accepts both.
    void commaLocale()
    {
        // The German locale is in force only while the program is built, and the default is back
        // to C before the page is used. The commas expected below thus depend on the separator
        // being taken at construction, and later tests are not affected.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        TempDir dir;
        ScriptedProgram program(dir.Path().string());
        QLocale::setDefault(QLocale::c());
        program.Main().ShowPage(&Page(program));
        CheckControls(program, {"AreaAEdit=0,5:on", "QH1Edit=0,002:on"});
        // Typed with a point, the value is rewritten with a comma when the field is left. The rain
        // below is set without leaving, so there PageToRecord itself has to accept the point.
        Enter(program, "AreaBEdit", "0.25");
        CheckControls(program, {"AreaBEdit=0,25:on"});
        static_cast<QLineEdit*>(Control(program, "RainEdit"))->setText("0.4");
        PageToRecord(program.Data(), Page(program));
        CheckRecord(program, {"A=0.5", "B=0.25", "Pp=0.4", "QH1=0.002"});
        // Checks the opposite direction: a value put into the record appears on the page with a
        // comma.
        program.Data().Gi[1] = 0.125;
        RecordToPage(program.Data(), Page(program));
        CheckControls(program, {"GrwtInEdit=0,125:on"});
    }

    // A file that ends early opens with zeros where its values are missing, and a message
    // names the file and the line where it ended.
    void openTruncatedFile()
    {
        TempDir dir;
        ScriptedProgram program(dir.Path().string());
        const std::string text = ReadFile(KESTRAMO_EXAMPLES "/page-defaults.inp");
        size_t cut = 0;
        // Each turn moves just past the next line end, so after 24 turns "cut" is the length of
        // the first 24 lines. This relies on the example having at least 24 lines that end in
        // "\r\n"; the count must agree with the line number in the message.
        for (int line = 0; line < 24; ++line) cut = text.find("\r\n", cut) + 2;
        WriteFile(dir.File("cut.inp"), text.substr(0, cut));
        program.Main().ShowPage(&Page(program));
        program.Dialogs.Paths.push_back(dir.File("cut.inp"));
        program.Main().InputOpen->trigger();
        QCOMPARE(Messages(program), QStringList{
            "The input file \"cut.inp\" ends early, after line 24: the values that should follow read as 0."});
        // These values follow the cut, so they read as 0. The fields stay enabled and the file
        // still counts as opened.
        CheckControls(program, {"SurfDrAEdit=0:on", "WellsPumpEdit=0:on", "RootZoneEdit=0:on", "CritDepthEdit=0:on"});
        QVERIFY(program.Main().State.InputFileOpened);
    }

    // A file named on the command line, or dropped onto the window (onto a text field too),
    // opens as " Open " opens it, and the input page shows it; the caption stays.
    void openFromCommandLineOrDrop_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("command line") << "command line";
        QTest::newRow("dropped on the window") << "window";
        QTest::newRow("dropped on a text field") << "Title1_Edit";
    }
    void openFromCommandLineOrDrop()
    {
        QFETCH(QString, how);
        TempDir dir;
        ScriptedProgram program(dir.Path().string());
        ui::TMainForm& main = program.Main();
        const std::string path = KESTRAMO_EXAMPLES "/page-defaults.inp";
        if (how == "command line") {
            // This row calls the function that takes the path and does not start a process with
            // arguments.
            main.OpenInputFile(path);
        } else {
            // Apart from the two fixed words, "how" is the object name of the control that
            // receives the drop. The page is shown beforehand only for such a control, so the
            // window row also tests that the drop brings the input page up.
            QWidget* target = how == "window" ? static_cast<QWidget*>(&main) : Control(program, how);
            if (how != "window") main.ShowPage(&Page(program));
            QMimeData mime;
            mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
            // The path is supplied as plain text as well, which a text field could insert as its
            // content. The title checked at the end proves that the file was opened instead.
            mime.setText(QString::fromStdString(path));
            const QPoint at(5, 5);
            // A drop follows an accepted drag enter, so both events are sent in that order. They
            // hold just a pointer to "mime", which must outlive them.
            QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &drop);
            QVERIFY(drop.isAccepted());
            // Runs the event loop until the flag is set or the wait times out, so the file may be
            // opened after the drop event has returned.
            QTRY_VERIFY(main.State.InputFileOpened);
        }
        QVERIFY(Messages(program).isEmpty());
        QVERIFY(main.State.InputFileOpened);
        QCOMPARE(main.CurrentPage(), &Page(program));
        CheckControls(program, {"Title1_Edit=Example scenario:on", "AreaAEdit=0.5:on"});
        QCOMPARE(program.Data().FileName, path);
        QCOMPARE(Page(program).findChild<QLabel*>("FileNameLabel")->text(), QString::fromStdString(path));
        QCOMPARE(main.windowTitle(), QString("Kestramo, Agro-Hydro-Salinity calculations"));
        QCOMPARE(main.StatusText(), QString("Edit the data.  Then use \"Save/run\", after which calculations will be done."));
        const std::string folder = std::filesystem::path(path).parent_path().string();
        for (const ui::TFileDialogSetup& setup : ui::FileDialogSetups())
            QCOMPARE(program.Dialogs.InitialFolder(setup.Which), folder);
    }

    // What is not one input file is no drop for the window: a text field takes dropped text
    // as it always has; a missing file named on the command line gives the open's message.
    void notAnInputFile()
    {
        TempDir dir;
        ScriptedProgram program(dir.Path().string());
        ui::TMainForm& main = program.Main();
        // Three drags the window must refuse: a file with another extension, two input files at
        // once, and a web address that ends in ".inp" but is no local file.
        for (const QList<QUrl>& urls : {QList<QUrl>{QUrl::fromLocalFile("/data/a.res")},
                                        QList<QUrl>{QUrl::fromLocalFile("/data/a.inp"), QUrl::fromLocalFile("/data/b.inp")},
                                        QList<QUrl>{QUrl("https://example.org/a.inp")}}) {
            QMimeData mime;
            mime.setUrls(urls);
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            // The event starts out ignored, so it can end as accepted only if a handler accepts
            // it.
            enter.ignore();
            QCoreApplication::sendEvent(&main, &enter);
            QVERIFY(!enter.isAccepted());
        }
        main.OpenInputFile(dir.File("gone.inp"));
        QCOMPARE(Messages(program), QStringList{"File does not exist, please select another one,"});
        QVERIFY(!main.State.InputFileOpened);
        // A failed open must not switch pages: the introduction stays on show.
        QCOMPARE(main.CurrentPage(), main.IntroPage());
    }

    // A value that is not a number stops the reading with one error report.
    void openInputFileWithAWord()
    {
        TempDir dir;
        ScriptedProgram program(dir.Path().string());
        std::string text = ReadFile(KESTRAMO_EXAMPLES "/page-defaults.inp");
        // Replaces the four characters "0.50" with a word of the same length, so the rest of the
        // line keeps its columns. If the example no longer held this pair of values, replace would
        // throw std::out_of_range rather than let the test run on an unchanged file.
        text.replace(text.find("0.50    0.30"), 4, "half");
        WriteFile(dir.File("word.inp"), text);
        program.Dialogs.Paths.push_back(dir.File("word.inp"));
        program.Main().InputOpen->trigger();
        // The report must arrive among the errors, and just once: reading stops at the first bad
        // value.
        QCOMPARE(program.Prompts.Errors.size(), size_t(1));
        QVERIFY(!program.Main().State.InputFileOpened);
    }
};

// Generates the main function that creates the application object and runs the tests. The moc file
// is included below because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(InputPageTest)
#include "InputPageTest.moc"
