// The input page's widgets and its view of the controls.
#include "ui/InputPage.h"

#include "common/NumberText.h"
#include "scenario/PageRules.h"
#include "ui/Explanations.h"
#include "ui/QtText.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kestramo::ui {

// A path too long for its room shows its start and end with an ellipsis in the middle; the
// whole path is the tooltip. It never asks for more room than a few characters.
class TPathLabel : public QLabel {
public:
    explicit TPathLabel(QWidget* parent) : QLabel(parent) {}
    // The width asked for is eight average characters of the current font, whatever the text.
    // QLabel's own hint for a plain one-line text grows with it, so a long path would otherwise
    // push the whole button row, and with it the page, wider.
    QSize minimumSizeHint() const override
    {
        return {fontMetrics().averageCharWidth() * 8, QLabel::minimumSizeHint().height()};
    }

protected:
    // Draws the text itself without calling QLabel's painting, so settings such as the label's
    // alignment have no effect here. The shortened text is worked out afresh from the current
    // width at each painting, and text() still returns the whole path.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect room = contentsRect();
        painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideMiddle, room.width()));
    }
};

namespace {

using C = TPageControl;

// Heading is a bare pointer, so it must point to text that lives as long as the program, as a
// literal does. The order of Fields is the order on the page, filled row by row.
struct TSection {
    const char* Heading;
    std::vector<C> Fields;
};

// The page's sections, top to bottom; each row holds up to four labelled fields.
const std::vector<TSection>& Sections()
{
    // Built at the first call and kept, so the reference returned stays valid. A control belongs
    // in the table once only, because BuildFields files it under its id and a second entry would
    // replace the first. Title1, Title2, Drainage and WellsPump must be present: BuildFields looks
    // them up afterwards and uses them without a null test.
    static const std::vector<TSection> sections = {
        {"1 Titles", {C::Title1, C::Title2}},
        {"2 Area, number and kind of time steps, presence of drains",
         {C::TotArea, C::Months, C::TimeStep, C::Drainage}},
        {"3 Irrigated area fractions and rice crops", {C::AreaA, C::AreaB, C::RiceA, C::RiceB}},
        {"4 Canal losses and bypass", {C::Losses, C::Bypass}},
        {"5 Field irrigation, rain and evaporation",
         {C::IrrA, C::IrrB, C::Rain, C::EvapA, C::EvapB, C::EvapU}},
        {"6 Storage efficiencies", {C::StorEffA, C::StorEffB, C::StorEffU}},
        {"7 Ground water flow through the aquifer", {C::GrwtIn, C::GrwtOut}},
        {"8 Surface water", {C::SurfDrA, C::SurfDrB, C::SurfInU, C::SurfOutU}},
        {"9 Wells", {C::WellsPump, C::WellsUse}},
        {"10 Soil layers: thickness, total and drainable porosity, leaching efficiency",
         {C::RootZone, C::TransZone, C::AquifZone, C::TotPorRoot, C::TotPorTrans,
          C::TotPorAquif, C::EffPorRoot, C::EffPorTrans, C::EffPorAquif, C::LeachEffRoot,
          C::LeachEffTrans, C::LeachEffAquif}},
        {"11 Water table", {C::DepthWT, C::CritDepth}},
        {"12 Salinity of incoming water", {C::IrrSal, C::GrwtSalIn, C::RainSal}},
        {"13 Initial salinities", {C::InitSalRootA, C::InitSalRootB, C::InitSalRootU,
                                   C::InitSalTrans, C::InitSalTransA, C::InitSalTransB,
                                   C::InitSalAquif}},
        {DrainageHeading, {C::DrainDepth, C::QH1, C::QH2, C::DrControl, C::DrReuse}},
    };
    return sections;
}

// Fields per row: the soil layers in three columns (root zone, transition zone, aquifer).
int Columns(const TSection& s) { return s.Fields.size() == 12 ? 3 : 4; }

QLabel* HeadingLabel(const char* text, QWidget* parent)
{
    auto* label = new QLabel(ToQt(text), parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

}  // namespace

// SavedDecimalSeparator is copied here into a const member, so the state must hold the right
// character before the page is made; a later change of the state does not reach the page.
TInputPage::TInputPage(TDesktop& desktop, QWidget* parent)
    : QWidget(parent),
      Desktop(desktop),
      DataMod(desktop.DataMod),
      Prompts(desktop.Prompts),
      SavedDecimalSeparator(desktop.State.SavedDecimalSeparator)
{
    auto* explain = new QGridLayout;
    ExplainEdit1 = new QLineEdit(ToQt(ExplainStart1), this);
    ExplainEdit2 = new QLineEdit(ToQt(ExplainStart2), this);
    for (QLineEdit* e : {ExplainEdit1, ExplainEdit2}) {
        e->setReadOnly(true);
        e->setFixedWidth(601);
        // A click on an explanation box leaves the focus in the field being edited, so reading or
        // clicking there sets off no exit check.
        e->setFocusPolicy(Qt::NoFocus);
        e->setStyleSheet(QStringLiteral("QLineEdit { background: #fdf8e4; color: #202020; }"));
    }
    ExplainEdit1->setObjectName(QStringLiteral("ExplainEdit1"));
    // ShowExplanation hides the upper box for short explanations. Keeping its room while hidden
    // stops the lower box and all the fields from jumping up and down as the focus moves.
    QSizePolicy keepPlace = ExplainEdit1->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    ExplainEdit1->setSizePolicy(keepPlace);
    ExplainEdit2->setObjectName(QStringLiteral("ExplainEdit2"));
    explain->addWidget(new QLabel(QStringLiteral("Explanation"), this), 0, 0);
    explain->addWidget(ExplainEdit1, 0, 1);
    explain->addWidget(new QLabel(QStringLiteral("of symbol"), this), 1, 0);
    explain->addWidget(ExplainEdit2, 1, 1);
    explain->setColumnStretch(2, 1);

    FieldBox = new QScrollArea(this);
    FieldBox->setObjectName(QStringLiteral("FieldBox"));
    // The scroll area becomes the owner of the widget, which BuildFields returns without a parent.
    FieldBox->setWidget(BuildFields());
    FieldBox->setWidgetResizable(true);

    // The three buttons get no handlers here. The main window connects them through SaveRunButton,
    // OpenButton and SymbolsButton, and keeps " Save / run " enabled or disabled together with its
    // InputSave action.
    SaveRun = new QPushButton(QStringLiteral(" Save / run "), this);
    SaveRun->setObjectName(QStringLiteral("SaveRunButton"));
    SaveRun->setToolTip(QStringLiteral("Save the data into a datafile and run the program with these"));
    Open = new QPushButton(QStringLiteral(" Open "), this);
    Open->setObjectName(QStringLiteral("OpenButton"));
    Open->setToolTip(QStringLiteral("Open an existing datafile"));
    Symbols = new QPushButton(QStringLiteral("Symbols"), this);
    Symbols->setObjectName(QStringLiteral("InputSymbols_Button"));
    Symbols->setToolTip(QStringLiteral("Shows a list of symbols used in the input file"));
    Filename_Label = new QLabel(QStringLiteral("File"), this);
    Filename_Label->setObjectName(QStringLiteral("Filename_Label"));
    FileNameLabel = new TPathLabel(this);
    FileNameLabel->setObjectName(QStringLiteral("FileNameLabel"));
    Filename_Label->hide();
    FileNameLabel->hide();
    for (QPushButton* b : {SaveRun, Open, Symbols}) b->setFixedWidth(110);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Open);
    buttons->addWidget(SaveRun);
    buttons->addSpacing(12);
    buttons->addWidget(Filename_Label);
    // The path and the empty stretch after it share the spare width of the row at 4 to 1, which
    // keeps "Symbols" at the right edge even while the path is hidden.
    buttons->addWidget(FileNameLabel, 4);
    buttons->addStretch(1);
    buttons->addWidget(Symbols);

    auto* page = new QVBoxLayout(this);
    page->addLayout(explain);
    page->addWidget(FieldBox, 1);
    page->addLayout(buttons);

    // This box is in no layout: it floats over the page, and resizeEvent keeps it in the middle.
    Progress = new QLabel(this);
    Progress->setObjectName(QStringLiteral("ProgressMemo"));
    Progress->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Progress->setFixedSize(300, 76);
    Progress->setStyleSheet(QStringLiteral(
        "QLabel { background: #fffbe0; border: 2px solid #6b8e23; font-weight: bold; padding: 6px; }"));
    Progress->hide();

    // This has to follow BuildFields. The page view finds its controls in the maps filled there,
    // and with empty maps SetText and SetIndex would silently do nothing.
    PutStartTexts(*this);
}

// Makes a label and a control for each field of Sections, files both under the control's id, lays
// them out in one grid per section and has Watch follow their events. The signals with a job
// beyond marking the page as edited are connected at the end, when every control exists.
QWidget* TInputPage::BuildFields()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    for (const TSection& section : Sections()) {
        QLabel* heading = HeadingLabel(section.Heading, box);
        column->addSpacing(4);
        column->addWidget(heading);
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(8);
        const int perRow = Columns(section);
        for (size_t i = 0; i < section.Fields.size(); ++i) {
            const TPageControlInfo& info = PageControlInfo(section.Fields[i]);
            auto* label = new QLabel(ToQt(info.Caption), box);
            label->setObjectName(ToQt(info.LabelName));
            label->setMinimumWidth(60);
            QWidget* control = nullptr;
            if (info.Kind == TControlKind::List) {
                auto* combo = new QComboBox(box);
                // The time step has its own choices; any other list field is a no/yes choice.
                const auto& items = info.Id == C::TimeStep ? TimeStepItems() : NoYesItems();
                for (const char* item : items) combo->addItem(ToQt(item));
                combo->setFixedWidth(84);
                control = combo;
            } else {
                auto* edit = new QLineEdit(box);
                edit->setFixedWidth(info.Kind == TControlKind::Text ? 420 : 84);
                control = edit;
            }
            control->setObjectName(ToQt(info.ControlName));
            // What the user types or chooses marks the page as edited; what the program puts
            // into it does not.
            if (auto* combo = qobject_cast<QComboBox*>(control))
                connect(combo, &QComboBox::activated, this, [this] { Edited = true; });
            else
                connect(static_cast<QLineEdit*>(control), &QLineEdit::textEdited, this, [this] { Edited = true; });
            Controls[info.Id] = control;
            Labels[info.Id] = label;
            // A field takes two grid columns, one for the label and one for the control. With four
            // fields a row, i = 5 gives row 1 and column 2, so the label stands in column 2 and
            // the control in column 3. In the soil layers, with three a row, i = 5 gives row 1 and
            // column 4.
            const int row = static_cast<int>(i) / perRow;
            const int col = static_cast<int>(i) % perRow * 2;
            // A text field has row i to itself, and its control spans columns 1 to 7, the rest of
            // the width that four ordinary fields take.
            if (info.Kind == TControlKind::Text) {
                grid->addWidget(label, static_cast<int>(i), 0);
                grid->addWidget(control, static_cast<int>(i), 1, 1, 7, Qt::AlignLeft);
            } else {
                grid->addWidget(label, row, col);
                grid->addWidget(control, row, col + 1);
            }
            // Watch reads both map entries with [], so they must be filled by now; a missing one
            // would come back as a null pointer.
            Watch(info.Id);
        }
        // Four fields use columns 0 to 7. The empty column 8 takes the spare width, so the fields
        // stay together at the left.
        grid->setColumnStretch(8, 1);
        column->addLayout(grid);
        // The texts are compared, not the pointers. This heading is filed as the label of Line14,
        // so SetEnabled can grey it like a field's label although Line14 has no control.
        if (section.Heading == std::string(DrainageHeading)) {
            heading->setObjectName(QStringLiteral("Line14Label"));
            Labels[C::Line14] = heading;
        }
    }
    column->addStretch(1);

