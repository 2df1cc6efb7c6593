// A scripted program with a result file opened on its output page, and the steps of choosing
// an output group: shared by the tests of the output groups and of the graphics page.
#pragma once

#include "ScriptedUi.h"
#include "support/TestFiles.h"
#include "ui/OutputPage.h"

#include <QAction>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QTabWidget>

#include <algorithm>
#include <string>
#include <vector>

namespace kestramo::test {

inline std::string Fixture(const std::string& name) { return std::string(KESTRAMO_TEST_DATA) + "/" + name; }

inline QString Q(const std::string& s) { return QString::fromStdString(s); }

// A monthly result file of count records: the banner of month-13.res and its first record
// again and again under the numbers 0 to count - 1.
inline std::string RepeatedMonths(int count)
{
    const std::string text = ReadFile(Fixture("month-13.res"));
    const size_t first = text.find("  MONTH:    0");
    const size_t second = text.find("  MONTH:", first + 1);
    const std::string record = text.substr(first, second - first);
    std::string result = text.substr(0, first);
    for (int n = 0; n < count; ++n) {
        std::string number = std::to_string(n);
        number.insert(0, 5 - std::min<size_t>(number.size(), 5), ' ');
        result += "  MONTH:" + number + record.substr(13);
    }
    return result;
}

// The radio button of a group key, in the order of the categories; "" is the frequency view.
inline int CategoryOf(const QString& key)
{
    const QStringList keys = {"CrA", "Cxf", "Zs", "Gd", "Dw", "LrA", "RrA", "It", "FfA", "EaU", "A", ""};
    return static_cast<int>(keys.indexOf(key));
}

struct OutputSession {
    TempDir Start;
    ScriptedProgram Program{Start.Path().string()};

    explicit OutputSession(const std::string& resultFile = Fixture("month-13.res"))
    {
        Program.Dialogs.Paths.push_back(resultFile);
        Program.Main().OutputOpen->trigger();
    }
    ui::TMainForm& Main() { return Program.Main(); }
    ui::TOutputPage& Page() { return *Main().OutputPage(); }
    QWidget* Current() { return Main().CurrentPage(); }
    // "Output groups", the category, "Go".
    void Go(const QString& key)
    {
        Page().GroupButton()->click();
        Page().Radio(CategoryOf(key))->setChecked(true);
        Page().GoButton()->click();
    }
    const std::vector<std::string>& Log() const { return Program.Prompts.Script.Log; }
};

}  // namespace kestramo::test
