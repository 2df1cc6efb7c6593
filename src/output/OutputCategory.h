// What "Go" on the output page does for the checked output category: cut the group out of
// the result file and build its table, or show the frequency file as text.
#pragma once

#include "output/GroupTable.h"
#include "output/OutputGroups.h"
#include "output/ResultReader.h"
#include "common/Prompts.h"

#include <string>
#include <vector>

namespace kestramo {

struct TGoResult {
    // False when a message was given and the page should stay as it was (the result or
    // frequency file could not be read).
    bool Shown = false;
    // True for the frequency view: MemoLines fill the full-height text box, no grid, no graph.
    bool FrequencyView = false;
    // A group is shown: "See graph" may draw it.
    bool GraphRequested = false;
    std::vector<std::string> MemoLines;  // the text box's lines
    TGroupGrid Grid;                     // the grid of a group
    TExtractOutcome Extraction = TExtractOutcome::Complete;
    // The file worked on afterwards: the result file, or the frequency file when it could not
    // be read.
    std::string FileName;
};

// The steps before the table build: the extraction from the result file and, for "Dw", the
// sign change of the water table (a depth becomes a level). GroupKey is set when a table was
// extracted; when nothing could be read the group, GroupKey included, stays as it was.
TExtractOutcome ExtractCategory(const std::string& resultPath, int scenarioNm, const TOutputCategory& category,
                                TOutputGroup& g, Prompts& prompts);

// The same on a result file's text already in memory, named resultPath.
TExtractOutcome ExtractCategoryFromText(std::string_view text, const std::string& resultPath, int scenarioNm,
                                        const TOutputCategory& category, TOutputGroup& g, Prompts& prompts);
// The step after the table build: "FfA" and "A" hold percentages in GroupData while their
// texts stay fractions.
void ApplyPercentages(TOutputGroup& g, const TOutputCategory& category);

// Runs "Go" for a category on the results of the file fileName (any extension: the result file
// beside it is read; with exactPath a group is read from fileName itself). For a group:
// extraction, table build with sep as decimal separator, percentages. For the frequency view:
// the ".frq" file beside it is read.
TGoResult RunOutputCategory(const std::string& fileName, int scenarioNm, const TOutputCategory& category,
                            TOutputGroup& g, Prompts& prompts, char sep, bool exactPath = false);
// "Go" for a group on a result file's text already in memory, named resultPath: extraction,
// table build with sep as decimal separator, percentages. Nothing for the frequency view.
TGoResult RunOutputCategoryOnText(std::string_view text, const std::string& resultPath, const TOutputCategory& category,
                                  TOutputGroup& g, Prompts& prompts, char sep);

}  // namespace kestramo
