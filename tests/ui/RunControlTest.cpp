// The run control through the real windows and the real engine: " Save / run " with its
// save dialogue and questions, whole series, input changes between steps, input errors,
// runtime warnings, the bottom of the aquifer, and the rules for the file name.
#include "ScriptedUi.h"
#include "engine/Series.h"
#include "engine/RunFiles.h"
#include "engine/TimeStep.h"
#include "kestramo/Kestramo.h"
#include "scenario/InputFile.h"
#include "common/NumberText.h"
#include "common/FileRead.h"
#include "common/Messages.h"
#include "scenario/PageBinding.h"
#include "study/Schedule.h"
#include "support/TestFiles.h"
#include "ui/InputPage.h"
#include "ui/OutputPage.h"
#include "ui/StringGrid.h"
#include "ui/WarningForm.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <filesystem>

using namespace kestramo;
using namespace kestramo::test;

namespace {

constexpr const char* Calculate = "?: The data were saved in: %1. Do you wish to do the calculations?";
constexpr const char* InputChanges = "?: Do you wish to make input changes? If not, the program does the calculations for the next time step straightaway.";

// A program started in its own folder, its input page shown, the page holding the defaults
// with the given fields changed.
struct Run {
    TempDir Start, Data;
    ScriptedProgram Program{Start.Path().string()};

    explicit Run(const QStringList& fields = {})
    {
        Program.Main().ShowPage(Program.Main().InputPage());
        Set(fields);
    }
    void Set(const QStringList& fields)
    {
        for (const QString& f : fields) {
            QWidget* w = Program.Main().InputPage()->findChild<QWidget*>(f.section('=', 0, 0));
            if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(f.section('=', 1));
            else static_cast<QComboBox*>(w)->setCurrentText(f.section('=', 1));
        }
    }
    // " Save / run " with the given save-dialogue answers and Yes/No answers.
    void SaveRun(std::vector<std::optional<std::string>> paths, std::vector<bool> answers)
    {
        for (auto& p : paths) Program.Dialogs.Paths.push_back(p);
        for (bool a : answers) Program.Prompts.Script.Answers.push_back(a);
        Program.Main().InputPage()->SaveRunButton()->click();
        QVERIFY2(Program.Prompts.Errors.empty(), Program.Prompts.Errors.empty() ? "" : Program.Prompts.Errors[0].c_str());
        QVERIFY(Program.Prompts.Script.Answers.empty());
    }
    std::string File(const std::string& name) const { return Data.File(name); }
    QStringList Log() const
    {
        QStringList out;
        for (const std::string& l : Program.Prompts.Script.Log) out << QString::fromStdString(l);
        return out;
    }
    QStringList OutputText() { return Program.Main().OutputPage()->Memo()->toPlainText().split('\n'); }
};

QString StepEnd(const std::string& input, int nm, int n, const std::string& result)
{
    return QString("KestramoD calculations using the input file  %1  for a time series of  %2  time steps with"
                   " the option to introduce input changes each timestep.  The end of the"
                   " intermediate calculations of time step  %3  is reached. The intermediate results can"
                   " be seen in output file  %4")
        .arg(QString::fromStdString(input)).arg(nm).arg(n).arg(QString::fromStdString(result));
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

QStringList ToList(const std::vector<std::string>& lines)
{
    QStringList out;
    for (const std::string& l : lines) out << Q(l);
    return out;
}

// The lines of record k of a result file (22 lines from its empty first line).
QStringList Record(const std::string& resultPath, int k)
{
    const QStringList lines = QString::fromStdString(ReadFile(resultPath)).split("\r\n");
    return lines.mid(13 + 22 * k, 22);
}

int RecordCount(const std::string& resultPath)
{
    int n = 0;
    for (const QString& line : QString::fromStdString(ReadFile(resultPath)).split("\r\n"))
        if (line.startsWith("  MONTH:")) ++n;
    return n;
}

// What the engine alone writes for a whole series of the scenario d, named after inputPath:
// the result and frequency texts as the command-line tool writes them, and the warnings.
struct TEngineFiles {
    std::string Result, Frequency, Warnings;
};

TEngineFiles EngineRun(const TScenario& scenario, const std::string& inputPath)
{
    TScenario d = scenario;
    TCalcState s;
    const TSeriesResult series = RunSeries(d, s, inputPath);
    TRunTexts texts;
    AppendRecords(texts, series.Records.data(), series.Records.size(), inputPath);
    TEngineFiles files{texts.Result, texts.Frequency, {}};
    for (const TStepRecord& r : series.Records) files.Warnings += r.Warnings;
    return files;
}

// The warning window's text for the given warnings: its list's lines between empty lines.
std::string WarningText(const std::string& warnings)
{
    std::string text;
    for (const std::string& line : WarningListLines(warnings)) text += "\n" + line;
    return text + "\n";
}

std::string WarningsOfEngineRun(Run& run, const std::string& name, int nm)
{
    TScenario d = run.Program.Data();
    d.Nm = nm;
    return WarningText(EngineRun(d, run.File(name + ".INP")).Warnings);
}

void OpenExample(Run& run, const std::string& name)
{
    run.Program.Dialogs.Paths.push_back(std::string(KESTRAMO_EXAMPLES) + "/" + name);
    run.Program.Main().InputOpen->trigger();
}

}  // namespace

class RunControlTest : public QObject {
    Q_OBJECT
private slots:
    void wholeSeriesByContinuing()
    {
        Run run({"MonthsEdit=3"});
        const std::string input = run.File("series.inp");
        const std::string result = run.File("series.res");
        run.SaveRun({input}, {true, true, false, true, false});

        QCOMPARE(run.Log(), QStringList({
            QString(Calculate).arg(Q(run.File("series.INP"))),
            StepEnd(run.File("series.INP"), 3, 1, result),
            "?: Do you wish to continue with the next time step 2", InputChanges,
            StepEnd(run.File("series.INP"), 3, 2, result),
            "?: Do you wish to continue with the next time step 3", InputChanges,
            Q("The end of the time series is reached. The results can be seen in  " + result)}));
        QCOMPARE(RecordCount(result), 4);
        QCOMPARE(run.Program.Data().StepNo, 1);
        QVERIFY(run.Program.Data().SeriesEnded);
        ui::TMainForm& main = run.Program.Main();
        QCOMPARE(main.CurrentPage(), main.OutputPage());
        QVERIFY(main.State.OutputLoaded);
        QCOMPARE(run.OutputText().size(), 13 + 4 * 22);
        QVERIFY(run.OutputText()[0].startsWith(" TESSMIR"));
        QVERIFY(main.OutputPage()->CloseButton()->isVisible());
        QVERIFY(!FileExists(input));  // saved under the program's own extension
        QCOMPARE(Q(ReadFile(run.File("series.INP"))), Q(InputFileText(run.Program.Data())));
        QVERIFY(!FileExists(run.Start.File("Error.lst")));
        QVERIFY(!FileExists(run.Start.File("Warning.lst")));
        QVERIFY(!main.InputPage()->findChild<QWidget*>("ProgressMemo")->isVisible());
    }

