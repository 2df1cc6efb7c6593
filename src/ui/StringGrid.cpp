// The output page's string grid. The fixed row and column are the table's headers, so they
// stay in view while the cells scroll; the corner button shows the corner cell's text.
#include "ui/StringGrid.h"

#include "ui/QtText.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHeaderView>
#include <QStyleOptionHeader>
#include <QStylePainter>

namespace kestramo::ui {

namespace {

constexpr int RowHeight = 24;

QString ItemText(const QTableWidgetItem* item) { return item ? item->text() : QString(); }

}  // namespace

TStringGrid::TStringGrid(QWidget* parent) : QTableWidget(parent)
{
    horizontalHeader()->setDefaultSectionSize(GridDefaultColumnWidth);
    horizontalHeader()->setMinimumSectionSize(8);
    horizontalHeader()->setFixedHeight(RowHeight);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setSectionsClickable(false);
    verticalHeader()->setDefaultSectionSize(RowHeight);
    verticalHeader()->setMinimumSectionSize(8);
    verticalHeader()->setFixedWidth(GridDefaultColumnWidth);
    verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->setSectionsClickable(false);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    Corner = findChild<QAbstractButton*>();
    if (Corner) Corner->installEventFilter(this);
}

TGridPlace GridPlace(int n, int rows)
{
    TGridPlace place;
    place.Left = (7 - n) * 30 + 60;
    place.Width = (n + 1) * 61 + 4;
    place.Height = static_cast<int>(std::min<long long>((rows + 1LL) * 24 + 12, GridMaxHeight));
    return place;
}

void TStringGrid::ShowGrid(const TGroupGrid& grid)
{
    clear();
    setColumnCount(std::max(grid.ColumnCount - 1, 0));
    setRowCount(std::max(grid.RowCount - 1, 0));
    const auto cell = [&grid](int c, int r) {
        return c < static_cast<int>(grid.Cells.size()) && r < static_cast<int>(grid.Cells[c].size())
                   ? ToQt(grid.Cells[c][r])
                   : QString();
    };
    CornerText = cell(0, 0);
    for (int c = 1; c < grid.ColumnCount; ++c) setHorizontalHeaderItem(c - 1, new QTableWidgetItem(cell(c, 0)));
    for (int r = 1; r < grid.RowCount; ++r) {
        setVerticalHeaderItem(r - 1, new QTableWidgetItem(cell(0, r)));
        for (int c = 1; c < grid.ColumnCount; ++c) setItem(r - 1, c - 1, new QTableWidgetItem(cell(c, r)));
    }
    const TGridPlace place = GridPlace(grid.ColumnCount - 1, grid.RowCount - 1);
    setGeometry(place.Left, GridTop, place.Width, place.Height);
    scrollToTop();
}

std::string TStringGrid::Cell(int column, int row) const
{
    if (column == 0 && row == 0) return FromQt(CornerText);
    if (row == 0) return FromQt(ItemText(horizontalHeaderItem(column - 1)));
    if (column == 0) return FromQt(ItemText(verticalHeaderItem(row - 1)));
    return FromQt(ItemText(item(row - 1, column - 1)));
}

TGroupGrid TStringGrid::Cells() const
{
    TGroupGrid grid;
    grid.ColumnCount = ColCount();
    grid.RowCount = RowCount();
    grid.Cells.resize(grid.ColumnCount);
    for (int c = 0; c < grid.ColumnCount; ++c)
        for (int r = 0; r < grid.RowCount; ++r) grid.Cells[c].push_back(Cell(c, r));
    return grid;
}

// The corner button paints itself as an empty header section; here it carries the corner
// cell's text ("Month", "Week" or "Day").
bool TStringGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != Corner || event->type() != QEvent::Paint) return QTableWidget::eventFilter(watched, event);
    QStylePainter painter(Corner);
    QStyleOptionHeader option;
    option.initFrom(Corner);
    option.rect = Corner->rect();
    option.position = QStyleOptionHeader::OnlyOneSection;
    option.text = CornerText;
    option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    painter.drawControl(QStyle::CE_Header, option);
    return true;
}

}  // namespace kestramo::ui
