// The graphics page: the image area GraphImage that shows the graph picture stretched to the
// area, the decorative picture SaltImage2 shown when there is no graph, and the buttons
// "Group file", "Output file", "Symbols", "Save graph" and "Open graph ". Its handlers,
// members of TMainForm, are in GraphicsActions.cpp.
#pragma once

#include <QImage>
#include <QWidget>

class QPushButton;

namespace kestramo::ui {

class TPictureWidget;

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
    explicit TGraphicsPage(QWidget* parent = nullptr);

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

    TGraphImage* Graph;
    TPictureWidget* Salt;
    QPushButton* GroupFile;
    QPushButton* OutputFile;
    QPushButton* ShowSymbols;
    QPushButton* SaveGraph;
    QPushButton* SeeGraph;
};

}  // namespace kestramo::ui