    static_cast<QLineEdit*>(Control(C::Title1))->setToolTip(QStringLiteral("The title also appears in the graphics"));
    static_cast<QLineEdit*>(Control(C::Title2))->setToolTip(QStringLiteral("This title also appears in the graphics"));
    // QComboBox sends activated only for a choice by the user, so filling the page from a record
    // does not run DrainageComboChange. The edited mark was connected earlier and is therefore
    // already set when it runs.
    connect(static_cast<QComboBox*>(Control(C::Drainage)), &QComboBox::activated, this,
            [this] { DrainageComboChange(); });
    // Unlike textEdited, textChanged is also sent when the program puts a different text into the
    // field, so EditPumpingChange runs for opened files as well as for typing.
    connect(static_cast<QLineEdit*>(Control(C::WellsPump)), &QLineEdit::textChanged, this,
            [this] { EditPumpingChange(); });
    return box;
}

// Enters the label and the control under the same id, so eventFilter can get from either widget to
// its field.
void TInputPage::Watch(TPageControl c)
{
    Controls[c]->installEventFilter(this);
    Labels[c]->installEventFilter(this);
    Watched[Controls[c]] = c;
    Watched[Labels[c]] = c;
}

// The texts and choices the page shows before any file is opened.
std::string TInputPage::Text(TPageControl c) const
{
    if (auto* edit = qobject_cast<QLineEdit*>(Control(c))) return FromQt(edit->text());
    if (auto* combo = qobject_cast<QComboBox*>(Control(c))) return FromQt(combo->currentText());
    return {};
}

