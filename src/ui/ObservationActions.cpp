// The Observations menu: field observations loaded from a CSV file, drawn over the graphs of
// the groups that hold their symbols, and the goodness of fit of the output file against them
// in the output page's text box. The work is the study module's; these are its dialogues.
#include "common/Errors.h"
#include "common/NumberText.h"
#include "common/FileMessages.h"
#include "common/FileRead.h"
#include "engine/RecordLayout.h"
#include "output/ResultReader.h"
#include "study/FitStatistics.h"
#include "ui/Application.h"
#include "ui/GraphicsPage.h"
#include "ui/OutputPage.h"
#include "ui/Pictures.h"

#include <QAction>
#include <QPlainTextEdit>

#include <algorithm>
#include <cctype>

namespace kestramo::ui {

namespace {

// The result file the output page works on: the output file, also while its frequency file
// is shown.
std::string CurrentResultFile(const std::string& fileName)
{
    // Without a dot rfind gives npos, which min cuts to the length, so the extension is empty
    // instead of substr throwing. "run.FRQ" gives ".frq" after lowering and leads to "run.res"; a
    // dot in a folder name, as in "out.d/run", gives ".d/run" and leaves the name unchanged. An
    // empty name comes back empty, which GoodnessOfFit_Execute relies on.
    std::string ext = fileName.substr(std::min(fileName.size(), fileName.rfind('.')));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".frq" ? ReplaceExtension(fileName, ".res") : fileName;
}

// The separator is put before each symbol but the first, so there is no trailing comma; no symbols
// give an empty text.
std::string SymbolList(const TObservations& observed)
{
    std::string list;
    for (TOut o : observed.Symbols()) list += (list.empty() ? "" : ", ") + std::string(SymbolName(o));
    return list;
}

}  // namespace

// The file is read into a local first. If reading throws, or the observations turn out to be by
// date, the set loaded earlier stays in place and the graph is not redrawn. A cancelled dialogue
// changes nothing either.
void TOutputPage::ObservationsOpen_Execute()
{
    const std::optional<std::string> path = Desktop.Dialogs.Run(TFileDialog::ObservationsOpen);
    if (!path) return;
    TObservations observed = ReadObservations(*path);
    if (observed.ByDate) {
        throw KestramoError("The observations of " + FileNamePart(*path) +
                            " are given by date. The graphs count time steps: give the observations by step "
                            "(kestramo-cli compare --start reads dates).");
    }
    // From here on the local has been moved from, so the status text below reads the stored set.
    // Storing comes before the redraw so that the graph is drawn with the new set in place.
    DataMod.Observations = std::move(observed);
    Desktop.ShowStatus(std::to_string(DataMod.Observations->Points.size()) + " measurements of " +
                       SymbolList(*DataMod.Observations) + " from " + FileNamePart(*path) +
                       ": drawn over the graphs of their groups; \"Goodness of fit\" compares them with the output file.");
    Desktop.GraphicsPage->RedrawGraph();
}

// An empty optional is the mark for "no observations"; GoodnessOfFit_Execute tests the same thing.
void TOutputPage::ObservationsClear_Execute()
{
    DataMod.Observations.reset();
    Desktop.ShowStatus("No observations: the graphs show the output alone.");
    Desktop.GraphicsPage->RedrawGraph();
}

// Everything that can be refused comes first: the checks, reading the result file from disk and
// the statistics. The widgets are touched only afterwards, so an error thrown there leaves the
// page as it was. The figures come from the file itself, not from the lines in the text box.
void TOutputPage::GoodnessOfFit_Execute()
{
    if (!DataMod.Observations) throw KestramoError("Load the field observations first: Observations, \"Observations...\".");
    const std::string path = CurrentResultFile(DataMod.FileName);
    if (path.empty()) throw KestramoError("Open an output file first (OutputOpen), or run a series.");
    const std::vector<TStepRecord> records = ReadResultRecords(ReadWholeFile(path), path);
    // A reference into the stored optional: it holds only while the observations are neither
    // cleared nor replaced.
    const TObservations& observed = *DataMod.Observations;
    const std::vector<TFitStats> stats = FitStatistics(observed, SimulatedValues(observed, records, FileNamePart(path)));

    std::vector<std::string> lines = {" Goodness of fit of " + path,
                                      " against " + observed.Name + " (" + std::to_string(observed.Points.size()) +
                                          " measurements)",
                                      ""};
    for (const std::string& line : FitStatisticsLines(stats, LocaleDecimalSeparator())) lines.push_back(" " + line);
    lines.insert(lines.end(), {"", " RMSE: root mean square error; bias: the mean of simulated minus observed;",
                               " MAE: mean absolute error; NSE: Nash-Sutcliffe efficiency; R2: squared correlation;",
                               " KGE: Kling-Gupta efficiency; log-NSE: NSE of the logarithms (n.a. for a value not above 0)."});
    // The grid, the category panel and the picture share the area of the text box, so they go
    // before it takes its full height. ShowLines then replaces the text and makes the box visible.
    SetGridVisible(false);
    Panel()->hide();
    Picture()->hide();
    SetMemoHeight(MemoFullHeight);
    ShowLines(lines, lines.size());
    Desktop.ShowPage(this);
    Desktop.ShowStatus("The goodness of fit of the output file against the field observations.");
}

}  // namespace kestramo::ui
