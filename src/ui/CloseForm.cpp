// The exit window.
#include "ui/CloseForm.h"

#include "ui/QtText.h"
#include "ui/ScreenFit.h"
#include "ui/SymbolLists.h"

#include <QAbstractTextDocumentLayout>
#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kestramo::ui {

namespace {

// The size at which a text box shows its lines whole, without wrapping or scrolling: its
// widest line, and its lines as the box lays them out, with the frame and the document's
// margins around them.
QSize TextBoxSize(const QPlainTextEdit& memo, const std::vector<std::string>& lines)
{
    const QFontMetrics metrics(memo.font());
    int width = 0;
    for (const std::string& line : lines) width = std::max(width, metrics.horizontalAdvance(ToQt(line)));
    const QTextDocument& text = *memo.document();
    qreal height = 0;
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next())
        height += text.documentLayout()->blockBoundingRect(block).height();
    const int frame = 2 * memo.frameWidth();
    const int margin = static_cast<int>(std::ceil(text.documentMargin()));
    // The box scrolls once its lines reach its bottom margin and the pixel above it.
    return {width + 2 * margin + frame + metrics.averageCharWidth(),
            static_cast<int>(std::ceil(height)) + 2 * margin + 1 + frame};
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
    FitIntoScreen(*this);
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