    void seriesOfOneStep()
    {
        Run run({"MonthsEdit=1"});
        run.SaveRun({run.File("one.inp")}, {true});
        QCOMPARE(run.Log().size(), 2);
        QCOMPARE(run.Log().last(), Q("The end of the time series is reached. The results can be seen in  " + run.File("one.res")));
    }

    void discontinued()
    {
        Run run({"MonthsEdit=5"});
        run.SaveRun({run.File("stop.inp")}, {true, true, false, false});
        QCOMPARE(run.Log().last(), Q("The calculations for the time series are discontinued. Yet the intermediate "
                                     "results can be seen in  " + run.File("stop.res")));
        QCOMPARE(run.Program.Data().StepNo, 1);
        QVERIFY(run.Program.Data().SeriesEnded);
        QCOMPARE(RecordCount(run.File("stop.res")), 3);
    }

    // Between steps the user changes the rainfall and A: the new rainfall is used, the area
    // fractions stay those of the series' first step.
    void inputChangedBetweenSteps()
    {
        Run run({"MonthsEdit=2"});
        run.SaveRun({run.File("first.inp")}, {true, true, true});
        QCOMPARE(run.Log().last(), QString::fromStdString(Message(TMessageId::InputChanges).Text));
        QCOMPARE(run.Program.Main().CurrentPage(), run.Program.Main().InputPage());

        run.Set({"RainEdit=0.1", "AreaAEdit=0.6"});
        run.SaveRun({run.File("second.inp")}, {true});
        QCOMPARE(run.Log().last(), Q("The end of the time series is reached. The results can be seen in  " + run.File("first.res")));
        QVERIFY(!FileExists(run.File("second.res")));
        const QStringList record2 = Record(run.File("first.res"), 2);
        QVERIFY2(record2[10].startsWith("  A   =  5.00E-001"), qPrintable(record2[10]));

        // The same two steps driven on the engine alone, with and without the new rainfall.
        const auto engineRecord2 = [&](double rain) {
            TempDir dir;
            TScenario d;
            ApplyPageDefaults(d);
            d.Nm = 2;
            TSeriesProgress p;
            TCalcState s;
            s.ResultBaseName = run.File("first.inp");
            p.FirstStep = 1;
            p.StepNo = 1;
            std::vector<TStepRecord> records;
            CalcStep(d, p, s, records);
            p.StepNo = 2;
            d.Pp[1] = rain;
            d.A[1] = 0.6;
            CalcStep(d, p, s, records);
            TRunTexts texts;
            AppendRecords(texts, records.data(), records.size(), s.ResultBaseName);
            WriteRunTexts(texts, dir.File("first.res"), dir.File("first.frq"));
            return Record(dir.File("first.res"), 2);
        };
        QCOMPARE(record2.mid(3, 11), engineRecord2(0.1).mid(3, 11));
        QVERIFY(record2.mid(3, 11) != engineRecord2(0.6).mid(3, 11));

        // The batch form of the same input changes: the first input file with a schedule
        // that types the two values before step 2 gives the desktop's files byte for byte.
        TScenario d;
        SilentPrompts prompts;
        ReadInputFile(d, run.File("first.INP"), prompts);
        TCalcState s;
        const TScheduledResult scheduled = RunScheduledSeries(
            d, s, run.File("first.INP"), ParseSchedule("step,Pp,A\n2,0.1,0.6\n", "changes.csv"));
        QCOMPARE(scheduled.StepsRun, 2);
        TRunTexts texts;
        AppendRecords(texts, scheduled.Records.data(), scheduled.Records.size(), run.File("first.INP"));
        QVERIFY(texts.Result == ReadFile(run.File("first.res")));
        QVERIFY(texts.Frequency == ReadFile(run.File("first.frq")));
    }

