// The output group: one group of output quantities cut out of a result file or read from a group
// file, as a small column store with its titles and texts. The table view, the group files and
// the graphs all read it.
#pragma once

#include "common/OneBased.h"

#include <string>
#include <vector>

namespace kestramo {

inline constexpr int GroupColumns = 7;

struct TOutputGroup {
    std::string GroupKey;  // "CrA", "Cxf", "Zs", "Gd", "Dw", "LrA", "RrA", "It", "FfA", "EaU", "A" (or a group file's "Kr")
    // Column c holds one value per time step; index i is record i of the result file. A value
    // that does not apply is -1 (0 in a group read from a group file).
    TOneBased<std::vector<double>, GroupColumns> GroupData;
    int GroupRowCount = 0;
    int GroupColumnCount = 0;  // the extraction's count, then the count the table shows
    TOneBased<std::vector<std::string>, GroupColumns> GroupCellTexts;  // grid texts, rows 1..GroupRowCount
    std::string GroupTitle1, GroupTitle2, GroupHeader, GroupSource;
    // Column c holds at least one value above 0 (the water level always counts).
    TOneBased<bool, GroupColumns> ColumnApplicable;
    // The group as text: the two titles, the header and one line per time step.
    std::vector<std::string> TextLines;

    // What the rows are and where they came from, for the graph's axis, caption and footer.
    std::string Tst;        // time-step kind of the rows: "Month", "Week" or "Day"
    int Nm = 0;             // time steps on the time axis: the rows
    int NS = 1;             // seasons per time step
    std::string FileName;   // the result or group file the group came from
};

}  // namespace kestramo
