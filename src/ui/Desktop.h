// What the pages and the run control share: the program's data, the main window's flags and
// folders, the platform's prompts and file dialogues, the windows beside the main window, and
// the main window's pages, status bar and the actions they enable. The main window makes one
// TDesktop and fills in its actions and pages as it creates them.
#pragma once

#include "engine/TimeStep.h"
#include "ui/DataMod.h"
#include "ui/FileDialogs.h"
#include "ui/QtPrompts.h"

#include <QSize>

#include <functional>
#include <string>

class QAction;
class QWidget;

namespace kestramo::ui {

class TInputPage;
class TOutputPage;
class TGraphicsPage;
class TCloseForm;
class TInputSymbolsForm;
class TOutputSymbolsForm;
class TWarningForm;

// The main window's flags and folders.
struct TMainState {
    bool NewSeriesPending = false;
    bool RunDone = false;
    bool ErrorsFound = false;
    bool WarningsGiven = false;
    bool OutputLoaded = false;
    bool GraphRequested = false;
    bool InputFileOpened = false;
    bool SaveDialogCancelled = false;
    bool GraphRefused = false;
    int ErrorLineCount = 0;
    int WarningLineCount = 0;
    std::string StartFolder;
    std::string CurrentFolder;
    std::string RunFolder;
    char SavedDecimalSeparator = '.';
};

// The windows beside the main window, created after it.
struct TAuxWindows {
    TCloseForm* CloseForm = nullptr;
    TInputSymbolsForm* InputSymbolsForm = nullptr;
    TOutputSymbolsForm* OutputSymbolsForm = nullptr;
    TWarningForm* WarningForm = nullptr;
};

// Shows a window beside the main window and brings it to the front.
void ShowInFront(QWidget* window);
// Escape closes the window as its close box does (the windows beside the main window, but for
// the exit window, whose closing ends the program).
void CloseOnEscape(QWidget* window);

// The main window's shared parts as the pages and the run control see them.
struct TDesktop {
    TDataMod& DataMod;
    TCalcState& CalcState;
    TMainState& State;
    UiPrompts& Prompts;
    FileDialogs& Dialogs;
    const TAuxWindows& Aux;  // the main window's, set once the windows beside it exist
    std::function<void(QWidget*)> ShowPage;
    std::function<void(const std::string&)> ShowStatus;
    // How much larger than its own size the main window is made (never less than nothing):
    // what the pages' graph and text boxes grow by.
    std::function<QSize()> PageGrowth;

    // The actions that the pages enable: " Save / run ", "Save graph" and "Print graph".
    QAction* InputSave = nullptr;
    QAction* GraphSave = nullptr;
    QAction* GraphPrint = nullptr;

    // The pages, set as the main window creates them; a page reaches another through these.
    TInputPage* InputPage = nullptr;
    TOutputPage* OutputPage = nullptr;
    TGraphicsPage* GraphicsPage = nullptr;
};

}  // namespace kestramo::ui
