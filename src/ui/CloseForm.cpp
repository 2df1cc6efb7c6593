// The exit window.
#include "ui/CloseForm.h"

#include "ui/QtText.h"
#include "ui/SymbolLists.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestramo::ui {

TCloseForm::TCloseForm(std::function<void()> endProgram, QWidget* parent)
    : TBaseForm(parent, Qt::Window), EndProgram(std::move(endProgram))
{
    setObjectName(QStringLiteral("CloseForm"));
    setWindowTitle(QStringLiteral("Tessmir exit"));
    resize(287, 251);
    auto* body = new QWidget(this);
    auto* memo = new QPlainTextEdit(body);
    memo->setObjectName(QStringLiteral("Finish_MemoMemo"));
    memo->setReadOnly(true);
    memo->setFixedSize(201, 113);
    memo->setPlainText(JoinLines(FinishLines(), FinishLines().size()));
    Finish = new QPushButton(QStringLiteral("Finish"), body);
    Finish->setObjectName(QStringLiteral("Finish_Button"));
    auto* column = new QVBoxLayout(body);
    column->addWidget(memo, 0, Qt::AlignHCenter);
    column->addWidget(Finish, 0, Qt::AlignHCenter);
    setCentralWidget(body);
    connect(Finish, &QPushButton::clicked, this, [this] { Finish_ButtonClick(); });
}

void TCloseForm::Finish_ButtonClick() { EndProgram(); }

void TCloseForm::showEvent(QShowEvent* event)
{
    TBaseForm::showEvent(event);
    ShowStatus("Click on the Finish button to end the program.");
}

void TCloseForm::closeEvent(QCloseEvent* event)
{
    event->accept();
    EndProgram();
}

}  // namespace kestramo::ui
