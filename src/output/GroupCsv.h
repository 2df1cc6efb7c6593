// The current group as CSV for spreadsheets and scripts: a header row of the symbols, one
// row per time step, empty cells where the group file shows "-" or "n.a.", numbers in full
// precision with a point.
#pragma once

#include "output/OutputGroups.h"
#include "output/OutputGroup.h"

#include <string>

namespace kestramo {

// Call after the table build and before the percentages: the values are those whose texts
// the group file shows (fractions for "FfA" and "A"). Lines end with CR LF.
std::string GroupCsvText(const TOutputGroup& g, const TOutputCategory& category);

}  // namespace kestramo