    void inputErrorsOnTheOutputPage()
    {
        Run run({"TotPorRootEdit=1.5"});
        const std::string input = run.File("bad.inp");
        run.SaveRun({input}, {true});
        QCOMPARE(run.Log(), QStringList({QString(Calculate).arg(Q(run.File("bad.INP"))), "One or more errors in the input were detected."}));
        ui::TMainForm& main = run.Program.Main();
        QCOMPARE(main.CurrentPage(), main.OutputPage());
        QCOMPARE(run.OutputText(), QStringList({" THE FOLLOWING ERRORS WERE FOUND IN THE INPUT FILE:", "",
                                                " The porespace Ptr must be > 0 and < 1.", "",
                                                " CALCULATIONS COULD NOT BE DONE", " Please adjust the input."}));
        QVERIFY(!FileExists(run.File("bad.res")) && !FileExists(run.File("bad.frq")));
        QVERIFY(!FileExists(run.Start.File("Error.lst")));
        QVERIFY(!main.State.OutputLoaded);
        QVERIFY(!main.OutputPage()->CloseButton()->isVisible());
        QCOMPARE(run.Program.Data().ErrorLines.size(), size_t(1));
    }

    void runtimeWarnings()
    {
        Run run({"MonthsEdit=1", "SurfDrAEdit=5"});
        run.SaveRun({run.File("wet.inp")}, {true});
        QCOMPARE(run.Log().last(), QString("One or more runtime warnings are given."));
        ui::TWarningForm& warnings = run.Program.App.WarningForm();
        QVERIFY(warnings.isVisible());
        const QStringList shown = warnings.Memo()->toPlainText().split('\n');
        QCOMPARE(shown.value(0), QString());
        QCOMPARE(shown.value(1), QString(WarningListHeading));
        QVERIFY(shown.size() > 4);
        QVERIFY(!run.Program.Main().State.WarningsGiven);

        run.Program.Dialogs.Paths.push_back(run.File("wet.res"));
        run.Program.Main().OutputOpen->trigger();
        QVERIFY(!warnings.isVisible());
    }

    // Steps computed one after the other without input changes report their warnings once,
    // when the chain ends: one message after the end message, every step's lines in order.
    void warningsAtTheEndOfAChainOfSteps()
    {
        Run run({"MonthsEdit=3", "SurfDrAEdit=5"});
        run.SaveRun({run.File("wet.inp")}, {true, true, false, true, false});
        const QStringList log = run.Log();
        const QString end = Q("The end of the time series is reached. The results can be seen in  " + run.File("wet.res"));
        QCOMPARE(log.mid(log.indexOf(end)), QStringList({end, "One or more runtime warnings are given."}));
        QCOMPARE(log.count("One or more runtime warnings are given."), 1);
        QCOMPARE(run.Program.App.WarningForm().Memo()->toPlainText(), Q(WarningsOfEngineRun(run, "wet", 3)));
    }

    // "Run to the end" after the first step of a daily year whose steps warn: no question more,
    // a progress dialogue, the end message once, then the warnings of every step once. The
    // files are those of the same series run on the engine alone, as the command-line tool
    // writes them.
    void runToTheEnd()
    {
        Run run;
        OpenExample(run, "daily-wells-reuse.inp");
        run.Set({"MonthsEdit=365"});
        run.Program.Prompts.ContinueAnswers.push_back(ui::TContinueAnswer::RunToEnd);
        run.SaveRun({run.File("year.inp")}, {true});

        const std::string result = run.File("year.res");
        QCOMPARE(run.Log(), QStringList({
            QString(Calculate).arg(Q(run.File("year.INP"))),
            StepEnd(run.File("year.INP"), 365, 1, result),
            "?: Do you wish to continue with the next time step 2",
            Q("The end of the time series is reached. The results can be seen in  " + result),
            "One or more runtime warnings are given."}));
        QCOMPARE(run.Program.Prompts.ProgressDialogs, 1);
        QCOMPARE(Q(run.Program.Prompts.ProgressTexts.front()), QString("Time step 2 of 365"));
        QCOMPARE(Q(run.Program.Prompts.ProgressTexts.back()), QString("Time step 365 of 365"));

        const TEngineFiles engine = EngineRun(run.Program.Data(), run.File("year.INP"));
        QVERIFY(ReadFile(result) == engine.Result);
        QVERIFY(ReadFile(run.File("year.frq")) == engine.Frequency);
        const QString warnings = run.Program.App.WarningForm().Memo()->toPlainText();
        QCOMPARE(warnings.count("The drainage re-use (DRR) is reduced"), 10);  // days 1 to 10
        QVERIFY(warnings.contains("year :  1,") && warnings.contains("year : 10,"));
        QCOMPARE(warnings, Q(WarningText(engine.Warnings)));
        QVERIFY(run.Program.App.WarningForm().isVisible());
        QCOMPARE(run.Program.Main().CurrentPage(), run.Program.Main().OutputPage());
        QVERIFY(run.Program.Data().SeriesEnded);
        QCOMPARE(run.Program.Data().StepNo, 1);
        // The end of the save: the category panel hidden, "Group file" shown with the buttons
        // of a computed step, the group's save and graph buttons hidden.
        ui::TOutputPage& output = *run.Program.Main().OutputPage();
        QVERIFY(!output.Panel()->isVisible());
        QVERIFY(output.GroupFileButton()->isVisible() && output.CloseButton()->isVisible());
        QVERIFY(!output.SaveGroupButton()->isVisible() && !output.ViewGraphButton()->isVisible());
    }

