// The exit window: a thank-you text and the button "Finish". Once it is open there is no way
// back: "Finish" or its close box ends the program.
#pragma once

#include "ui/BaseForm.h"

#include <functional>

class QPushButton;

namespace kestramo::ui {

class TCloseForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TCloseForm(std::function<void()> endProgram, QWidget* parent = nullptr);
    QPushButton* FinishButton() const { return Finish; }
    void Finish_ButtonClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<void()> EndProgram;
    QPushButton* Finish;
};

}  // namespace kestramo::ui
