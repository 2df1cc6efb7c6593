// The library's texts in memory; see Kestramo.h.
#include "kestramo/Kestramo.h"

#include "common/Prompts.h"
#include "common/TextLines.h"
#include "engine/ResultText.h"
#include "engine/RunFiles.h"
#include "graph/GraphRender.h"
#include "graph/SvgSurface.h"
#include "output/GroupCsv.h"
#include "output/GroupFile.h"
#include "output/GroupPoints.h"
#include "output/GroupTable.h"
#include "output/OutputCategory.h"
#include "output/ResultReader.h"
#include "scenario/InputFile.h"
#include "study/FitStatistics.h"
#include "study/Observations.h"
#include "study/TidyTable.h"

#include <stdexcept>

namespace kestramo {

// Reads and writes scenarios, results and output groups as texts in memory, and draws groups as
// SVG. Given a result text and a key, the functions find the category, refuse damaged records and
// extract a TOutputGroup, which is then written as text, shown as a grid or drawn. Given a group
// text, they read the group back with ReadGroupText and go on to the grid or the drawing.
// CollectedPrompts gathers what the called code reports, which comes back as notes or messages or,
// on failure, as the text of an exception.
TScenario ParseScenario(std::string_view text, const std::string& name, std::vector<std::string>& notes)
{
    CollectedPrompts prompts(name + ": ");
    TScenario d;
    std::string timeStep;
    ReadInputText(d, text, name, prompts, &timeStep);
    // Notes are added after those already there, so one vector can serve several scenarios. The
    // prompts were given the name as a prefix; the time step's note gets it below.
    notes.insert(notes.end(), prompts.Messages.begin(), prompts.Messages.end());
    if (const std::string note = TimeStepNote(timeStep); !note.empty()) notes.push_back(name + ": " + note);
    return d;
}

std::string ScenarioText(const TScenario& scenario) { return InputFileText(scenario); }

TResultTexts ResultTexts(const std::vector<TStepRecord>& records, const std::string& inputPath)
{
    const TRunFileNames files = RunFileNames(inputPath);
    TRunTexts texts;
    texts.Reserve(records.size(), inputPath);
    // One call fills both texts, so the result and the frequency text come from the same records.
    AppendRecords(texts, records.data(), records.size(), inputPath, files);
    return {std::move(texts.Result), std::move(texts.Frequency)};
}

std::vector<TStepRecord> ParseResultText(std::string_view text, const std::string& name)
{
    return ReadResultRecords(text, name);
}

namespace {

const TOutputCategory& CategoryOf(std::string_view key)
{
    const TOutputCategory* category = FindCategory(key);
    // A category with an empty GroupKey is refused like an unknown key. The list in the message is
    // written out by hand, so a new group has to be added to it as well.
    if (category == nullptr || category->GroupKey.empty())
        throw std::invalid_argument("unknown group \"" + std::string(key) + "\"; one of CrA, Cxf, Zs, Gd, Dw, LrA, RrA, It, FfA, EaU, A");
    return *category;
}

// Refuses a result text that holds a record that does not fit the layout, as kestramo-cli does
// before it cuts a group out of a file.
void RefuseDamaged(std::string_view resultText, const std::string& resultPath)
{
    if (const std::string damaged = DamagedRecordMessage(resultText, resultPath); !damaged.empty()) throw FileError(damaged);
}

// The outcome of a group's extraction in result; throws FileError when there is no group.
void Extracted(TExtractOutcome outcome, const CollectedPrompts& prompts, const std::string& resultPath, TGroupText& result)
{
    result.Messages = prompts.Messages;
    // An outcome that fills the table without being Complete is no error: the group is still
    // returned, with Complete false and the messages copied above. Only an unfilled table throws,
    // with the first message as its reason.
    if (!GroupTableFilled(outcome))
        throw FileError(prompts.Messages.empty() ? resultPath + ": no result records" : prompts.Messages.front());
    result.Complete = outcome == TExtractOutcome::Complete;
}

// The group of a result text as "Go" on the output page builds it.
TGoResult GroupOf(std::string_view resultText, const std::string& resultPath, const TOutputCategory& category, char sep,
                  TOutputGroup& g, TGroupText& result)
{
    RefuseDamaged(resultText, resultPath);
    CollectedPrompts prompts;
    TGoResult go = RunOutputCategoryOnText(resultText, resultPath, category, g, prompts, sep);
    Extracted(go.Extraction, prompts, resultPath, result);
    return go;
}

}  // namespace

// The formats take separate paths. Csv extracts and builds the table itself, keeping fractions,
// while the other format goes through GroupOf and the output page's steps, so the same quantity
// can appear in a different unit in the two texts.
TGroupText OutputGroupText(std::string_view resultText, const std::string& resultPath, std::string_view key,
                           char decimalSeparator, TGroupFormat format)
{
    const TOutputCategory& category = CategoryOf(key);
    TGroupText result;
    if (format == TGroupFormat::Csv) {
        // The table as extracted, its fractions as fractions.
        RefuseDamaged(resultText, resultPath);
        TOutputGroup g;
        CollectedPrompts prompts;
        Extracted(ExtractCategoryFromText(resultText, resultPath, 0, category, g, prompts), prompts, resultPath, result);
        // The separator does not reach the CSV: GroupCsvText formats the numbers in GroupData
        // itself and is not given one.
        BuildGroupTable(g, std::string(category.TableName), decimalSeparator);
        result.Text = GroupCsvText(g, category);
    } else {
        TOutputGroup g;
        GroupOf(resultText, resultPath, category, decimalSeparator, g, result);
        result.Text = GroupFileText(g);
    }
    return result;
}

TGroupView OutputGroupView(std::string_view resultText, const std::string& resultPath, std::string_view key,
                           char decimalSeparator)
{
    // Serves only to carry Messages and Complete out of GroupOf; its Text stays empty.
    TGroupText text;
    TOutputGroup g;
    const TGoResult go = GroupOf(resultText, resultPath, CategoryOf(key), decimalSeparator, g, text);
    TGroupView view;
    view.Lines = go.MemoLines;
    // Cells is indexed by column first and the view by row first, so the indices change places:
    // view.Grid[2][0] comes from Cells[0][2].
    for (int row = 0; row < go.Grid.RowCount; ++row) {
        std::vector<std::string> cells;
        for (int column = 0; column < go.Grid.ColumnCount; ++column)
            cells.push_back(go.Grid.Cells[static_cast<size_t>(column)][static_cast<size_t>(row)]);
        view.Grid.push_back(std::move(cells));
    }
    view.Clipboard = ClipboardText(go.Grid);
    view.Complete = text.Complete;
    view.Messages = std::move(text.Messages);
    return view;
}

namespace {

// The picture of a group g, with the observations' points over it; throws KestramoError with
// the reason when there is nothing to draw.
std::string GroupGraph(TOutputGroup& g, char decimalSeparator, const TFieldObservations* observed)
{
    // Without observations the list of points is empty and the group is drawn alone.
    const std::vector<TGroupPoint> points =
        observed ? GroupPoints(g, MeasuredValues(observed->Points())) : std::vector<TGroupPoint>{};
    TSvgSurface surface(GraphWidth, GraphHeight, g.GroupKey);
    TGraphScaling s;
    CollectedPrompts prompts;
    if (DrawGraph(g, s, surface, prompts, decimalSeparator, points).Outcome != TGraphOutcome::Drawn)
        throw KestramoError(prompts.Messages.empty() ? "there is nothing to draw" : prompts.Messages.front());
    return surface.Svg();
}

}  // namespace

// Messages and Complete describe the extraction. Prompts raised while drawing stay inside
// GroupGraph and are seen only when it throws.
TGroupText GraphSvg(std::string_view resultText, const std::string& resultPath, std::string_view key,
                    char decimalSeparator, const TFieldObservations* observed)
{
    TGroupText result;
    TOutputGroup g;
    GroupOf(resultText, resultPath, CategoryOf(key), decimalSeparator, g, result);
    result.Text = GroupGraph(g, decimalSeparator, observed);
    return result;
}

TGroupFileView GroupFileView(std::string_view groupText, const std::string& name, char decimalSeparator)
{
    TGroupFileView view;
    view.Lines = SplitLines(groupText);
    TOutputGroup g;
    CollectedPrompts prompts;
    // A text that cannot be read is not an exception here. The lines were split beforehand, so the
    // view can still show the text along with the reasons, while Key, Grid and Clipboard are left
    // unset.
    if (ReadGroupText(groupText, name, g, prompts, decimalSeparator) != TGroupRead::Read) {
        view.Complete = false;
        view.Messages = prompts.Messages;
        return view;
    }
    view.Key = g.GroupKey;
    const TGroupGrid grid = GroupFileGrid(g, decimalSeparator);
    for (int row = 0; row < grid.RowCount; ++row) {
        std::vector<std::string> cells;
        for (int column = 0; column < grid.ColumnCount; ++column)
            cells.push_back(grid.Cells[static_cast<size_t>(column)][static_cast<size_t>(row)]);
        view.Grid.push_back(std::move(cells));
    }
    view.Clipboard = ClipboardText(grid);
    return view;
}

// Unlike GroupFileView, this throws when the text cannot be read, as there is then no group to
// draw.
TGroupText GroupFileGraphSvg(std::string_view groupText, const std::string& name, char decimalSeparator,
                             const TFieldObservations* observed)
{
    TOutputGroup g;
    CollectedPrompts prompts;
    if (ReadGroupText(groupText, name, g, prompts, decimalSeparator) != TGroupRead::Read)
        throw KestramoError(prompts.Messages.empty() ? name + ": not a group file" : prompts.Messages.front());
    // Needed on this path only, and before the drawing: the group comes straight from
    // ReadGroupText, whereas GraphSvg draws one that GroupOf has built.
    PlaceGroupColumns(g);
    TGroupText result;
    result.Text = GroupGraph(g, decimalSeparator, observed);
    return result;
}

std::string ResultTableCsv(const std::vector<TStepRecord>& records) { return TidyTableCsv(records); }

std::string GoodnessOfFitCsv(const std::vector<TGoodnessOfFit>& stats)
{
    std::vector<TFitStats> core;
    // The braces fill TFitStats by position, so this order must follow its members; two numbers
    // swapped here would still compile and end up in each other's column.
    for (const TGoodnessOfFit& s : stats) core.push_back({s.Symbol, s.N, s.Rmse, s.Bias, s.Mae, s.Nse, s.R2, s.Kge, s.LogNse});
    return FitStatisticsCsv(core);
}

}  // namespace kestramo
