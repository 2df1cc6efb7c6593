// The graphics page: the image area GraphImage that shows the graph picture stretched to the
// area, the decorative picture SaltImage2 shown when there is no graph, and the buttons
// "Group file", "Output file", "Symbols", "Save graph" and "Open graph ". Its handlers are in
// GraphicsActions.cpp, with "See graph" of the output page and the printing of the current file.
#pragma once

#include "graph/GraphScaling.h"
#include "output/GroupPoints.h"
#include "output/OutputGroup.h"
#include "ui/Desktop.h"

#include <QImage>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QPushButton;

namespace kestramo::ui {

class TPictureWidget;

// The file types "Save graph" writes, in the order its dialogue offers them.
enum class TPictureType { Bmp, Png, Svg };

// "File&Print" without a current file.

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
    ~TGraphicsPage() override;

    void Graphics_TabSheetShow();
    void DrawGraph();
    // Draws the group's graph again when it is shown (the field observations changed).
    void RedrawGraph();
    void ViewGraph_ButtonClick();
    void GraphOpen_Execute();
    void GraphSave_Execute();
    void FilePrint_Execute();
    // "Print graph...": the picture on a printer the user chooses, landscape unless the user
    // turns it, as large as the page allows.
    void GraphPrint_Execute();
    void ShowSymbolsButtonClick();
    // Hands the file to the print command lp as its one argument, without a shell; lp runs
    // beside the program, and when it has ended the status bar names the printer, or an error
    // box gives lp's own message.
    void PrintFile(const std::string& path);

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
    bool SavePicture(const std::string& path, TPictureType type) const;

    TDesktop& Desktop;
    TDataMod& DataMod;
    TMainState& State;
    UiPrompts& Prompts;
    TGraphScaling Scaling;  // the scaling state of the last drawing
    // The group whose graph the picture shows, without its texts; none for an opened bitmap
    // or a refused drawing.
    std::optional<TOutputGroup> DrawnGroup;
    std::vector<TGroupPoint> DrawnPoints;  // the measured points over it

    TGraphImage* Graph;
    TPictureWidget* Salt;
    QPushButton* GroupFile;
    QPushButton* OutputFile;
    QPushButton* ShowSymbols;
    QPushButton* SaveGraph;
    QPushButton* SeeGraph;
};

}  // namespace kestramo::ui
