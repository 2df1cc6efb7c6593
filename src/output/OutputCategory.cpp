// The Go button's work; see OutputCategory.h.
#include "output/OutputCategory.h"

#include "common/Errors.h"
#include "common/NumberText.h"

namespace kestramo {

namespace {

// What follows the extraction of a category's group.
TExtractOutcome Extracted(TExtractOutcome outcome, const TOutputCategory& category, TOutputGroup& g)
{
    // Without a filled table the data in g are not from this extraction, so neither the key nor
    // the sign of column 5 may be touched.
    if (!GroupTableFilled(outcome)) return outcome;
    g.GroupKey = category.GroupKey;
    if (category.After == TAfterExtraction::NegateColumn5)
        for (double& v : g.GroupData[5]) v = -v;
    return outcome;
}

// The table build, the percentages and the lines after a group was extracted.
void ShowGroup(TGoResult& result, const TOutputCategory& category, TOutputGroup& g, char sep)
{
    if (!GroupTableFilled(result.Extraction)) return;
    // The table is built while GroupData still holds fractions, so a value of 0.25 is written as
    // 0.25 and only afterwards becomes 25. Swapping this with the next step would put percentages
    // into the texts.
    result.Grid = BuildGroupTable(g, std::string(category.TableName), sep);
    ApplyPercentages(g, category);
    result.Shown = true;
    result.GraphRequested = true;
    // The memo lines are put together from the source, titles and rows that BuildGroupTable left
    // in g, so they have to come after it.
    result.MemoLines = GroupTextLines(g);
}

}  // namespace

TExtractOutcome ExtractCategory(const std::string& resultPath, int scenarioNm, const TOutputCategory& category,
                                TOutputGroup& g, Prompts& prompts)
{
    return Extracted(ExtractGroup(resultPath, std::string(category.Extraction), scenarioNm, g, prompts), category, g);
}

TExtractOutcome ExtractCategoryFromText(std::string_view text, const std::string& resultPath, int scenarioNm,
                                        const TOutputCategory& category, TOutputGroup& g, Prompts& prompts)
{
    return Extracted(ExtractGroupFromText(text, resultPath, std::string(category.Extraction), scenarioNm, g, prompts),
                     category, g);
}

void ApplyPercentages(TOutputGroup& g, const TOutputCategory& category)
{
    // Must run once per extraction, as nothing records that it was done: a second call would turn
    // 25 into 2500. The loop covers the column count as the table build left it.
    if (category.After != TAfterExtraction::PercentAfterBuild) return;
    for (int c = 1; c <= g.GroupColumnCount; ++c)
        for (double& v : g.GroupData[c]) v *= 100;
}

TGoResult RunOutputCategory(const std::string& fileName, int scenarioNm, const TOutputCategory& category,
                            TOutputGroup& g, Prompts& prompts, char sep, bool exactPath)
{
    TGoResult result;
    // The frequency view returns from this branch without using g, so the group of an earlier run
    // remains.
    if (category.After == TAfterExtraction::ShowFrequencies) {
        result.FileName = ReplaceExtension(fileName, ".frq");
        try {
            result.MemoLines = ReadTextFile(result.FileName).Lines;
        } catch (const FileError& e) {
            // Shown is still false here, and FileName keeps the ".frq" name that could not be
            // read.
            prompts.ShowFailure(e);
            return result;
        }
        result.Shown = true;
        result.FrequencyView = true;
        // Once the text is read, the name goes back to the result file, which is the one worked on
        // afterwards.
        result.FileName = ReplaceExtension(result.FileName, ".res");
        return result;
    }
    result.FileName = exactPath ? fileName : ReplaceExtension(fileName, ".res");
    result.Extraction = ExtractCategory(result.FileName, scenarioNm, category, g, prompts);
    // Does nothing when no table was filled, so Shown stays false and the caller can tell from
    // Extraction what happened.
    ShowGroup(result, category, g, sep);
    return result;
}

TGoResult RunOutputCategoryOnText(std::string_view text, const std::string& resultPath, const TOutputCategory& category,
                                  TOutputGroup& g, Prompts& prompts, char sep)
{
    TGoResult result;
    result.FileName = resultPath;
    // From here on the steps are those of RunOutputCategory for a group; resultPath only names the
    // text, and its extension is left as given.
    result.Extraction = ExtractCategoryFromText(text, resultPath, 0, category, g, prompts);
    ShowGroup(result, category, g, sep);
    return result;
}

}  // namespace kestramo
