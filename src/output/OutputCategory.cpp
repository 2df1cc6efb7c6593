// The Go button's work on the data module; see OutputCategory.h.
#include "output/OutputCategory.h"

#include "common/NumberText.h"

namespace kestramo {

TExtractOutcome ExtractCategory(TDataMod& d, const TOutputCategory& category, Prompts& prompts)
{
    const TExtractOutcome outcome = ExtractGroup(d, std::string(category.Extraction), prompts);
    if (!GroupTableFilled(outcome)) return outcome;
    d.GroupKey = category.GroupKey;
    if (category.After == TAfterExtraction::NegateColumn5)
        for (double& v : d.GroupData[5]) v = -v;
    return outcome;
}

void ApplyPercentages(TDataMod& d, const TOutputCategory& category)
{
    if (category.After != TAfterExtraction::PercentAfterBuild) return;
    for (int c = 1; c <= d.GroupColumnCount; ++c)
        for (double& v : d.GroupData[c]) v *= 100;
}

TGoResult RunOutputCategory(TDataMod& d, const TOutputCategory& category, Prompts& prompts, char sep)
{
    TGoResult result;
    if (category.After == TAfterExtraction::ShowFrequencies) {
        d.FileName = ReplaceExtension(d.FileName, ".frq");
        if (!ReadTextFile(d, d.FileName, prompts)) return result;
        result.Shown = true;
        result.FrequencyView = true;
        result.MemoHeight = MemoFullHeight;
        result.MemoLines.assign(d.TextLines.begin(), d.TextLines.begin() + d.TextLineCount);
        d.FileName = ReplaceExtension(d.FileName, ".res");
        return result;
    }
    result.Extraction = ExtractCategory(d, category, prompts);
    if (!GroupTableFilled(result.Extraction)) return result;
    result.Grid = BuildGroupTable(d, std::string(category.TableName), sep);
    ApplyPercentages(d, category);
    result.Shown = true;
    result.GraphRequested = true;
    result.MemoHeight = MemoStripHeight;
    result.MemoLines = GroupTextLines(d);
    return result;
}

}  // namespace kestramo