    // Cancel in the progress dialogue stops after the step being computed, as No would there.
    void cancelARunToTheEnd()
    {
        Run run({"MonthsEdit=10"});
        run.Program.Prompts.ContinueAnswers.push_back(ui::TContinueAnswer::Yes);
        run.Program.Prompts.ContinueAnswers.push_back(ui::TContinueAnswer::RunToEnd);
        run.Program.Prompts.CancelAtStep = 5;
        run.SaveRun({run.File("stop.inp")}, {true, false});
        const QStringList log = run.Log();
        QCOMPARE(log.mid(log.size() - 2), QStringList({"?: Do you wish to continue with the next time step 3",
            Q("The calculations for the time series are discontinued. Yet the intermediate results can be seen in  " +
              run.File("stop.res"))}));
        QCOMPARE(ToList(run.Program.Prompts.ProgressTexts), QStringList({"Time step 3 of 10", "Time step 4 of 10", "Time step 5 of 10"}));
        QCOMPARE(RecordCount(run.File("stop.res")), 6);
        QCOMPARE(run.Program.Data().StepNo, 1);
        QVERIFY(run.Program.Data().SeriesEnded);
    }

    // A series started after an input file was opened begins as in a fresh program: record 0
    // carries nothing of the series before, and the files equal the engine's own run.
    void newSeriesAfterOpenStartsClean()
    {
        Run run({"MonthsEdit=2", "SurfDrAEdit=5"});
        run.SaveRun({run.File("before.inp")}, {true, true, false});
        OpenExample(run, "page-defaults.inp");
        run.Set({"MonthsEdit=2"});
        run.SaveRun({run.File("after.inp")}, {true, true, false});

        const TEngineFiles engine = EngineRun(run.Program.Data(), run.File("after.INP"));
        QCOMPARE(Q(ReadFile(run.File("after.res"))), Q(engine.Result));
        QCOMPARE(Q(ReadFile(run.File("after.frq"))), Q(engine.Frequency));
    }

    // A second series saved under a new name after the first ended or was stopped, without an
    // input file opened in between: it goes on from where the first one ended, in files of its
    // own named after it, with records 0 to Ntst and its steps numbered from 1; the files of
    // the first series stay as they were.
    void secondSeriesUnderANewName_data()
    {
        QTest::addColumn<bool>("stopped");      // the first series stopped after step 1
        QTest::addColumn<bool>("closeOutput");  // "Close output" before the second series
        QTest::newRow("ended, then Close output") << false << true;
        QTest::newRow("stopped") << true << false;
        QTest::newRow("stopped, then Close output") << true << true;
    }
    void secondSeriesUnderANewName()
    {
        QFETCH(bool, stopped);
        QFETCH(bool, closeOutput);
        Run run({"MonthsEdit=12"});
        ScriptedUiPrompts& prompts = run.Program.Prompts;
        prompts.ContinueAnswers.push_back(stopped ? ui::TContinueAnswer::No : ui::TContinueAnswer::RunToEnd);
        run.SaveRun({run.File("s1.inp")}, {true});
        const std::string s1Result = ReadFile(run.File("s1.res")), s1Frequency = ReadFile(run.File("s1.frq"));
        ui::TMainForm& main = run.Program.Main();
        if (closeOutput) main.OutputPage()->CloseButton()->click();
        else main.ShowPage(main.InputPage());
        QCOMPARE(main.CurrentPage(), main.InputPage());

        const qsizetype before = run.Log().size();
        prompts.ContinueAnswers.push_back(ui::TContinueAnswer::RunToEnd);
        run.SaveRun({run.File("s2.inp")}, {true});
        const std::string s2 = run.File("s2.res");
        QCOMPARE(run.Log().mid(before), QStringList({
            QString(Calculate).arg(Q(run.File("s2.INP"))),
            StepEnd(run.File("s2.INP"), 12, 1, s2),
            "?: Do you wish to continue with the next time step 2",
            Q("The end of the time series is reached. The results can be seen in  " + s2)}));
        QVERIFY(ReadFile(run.File("s1.res")) == s1Result);
        QVERIFY(ReadFile(run.File("s1.frq")) == s1Frequency);
        QCOMPARE(RecordCount(s2), 13);
        QCOMPARE(run.OutputText(), Q(ReadFile(s2)).split("\r\n").mid(0, run.OutputText().size()));
        QCOMPARE(run.OutputText().size(), 13 + 13 * 22);

        // The same two series on the engine alone: the second starts from the state in which
        // the first ended.
        TScenario d;
        SilentPrompts silent;
        ReadInputFile(d, run.File("s1.INP"), silent);
        TCalcState s;
        TSeriesProgress p;
        TSeries first(d, p, s);
        first.StartNew(run.File("s1.INP"));
        struct TStopAfterStep1 : TSeriesControl {
            bool Stop;
            explicit TStopAfterStep1(bool stop) : Stop(stop) {}
            TNextStep Decide(int) override { return Stop ? TNextStep::Stop : TNextStep::Continue; }
        } firstControl(stopped);
        first.Run(firstControl);
        ReadInputFile(d, run.File("s2.INP"), silent);
        s.ResultBaseName = run.File("s2.INP");
        TSeriesResult second;
        const TRecordObserver none;
        TMemoryControl secondControl(second, none, true);
        TSeries(d, p, s).Run(secondControl);
        TRunTexts texts;
        AppendRecords(texts, second.Records.data(), second.Records.size(), run.File("s2.INP"));
        QCOMPARE(Q(ReadFile(s2)), Q(texts.Result));
        QCOMPARE(Q(ReadFile(run.File("s2.frq"))), Q(texts.Frequency));
    }

