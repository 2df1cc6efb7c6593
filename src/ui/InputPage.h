// The input page: one labelled field per scenario symbol in a scroll box, the two
// explanation boxes, the buttons " Save / run ", " Open " and "Symbols", and the progress
// box of a run. It is the Qt view that PageToRecord and RecordToPage work on, it runs the
// field checks of the page (FieldChecks.cpp), and it has its show handler and the handler of
// "&InputOpen" (InputActions.cpp). " Save / run " belongs to the run control.
#pragma once

#include "scenario/PageBinding.h"
#include "ui/Desktop.h"

#include <QWidget>

#include <map>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace kestramo::ui {

// The status text of the page.
extern const char* const InputPageStatus;

class TPathLabel;

class TInputPage : public QWidget, public TInputPageView {
    Q_OBJECT
public:
    explicit TInputPage(TDesktop& desktop, QWidget* parent = nullptr);

    void Input_TabSheetShow();
    void InputOpen_Execute();
    // The steps of "&InputOpen" after its dialogue, on the file at path; true when the file was
    // opened.
    bool OpenInputFile(const std::string& path);

    // The page view.
    std::string Text(TPageControl c) const override;
    void SetText(TPageControl c, const std::string& text) override;
    int Index(TPageControl c) const override;
    void SetIndex(TPageControl c, int index) override;
    void SetEnabled(TPageControl c, bool enabled) override;
    char DecimalSeparator() const override { return SavedDecimalSeparator; }
    // A field check's message box, shown when the check says it.
    void Tell(const TMessage& message, bool error) override;

    QWidget* Control(TPageControl c) const;
    QLabel* Label(TPageControl c) const;

    void ScrollToTop();
    // Shows a control's explanation in the two boxes (the 70-character split).
    void ShowExplanation(const std::string& text);

    // The progress box of a run.
    void ShowProgress(const std::string& firstLine);
    void AddProgress(const std::string& line);
    void HideProgress();

    // "File" and the name of the input file opened or saved last, hidden until there is one.
    void ShowFileName(const std::string& path);

    // Whether the user changed a field since the page was last saved or opened; the show
    // handler then leaves the page as it is. A save clears it.
    bool PageEdited() const { return Edited; }
    void PageSaved() { Edited = false; }

    QPushButton* SaveRunButton() const { return SaveRun; }
    QPushButton* OpenButton() const { return Open; }
    QPushButton* SymbolsButton() const { return Symbols; }

    // Field checks, run when a field loses the focus or changes.
    void EditNrOfYearsExit();
    void EditIrrAreaAExit();
    void EditIrrAreaBExit();
    void GrwtInEditExit();
    void EditPumpingExit();
    void EditPumpingChange();
    void TimeStepComboExit();
    void DrainageComboChange();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* BuildFields();
    void Watch(TPageControl c);
    // Runs the page's check of a field being left; it shows what it has to say through Tell.
    void RunExitCheck(TPageControl c);

    TDesktop& Desktop;
    TDataMod& DataMod;
    UiPrompts& Prompts;
    const char SavedDecimalSeparator;

    std::map<TPageControl, QWidget*> Controls;
    std::map<TPageControl, QLabel*> Labels;
    std::map<QObject*, TPageControl> Watched;
    QScrollArea* FieldBox = nullptr;
    QLineEdit* ExplainEdit1 = nullptr;
    QLineEdit* ExplainEdit2 = nullptr;
    QLabel* Progress = nullptr;
    QLabel* Filename_Label = nullptr;
    TPathLabel* FileNameLabel = nullptr;
    QPushButton* SaveRun = nullptr;
    QPushButton* Open = nullptr;
    QPushButton* Symbols = nullptr;
    bool Edited = false;
};

}  // namespace kestramo::ui
