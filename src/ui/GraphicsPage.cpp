// The graphics page's widgets.
#include "ui/GraphicsPage.h"

#include "ui/Pictures.h"

#include <QGridLayout>

namespace kestramo::ui {

TGraphicsPage::TGraphicsPage(QWidget* parent) : QWidget(parent)
{
    Salt = new TPictureWidget(TPicture::SaltDecor, this);
    Salt->setObjectName(QStringLiteral("SaltImage2"));
    Salt->setFixedSize(DesignSize(TPicture::SaltDecor));
    // The picture keeps its distance to the page's bottom right corner.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 12, 50);
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(0, 1);
    grid->addWidget(Salt, 1, 1);
}

}  // namespace kestramo::ui
