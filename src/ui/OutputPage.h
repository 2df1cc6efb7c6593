// The output page: the text box that shows a result file or the error list of a failed run,
// the buttons "Open output file", "Symbols" and "Close output", and a decorative picture.
// Its handlers, members of TMainForm, are in OutputPage.cpp.
#pragma once

#include <QWidget>

#include <string>
#include <vector>

class QPlainTextEdit;
class QPushButton;

namespace kestramo::ui {

class TPictureWidget;

class TOutputPage : public QWidget {
    Q_OBJECT
public:
    explicit TOutputPage(QWidget* parent = nullptr);

    QPlainTextEdit* Memo() const { return Output_Memo; }
    TPictureWidget* Picture() const { return SaltImage1; }
    QPushButton* OpenButton() const { return OutputOpen_Button; }
    QPushButton* SymbolsButton() const { return OutputSymbols_Button; }
    QPushButton* CloseButton() const { return CloseOutput_Button; }

    void SetMemoHeight(int height);
    void ShowLines(const std::vector<std::string>& lines, size_t count);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceWidgets();

    QPlainTextEdit* Output_Memo;
    TPictureWidget* SaltImage1;
    QPushButton* OutputOpen_Button;
    QPushButton* OutputSymbols_Button;
    QPushButton* CloseOutput_Button;
    int MemoHeight = 424;
};

}  // namespace kestramo::ui
