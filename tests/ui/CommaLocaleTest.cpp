// The desktop program in a locale whose decimal separator is a comma (CTest runs this program
// under de_DE.UTF-8): the input page shows and takes commas, and the files it writes are
// those written under C, which kestramo-cli reads and writes the same.
#include "ScriptedUi.h"
#include "support/CommaLocale.h"
#include "support/TestFiles.h"
#include "ui/InputPage.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <filesystem>

using namespace kestramo;
using namespace kestramo::test;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QLineEdit* Edit(ScriptedProgram& program, const char* name)
{
    return program.Main().InputPage()->findChild<QLineEdit*>(name);
}

}  // namespace

class CommaLocaleTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!CLibraryHasDecimalComma()) QFAIL(CommaLocaleMissing().c_str());
        QCOMPARE(ui::LocaleDecimalSeparator(), ',');
    }

    // The page defaults, saved as the page shows them with commas, and with a value typed
    // with a comma and one with a point: the file of the page defaults, byte for byte.
    void savedFileIsTheOneSavedUnderC()
    {
        TempDir start, data;
        ScriptedProgram program(start.Path().string());
        program.Main().ShowPage(program.Main().InputPage());
        QCOMPARE(Edit(program, "AreaAEdit")->text(), QString("0,5"));
        QCOMPARE(Edit(program, "DrainDepthEdit")->text(), QString("1,0"));
        Edit(program, "Title1_Edit")->setText("Example scenario");
        Edit(program, "Title2_Edit")->setText("Page defaults");
        Edit(program, "IrrAEdit")->setText("0,80");
        Edit(program, "EvapAEdit")->setText("1.2");
        program.Dialogs.Paths.push_back(data.File("defaults.inp"));
        program.Prompts.Script.Answers = {false};
        program.Main().InputPage()->SaveRunButton()->click();
        QVERIFY(program.Prompts.Errors.empty());
        QCOMPARE(Q(ReadFile(data.File("defaults.INP"))), Q(ReadFile(std::string(KESTRAMO_EXAMPLES) + "/page-defaults.inp")));
    }

    // A series computed under the comma locale gives the files kestramo-cli gives for the
    // input file saved on the way.
    void resultFilesAreThoseOfTheCommandLineTool()
    {
        TempDir start, data;
        ScriptedProgram program(start.Path().string());
        program.Main().ShowPage(program.Main().InputPage());
        Edit(program, "MonthsEdit")->setText("3");
        program.Dialogs.Paths.push_back(data.File("run.inp"));
        program.Prompts.Script.Answers = {true};
        program.Prompts.ContinueAnswers.push_back(ui::TContinueAnswer::RunToEnd);
        program.Main().InputPage()->SaveRunButton()->click();
        QVERIFY(program.Prompts.Errors.empty());
        const std::string result = ReadFile(data.File("run.res")), frequency = ReadFile(data.File("run.frq"));
        QVERIFY(result.find("E+000") != std::string::npos);

        std::filesystem::remove(data.File("run.res"));
        std::filesystem::remove(data.File("run.frq"));
        const ProcessResult cli = RunProcess({KESTRAMO_CLI, "run", data.File("run.INP")});
        QVERIFY2(cli.ExitCode == 0, cli.Err.c_str());
        QCOMPARE(Q(result), Q(ReadFile(data.File("run.res"))));
        QCOMPARE(Q(frequency), Q(ReadFile(data.File("run.frq"))));
    }
};

QTEST_MAIN(CommaLocaleTest)
#include "CommaLocaleTest.moc"
