// The desktop's texts read from the symbol table, the symbol lists and the explanations of the
// input page, are those the program had before they were (tests/data/symbols holds them).
#include "scenario/PageControls.h"
#include "support/TestFiles.h"
#include "ui/Explanations.h"
#include "ui/SymbolLists.h"

#include <QtTest>

using namespace kestramo;
using namespace kestramo::test;

namespace {

std::string Golden(const std::string& name)
{
    return ReadFile(std::string(KESTRAMO_TEST_DATA) + "/symbols/" + name);
}

std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

}  // namespace

class SymbolTextsTest : public QObject {
    Q_OBJECT
private slots:
    void symbolListsAsBefore()
    {
        QCOMPARE(QString::fromStdString(Lines(ui::InputSymbolLines())), QString::fromStdString(Golden("input-symbol-list.txt")));
        QCOMPARE(QString::fromStdString(Lines(ui::OutputSymbolLines())), QString::fromStdString(Golden("output-symbol-list.txt")));
    }

    void explanationsAsBefore()
    {
        std::string text;
        for (const TPageControlInfo& c : PageControls()) {
            if (*c.ControlName == '\0') continue;
            text += std::string(c.ControlName) + "\t" + ui::LabelExplanation(c.Id) + "\t" + ui::FieldExplanation(c.Id) + "\n";
        }
        QCOMPARE(QString::fromStdString(text), QString::fromStdString(Golden("explanations.txt")));
    }
};

QTEST_GUILESS_MAIN(SymbolTextsTest)
#include "SymbolTextsTest.moc"