    // In the middle of a series, after "Close output" or a visit to the intro page, a save under
    // a new name beside the first input file computes the next step of the same series, in
    // the series' own files.
    void newNameInTheMiddleOfASeries_data()
    {
        QTest::addColumn<bool>("closeOutput");  // else the intro page
        QTest::newRow("Close output") << true;
        QTest::newRow("intro page") << false;
    }
    void newNameInTheMiddleOfASeries()
    {
        QFETCH(bool, closeOutput);
        Run run({"MonthsEdit=3"});
        run.SaveRun({run.File("first.inp")}, {true, true, true});
        ui::TMainForm& main = run.Program.Main();
        if (closeOutput) {
            main.OutputPage()->CloseButton()->click();
        } else {
            main.ShowPage(main.IntroPage());
            main.ShowPage(main.InputPage());
        }
        QCOMPARE(run.Program.Data().StepNo, 0);

        const qsizetype before = run.Log().size();
        run.SaveRun({run.File("second.inp")}, {true, true, false});
        const std::string result = run.File("first.res");
        QCOMPARE(run.Log().mid(before), QStringList({
            QString(Calculate).arg(Q(run.File("second.INP"))),
            StepEnd(run.File("first.INP"), 3, 2, result),
            "?: Do you wish to continue with the next time step 3", InputChanges,
            Q("The end of the time series is reached. The results can be seen in  " + result)}));
        QCOMPARE(RecordCount(result), 4);
        QVERIFY(!FileExists(run.File("second.res")));
    }

    void bottomOfTheAquifer()
    {
        Run run({"MonthsEdit=3", "DrainageCombo=no", "AquifZoneEdit=1", "WellsPumpEdit=2", "GrwtOutEdit=0.5"});
        run.SaveRun({run.File("dry.inp")}, {true});
        QVERIFY(run.Log().contains(QString::fromStdString(Message(TMessageId::BottomReached).Text)));
        QVERIFY(!run.Log().join('\n').contains("continue with the next time step"));
        QCOMPARE(run.Program.Main().CurrentPage(), run.Program.Main().OutputPage());
        QVERIFY(!run.Program.Data().SeriesEnded);
        QCOMPARE(run.Program.Data().StepNo, 1);
    }

    void saveRefused_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("dialogue cancelled") << false;
        QTest::newRow("overwrite refused") << true;
    }
    void saveRefused()
    {
        QFETCH(bool, existing);
        Run run;
        const std::string input = run.File("old.inp");
        if (existing) WriteFile(run.File("old.INP"), "old");
        if (existing) run.SaveRun({input}, {false});
        else run.SaveRun({std::nullopt}, {});
        QCOMPARE(run.Log().last(), QString("The input data were not saved"));
        if (existing) QCOMPARE(run.Log().first(), QString("?: The file already exists, overwrite?"));
        if (existing) QCOMPARE(ReadFile(run.File("old.INP")), std::string("old"));
    }

    void twoDotsInTheName()
    {
        Run run;
        const std::string dotted = run.File("run.1.inp");
        run.SaveRun({dotted, run.File("run.inp")}, {false});
        QCOMPARE(run.Log().first(), QString("The number of dots (.) in the file name should not be greater than 1. Please adjust."));
        QCOMPARE(ReadFile(run.File("run.1.INP")), std::string());  // only the empty file of the first try
        QVERIFY(FileExists(run.File("run.INP")));
        QCOMPARE(run.Program.Dialogs.Shown.size(), size_t(2));
    }

    void extensionOfTheSavedFile()
    {
        Run run;
        run.SaveRun({run.File("plain.txt")}, {false});
        QVERIFY(FileExists(run.File("plain.INP")) && !FileExists(run.File("plain.txt")));
        QCOMPARE(run.Program.Data().FileName, run.File("plain.INP"));
    }

