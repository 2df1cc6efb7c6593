// The base window: hints shown, a plain sans-serif font of 13 pixels, and a one-line status
// bar along the bottom edge whose text ShowStatus sets.
#pragma once

#include <QMainWindow>

#include <string>

class QLabel;

namespace kestramo::ui {

class TBaseForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TBaseForm(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // Puts the text into the status bar and repaints it at once, so that it is seen even
    // while a long operation follows in the same handler.
    void ShowStatus(const std::string& text);
    QString StatusText() const;

private:
    QLabel* StatusPanel;
};

}  // namespace kestramo::ui
