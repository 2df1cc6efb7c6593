// The graphics page: the image area GraphImage that shows the graph picture stretched to the
// area, the decorative picture SaltImage2 shown when there is no graph, and the buttons
// "Group file", "Output file", "Symbols", "Save graph" and "Open graph ". Its handlers are in
// GraphicsActions.cpp, with "See graph" of the output page and the printing of the current file.
#pragma once

#include "graph/GraphScaling.h"
#include "ui/Desktop.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <string>

class QPushButton;

namespace kestramo::ui {

class TPictureWidget;

// Hands the file to the desktop's print command "lp" as its one argument, without a shell.
void PrintWithLp(const std::string& path);

// An image area: its picture drawn stretched to the area.
class TGraphImage : public QWidget {
    Q_OBJECT
public:
    explicit TGraphImage(QWidget* parent = nullptr);
    // The picture; null until the first drawing or opened bitmap.
    QImage& Picture() { return Image; }
    const QImage& Picture() const { return Image; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage Image;
};

class TGraphicsPage : public QWidget {
    Q_OBJECT
public:
    explicit TGraphicsPage(TDesktop& desktop, QWidget* parent = nullptr);

    void Graphics_TabSheetShow();
    void DrawGraph();
    void ViewGraph_ButtonClick();
    void GraphOpen_Execute();
    void GraphSave_Execute();
    void FilePrint_Execute();
    void ShowSymbolsButtonClick();
    // What prints a file (lp in the program).
    void SetPrint(std::function<void(const std::string&)> print) { Print = std::move(print); }

    TGraphImage* GraphImage() const { return Graph; }
    TPictureWidget* SaltImage2() const { return Salt; }
    QPushButton* GroupFileButton() const { return GroupFile; }
    QPushButton* OutputFileButton() const { return OutputFile; }
    QPushButton* ShowSymbolsButton() const { return ShowSymbols; }
    QPushButton* SaveGraphButton() const { return SaveGraph; }
    QPushButton* SeeGraphButton() const { return SeeGraph; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceWidgets();

    TDesktop& Desktop;
    TDataMod& DataMod;
    TMainState& State;
    UiPrompts& Prompts;
    std::function<void(const std::string&)> Print = PrintWithLp;
    TGraphScaling Scaling;  // the scaling state of the last drawing

    TGraphImage* Graph;
    TPictureWidget* Salt;
    QPushButton* GroupFile;
    QPushButton* OutputFile;
    QPushButton* ShowSymbols;
    QPushButton* SaveGraph;
    QPushButton* SeeGraph;
};

}  // namespace kestramo::ui
