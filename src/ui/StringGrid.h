// OutGrid, the output page's string grid: one fixed row and one fixed column that stay in
// view while the cells scroll, editable cells of 60 pixels, placed by the number of columns and
// rows of the group it shows. The cells' texts stand at the right, as numbers do; the time
// steps of the fixed column stand on the same line as the cells' texts.
#pragma once

#include "output/GroupTable.h"

#include <QTableWidget>

#include <string>

namespace kestramo::ui {

// Where the grid stands on the output page: its top edge, its highest height and the width of
// its columns, in pixels.
inline constexpr int GridTop = 104;
inline constexpr int GridMaxHeight = 356;
inline constexpr int GridDefaultColumnWidth = 60;

// The grid's place for a group of n data columns and rows time steps: left edge, width and
// height (the top edge is GridTop). The grid is as high as its rows and its frame of frame
// pixels, up to GridMaxHeight; when its rows need more, it is wider by the vertical scroll
// bar's width scrollBar.
struct TGridPlace {
    int Left = 0;
    int Width = 0;
    int Height = 0;
};
TGridPlace GridPlace(int n, int rows, int frame, int scrollBar);

class TStringGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit TStringGrid(QWidget* parent = nullptr);

    // Takes the grid's cells and column and row counts, and its place for them.
    void ShowGrid(const TGroupGrid& grid);

    // Counts and cells with the fixed row and column included: cell (0, 0) is the corner,
    // row 0 the header row, column 0 the time steps.
    int ColCount() const { return columnCount() + 1; }
    int RowCount() const { return rowCount() + 1; }
    std::string Cell(int column, int row) const;

    // The cells as they are now, edits included.
    TGroupGrid Cells() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* Corner = nullptr;
    QString CornerText;
};

}  // namespace kestramo::ui
