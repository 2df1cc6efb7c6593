// kestramo-cli calibrate BASE.inp --observed OBS.csv --fit SYMBOL=LO:HI ...: the input fields
// fitted to field observations, with the report of the fit, the fitted input file and the
// plot before and after. The work is done by the study module; this is its command line.
#include "cli/CliCommon.h"
#include "cli/Commands.h"
#include "cli/FitCommon.h"
#include "cli/ProgressBar.h"
#include "cli/StudyArguments.h"

// The calibration's own problem and report writers, the fitted file's text and the fit plot:
// the core's, which the library wraps but does not show (its Ctrl-C, outputs and exit codes
// are the command line's).
#include "common/Errors.h"
#include "common/NumberText.h"
#include "engine/RecordLayout.h"
#include "scenario/InputFile.h"
#include "study/CalibrationReport.h"
#include "study/FitPlot.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <optional>
#include <thread>

namespace kestramo::cli {

namespace {

namespace fs = std::filesystem;

struct TCalibrateArgs {
    std::string Base, Observed, Changes;
    std::optional<TDate> Start;
    std::vector<std::string> Fit;
    std::string Report, WriteInp, Plot, Runs, Residuals;  // empty: not written (the report: standard output)
    int Jobs = 1;
    std::uint64_t Seed = 1;
    long long MaxRuns = 0;
    double Behavioural = 0;  // 0: the F-test's bound
};

// Reads the arguments; an empty text when they are fine, else what is wrong.
std::string ReadArgs(const Args& args, TCalibrateArgs& o)
{
    static const std::vector<std::string> valued = {"--observed", "--fit",  "--changes", "-o",        "--write-inp",
                                                    "--plot",     "--runs", "--jobs",    "--seed",    "--max-runs",
                                                    "--behavioural", "--start", "--residuals"};
    const auto option = [&](const std::string& a, const std::string& v) -> std::string {
        std::string* text = a == "--observed"    ? &o.Observed
                            : a == "--changes"   ? &o.Changes
                            : a == "-o"          ? &o.Report
                            : a == "--write-inp" ? &o.WriteInp
                            : a == "--plot"      ? &o.Plot
                            : a == "--runs"      ? &o.Runs
                            : a == "--residuals" ? &o.Residuals
                                                 : nullptr;
        if (text) {
            if (!text->empty()) return a + " is given twice";
            *text = v;
        } else if (a == "--fit") {
            o.Fit.push_back(v);
        } else if (a == "--start") {
            if (std::string problem = ReadStart(v, o.Start); !problem.empty()) return problem;
        } else if (a == "--jobs") {
            if (!TryParseInt(v, o.Jobs) || o.Jobs < 1) return "--jobs needs a whole number of 1 or more";
        } else if (a == "--seed") {
            if (!ParseSeed(v, o.Seed)) return "--seed needs a whole number of 0 or more, not \"" + v + "\"";
        } else if (a == "--max-runs") {
            int n = 0;
            if (!TryParseInt(v, n) || n < 1) return "--max-runs needs a whole number of 1 or more";
            o.MaxRuns = n;
        } else if (a == "--behavioural") {
            if (!TryParseReal(v, o.Behavioural) || !std::isfinite(o.Behavioural) || !(o.Behavioural > 1))
                return "--behavioural needs a number above 1, not \"" + v + "\"";
        }
        return {};
    };
    const auto base = [&](const std::string& a) -> std::string {
        if (!o.Base.empty()) return "calibrate takes one base input file";
        o.Base = a;
        return {};
    };
    if (std::string problem = WalkCommandLine(args, valued, {}, option, base); !problem.empty()) return problem;
    if (o.Base.empty()) return "calibrate takes one base input file";
    if (o.Observed.empty()) return "calibrate needs --observed OBS.csv";
    if (o.Fit.empty()) return "calibrate needs at least one --fit SYMBOL=LO:HI";
    if (!o.Plot.empty()) return PlotFormatProblem("--plot", o.Plot);
    return {};
}

// Ctrl-C while the search runs: SIGINT is held back from every thread and taken by a watcher,
// which sets the stop flag; the search then ends at its next run and the best so far is
// reported. Once the search is over SIGINT is let through again, so that a second Ctrl-C, or
// one while the files are written, ends the program as it ends any other (its temporary files
// removed, exit code 130). The watcher waits without a timeout; at the end of the search it is
// woken by a SIGINT of the program's own, sent to it alone.
class TInterruptWatch {
public:
    explicit TInterruptWatch(std::atomic<bool>& stop) : Stop(stop)
    {
        sigemptyset(&Interrupt);
        sigaddset(&Interrupt, SIGINT);
        pthread_sigmask(SIG_BLOCK, &Interrupt, &Previous);
        Watcher = std::thread([this] {
            for (;;) {
                siginfo_t info{};
                if (sigwaitinfo(&Interrupt, &info) != SIGINT) continue;  // interrupted by another signal
                // The program's own (glibc reports its tgkill as SI_USER): the wake at the end.
                const bool wake = info.si_pid == ::getpid();
                if (!Over) {
                    if (wake) continue;
                    Stop = true;
                } else if (!wake) {
                    ::kill(::getpid(), SIGINT);  // a Ctrl-C as the search ended: let it through
                }
                return;
            }
        });
    }
    ~TInterruptWatch()
    {
        Over = true;
        pthread_kill(Watcher.native_handle(), SIGINT);
        Watcher.join();
        pthread_sigmask(SIG_SETMASK, &Previous, nullptr);
    }
    TInterruptWatch(const TInterruptWatch&) = delete;
    TInterruptWatch& operator=(const TInterruptWatch&) = delete;

private:
    std::atomic<bool>& Stop;
    std::atomic<bool> Over{false};
    sigset_t Interrupt{}, Previous{};
    std::thread Watcher;
};

}  // namespace

int CmdCalibrate(const Args& args)
{
    TCalibrateArgs o;
    if (const std::string problem = ReadArgs(args, o); !problem.empty()) return UsageError("calibrate", problem);

    // Everything the arguments say is checked before anything is read, run or written.
    TFitProblem problem;
    try {
        std::vector<TFittedRange> fitted;
        for (const std::string& f : o.Fit) fitted.push_back(ParseFitArgument(f));
        problem.Parameters = FitParametersOf(fitted);
    } catch (const StudyInputError& e) {
        return UsageError("calibrate", StudyInputMessage(e, {}, o.Fit));
    } catch (const StudyError& e) {
        return UsageError("calibrate", e.what());
    }
    if (o.MaxRuns > 0 && o.MaxRuns < MinimumRuns(problem.Parameters.size())) {
        return UsageError("calibrate", "--max-runs " + std::to_string(o.MaxRuns) + " is too few for " +
                                           std::to_string(problem.Parameters.size()) + " parameters: give at least " +
                                           std::to_string(MinimumRuns(problem.Parameters.size())));
    }
    if (const std::string clash =
            OutputClash({{"the base", o.Base}, {"the observation file", o.Observed}, {"the schedule", o.Changes}},
                        {{"-o", o.Report}, {"--write-inp", o.WriteInp}, {"--plot", o.Plot}, {"--runs", o.Runs},
                         {"--residuals", o.Residuals}});
        !clash.empty())
        return UsageError("calibrate", clash);

    if (!LoadScenario(o.Base, problem.Base)) return ExitFileError;
    const std::optional<TObservations> observed = LoadObservations(o.Observed);
    if (!observed) return ExitFileError;
    problem.Observed = *observed;
    if (problem.Observed.ByDate && !o.Start) return UsageError("calibrate", NeedsStart(o.Observed, "observations"));
    const std::optional<TSeriesCalendar> calendar = StartCalendar(o.Start, StepKindOf(problem.Base.Tst), o.Base);
    if (calendar) {
        try {
            PlaceDates(problem.Observed, *calendar);
        } catch (const KestramoError& e) {
            PrintError(e.what());
            return ExitFileError;
        }
    }
    if (!o.Changes.empty()) {
        try {
            problem.Schedule = ReadSchedule(o.Changes);
            if (problem.Schedule.ByDate && !calendar) return UsageError("calibrate", NeedsStart(o.Changes, "changes"));
            if (calendar) PlaceDates(problem.Schedule, *calendar);
            CheckScheduleSteps(problem.Schedule, problem.Base.Nm, o.Base);
        } catch (const KestramoError& e) {
            PrintError(e.what());
            return ExitFileError;
        }
        for (const std::string& note : ScheduleNotes(problem.Schedule)) PrintError("note: " + note);
    }
    problem.BasePath = fs::absolute(o.Base).lexically_normal().string();
    try {
        CheckCalibration(problem);
    } catch (const InputErrorsFound& e) {
        // Every run types its values on the base as the input page holds it.
        const bool page = dynamic_cast<const PageRefusesBase*>(&e) != nullptr;
        PrintError(o.Base + (page ? ": the base scenario as the input page holds it has input errors:"
                                  : ": the base scenario has input errors:"));
        for (const std::string& line : e.Errors) std::cerr << o.Base << ": " << line << '\n';
        return ExitInputErrors;
    } catch (const StudyInputError& e) {
        return UsageError("calibrate", StudyInputMessage(e, {}, o.Fit));
    } catch (const StudyError& e) {
        return UsageError("calibrate", e.what());
    }

    // The outputs are opened before the search, so that one that cannot be written stops the
    // command before anything runs; they take their texts together once all are made.
    TOutputFiles outputs;
    if (!outputs.Open({o.WriteInp, o.Report, o.Runs, o.Plot, o.Residuals})) return ExitFileError;

    std::atomic<bool> stop{false};
    TCalibrationOptions options;
    options.Jobs = o.Jobs;
    options.Seed = o.Seed;
    options.MaxRuns = o.MaxRuns;
    options.BehaviouralFactor = o.Behavioural;
    options.Stop = &stop;
    std::optional<TProgressBar> bar;
    if (::isatty(STDERR_FILENO)) {
        const long long planned = o.MaxRuns > 0 ? o.MaxRuns : DefaultMaxRuns(problem.Parameters.size());
        bar.emplace("calibrate", static_cast<size_t>(planned), "runs", "of at most");
        options.Progress = [&bar](size_t done, size_t) { bar->Update(done); };
    }
    std::optional<TCalibration> calibration;
    TCalibrationResult result;
    try {
        TInterruptWatch watch(stop);
        calibration.emplace(problem, options);
        result = calibration->Finish();
    } catch (const StudyError& e) {
        if (bar) bar->End();
        PrintError(e.what());
        // Observations that the base's run does not show are a fault of their file; a
        // calibration of which no run computed, of the inputs.
        return calibration ? ExitInputErrors : ExitFileError;
    } catch (const std::exception& e) {
        if (bar) bar->End();
        PrintError(e.what());
        return ExitFileError;
    }
    if (bar) bar->End();

    const std::string report = CalibrationReportCsv(problem, result);
    const std::string runs = o.Runs.empty() ? std::string() : CalibrationRunsCsv(problem, result);
    const std::string residuals = o.Residuals.empty() ? std::string() : ResidualsCsv(problem.Observed, result.FittedSimulated);
    std::string picture;
    if (!o.Plot.empty()) {
        const std::string title = problem.Base.Title1.empty() ? FileNamePart(o.Base) : problem.Base.Title1;
        const std::string svg = FitPlotSvg(problem.Observed, {{"base", &result.BaseRecords}, {"fitted", &result.FittedRecords}},
                                           title, &result.FittedSimulated);
        if (!PlotBytes(o.Plot, svg, picture)) return ExitFileError;
    }
    if (!outputs.Finish({result.FittedText, report, runs, picture, residuals})) return ExitFileError;
    if (o.Report.empty()) std::cout << report << std::flush;
    for (const std::string& note : MeasurementNotes(problem.Observed, result.FittedRecords, o.Base)) PrintError("note: " + note);
    for (const std::string& line : CalibrationSummary(problem, result)) std::cerr << "kestramo-cli calibrate: " << line << '\n';
    return result.Stopped ? 128 + SIGINT : ExitOk;
}

}  // namespace kestramo::cli
