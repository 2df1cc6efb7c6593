// The current group as CSV for spreadsheets and scripts: a header row of the symbols, one
// row per time step, empty cells where the group file shows "-" or "n.a.", numbers in full
// precision with a point.
#pragma once

#include "output/OutputGroups.h"
#include "output/OutputGroup.h"
#include "common/Prompts.h"

#include <string>

namespace kestramo {

// Call after the table build and before the percentages: the values are those whose texts
// the group file shows (fractions for "FfA" and "A"). Lines end with CR LF.
std::string GroupCsvText(const TOutputGroup& g, const TOutputCategory& category);

// The same for the group as the output page holds it, after "Go" or a group file: "FfA" and
// "A" hold percentages, whose fractions are the numbers of up to 15 digits they came from.
// Empty for a group of no known category.
std::string CurrentGroupCsvText(const TOutputGroup& g);

// Writes CurrentGroupCsvText to path, replacing an old file only once the new one is complete.
// Throws FileError when the file cannot be created or written.
void WriteGroupCsv(const TOutputGroup& g, const std::string& path);

}  // namespace kestramo