    void dataPathFixedDuringASeries()
    {
        Run run({"MonthsEdit=3"});
        run.SaveRun({run.File("first.inp")}, {true, true, true});
        TempDir elsewhere;
        const std::string moved = elsewhere.File("second.inp");
        run.SaveRun({moved, std::nullopt}, {});
        QVERIFY(run.Log().contains(Q(" During calculations with input changes, the data-path cannot be changed. "
                                     "Please save the input file in  " + run.Data.Path().string())));
        QCOMPARE(run.Log().last(), QString("The input data were not saved"));
        QVERIFY(!FileExists(elsewhere.File("second.INP")));
        QCOMPARE(run.Program.Dialogs.Shown.back().InitialFolder, run.Data.Path().string());

        // Saved beside the first file under a new name, the step goes on in the same series.
        run.SaveRun({run.File("second.inp")}, {true, false});
        QCOMPARE(run.Log().last(), Q("The calculations for the time series are discontinued. Yet the intermediate "
                                     "results can be seen in  " + run.File("first.res")));
        QCOMPARE(RecordCount(run.File("first.res")), 3);
    }

    // What the user types on the input page stays there whatever page is looked at in
    // between, and the next save writes and runs it: after a fresh start, after a series,
    // after an output file was opened, and between two steps of a series.
    void typedValuesAreKept_data()
    {
        QTest::addColumn<QString>("before");
        QTest::newRow("fresh start") << "fresh";
        QTest::newRow("after a series") << "series";
        QTest::newRow("after Open output") << "output";
        QTest::newRow("between two steps") << "between";
    }
    void typedValuesAreKept()
    {
        QFETCH(QString, before);
        Run run({"MonthsEdit=2"});
        ui::TMainForm& main = run.Program.Main();
        ui::TInputPage& page = *main.InputPage();
        auto* step = page.findChild<QComboBox*>("TimeStepCombo");
        const auto typeChanges = [&] {
            main.ShowPage(main.InputPage());
            for (const auto& [name, text] : {std::pair{"IrrAEdit", "0.99"}, std::pair{"Title1_Edit", "My own field"}}) {
                auto* e = page.findChild<QLineEdit*>(name);
                e->setFocus();
                e->selectAll();
                QTest::keyClicks(e, text);
            }
            if (before != "between") {  // the time step of a series is that of its first step
                step->setFocus();
                QTest::keyClick(step, Qt::Key_Down);
            }
        };
        if (before == "series") run.SaveRun({run.File("first.inp")}, {true, true, false});
        if (before == "between") {
            // A series looked at on the output page, then the next one with input changes.
            run.SaveRun({run.File("first.inp")}, {true, true, false});
            main.ShowPage(main.InputPage());
            run.SaveRun({run.File("second.inp")}, {true, true, true});
        }
        // A scenario typed, then a result file opened to look at.
        if (before == "output") typeChanges();
        if (before == "output") {
            run.Program.Dialogs.Paths.push_back(std::string(KESTRAMO_TEST_DATA) + "/month-13.res");
            main.OutputOpen->trigger();
        } else {
            typeChanges();
        }
        main.ShowPage(main.FigurePage());
        main.ShowPage(main.OutputPage());
        main.ShowPage(main.InputPage());
        QCOMPARE(page.findChild<QLineEdit*>("IrrAEdit")->text(), QString("0.99"));
        QCOMPARE(page.findChild<QLineEdit*>("Title1_Edit")->text(), QString("My own field"));
        QCOMPARE(step->currentText(), QString(before == "between" ? "month" : "week"));

        run.SaveRun({run.File("typed.inp")}, {false});
        TScenario saved;
        SilentPrompts silent;
        ReadInputFile(saved, run.File("typed.INP"), silent);
        QCOMPARE(saved.IaA[1], 0.99);
        QCOMPARE(saved.Title1, std::string("My own field"));
        QCOMPARE(saved.Tst, std::string(before == "between" ? "Month" : "Week"));
        QCOMPARE(run.Program.Data().IaA[1], 0.99);
        // Saved, the page is the record again: the next visit shows the page as saved.
        main.ShowPage(main.FigurePage());
        main.ShowPage(main.InputPage());
        QCOMPARE(page.findChild<QLineEdit*>("IrrAEdit")->text(), QString("0.99"));
    }

