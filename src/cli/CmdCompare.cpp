// kestramo-cli compare FILE.res OBS.csv: the goodness of fit of a run against field
// observations, as a table of statistics per observed symbol and a plot of the measured
// points over the simulated lines.
#include "cli/CliCommon.h"
#include "cli/Commands.h"
#include "cli/FitCommon.h"

// The statistics' table and the fit plot of the core (the library shows the statistics only).
#include "common/Errors.h"
#include "common/NumberText.h"
#include "study/FitPlot.h"
#include "study/FitStatistics.h"

#include <iostream>

namespace kestramo::cli {

// Pairs each observation with the value simulated for it and turns the pairs into a table of
// statistics and, when asked, a picture. The arguments are checked before the two files are
// loaded, dates are placed on the calendar before the simulated values are looked up, and both
// texts are complete before an output is opened, so a failure on the way leaves the outputs
// untouched.
int CmdCompare(const Args& args)
{
    TCommandLine line;
    if (const std::string problem = SplitCommandLine(args, {"-o", "--plot", "--start"}, line); !problem.empty())
        return UsageError("compare", problem);
    std::optional<TDate> start;
    if (const auto given = line.Options.find("--start"); given != line.Options.end()) {
        if (const std::string problem = ReadStart(given->second, start); !problem.empty()) return UsageError("compare", problem);
    }
    if (line.Positional.size() != 2) return UsageError("compare", "compare takes a result file and an observation file");
    const std::string& resultPath = line.Positional[0];
    const std::string& observedPath = line.Positional[1];
    // An option that was not given yields an empty text, which from here on means that this output
    // is not wanted.
    const std::string stats = line.Options["-o"], plot = line.Options["--plot"];
    if (!plot.empty()) {
        if (const std::string problem = PlotFormatProblem("--plot", plot); !problem.empty())
            return UsageError("compare", problem);
    }
    if (const std::string clash = OutputClash({{"the result file", resultPath}, {"the observation file", observedPath}},
                                              {{"-o", stats}, {"--plot", plot}});
        !clash.empty())
        return UsageError("compare", clash);

    std::vector<TStepRecord> records;
    if (!LoadResultRecords(resultPath, records)) return ExitFileError;
    std::optional<TObservations> observed = LoadObservations(observedPath);
    if (!observed) return ExitFileError;
    // Can only be asked after loading, since the observation file itself tells whether it goes by
    // date.
    if (observed->ByDate && !start) return UsageError("compare", NeedsStart(observedPath, "observations"));
    std::vector<double> simulated;
    try {
        // The first record's Kind stands for the whole run, so records must not be empty here.
        // Without --start there is no calendar and the observations are used as read.
        if (const std::optional<TSeriesCalendar> calendar = StartCalendar(start, records.front().Kind, resultPath))
            PlaceDates(*observed, *calendar);
        simulated = SimulatedValues(*observed, records, resultPath);
    } catch (const KestramoError& e) {
        PrintError(e.what());
        return ExitFileError;
    }
    for (const std::string& note : MeasurementNotes(*observed, records, resultPath)) PrintError("note: " + note);

    const std::vector<TFitStats> table = FitStatistics(*observed, simulated);
    for (const std::string& note : FitStatisticsNotes(table)) PrintError("note: " + note);
    const std::string csv = FitStatisticsCsv(table);
    std::string picture;
    // The picture is drawn only when --plot was given; otherwise it stays empty.
    if (!plot.empty() &&
        !PlotBytes(plot, FitPlotSvg(*observed, {{"simulated", &records}}, FileNamePart(resultPath)), picture))
        return ExitFileError;
    TOutputFiles outputs;
    // Names and texts are matched by position, so both lists must keep the same order.
    if (!outputs.Open({stats, plot}) || !outputs.Finish({csv, picture})) return ExitFileError;
    // Without -o the table is printed, but only after the outputs are finished, so a plot that
    // cannot be written prints no table.
    if (stats.empty()) std::cout << csv << std::flush;
    return ExitOk;
}

}  // namespace kestramo::cli
