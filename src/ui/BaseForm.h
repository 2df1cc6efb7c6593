// The base window: hints shown, a plain sans-serif font of 13 pixels, and a status bar along
// the bottom edge whose text ShowStatus sets. The bar has room for two lines, and a text
// wraps there, so that the longer instructions of the pages are read whole.
#pragma once

#include <QMainWindow>

#include <string>

class QLabel;

namespace kestramo::ui {

class TBaseForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TBaseForm(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // The lines of text the status bar has room for.
    static constexpr int StatusLines = 2;

    // Puts the text into the status bar and repaints it at once, so that it is seen even
    // while a long operation follows in the same handler.
    void ShowStatus(const std::string& text);
    QString StatusText() const;
    QLabel* StatusPanel() const { return Status; }

private:
    QLabel* Status;
};

}  // namespace kestramo::ui
