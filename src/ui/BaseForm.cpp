// The base window with its status bar.
#include "ui/BaseForm.h"

#include "ui/QtText.h"

#include <QLabel>
#include <QStatusBar>

namespace kestramo::ui {

namespace {

// The status text, wrapped on its lines; a text too long even for those (in a window made
// very narrow) shows whole as the tooltip.
class TStatusLabel : public QLabel {
public:
    explicit TStatusLabel(QWidget* parent) : QLabel(parent)
    {
        setWordWrap(true);
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    void SetStatus(const QString& text)
    {
        setText(text);
        UpdateTip();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        UpdateTip();
    }

private:
    void UpdateTip()
    {
        // Before the bar is laid out there is nothing to measure.
        const bool fits = width() <= 0 || heightForWidth(width()) <= height();
        setToolTip(fits ? QString() : text());
    }
};

}  // namespace

TBaseForm::TBaseForm(QWidget* parent, Qt::WindowFlags flags) : QMainWindow(parent, flags)
{
    setWindowTitle(QStringLiteral("Base Form"));
    QFont f = font();
    f.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    f.setPixelSize(13);
    setFont(f);
    // The status text is a label in the bar: action hints cover it while the pointer is on
    // them and leave it in view again afterwards.
    Status = new TStatusLabel(this);
    Status->setObjectName(QStringLiteral("StatusBar1"));
    Status->setFixedHeight(Status->fontMetrics().lineSpacing() * StatusLines + 2);
    statusBar()->addWidget(Status, 1);
    statusBar()->setSizeGripEnabled(false);
}

void TBaseForm::ShowStatus(const std::string& text)
{
    static_cast<TStatusLabel*>(Status)->SetStatus(ToQt(text));
    statusBar()->clearMessage();
    Status->repaint();
}

QString TBaseForm::StatusText() const { return Status->text(); }

}  // namespace kestramo::ui
