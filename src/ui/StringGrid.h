// OutGrid, the output page's string grid: one fixed row and one fixed column that stay in
// view while the cells scroll, editable cells of 60 pixels, and the geometry and cells the
// group table build computes.
#pragma once

#include "output/GroupTable.h"

#include <QTableWidget>

#include <string>

namespace kestramo::ui {

class TStringGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit TStringGrid(QWidget* parent = nullptr);

    // Takes the grid's cells, column and row counts and its place (top edge GridTop).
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
