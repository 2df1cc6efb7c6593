// The output page: the text box that shows a result file, a group as text, the frequency
// file or the error list of a failed run; the category panel with "Go" and "Cancel"; the
// group's string grid with the clipboard note and "to Clipboard"; the buttons "Open output
// file", "Output groups", "Save group", "See graph", "Group file", "Symbols" and "Close
// output"; and a decorative picture. Its handlers are in OutputPage.cpp (the page and the
// output file), GroupView.cpp (groups), GroupFileActions.cpp (group files) and
// ObservationActions.cpp (field observations); "See graph" belongs to the graphics page.
#pragma once

#include "output/OutputGroups.h"
#include "ui/Desktop.h"

#include <QWidget>

#include <array>
#include <string>
#include <vector>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace kestramo::ui {

class TPictureWidget;
class TStringGrid;

class TOutputPage : public QWidget {
    Q_OBJECT
public:
    explicit TOutputPage(TDesktop& desktop, QWidget* parent = nullptr);

    // The page and the output file (OutputPage.cpp).
    void Output_TabSheetShow();
    void OutputOpen_Execute();
    void CloseOutput_ButtonClick();

    // The output groups (GroupView.cpp) and group files (GroupFileActions.cpp).
    void Group_ButtonClick();
    void Cancel_ButtonClick();
    void Go_ButtonClick();
    void ClipButtonClick();
    void GroupSave_Execute();
    void GroupOpen_Execute();

    // Field observations (ObservationActions.cpp): loading them and letting them go, and the
    // goodness of fit of the output file against them, shown in the text box.
    void ObservationsOpen_Execute();
    void ObservationsClear_Execute();
    void GoodnessOfFit_Execute();

    QPlainTextEdit* Memo() const { return Output_Memo; }
    TPictureWidget* Picture() const { return SaltImage1; }
    QPushButton* OpenButton() const { return OutputOpen_Button; }
    QPushButton* SymbolsButton() const { return OutputSymbols_Button; }
    QPushButton* CloseButton() const { return CloseOutput_Button; }
    QPushButton* GroupButton() const { return Group_Button; }
    QPushButton* SaveGroupButton() const { return SaveGroup_Button; }
    QPushButton* GroupFileButton() const { return GroupFile_Button; }
    QPushButton* ViewGraphButton() const { return ViewGraph_Button; }

    // The category panel: the twelve radio buttons in the order of the output categories.
    QFrame* Panel() const { return Panel1; }
    QRadioButton* Radio(int index) const { return Radios[static_cast<size_t>(index)]; }
    // The index of the first checked radio button.
    int CheckedCategory() const;
    QPushButton* GoButton() const { return Go_Button; }
    QPushButton* CancelButton() const { return Cancel_Button; }

    TStringGrid* Grid() const { return OutGrid; }
    QLabel* ClipNote() const { return ClipMemo; }
    QPushButton* ClipButton() const { return Clip_Button; }
    // The grid with its clipboard note and button.
    void SetGridVisible(bool visible);

    // The text box: a strip above the grid, or the full height.
    static constexpr int MemoStripHeight = 75;
    static constexpr int MemoFullHeight = 424;
    void SetMemoHeight(int height);
    void ShowLines(const std::vector<std::string>& lines, size_t count);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreatePanel();
    void PlaceWidgets();
    // Reads a text file into the text buffer; a result file also gives the time-step kind.
    bool LoadTextFile(const std::string& path);
    void ShowBottomMessage();

    TDesktop& Desktop;
    TDataMod& DataMod;
    TMainState& State;
    UiPrompts& Prompts;

    QPlainTextEdit* Output_Memo;
    TPictureWidget* SaltImage1;
    QPushButton* OutputOpen_Button;
    QPushButton* Group_Button;
    QPushButton* SaveGroup_Button;
    QPushButton* ViewGraph_Button;
    QPushButton* GroupFile_Button;
    QPushButton* OutputSymbols_Button;
    QPushButton* CloseOutput_Button;
    QFrame* Panel1 = nullptr;
    std::array<QRadioButton*, CategoryCount> Radios{};
    QPushButton* Go_Button = nullptr;
    QPushButton* Cancel_Button = nullptr;
    TStringGrid* OutGrid;
    QLabel* ClipMemo;
    QPushButton* Clip_Button;
    int MemoHeight = 424;
};

}  // namespace kestramo::ui
