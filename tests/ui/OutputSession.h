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

#include <string>
#include <vector>

namespace kestramo::test {

inline std::string Fixture(const std::string& name) { return std::string(KESTRAMO_TEST_DATA) + "/" + name; }

inline QString Q(const std::string& s) { return QString::fromStdString(s); }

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
    QWidget* Current() { return Main().Pages()->currentWidget(); }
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
