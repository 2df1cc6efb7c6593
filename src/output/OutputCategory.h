// What "Go" on the output page does for the checked output category: cut the group out of
// the result file and build its table, or show the frequency file as text.
#pragma once

#include "output/GroupTable.h"
#include "output/OutputGroups.h"
#include "output/ResultReader.h"
#include "common/Prompts.h"
#include "scenario/Scenario.h"

#include <string>
#include <vector>

namespace kestramo {

// The output page's text box: a strip above the grid, or the full height.
inline constexpr int MemoStripHeight = 75;
inline constexpr int MemoFullHeight = 424;

struct TGoResult {
    // False when a message was given and the page should stay as it was (the result or
    // frequency file could not be read).
    bool Shown = false;
    // True for the frequency view: MemoLines fill the full-height text box, no grid, no graph.
    bool FrequencyView = false;
    // A group is shown: "See graph" may draw it.
    bool GraphRequested = false;
    std::vector<std::string> MemoLines;  // the text box's lines
    int MemoHeight = 0;                  // the text box's height in pixels
    TGroupGrid Grid;                     // the grid of a group
    TExtractOutcome Extraction = TExtractOutcome::Complete;
};

// The steps before the table build: the extraction and, for "Dw", the sign change of the
// water table (a depth becomes a level). GroupKey is set when a table was extracted; when
// nothing could be read the group table, GroupKey included, stays as it was.
TExtractOutcome ExtractCategory(TDataMod& d, const TOutputCategory& category, Prompts& prompts);

// The step after the table build: "FfA" and "A" hold percentages in GroupData while their
// texts stay fractions.
void ApplyPercentages(TDataMod& d, const TOutputCategory& category);

// Runs "Go" for a category on the data module, FileName naming the result file. For a
// group: extraction, table build with sep as decimal separator, percentages. For the
// frequency view: reads the ".frq" file beside it into TextLines (FileName keeps ".res"
// afterwards, or ".frq" when it could not be read).
TGoResult RunOutputCategory(TDataMod& d, const TOutputCategory& category, Prompts& prompts, char sep);

}  // namespace kestramo
