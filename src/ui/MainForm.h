// The main window: the menu with its actions, the status bar, and the five pages " Intro ",
// " Input ", " Figure ", " Output " and " Graphics " with their show handlers, the buttons of
// the symbol lists, and the way out through the exit window. The input, output and graphics
// pages have their own handlers, and the run control has " Save / run "; the main window
// creates them and connects its actions and their buttons to them. What they share reaches
// them through the main window's TDesktop.
#pragma once

#include "ui/BaseForm.h"
#include "ui/Desktop.h"
#include "ui/RunControl.h"

#include <functional>
#include <string>

class QAction;
class QKeyEvent;
class QScrollArea;
class QTabWidget;

namespace kestramo::ui {

class TUserGuideForm;
class TAboutForm;

class TMainForm : public TBaseForm {
    Q_OBJECT
public:
    TMainForm(TDataMod& d, TCalcState& s, UiPrompts& prompts, FileDialogs& dialogs,
              const std::string& startFolder, char decimalSeparator);
    ~TMainForm() override;

    void SetAuxWindows(const TAuxWindows& windows) { Aux = windows; }
    const TAuxWindows& AuxWindows() const { return Aux; }
    // What ends the event loop; the exit window ends the program through EndProgram.
    void SetQuit(std::function<void()> quit) { Quit = std::move(quit); }
    void EndProgram();
    // The pause of the progress box (500 ms in the program).
    void SetPause(std::function<void(int)> pause) { RunControl.SetPause(std::move(pause)); }
    // The text of the About window: the program's version, revision and licence.
    void SetAboutText(const std::string& text) { AboutText = text; }
    // Opens an input file named on the command line or dropped onto the window: the steps of
    // "&InputOpen" after its dialogue, then the input page.
    void OpenInputFile(const std::string& path);

    TMainState State;

    // Pages. Each stands in a scroll box of its own on the page control.
    QTabWidget* Pages() const { return PageControl1; }
    QWidget* CurrentPage() const;
    QScrollArea* BoxOf(QWidget* page) const;
    QWidget* IntroPage() const { return Intro_Tabsheet; }
    TInputPage* InputPage() const { return Desktop.InputPage; }
    QWidget* FigurePage() const { return Figure_TabSheet; }
    TOutputPage* OutputPage() const { return Desktop.OutputPage; }
    TGraphicsPage* GraphicsPage() const { return Desktop.GraphicsPage; }
    void ShowPage(QWidget* page);

    // Actions.
    QAction* InputOpen = nullptr;
    QAction* OutputOpen = nullptr;
    QAction* GraphOpen = nullptr;
    QAction* FilePrint = nullptr;
    QAction* GraphPrint = nullptr;
    QAction* FileExit1 = nullptr;
    QAction* GroupOpen = nullptr;
    QAction* EditCut1 = nullptr;
    QAction* EditCopy1 = nullptr;
    QAction* EditPaste1 = nullptr;
    QAction* EditDelete1 = nullptr;
    QAction* InputSave = nullptr;
    QAction* GraphSave = nullptr;
    QAction* GroupSave = nullptr;
    QAction* HelpUserGuide = nullptr;
    QAction* HelpInputSymbols = nullptr;
    QAction* HelpOutputSymbols = nullptr;
    QAction* HelpAbout = nullptr;
    // The Observations menu: field observations over the graphs and against the output file.
    QAction* ObservationsOpen = nullptr;
    QAction* GoodnessOfFit = nullptr;
    QAction* ObservationsClear = nullptr;

    // Page show handlers.
    void Intro_TabsheetShow();
    void Figure_TabSheetShow();

    // The symbol lists.
    void InputSymbols_ButtonClick();
    void OutputSymbols_ButtonClick();

    // The Help menu's windows.
    void HelpUserGuide_Execute();
    void HelpAbout_Execute();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Drags and drops of an input file anywhere on the window, its text fields included, and
    // the menu's shortcuts in a text field.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool MenuShortcutInTextField(QObject* watched, QKeyEvent* key);
    void CreateActions();
    void CreateMenu();
    void CreatePages();
    void PageChanged(int index);
    // "Goodness of fit" and "Clear observations" are enabled while observations are loaded.
    void UpdateObservationActions();
    // Runs a handler; an error that ends it reaches the user as one message box.
    void Guarded(const std::function<void()>& handler);
    // The handler, to be run Guarded.
    std::function<void()> Guard(std::function<void()> handler);

    TAuxWindows Aux;
    TDesktop Desktop;
    TRunControl RunControl;
    std::function<void()> Quit;
    bool Ending = false;
    QSize OwnSize;  // the window's own size
    std::string AboutText;
    TUserGuideForm* UserGuide = nullptr;  // created when first shown
    TAboutForm* About = nullptr;

    // The input, output and graphics pages are the TDesktop's.
    QTabWidget* PageControl1 = nullptr;
    QWidget* Intro_Tabsheet = nullptr;
    QWidget* Figure_TabSheet = nullptr;
};

}  // namespace kestramo::ui
