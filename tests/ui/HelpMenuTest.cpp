// The Help menu: the user guide from the installed documentation (or a message that names the
// file when it is missing), the two symbol lists, and the About window with the text of
// --version.
#include "ScriptedUi.h"
#include "support/TestFiles.h"
#include "ui/HelpWindows.h"
#include "ui/InputSymbolsForm.h"
#include "ui/OutputSymbolsForm.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QtTest>

#include <cstdlib>
#include <filesystem>

using namespace kestramo;
using namespace kestramo::test;

namespace {

// Separators become "-", so a comparison covers their place too. The "&" that marks a shortcut
// letter stays in the texts.
QStringList MenuItems(QMenu* menu)
{
    QStringList items;
    for (QAction* a : menu->actions()) items << (a->isSeparator() ? QString("-") : a->text());
    return items;
}

// Takes the last menu of the bar as the Help menu. The text has to match in full, "&" included;
// without a match the result is null.
QAction* HelpItem(ui::TMainForm& main, const QString& text)
{
    for (QAction* a : main.menuBar()->actions().last()->menu()->actions())
        if (a->text() == text) return a;
    return nullptr;
}

}  // namespace

// Each test builds its own program over a fresh folder and works through the menu.
// KESTRAMO_DOC_DIR belongs to the whole process: a test that sets it does so before opening the
// guide and unsets it at its end, since documentationFolderOfTheBuild needs it unset.
class HelpMenuTest : public QObject {
    Q_OBJECT
private slots:
    void items()
    {
        TempDir dir;
        ScriptedProgram program(dir.Path().string());
        // The Help menu has to be the last one in the bar, which HelpItem relies on as well.
        QAction* help = program.Main().menuBar()->actions().last();
        QCOMPARE(help->text(), QString("&Help"));
        QCOMPARE(MenuItems(help->menu()), QStringList({"&User guide", "&Input symbols", "&Output symbols", "-", "&About Kestramo"}));
    }

    // The guide is read from the documentation folder, its pictures beside it.
    void userGuide()
    {
        TempDir dir, docs;
        std::filesystem::create_directory(docs.Path() / "images");
        std::filesystem::copy_file(std::string(KESTRAMO_DOCS) + "/images/input-page.png", docs.File("images/input-page.png"));
        std::string text = "# Kestramo user guide\n\n- [Looking at the results: output groups](#looking-at-the-results-output-groups)\n\n"
                           "The Input page:\n\n![The input page](images/input-page.png)\n";
        // The 200 lines make the guide higher than its window. Without them the heading at the end
        // would already be in view, and following the link would not need to scroll.
        for (int i = 0; i < 200; ++i) text += "\nA line of the guide.\n";
        text += "\n## Looking at the results: output groups\n\nThe Output page.\n";
        WriteFile(docs.File("user-guide.md"), text);
        qputenv("KESTRAMO_DOC_DIR", QByteArray::fromStdString(docs.Path().string()));
        QCOMPARE(ui::DocumentationFolder(), docs.Path().string());
        ScriptedProgram program(dir.Path().string());
        HelpItem(program.Main(), "&User guide")->trigger();
        auto* guide = program.Main().findChild<ui::TUserGuideForm*>();
        QVERIFY(guide && guide->isVisible());
        QCOMPARE(guide->windowTitle(), QString("Kestramo user guide"));
        QVERIFY(guide->Browser()->toPlainText().startsWith("Kestramo user guide"));
        // The address is relative, so the picture is found only if the browser looks in the
        // guide's own folder. The document may hold it as an image or as a pixmap, and either one
        // will do.
        const QVariant picture = guide->Browser()->document()->resource(QTextDocument::ImageResource, QUrl("images/input-page.png"));
        QVERIFY(!picture.value<QImage>().isNull() || !picture.value<QPixmap>().isNull());
        QVERIFY(program.Prompts.Script.Messages.empty());
        // The guide's own links lead to its headings.
        guide->Browser()->setSource(QUrl("#looking-at-the-results-output-groups"));
        // A scroll position above 0 shows that the link reached the heading; the same opening
        // words show that the guide is still loaded and was not replaced by another document.
        QVERIFY(guide->Browser()->verticalScrollBar()->value() > 0);
        QVERIFY(guide->Browser()->toPlainText().startsWith("Kestramo user guide"));
        qunsetenv("KESTRAMO_DOC_DIR");
    }

