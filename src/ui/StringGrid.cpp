// The output page's string grid. The fixed row and column are the table's headers, so they
// stay in view while the cells scroll; the corner button shows the corner cell's text.
#include "ui/StringGrid.h"

#include "ui/QtText.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStyleOptionHeader>
#include <QStylePainter>

namespace kestramo::ui {

namespace {

constexpr int RowHeight = 24;

QString ItemText(const QTableWidgetItem* item) { return item ? item->text() : QString(); }

// Where an item view puts the text of a cell: the blanks around a cell's text left out, the
// text at the right with the style's margin, in the middle of the cell above its grid line.
class TCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        return QStyledItemDelegate::displayText(value, locale).trimmed();
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
};

// The fixed column: the header's sections, each with its time step drawn where the cells of
// its row draw their texts, so that the two stand on one line.
class TRowLabels : public QHeaderView {
public:
    explicit TRowLabels(QTableView* table) : QHeaderView(Qt::Vertical, table), Table(table) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        const QString text = model() ? model()->headerData(logicalIndex, Qt::Vertical).toString() : QString();
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = rect;
        option.section = logicalIndex;
        // The style changes the painter's state as it draws; the label is drawn on the state
        // the section began with.
        painter->save();
        style()->drawControl(QStyle::CE_Header, &option, painter, this);
        painter->restore();

        // The label drawn as the table draws a cell's text: in the section above the grid
        // line, with the table's font and the style's margins.
        QStyleOptionViewItem item;
        item.initFrom(Table);
        item.rect = rect.adjusted(0, 0, 0, Table->showGrid() ? -1 : 0);
        item.font = Table->font();
        item.fontMetrics = QFontMetrics(item.font);
        item.text = text;
        item.features = QStyleOptionViewItem::HasDisplay;
        item.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        item.textElideMode = Qt::ElideNone;
        item.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        item.palette.setColor(QPalette::Text, palette().color(QPalette::ButtonText));
        painter->save();
        Table->style()->drawControl(QStyle::CE_ItemViewItem, &item, painter, Table);
        painter->restore();
    }

private:
    QTableView* Table;
};

}  // namespace

TStringGrid::TStringGrid(QWidget* parent) : QTableWidget(parent)
{
    setVerticalHeader(new TRowLabels(this));
    setItemDelegate(new TCellDelegate(this));
    horizontalHeader()->setDefaultSectionSize(GridDefaultColumnWidth);
    horizontalHeader()->setMinimumSectionSize(8);
    horizontalHeader()->setFixedHeight(RowHeight);
    horizontalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    horizontalHeader()->setSectionsClickable(false);
    // The last column takes what the grid's width leaves.
    horizontalHeader()->setStretchLastSection(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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

TGridPlace GridPlace(int n, int rows, int frame, int scrollBar)
{
    TGridPlace place;
    place.Left = (7 - n) * 30 + 60;
    place.Width = (n + 1) * 61 + 4;
    const long long height = (rows + 1LL) * RowHeight + 2LL * frame;
    place.Height = static_cast<int>(std::min<long long>(height, GridMaxHeight));
    if (height > GridMaxHeight) place.Width += scrollBar;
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
    const TGridPlace place = GridPlace(grid.ColumnCount - 1, grid.RowCount - 1, frameWidth(),
                                       style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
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