// setText does not send textEdited, so filling the page leaves Edited as it is. For a list, or an
// id without a control, nothing happens.
void TInputPage::SetText(TPageControl c, const std::string& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(Control(c))) edit->setText(ToQt(text));
}

// Returns -1 for a field that is not a list, the same value a list gives when nothing is chosen.
int TInputPage::Index(TPageControl c) const
{
    auto* combo = qobject_cast<QComboBox*>(Control(c));
    return combo ? combo->currentIndex() : -1;
}

void TInputPage::SetIndex(TPageControl c, int index)
{
    if (auto* combo = qobject_cast<QComboBox*>(Control(c))) combo->setCurrentIndex(index);
}

void TInputPage::SetEnabled(TPageControl c, bool enabled)
{
    if (QWidget* control = Control(c)) control->setEnabled(enabled);
    if (QLabel* label = Label(c)) label->setEnabled(enabled);
}

// Uses find because [] would add an empty entry for an unknown id. Callers get null for an id
// without a control, such as Line14.
QWidget* TInputPage::Control(TPageControl c) const
{
    const auto it = Controls.find(c);
    return it == Controls.end() ? nullptr : it->second;
}

QLabel* TInputPage::Label(TPageControl c) const
{
    const auto it = Labels.find(c);
    return it == Labels.end() ? nullptr : it->second;
}