    // A save under the name of an input file whose extension differs only in its case
    // (myfield.inp) replaces that file after the overwrite question: the next Open, or
    // kestramo-cli run myfield.inp, runs what was saved. Its messages name it; the result file
    // keeps its ".INP" texts.
    void savedOverTheFileOfTheSameName()
    {
        Run run;
        const std::string mine = run.File("myfield.inp");
        std::filesystem::copy_file(std::string(KESTRAMO_EXAMPLES) + "/page-defaults.inp", mine);
        run.Program.Main().OpenInputFile(mine);
        run.Set({"MonthsEdit=1"});
        auto* rain = run.Program.Main().InputPage()->findChild<QLineEdit*>("RainEdit");
        rain->selectAll();
        QTest::keyClicks(rain, "0.25");
        run.SaveRun({mine}, {true, true});
        QCOMPARE(run.Log(), QStringList({"?: The file already exists, overwrite?", QString(Calculate).arg(Q(mine)),
                                         Q("The end of the time series is reached. The results can be seen in  " +
                                           run.File("myfield.res"))}));
        QVERIFY(!FileExists(run.File("myfield.INP")));
        QCOMPARE(run.Program.Data().SeriesFileName, mine);
        TScenario saved;
        SilentPrompts silent;
        ReadInputFile(saved, mine, silent);
        QCOMPARE(saved.Pp[1], 0.25);
        QVERIFY(ReadFile(run.File("myfield.res")).find("file used   : " + run.File("myfield.INP")) != std::string::npos);

        // Both spellings there: the name chosen is the one written.
        WriteFile(run.File("myfield.INP"), "other");
        run.Program.Main().ShowPage(run.Program.Main().InputPage());
        run.SaveRun({mine}, {true, false});
        QCOMPARE(ReadFile(run.File("myfield.INP")), std::string("other"));
        QVERIFY(ReadFile(mine) != "other");
    }

    // What runs is what the input file saved beside the results holds: a value finer than its
    // column runs as the column keeps it, and the checks judge it so.
    void runsWhatTheInputFileHolds()
    {
        Run run({"MonthsEdit=3", "LeachEffRootEdit=0.6312"});
        run.SaveRun({run.File("fine.inp")}, {true, true, false, true, false});
        QCOMPARE(run.Program.Data().Flr, 0.63);
        TScenario saved;
        SilentPrompts silent;
        ReadInputFile(saved, run.File("fine.INP"), silent);
        QCOMPARE(saved.Flr, 0.63);
        QVERIFY(ReadFile(run.File("fine.res")) == EngineRun(saved, run.File("fine.INP")).Result);

        Run tiny({"EffPorRootEdit=0.0004"});
        tiny.SaveRun({tiny.File("tiny.inp")}, {true});
        QCOMPARE(tiny.Log().last(), QString("One or more errors in the input were detected."));
        QVERIFY(tiny.OutputText().contains(" Drainable porosity Per must be < total pore space Ptr and > 0."));
    }

    // A value the input file cannot hold ends the save with its message; the empty file the
    // save made for the name goes again (the two-dots case keeps it).
    void valueTheFileCannotHold()
    {
        Run run({"RainEdit=1e60"});
        run.Program.Dialogs.Paths.push_back(run.File("huge.inp"));
        run.Program.Main().InputPage()->SaveRunButton()->click();
        QCOMPARE(run.Log().size(), 1);
        QVERIFY2(run.Log()[0].contains("Pp"), qPrintable(run.Log()[0]));
        QVERIFY(!FileExists(run.File("huge.INP")));
        // An existing file is left as it was.
        WriteFile(run.File("kept.INP"), "kept");
        run.Program.Dialogs.Paths.push_back(run.File("kept.inp"));
        run.Program.Prompts.Script.Answers.push_back(true);
        run.Program.Main().InputPage()->SaveRunButton()->click();
        QCOMPARE(ReadFile(run.File("kept.INP")), std::string("kept"));
    }

    // A failed input check shows its list alone: the table of the series before is hidden.
    void inputErrorsHideTheTableOfTheRunBefore()
    {
        Run run({"MonthsEdit=1"});
        run.SaveRun({run.File("good.inp")}, {true});
        ui::TOutputPage& output = *run.Program.Main().OutputPage();
        output.GroupButton()->click();
        output.Radio(0)->setChecked(true);
        output.GoButton()->click();
        QVERIFY(output.Grid()->isVisible());
        run.Program.Main().ShowPage(run.Program.Main().InputPage());
        run.Set({"TotPorRootEdit=1.5"});
        run.SaveRun({run.File("bad.inp")}, {true});
        QCOMPARE(run.Program.Main().CurrentPage(), run.Program.Main().OutputPage());
        QVERIFY(!output.Grid()->isVisible());
        QCOMPARE(run.OutputText().mid(run.OutputText().size() - 2),
                 QStringList({" CALCULATIONS COULD NOT BE DONE", " Please adjust the input."}));
    }

    // A series started after an ended one, without an Open, goes on from its last state; the
    // status bar says so while it runs. A series after an Open says nothing of the kind.
    void continuedSeriesIsAnnounced()
    {
        Run run({"MonthsEdit=2"});
        ui::TMainForm& main = run.Program.Main();
        run.SaveRun({run.File("first.inp")}, {true, true, false});
        main.ShowPage(main.InputPage());
        run.Program.Prompts.Script.Answers = {true, false};
        run.Program.Dialogs.Paths.push_back(run.File("again.inp"));
        QString during;
        // The status bar while the first question is asked.
        run.Program.Prompts.OnQuestion = [&](const std::string&) {
            if (during.isEmpty()) during = main.StatusText();
        };
        main.InputPage()->SaveRunButton()->click();
        QCOMPARE(during, QString(ui::InputPageStatus) + "  This series goes on from the water table and salinities "
                 "after step 2 of first.INP.");

        run.Program.Main().OpenInputFile(run.File("again.INP"));
        main.ShowPage(main.InputPage());
        run.Program.Prompts.Script.Answers = {true, false};
        run.Program.Dialogs.Paths.push_back(run.File("third.inp"));
        during.clear();
        main.InputPage()->SaveRunButton()->click();
        QVERIFY2(!during.contains("goes on"), qPrintable(during));
    }

