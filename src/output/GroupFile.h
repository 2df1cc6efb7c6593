// Group files (.prn): one output group as text columns for spreadsheets, readable back into
// the group table for graphs.
#pragma once

#include "common/Prompts.h"
#include "scenario/Scenario.h"

#include <string>
#include <string_view>

namespace kestramo {

inline constexpr const char* FrequencyGroupFileMessage =
    "This frequency group file is only meant for spreadsheet use. Graph cannot be made";

// The group file of the current group: GroupSource, the titles, header and rows of
// TextLines, and "#", each line ended by CR LF.
std::string GroupFileText(const TDataMod& d);

// Writes GroupFileText to path, replacing an old file only once the new one is complete.
// False when the file cannot be created (the message is shown); throws FileError when
// writing fails.
bool WriteGroupFile(const TDataMod& d, const std::string& path, Prompts& prompts);

// TextLines[0] to TextLines[TextLineCount - 1] (those that exist), each ended by CR LF: the
// frequency view's text as saved.
std::string TextLinesText(const TDataMod& d);
bool WriteTextLines(const TDataMod& d, const std::string& path, Prompts& prompts);

// Reads the group file named by FileName into the group table: GroupSource, GroupTitle1,
// GroupTitle2, GroupHeader, GroupKey, GroupColumnCount (by key), GroupRowCount, Nm and
// GroupData, with 0 for "-" and "n.a." cells and percentages for "A" and "FfA"; TextLines
// becomes the titles, header and rows, as after a table build. The cells are read where the
// writer put them, after the row label. Numbers are read with sep, else with the other of
// point and comma. Returns true when the group was read; otherwise the message is shown and
// the group table is unchanged (NotAGroupFile tells a frequency text apart).
bool ReadGroupFile(TDataMod& d, Prompts& prompts, char sep);

// The same on a group file's text already in memory; FileName is only used in messages.
bool ReadGroupText(TDataMod& d, std::string_view text, Prompts& prompts, char sep);

// The number of columns a group file of this key holds.
int GroupFileColumnCount(std::string_view key);

// After a group file was read: ColumnApplicable from the values, and the one-column groups
// put where the graphs draw them ("Dw" in column 5, "Zs" and "EaU" in column 6).
void PlaceGroupColumns(TDataMod& d);

}  // namespace kestramo