void TInputPage::ScrollToTop() { FieldBox->verticalScrollBar()->setValue(0); }

void TInputPage::ShowExplanation(const std::string& text)
{
    const TExplanationLines lines = SplitExplanation(text);
    // When the explanation fits the lower box, the upper one is only hidden and keeps its old
    // text.
    ExplainEdit1->setVisible(lines.ShowUpper);
    if (lines.ShowUpper) ExplainEdit1->setText(ToQt(lines.Upper));
    ExplainEdit2->setText(ToQt(lines.Lower));
    // setText leaves the cursor at the end, which would scroll a long text to its tail; position 0
    // shows its beginning.
    ExplainEdit1->setCursorPosition(0);
    ExplainEdit2->setCursorPosition(0);
}

void TInputPage::ShowFileName(const std::string& path)
{
    FileNameLabel->setText(ToQt(path));
    FileNameLabel->setToolTip(ToQt(path));
    FileNameLabel->show();
    Filename_Label->show();
    // " Save / run " proposes the name of the file last opened or saved.
    Desktop.Dialogs.SetProposedName(TFileDialog::InputSave, FileNamePart(path));
}

void TInputPage::ShowProgress(const std::string& firstLine)
{
    Progress->setText(ToQt(firstLine));
    Progress->show();
    Progress->raise();
    // repaint draws at once. An update would wait for the event loop, which does not turn while a
    // handler is still busy.
    Progress->repaint();
}

// Only adds to the text, so ShowProgress must have opened the box before. The box has a fixed size
// and does not grow with its lines.
void TInputPage::AddProgress(const std::string& line)
{
    Progress->setText(Progress->text() + '\n' + ToQt(line));
    Progress->repaint();
}

void TInputPage::HideProgress()
{
    Progress->clear();
    Progress->hide();
}

void TInputPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // On a page 750 wide and 400 high, the box of 300 by 76 goes to (225, 162).
    Progress->move((width() - Progress->width()) / 2, (height() - Progress->height()) / 2);
}

// A press on a label explains the symbol, entering a field explains the field, and leaving it runs
// its check. The event is always passed on, so the widget still handles it as usual.
bool TInputPage::eventFilter(QObject* watched, QEvent* event)
{
    const auto it = Watched.find(watched);
    if (it != Watched.end()) {
        const TPageControl c = it->second;
        // Watched holds the label and the control under one id; this comparison tells which of the
        // two got the event.
        const bool isLabel = watched == Labels[c];
        if (isLabel && event->type() == QEvent::MouseButtonPress) {
            ShowExplanation(LabelExplanation(c));
        } else if (!isLabel && event->type() == QEvent::FocusIn) {
            ShowExplanation(FieldExplanation(c));
        } else if (!isLabel && event->type() == QEvent::FocusOut) {
            // Leaving the field for a message box or another window is no exit, and neither is
            // the focus going from a field that a check has just disabled.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                static_cast<QWidget*>(watched)->isEnabled())
                RunExitCheck(c);
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace kestramo::ui
