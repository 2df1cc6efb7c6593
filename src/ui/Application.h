// The program's objects, created at start in their fixed order and kept until it ends: the
// data module, the main window, the exit window, the input and output symbol lists and the
// warning window.
#pragma once

#include "engine/TimeStep.h"
#include "ui/DataMod.h"
#include "ui/FileDialogs.h"
#include "ui/QtPrompts.h"

#include <memory>
#include <string>

class QApplication;

namespace kestramo::ui {

class TMainForm;
class TCloseForm;
class TInputSymbolsForm;
class TOutputSymbolsForm;
class TWarningForm;

// The application's title and icon.
void SetUpApplication(QApplication& app);

// The locale's decimal separator as one character ('.' when it is not a single ASCII one).
char LocaleDecimalSeparator();

// The folder the program was started in, and a file named on its command line as an absolute
// path: the bytes as the system gives them, whatever their encoding (p\xff.inp is found).
std::string StartingFolder();
std::string CommandLineFile(const std::string& argument);

class TKestramoApp {
public:
    TKestramoApp(UiPrompts& prompts, FileDialogs& dialogs, const std::string& startFolder);
    ~TKestramoApp();

    TDataMod DataMod;
    TCalcState CalcState;  // the engine's state for the whole life of the program
    TMainForm& MainForm() const { return *Main; }
    TCloseForm& CloseForm() const { return *Close; }
    TInputSymbolsForm& InputSymbolsForm() const { return *InputSymbols; }
    TOutputSymbolsForm& OutputSymbolsForm() const { return *OutputSymbols; }
    TWarningForm& WarningForm() const { return *Warning; }

private:
    std::unique_ptr<TMainForm> Main;
    // Owned by the main window as their parent.
    TCloseForm* Close = nullptr;
    TInputSymbolsForm* InputSymbols = nullptr;
    TOutputSymbolsForm* OutputSymbols = nullptr;
    TWarningForm* Warning = nullptr;
};

}  // namespace kestramo::ui
