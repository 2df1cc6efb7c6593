// The exit window.
#include "ui/CloseForm.h"

#include "ui/QtText.h"
#include "ui/SymbolLists.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestramo::ui {

namespace {

// The size at which a text box shows its lines whole, without wrapping or scrolling.
QSize TextBoxSize(const QPlainTextEdit& memo, const std::vector<std::string>& lines)
{
    const QFontMetrics metrics(memo.font());
    int width = 0;
    for (const std::string& line : lines) width = std::max(width, metrics.horizontalAdvance(ToQt(line)));
    // The frame and the document's margin on both sides, and room for the cursor.
    const int edges = 2 * (memo.frameWidth() + static_cast<int>(memo.document()->documentMargin())) + 2;
    return {width + edges + metrics.averageCharWidth(), metrics.lineSpacing() * static_cast<int>(lines.size()) + edges};
}

}  // namespace

TCloseForm::TCloseForm(std::function<void()> endProgram, QWidget* parent)
    : TBaseForm(parent, Qt::Window), EndProgram(std::move(endProgram))
{
    setObjectName(QStringLiteral("CloseForm"));
    setWindowTitle(QStringLiteral("Tessmir exit"));
    auto* body = new QWidget(this);
    auto* memo = new QPlainTextEdit(body);
    memo->setObjectName(QStringLiteral("Finish_MemoMemo"));
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setPlainText(JoinLines(FinishLines(), FinishLines().size()));
    memo->setFixedSize(TextBoxSize(*memo, FinishLines()).expandedTo(QSize(201, 113)));
    Finish = new QPushButton(QStringLiteral("Finish"), body);
    Finish->setObjectName(QStringLiteral("Finish_Button"));
    auto* column = new QVBoxLayout(body);
    column->addWidget(memo, 0, Qt::AlignHCenter);
    column->addWidget(Finish, 0, Qt::AlignHCenter);
    setCentralWidget(body);
    resize(QSize(287, 251).expandedTo(minimumSizeHint()));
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