    void userGuideMissing()
    {
        // The docs folder stays empty, so the guide's path is valid but the file is not there.
        TempDir dir, docs;
        qputenv("KESTRAMO_DOC_DIR", QByteArray::fromStdString(docs.Path().string()));
        ScriptedProgram program(dir.Path().string());
        HelpItem(program.Main(), "&User guide")->trigger();
        QCOMPARE(program.Prompts.Script.Messages, std::vector<std::string>{
            "The file \"" + docs.File("user-guide.md") + "\"could not be opened. It may be damaged or in use by "
            "another program. (No such file or directory)"});
        // The window may have been made before the reading failed; what counts is that the user
        // does not see it.
        QVERIFY(!program.Main().findChild<ui::TUserGuideForm*>() || !program.Main().findChild<ui::TUserGuideForm*>()->isVisible());
        qunsetenv("KESTRAMO_DOC_DIR");
    }

    // Without KESTRAMO_DOC_DIR the guide is looked for where the package installs it, beside
    // the program's bin folder; a program started from its build folder, where there is none,
    // shows the guide of its source tree.
    void documentationFolderOfTheBuild()
    {
        const QString bin = QCoreApplication::applicationDirPath();
        // A precondition of the test: with a guide at the installed place, the folder checked next
        // would not be that of the source tree.
        QVERIFY(!QFileInfo::exists(bin + "/../share/doc/kestramo/user-guide.md"));
        QCOMPARE(QString::fromStdString(ui::DocumentationFolder()), QString(KESTRAMO_DOCS));
        TempDir dir;
        ScriptedProgram program(dir.Path().string());
        HelpItem(program.Main(), "&User guide")->trigger();
        QVERIFY(program.Prompts.Script.Messages.empty());
        auto* guide = program.Main().findChild<ui::TUserGuideForm*>();
        QVERIFY(guide && guide->isVisible());
        QVERIFY(guide->Browser()->toPlainText().startsWith("Kestramo user guide"));
    }

    void symbolLists()
    {
        TempDir dir;
        ScriptedProgram program(dir.Path().string());
        // The two lists belong to the application object, not to the main window, so they are
        // reached through App instead of findChild.
        HelpItem(program.Main(), "&Input symbols")->trigger();
        QVERIFY(program.App.InputSymbolsForm().isVisible());
        HelpItem(program.Main(), "&Output symbols")->trigger();
        QVERIFY(program.App.OutputSymbolsForm().isVisible());
    }

    void about()
    {
        TempDir dir;
        ScriptedProgram program(dir.Path().string());
        // The text is handed to the main window and must appear unchanged, so the test does not
        // depend on the version being built.
        const std::string text = "kestramo 1.0.0 (git 0123456789ab)\nCopyright (c) 2026, the Kestramo maintainers\n"
                                 "Free software under the BSD 3-Clause License.";
        program.Main().SetAboutText(text);
        HelpItem(program.Main(), "&About Kestramo")->trigger();
        auto* about = program.Main().findChild<ui::TAboutForm*>();
        QVERIFY(about && about->isVisible());
        QCOMPARE(about->windowTitle(), QString("About Kestramo"));
        QCOMPARE(about->Text(), QString::fromStdString(text));
        // The OK button only hides the window as far as the test can tell: the pointer is used
        // again right after the click.
        about->findChild<QPushButton*>("AboutOkButton")->click();
        QVERIFY(!about->isVisible());
    }
};

QTEST_MAIN(HelpMenuTest)
#include "HelpMenuTest.moc"
