// The warning window: a plain window that lists the runtime warnings of the last run that
// gave warnings, placed to the right of the main window.
#pragma once

#include <QWidget>

#include <string>
#include <vector>

class QPlainTextEdit;

namespace kestramo::ui {

class TWarningForm : public QWidget {
    Q_OBJECT
public:
    explicit TWarningForm(QWidget* parent = nullptr);
    QPlainTextEdit* Memo() const { return WarningMemo; }
    // An empty line, the first count warning lines and an empty line.
    void Fill(const std::vector<std::string>& lines, size_t count);

private:
    QPlainTextEdit* WarningMemo;
};

}  // namespace kestramo::ui
