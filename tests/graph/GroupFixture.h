// Group tables for graph tests, filled directly as a table build would leave them.
#pragma once

#include "output/OutputGroup.h"

#include <map>
#include <string>
#include <vector>

namespace kestramo::test {

// A group of the given key whose columns hold the given values (one list per column, all of
// the same length); a column is applicable when it holds a value above 0, the water level's
// always. Nm is the row count, the steps are months.
inline TOutputGroup MakeGroup(const std::string& key, const std::map<int, std::vector<double>>& columns,
                          int columnCount)
{
    TOutputGroup d;
    d.GroupKey = key;
    d.GroupColumnCount = columnCount;
    d.Tst = "Month";
    d.GroupTitle1 = "\"Title one\" ";
    d.GroupTitle2 = "\"Title two\" ";
    d.FileName = "/runs/area.res";
    for (const auto& [c, values] : columns) {
        d.GroupData[c] = values;
        d.GroupRowCount = static_cast<int>(values.size());
        for (double v : values)
            if (v > 0) d.ColumnApplicable[c] = true;
    }
    if (key == "Dw") d.ColumnApplicable[5] = true;
    d.Nm = d.GroupRowCount;
    return d;
}

}  // namespace kestramo::test
