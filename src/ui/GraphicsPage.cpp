// The graphics page's widgets and their places.
#include "ui/GraphicsPage.h"

#include "graph/GraphRender.h"
#include "ui/Buttons.h"
#include "ui/Pictures.h"
#include "ui/QtText.h"

#include <QPainter>
#include <QPushButton>

namespace kestramo::ui {

namespace {

// The buttons stand in a row under the graph picture.
constexpr int ButtonRowFromBottom = 28;

}  // namespace

TGraphImage::TGraphImage(QWidget* parent) : QWidget(parent) {}

void TGraphImage::paintEvent(QPaintEvent*)
{
    if (Image.isNull()) return;
    QPainter painter(this);
    // Stretched to the area; smoothly, when the area is larger than the picture.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, rect().size() != Image.size() || devicePixelRatioF() != 1);
    painter.drawImage(rect(), Image);
}

TGraphicsPage::TGraphicsPage(TDesktop& desktop, QWidget* parent)
    : QWidget(parent), Desktop(desktop), DataMod(desktop.DataMod), State(desktop.State), Prompts(desktop.Prompts)
{
    Graph = new TGraphImage(this);
    Graph->setObjectName(QStringLiteral("GraphImage"));
    Graph->hide();
    Salt = new TPictureWidget(TPicture::SaltDecor, this);
    Salt->setObjectName(QStringLiteral("SaltImage2"));
    // Created in their tab order: "Save graph", "Open graph ", "Symbols", "Output file", "Group file".
    SaveGraph = NamedButton("Save graph", "SaveGraph_Button", "Saves the graph as bitmap (*.BMP) file", this);
    SeeGraph = NamedButton("Open graph ", "SeeGraphButton", "Opens a graph (*.BMP file) that was saved previously", this);
    ShowSymbols = NamedButton("Symbols", "ShowSymbolsButton", "Shows a list of output symbols", this);
    OutputFile = NamedButton("Output file", "OutputFileButton", "Open another existing output file", this);
    GroupFile = NamedButton("Group file", "GroupFileButton", "Opens another existing *PRN file with selected data for graphics", this);
    // No graph yet.
    SaveGraph->setEnabled(false);
    ShowSymbols->setEnabled(false);
    setMinimumSize(GraphWidth, GraphHeight + 35);
    PlaceWidgets();
}

void TGraphicsPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceWidgets();
}

// The image along the top, as wide as the page and as much taller than the picture as the
// window is made taller than its own size; the decorative picture 12 pixels from the right
// edge and 50 from the bottom; the buttons at their design places under the image.
void TGraphicsPage::PlaceWidgets()
{
    const int w = std::max(width(), minimumWidth());
    const int h = std::max(height(), minimumHeight());
    const int grown = Desktop.PageGrowth ? Desktop.PageGrowth().height() : 0;
    Graph->setGeometry(0, 0, w, GraphHeight + grown);
    const QSize salt = DesignSize(TPicture::SaltDecor);
    Salt->setGeometry(w - 12 - salt.width(), h - 50 - salt.height(), salt.width(), salt.height());
    const int y = h - ButtonRowFromBottom;
    GroupFile->setGeometry(245, y, 84, 25);
    OutputFile->setGeometry(341, y, 84, 25);
    ShowSymbols->setGeometry(437, y, 84, 25);
    SaveGraph->setGeometry(536, y, 89, 25);
    SeeGraph->setGeometry(640, y, 97, 25);
}

}  // namespace kestramo::ui