    // The series after an ended one, without an Open, is the library's next series (TPageSteps
    // after the one that ended), on which the browser's run control goes on: the same files,
    // record 0 and ponding water included; a chain (After) is another thing.
    void continuedSeriesIsTheLibrarysNextSeries_data()
    {
        QTest::addColumn<int>("firstSteps");
        QTest::newRow("after a series that ended") << 3;
        QTest::newRow("after a series stopped at step 2") << 2;
    }
    void continuedSeriesIsTheLibrarysNextSeries()
    {
        QFETCH(int, firstSteps);
        Run run({"MonthsEdit=3", "GrwtInEdit=0.6", "IrrSalEdit=1.5"});
        if (firstSteps == 3) run.SaveRun({run.File("first.inp")}, {true, true, false, true, false});
        else run.SaveRun({run.File("first.inp")}, {true, true, false, false});
        run.Program.Main().ShowPage(run.Program.Main().InputPage());
        run.Set({"RainEdit=0.3"});
        run.SaveRun({run.File("again.inp")}, {true, true, false, true, false});

        const auto steps = [](TPageSteps& s, const TScenario& d, int most = 100) {
            std::vector<std::string> notes;
            while (most-- > 0 && s.Next(d, notes)) {
            }
        };
        const TScenario first = kestramo::ReadScenario(run.File("first.INP"));
        TPageSteps ended(first, run.File("first.INP"), "first.INP");
        steps(ended, first, firstSteps);
        QCOMPARE(ended.LastStepNo(), firstSteps);
        QVERIFY(ended.Report().End->Zs > 0);  // it ends with water ponding
        const TScenario again = kestramo::ReadScenario(run.File("again.INP"));
        TPageSteps next(ended, again, run.File("again.INP"), "again.INP");
        steps(next, again);
        QCOMPARE(next.Report().Stop, TSeriesStop::Ended);
        const TResultTexts texts = ResultTexts(next.Report().Records, run.File("again.INP"));
        QCOMPARE(texts.Result, ReadFile(run.File("again.res")));
        QCOMPARE(texts.Frequency, ReadFile(run.File("again.frq")));
        TPageSteps chained(again, run.File("again.INP"), "again.INP", &*ended.Report().End);
        steps(chained, again);
        QVERIFY(ResultTexts(chained.Report().Records, run.File("again.INP")).Result != texts.Result);
    }

    // After the water table reached the bottom of the aquifer, the series goes on with the
    // mended input as the library's goes on (TPageSteps::GoOn), which the browser's run control
    // uses: the same records, the step after the bottom under the bottom's number.
    void goingOnAfterTheBottomIsTheLibrarys()
    {
        Run run({"MonthsEdit=3", "AquifZoneEdit=1", "WellsPumpEdit=2"});
        run.SaveRun({run.File("dry.inp")}, {true});
        run.Program.Main().ShowPage(run.Program.Main().InputPage());
        run.Set({"AquifZoneEdit=60", "WellsPumpEdit=0.1"});
        const qsizetype before = run.Log().size();
        run.SaveRun({run.File("mended.inp")}, {true, true, false, true, false});
        QVERIFY(run.Log().mid(before).contains(StepEnd(run.File("dry.INP"), 3, 1, run.File("dry.res"))));

        const TScenario dry = kestramo::ReadScenario(run.File("dry.INP"));
        const TScenario mended = kestramo::ReadScenario(run.File("mended.INP"));
        TPageSteps steps(dry, run.File("dry.INP"), "dry.INP");
        std::vector<std::string> notes;
        QVERIFY(steps.Next(dry, notes));
        QCOMPARE(steps.Report().Stop, TSeriesStop::BottomReached);
        QVERIFY(steps.GoOn());
        QVERIFY(steps.Next(mended, notes));
        QCOMPARE(steps.LastStepNo(), 1);
        while (steps.Next(mended, notes)) {
        }
        QCOMPARE(steps.LastStepNo(), 3);
        QCOMPARE(ResultTexts(steps.Report().Records, run.File("dry.INP")).Result, ReadFile(run.File("dry.res")));
    }

    // A daily series of 365 steps without input changes runs in a loop, not in 365 nested calls.
    void longDailySeries()
    {
        Run run({"MonthsEdit=365", "TimeStepCombo=day"});
        std::vector<bool> answers = {true};
        for (int step = 1; step < 365; ++step) answers.insert(answers.end(), {true, false});
        run.SaveRun({run.File("daily.inp")}, answers);
        QCOMPARE(run.Log().last(), Q("The end of the time series is reached. The results can be seen in  " + run.File("daily.res")));
        int records = 0;
        for (const QString& line : QString::fromStdString(ReadFile(run.File("daily.res"))).split("\r\n"))
            if (line.startsWith("   DAY: ")) ++records;
        QCOMPARE(records, 366);
    }
};

QTEST_MAIN(RunControlTest)
#include "RunControlTest.moc"
