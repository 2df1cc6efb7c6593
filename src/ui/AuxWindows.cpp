// The symbol lists and the warning window.
#include "ui/Desktop.h"
#include "ui/QtText.h"
#include "ui/ScreenFit.h"
#include "ui/SymbolLists.h"
#include "ui/InputSymbolsForm.h"
#include "ui/OutputSymbolsForm.h"
#include "ui/WarningForm.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace kestramo::ui {

namespace {

// Builds three secondary windows, each around a read-only QPlainTextEdit. The two symbol windows
// get their text once, in the constructor, through ListMemo, which leaves lines unwrapped so that
// tabbed columns stay aligned. The warning window starts empty and has its text replaced by each
// call of Fill. The widgets get Qt parents, which delete them.
QPlainTextEdit* ListMemo(const char* name, const std::vector<std::string>& lines, int tabChars,
                         QWidget* parent)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(ToQt(name));
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A tab reaches as far as the blanks that indent the continuation lines.
    memo->setTabStopDistance(QFontMetricsF(memo->font()).horizontalAdvance(QLatin1Char(' ')) * tabChars);
    memo->setPlainText(JoinLines(lines, lines.size()));
    return memo;
}

}  // namespace

void ShowInFront(QWidget* window)
{
    // show() leaves a window that is already visible at its place in the stack, so raise() has to
    // follow to bring it out from behind others.
    window->show();
    window->raise();
}

void CloseOnEscape(QWidget* window)
{
    // The shortcut is a child of the window and goes with it. Its default context is the whole
    // window, so Escape works even while the text box has the focus.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);
}

TInputSymbolsForm::TInputSymbolsForm(QWidget* parent) : TBaseForm(parent, Qt::Window)
{
    setObjectName(QStringLiteral("InputSymbolsForm"));
    setWindowTitle(QStringLiteral("Tessmir input symbols"));
    resize(626, 499);
    FitIntoScreen(*this);
    auto* body = new QWidget(this);
    InputSymbolsMemo = ListMemo("InputSymbolsMemo", InputSymbolLines(), 14, body);
    InputSymbolsMemo->setMinimumSize(585, 385);
    InputSymbolsMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* close = new QPushButton(QStringLiteral("Close"), body);
    close->setObjectName(QStringLiteral("InputSymbolsButton"));
    auto* column = new QVBoxLayout(body);
    // Stretch 1 against 0 gives the list all the extra height when the window grows; the button
    // keeps its own.
    column->addWidget(InputSymbolsMemo, 1);
    column->addWidget(close, 0, Qt::AlignHCenter);
    setCentralWidget(body);
    connect(close, &QPushButton::clicked, this, [this] { InputSymbolsButtonClick(); });
    CloseOnEscape(this);
}

TOutputSymbolsForm::TOutputSymbolsForm(QWidget* parent) : TBaseForm(parent, Qt::Window)
{
    setObjectName(QStringLiteral("OutputSymbolsForm"));
    setWindowTitle(QStringLiteral("Tessmir output symbols"));
    resize(764, 509);
    // The text box is as tall as the whole list; the scroll box around it scrolls.
    auto* box = new QScrollArea(this);
    box->setObjectName(QStringLiteral("OutputSymbolsScrollBox"));
    OutputSymbolsMemo = ListMemo("OutputSymbolsMemo", OutputSymbolLines(), 16, box);
    OutputSymbolsMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    OutputSymbolsMemo->setFixedSize(760, 1640);
    // The scroll area takes ownership here. It does not resize its widget by default, so the 1640
    // pixels stand and the area's own bar moves over them.
    box->setWidget(OutputSymbolsMemo);
    box->setMinimumSize(713, 425);
    setCentralWidget(box);
    FitIntoScreen(*this);
    CloseOnEscape(this);
}

TWarningForm::TWarningForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("WarningForm"));
    setWindowTitle(QStringLiteral("Warning"));
    setGeometry(838, 32, 396, 295);
    WarningMemo = new QPlainTextEdit(this);
    WarningMemo->setObjectName(QStringLiteral("WarningMemo"));
    WarningMemo->setReadOnly(true);
    WarningMemo->setMinimumSize(369, 241);
    WarningMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* column = new QVBoxLayout(this);
    column->addWidget(WarningMemo);
    // Beside a main window on a screen too narrow for that place, as near to it as fits.
    FitIntoScreen(*this);
}

// Puts an empty line before and after the first count lines: for a, b, c and a count of 2 the box
// gets "", a, b, "". A count beyond the list stops at its end.
void TWarningForm::Fill(const std::vector<std::string>& lines, size_t count)
{
    std::vector<std::string> shown = {""};
    for (size_t i = 0; i < count && i < lines.size(); ++i) shown.push_back(lines[i]);
    shown.push_back("");
    WarningMemo->setPlainText(JoinLines(shown, shown.size()));
    // This concerns the text box alone; a hidden window stays hidden until it is shown itself.
    WarningMemo->show();
}

}  // namespace kestramo::ui
