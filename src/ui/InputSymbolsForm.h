// The input symbol list: a fixed reference text and a "Close" button; modeless.
#pragma once

#include "ui/BaseForm.h"

class QPlainTextEdit;

namespace kestramo::ui {

class TInputSymbolsForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TInputSymbolsForm(QWidget* parent = nullptr);
    QPlainTextEdit* Memo() const { return InputSymbolsMemo; }
    void InputSymbolsButtonClick() { hide(); }

private:
    QPlainTextEdit* InputSymbolsMemo;
};

}  // namespace kestramo::ui
