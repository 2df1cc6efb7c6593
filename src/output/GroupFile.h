// Group files (.prn): one output group as text columns for spreadsheets, readable back into
// the group table for graphs.
#pragma once

#include "common/Prompts.h"
#include "output/GroupTable.h"
#include "output/OutputGroup.h"

#include <string>
#include <string_view>
#include <vector>

namespace kestramo {


// The group file of the group: GroupSource, the titles, header and rows of TextLines, and
// "#", each line ended by CR LF.
std::string GroupFileText(const TOutputGroup& g);

// Writes GroupFileText to path, replacing an old file only once the new one is complete.
// Throws FileError when the file cannot be created or written.
void WriteGroupFile(const TOutputGroup& g, const std::string& path);

// The lines, each ended by CR LF: the frequency view's text as saved.
std::string TextLinesText(const std::vector<std::string>& lines);
void WriteTextLines(const std::vector<std::string>& lines, const std::string& path);

enum class TGroupRead {
    Read,           // the group was read
    NotAGroupFile,  // a frequency text or another file (the message is shown)
    Failed,         // its table could not be read (the message is shown)
};

// Reads the group file at path into the group: GroupSource, GroupTitle1, GroupTitle2,
// GroupHeader, GroupKey, GroupColumnCount (by key), GroupRowCount, Nm, FileName (path) and
// GroupData, with 0 for "-" and "n.a." cells and percentages for "A" and "FfA"; TextLines
// becomes the titles, header and rows, as after a table build. The cells are read where the
// writer put them, after the row label. Numbers are read with sep, else with the other of
// point and comma. Unless the group was read, the group is unchanged. Throws FileError when the
// file cannot be read.
TGroupRead ReadGroupFile(const std::string& path, TOutputGroup& g, Prompts& prompts, char sep);

// The same on a group file's text already in memory, named path.
TGroupRead ReadGroupText(std::string_view text, const std::string& path, TOutputGroup& g, Prompts& prompts, char sep);

// The table of a group file read into g (ReadGroupText), as the output page's grid shows a
// group: the header of the group's titles, then a row per time step with the file's cells, a
// number (read with sep, else with the other of point and comma) as the grid shows it with sep,
// a "-" or "n.a." cell as it stands. A cell that is no number is shown as the file has it.
TGroupGrid GroupFileGrid(const TOutputGroup& g, char sep);
// The number of columns a group file of this key holds.
int GroupFileColumnCount(std::string_view key);

// After a group file was read: ColumnApplicable from the values, and the one-column groups
// put where the graphs draw them ("Dw" in column 5, "Zs" and "EaU" in column 6).
void PlaceGroupColumns(TOutputGroup& g);

}  // namespace kestramo
