// The output symbol list: a fixed reference text in a scroll box; modeless, closed with its
// close box or Escape.
#pragma once

#include "ui/BaseForm.h"

class QPlainTextEdit;

namespace kestramo::ui {

class TOutputSymbolsForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TOutputSymbolsForm(QWidget* parent = nullptr);
    QPlainTextEdit* Memo() const { return OutputSymbolsMemo; }

private:
    QPlainTextEdit* OutputSymbolsMemo;
};

}  // namespace kestramo::ui
