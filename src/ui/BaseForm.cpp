// The base window with its status bar.
#include "ui/BaseForm.h"

#include "ui/QtText.h"

#include <QLabel>
#include <QStatusBar>

namespace kestramo::ui {

TBaseForm::TBaseForm(QWidget* parent, Qt::WindowFlags flags) : QMainWindow(parent, flags)
{
    setWindowTitle(QStringLiteral("Base Form"));
    QFont f = font();
    f.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    f.setPixelSize(13);
    setFont(f);
    // The status text is a label in the bar: action hints cover it while the pointer is on
    // them and leave it in view again afterwards.
    StatusPanel = new QLabel(this);
    StatusPanel->setObjectName(QStringLiteral("StatusBar1"));
    StatusPanel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statusBar()->addWidget(StatusPanel, 1);
    statusBar()->setSizeGripEnabled(false);
}

void TBaseForm::ShowStatus(const std::string& text)
{
    StatusPanel->setText(ToQt(text));
    statusBar()->clearMessage();
    StatusPanel->repaint();
}

QString TBaseForm::StatusText() const { return StatusPanel->text(); }

}  // namespace kestramo::ui
