// The message boxes of the desktop program: each titled with the program's title, over the main
// window, with the icon of what it tells and its buttons. The boxes are made by the program's
// own prompts and looked at instead of shown.
#include "OutputSession.h"
#include "support/TestFiles.h"
#include "ui/InputPage.h"
#include "ui/OutputPage.h"

#include <QAction>
#include <QFocusEvent>
#include <QLineEdit>
#include <QApplication>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <QPushButton>
#include <QtTest>

#include <deque>

using namespace kestramo;
using namespace kestramo::test;

namespace {

// The program with its Qt prompts; every box is recorded as "title|icon|text|buttons", the
// default button marked with a star, and answered with the next of Answers (OK for a message).
struct BoxProgram {
    // App is given Prompts and Dialogs here, so the runner and the parent window can be set in the
    // body, where the main window already exists.
    explicit BoxProgram(const std::string& folder) : App(Prompts, Dialogs, folder)
    {
        Prompts.SetParent(&Main());
        // The runner stands in for showing the box: it gets the box fully built and returns the
        // number of the button pressed, as QMessageBox::exec() would, so nothing waits for a user.
        Prompts.SetRunner([this](QMessageBox& box) -> int {
            static const QMap<int, QString> icons = {{QMessageBox::Information, "information"},
                                                     {QMessageBox::Question, "question"},
                                                     {QMessageBox::Warning, "warning"},
                                                     {QMessageBox::Critical, "error"}};
            QStringList buttons;
            for (QAbstractButton* b : box.buttons()) {
                const QMessageBox::StandardButton which = box.standardButton(b);
                buttons << (which == QMessageBox::Ok ? "OK" : which == QMessageBox::Yes ? "Yes" : "No");
                if (box.defaultButton() == b) buttons.last() += "*";
            }
            // Sorting makes the recorded text independent of the order in which the box lists its
            // buttons, which can differ between platforms. A question with Yes as default gives
            // "No Yes*".
            buttons.sort();
            // The last part is added just when the parent is wrong, so a box over the main window
            // keeps to four parts and a misplaced one fails the comparison with a readable reason.
            Boxes << QStringList{box.windowTitle(), icons.value(box.icon()), box.text(), buttons.join(' ')}.join('|') +
                         (box.parentWidget() == &Main() ? "" : "|not over the main window");
            // A box with OK alone is answered without touching Answers. Any other box takes the
            // front entry, and front() needs one to be there, so a test queues its answer before
            // it triggers the question.
            if (box.standardButtons() == QMessageBox::Ok) return int(QMessageBox::Ok);
            const int answer = Answers.front();
            Answers.pop_front();
            return answer;
        });
        // Empty handlers take the place of quitting and pausing, so neither can end or delay the
        // test run.
        Main().SetQuit([] {});
        Main().SetPause([](int) {});
        Main().show();
    }
    ui::TMainForm& Main() { return App.MainForm(); }

    // The order of these members matters: App is built from Prompts and Dialogs, so they come
    // before it and are destroyed after it.
    ui::QtPrompts Prompts;
    ScriptedDialogs Dialogs;
    ui::TKestramoApp App;
    QStringList Boxes;
    std::deque<int> Answers;
};

// Types a text into the edit with that object name and leaves it. setText() alone does not count
// as finished editing; the focus-out event, sent directly and handled before sendEvent() returns,
// does that without the window needing the real focus. The field must exist on the page, as the
// pointer is used unchecked.
void Enter(ui::TInputPage& page, const char* field, const QString& text)
{
    auto* edit = page.findChild<QLineEdit*>(field);
    edit->setText(text);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(edit, &out);
}

}  // namespace

class MessageBoxTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test, on the application object that QTEST_MAIN has made.
    void initTestCase() { ui::SetUpApplication(*qApp); }

    void boxesOfTheProgram()
    {
        TempDir start;
        BoxProgram program(start.Path().string());
        ui::TMainForm& main = program.Main();
        ui::TInputPage& input = *main.InputPage();
        main.ShowPage(&input);
        Enter(input, "AreaAEdit", "abc");
        Enter(input, "MonthsEdit", "1x");
        // No path is queued yet, so the scripted dialogue has nothing to choose. The second
        // trigger finds the fixture and loads it without a box.
        main.OutputOpen->trigger();  // cancelled
        program.Dialogs.Paths.push_back(Fixture("month-13.res"));
        main.OutputOpen->trigger();
        ui::TOutputPage& output = *main.OutputPage();
        output.GroupButton()->click();
        output.GoButton()->click();
        output.ClipButton()->click();
        // The file has to exist beforehand, since the overwrite question is asked for an existing
        // file. The answer No is queued before the save is triggered.
        const std::string old = start.File("old.bmp");
        WriteFile(old, "old");
        program.Dialogs.Paths.push_back(old);
        program.Answers.push_back(QMessageBox::No);
        // No graph was drawn in this test, and trigger() does nothing on a disabled action, so the
        // action is enabled by hand.
        main.GraphSave->setEnabled(true);
        main.GraphSave->trigger();

        const QString title = "Agro-Hydro-Salinity model|";
        // The whole list is compared, so the order counts and an extra box fails too: declining
        // the overwrite must end without a further message. The star on Yes shows that Enter would
        // agree to overwrite.
        QCOMPARE(program.Boxes, QStringList({
            title + "error|abc is not a valid real|OK*",
            title + "error|\"1x\" is not a valid integer|OK*",
            title + "warning|No output file was selected|OK*",
            title + "information|The data are on the clipboard to be pasted elsewhere.|OK*",
            title + "question|The file already exists, overwrite?|No Yes*",
        }));
    }

    // The print dialogue proposes, for printing to a PDF file, the file it is given.
    void printDialogueProposesItsPdf()
    {
        ui::QtPrompts prompts;
        QPrinter printer;
        QString proposed = "none";
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
                if (auto* file = dialog->findChild<QLineEdit*>("filename")) proposed = file->text();
                dialog->reject();
            }
        });
        QVERIFY(!prompts.AskPrinter(printer, "/data/runs/Kestramo graph.pdf"));
        QCOMPARE(proposed, QString("/data/runs/Kestramo graph.pdf"));
    }
};

QTEST_MAIN(MessageBoxTest)
#include "MessageBoxTest.moc"
