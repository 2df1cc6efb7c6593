// kestramo-cli sweep BASE.inp --vary SYMBOL=VALUES ... : a parameter sweep or Monte Carlo study of
// a scenario, computed in memory and summed up in one CSV table (and a response plot). The
// work is done by the study module; this is its command line.
#include "cli/CliCommon.h"
#include "cli/Commands.h"
#include "cli/ProgressBar.h"
#include "cli/StudyArguments.h"

// The sweep's plan, its rows streamed as they finish, its kept files and response plot (the
// core's study module; the library's sweep gives the whole table at the end).
#include "common/Errors.h"
#include "common/NumberText.h"
#include "common/SafeWrite.h"
#include "engine/RecordLayout.h"
#include "study/ResponsePlot.h"
#include "study/Schedule.h"
#include "study/Sweep.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>

namespace kestramo::cli {

namespace {

namespace fs = std::filesystem;

// Runs a parameter study over one base scenario and writes a CSV row per variant, with an SVG plot
// on request. ReadArgs fills TSweepArgs and refuses options that do not go together; CmdSweep
// turns them into a TSweepPlan and a list of report symbols, loads the base and the schedule, and
// hands callbacks to RunSweep. The callbacks share the row buffer, the status counts and the
// plotted values, which are summed up after the run. The checks come first, so that a wrong
// argument is refused before a variant runs.
struct TSweepArgs {
    std::string Base;
    std::vector<std::string> Vary;
    // Set, it asks for samples of ranges; unset, the plan is a full grid. ReadArgs takes zero and
    // negative numbers too and passes them on to the plan.
    std::optional<long long> Samples;
    // Optional rather than preset to 1, so that ReadArgs can tell a seed that was given and refuse
    // it without --samples; the default is filled in when the plan is made.
    std::optional<std::uint64_t> Seed;
    std::string Changes;
    std::optional<TDate> Start;
    int Jobs = 1;
    std::string OutDir;
    bool KeepFiles = false;
    std::string Report;
    std::string Plot;
    std::string Summary;  // empty: standard output
    std::string PlotFile;
};

// Compares in lower case, so ext has to be given in lower case with its dot: response.SVG matches
// ".svg". A file named just ".svg" has no extension for std::filesystem and does not match.
bool HasExtension(const std::string& path, const char* ext)
{
    std::string e = fs::path(path).extension().string();
    // std::tolower is undefined for negative values, which a plain char can hold for letters
    // outside ASCII; hence the unsigned char.
    std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return e == ext;
}

// Reads the arguments; an empty text when they are fine, else what is wrong.
std::string ReadArgs(const Args& args, TSweepArgs& o)
{
    static const std::vector<std::string> valued = {"--vary", "--samples", "--seed", "--changes", "--jobs",
                                                    "--out-dir", "--report", "--plot", "-o", "--start"};
    // Takes one option and its value and returns what is wrong, or an empty text to go on. The
    // last two branches test no name: they stand for -o, since the other names in valued are
    // handled above. A new valued option needs its own branch before them, or its value would be
    // taken for an output file.
    const auto option = [&](const std::string& a, const std::string& v) -> std::string {
        if (a == "--keep-files") {
            o.KeepFiles = true;
        } else if (a == "--vary") {
            o.Vary.push_back(v);
        } else if (a == "--samples") {
            int parsed = 0;
            if (!TryParseInt(v, parsed)) return "--samples needs a whole number, not \"" + v + "\"";
            o.Samples = parsed;
        } else if (a == "--seed") {
            std::uint64_t seed = 0;
            if (!ParseSeed(v, seed)) return "--seed needs a whole number of 0 or more, not \"" + v + "\"";
            o.Seed = seed;
        } else if (a == "--changes") {
            o.Changes = v;
        } else if (a == "--start") {
            if (std::string problem = ReadStart(v, o.Start); !problem.empty()) return problem;
        } else if (a == "--jobs") {
            if (!TryParseInt(v, o.Jobs) || o.Jobs < 1) return "--jobs needs a whole number of 1 or more";
        } else if (a == "--out-dir") {
            o.OutDir = v;
        } else if (a == "--report") {
            o.Report = v;
        } else if (a == "--plot") {
            o.Plot = v;
        } else if (HasExtension(v, ".svg")) {
            if (!o.PlotFile.empty()) return "-o names two pictures: " + o.PlotFile + " and " + v;
            o.PlotFile = v;
        } else {
            if (!o.Summary.empty()) return "-o names two summary tables: " + o.Summary + " and " + v;
            o.Summary = v;
        }
        return {};
    };
    const auto base = [&](const std::string& a) -> std::string {
        if (!o.Base.empty()) return "sweep takes one base input file";
        o.Base = a;
        return {};
    };
    if (std::string problem = WalkCommandLine(args, valued, {"--keep-files"}, option, base); !problem.empty())
        return problem;
    // Rules that join several options wait until the walk is over, so that the options may come in
    // any order.
    if (o.Base.empty()) return "sweep takes one base input file";
    if (o.Vary.empty()) return "sweep needs at least one --vary SYMBOL=VALUES";
    if (o.Seed && !o.Samples) return "--seed goes with --samples";
    if (o.KeepFiles && o.OutDir.empty()) return "--keep-files needs --out-dir DIR";
    if (!o.OutDir.empty() && !o.KeepFiles) return "--out-dir is where --keep-files writes: give both";
    // With the next test this makes the plot symbol and its picture come together or not at all,
    // so the code after the run can go by the symbol alone.
    if (!o.Plot.empty() && o.PlotFile.empty()) return "--plot needs -o RESPONSE.svg";
    if (o.Plot.empty() && !o.PlotFile.empty()) return "-o " + o.PlotFile + " is a picture: give --plot SYMBOL";
    return {};
}

// The output symbols of --report ("Dw,CrA"); an empty text when they are fine.
std::string ReadReport(const std::string& list, std::vector<TOut>& report)
{
    report.clear();
    size_t start = 0;
    for (;;) {
        const size_t comma = list.find(',', start);
        // For "Dw,CrA" the first comma is at 2, which gives "Dw" and a new start of 3; the second
        // search finds none, so the rest, "CrA", is the last name.
        const std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const std::optional<TOut> o = FindSymbol(name);
        if (!o) return "--report: unknown output symbol \"" + name + "\"";
        // A symbol named twice keeps its first place and gets one set of columns.
        if (std::find(report.begin(), report.end(), *o) == report.end()) report.push_back(*o);
        if (comma == std::string::npos) return {};
        start = comma + 1;
    }
}

// The input among inputs that a variant's kept files (NAME-NNN.inp, .res, .frq in folder) would
// replace; empty when none would.
std::string InputAmongKeptFiles(const std::string& basePath, size_t count, const std::string& folder,
                                const std::vector<std::string>& inputs)
{
    std::error_code ec;
    for (const std::string& input : inputs) {
        // The folder has to exist by now: when fs::equivalent fails it gives false, and the input
        // would be passed over as lying elsewhere.
        if (input.empty() || !fs::equivalent(fs::absolute(input).parent_path(), folder, ec)) continue;
        const std::string name = FileNamePart(input);
        const std::string first = FileNamePart(VariantInputPath(basePath, 0, count, {}));
        const size_t digits = std::to_string(count).size();
        // With a count of 120 the first name is field-001.inp, 13 characters, so dash is 13 - 4 -
        // 3 = 6, the length of "field-". For the input field-045.res the number is then "045" and
        // the extension ".res": 45 lies within 1 to 120, so it is a clash, while field-121.res is
        // not.
        const size_t dash = first.size() - 4 - digits;  // NAME- before the number and ".inp"
        if (name.size() != first.size() || name.compare(0, dash, first, 0, dash) != 0) continue;
        const std::string number = name.substr(dash, digits);
        const std::string ext = name.substr(dash + digits);
        int n = 0;
        if ((ext == ".inp" || ext == ".res" || ext == ".frq") && number.find_first_not_of("0123456789") == std::string::npos &&
            TryParseInt(number, n) && n >= 1 && static_cast<size_t>(n) <= count)
            return input;
    }
    return {};
}

}  // namespace

int CmdSweep(const Args& args)
{
    TSweepArgs o;
    if (const std::string problem = ReadArgs(args, o); !problem.empty()) return UsageError("sweep", problem);
    // Both outputs are held against both inputs, since writing the table or the picture over the
    // base or the schedule would destroy it.
    for (const std::string& output : {o.Summary, o.PlotFile})
        if (const int refused = RefuseOutputOverInput("sweep", output, {o.Base, o.Changes})) return refused;

    // Everything the arguments say is checked before anything is read, run or written.
    std::optional<TSweepPlan> plan;
    std::vector<TOut> report = DefaultReport();
    std::optional<TOut> plotted;
    try {
        std::vector<TVaryArgument> vary;
        for (const std::string& v : o.Vary) vary.push_back(ParseVaryArgument(v));
        plan = o.Samples ? TSweepPlan::Samples(SampledOf(vary), *o.Samples, o.Seed.value_or(1))
                         : TSweepPlan::Grid(GridOf(vary));
        if (!o.Report.empty()) {
            if (const std::string problem = ReadReport(o.Report, report); !problem.empty())
                return UsageError("sweep", problem);
        }
        if (!o.Plot.empty()) {
            plotted = FindSymbol(o.Plot);
            if (!plotted) return UsageError("sweep", "--plot: unknown output symbol \"" + o.Plot + "\"");
            // The plotted symbol needs statistics like a reported one, so it joins the report and
            // gets its columns in the table too.
            if (std::find(report.begin(), report.end(), *plotted) == report.end()) report.push_back(*plotted);
            // The drawing's own refusals, before anything runs.
            const size_t fields = plan->Vary().size();
            if (fields > 2) return UsageError("sweep", "--plot draws against one or two varied symbols, not " + std::to_string(fields));
            if (fields == 2 && plan->Sampled()) return UsageError("sweep", "--plot with two varied symbols needs a grid, not --samples");
        }
    } catch (const StudyInputError& e) {
        return UsageError("sweep", StudyInputMessage(e, o.Vary, {}, o.Samples.value_or(0)));
    } catch (const StudyError& e) {
        return UsageError("sweep", e.what());
    }

    TScenario base;
    if (!LoadScenario(o.Base, base)) return ExitFileError;
    std::optional<TSchedule> schedule;
    if (const int code = LoadChangeSchedule("sweep", o.Changes, base, o.Base, o.Start, schedule)) return code;
    // The variants' file names are made from this path.
    const std::string basePath = fs::absolute(o.Base).lexically_normal().string();
    // Made before the test for overwritten inputs, which compares existing folders.
    if (!o.OutDir.empty()) {
        if (const int code = MakeOutputFolder("sweep", o.OutDir); code != ExitOk) return code;
    }

    if (o.KeepFiles) {
        const std::string folder = fs::absolute(o.OutDir).lexically_normal().string();
        if (const std::string input = InputAmongKeptFiles(basePath, plan->Count(), folder, {o.Base, o.Changes}); !input.empty())
            return UsageError("sweep", "--keep-files in " + o.OutDir + " would write over the input file " + input);
    }

    TSweepOptions options;
    options.Report = report;
    options.Jobs = o.Jobs;
    // Points into the local optional, which has to outlive RunSweep.
    options.Schedule = schedule ? &*schedule : nullptr;
    if (o.KeepFiles) options.KeepFolder = fs::absolute(o.OutDir).lexically_normal().string();
    std::optional<TProgressBar> bar;
    // Drawn when standard error is a terminal, so that a log file does not fill with redrawn bars.
    if (::isatty(STDERR_FILENO)) {
        bar.emplace("sweep", plan->Count(), "variants");
        options.Progress = [&bar](size_t done) { bar->Update(done); };
    }
    // The summary's rows go out as the variants finish, in their order, a few at a time; of
    // the results only what the picture and the counts need is kept.
    size_t counts[4] = {}, beyondBounds = 0;
    TRoundedNotes rounded;
    std::vector<double> plottedValues;
    // The place in report is also the place in a variant's statistics, as options.Report is a copy
    // of the same list; nothing may be added to report after that copy.
    const size_t plottedAt = plotted ? static_cast<size_t>(std::find(report.begin(), report.end(), *plotted) - report.begin()) : 0;
    try {
        TOutputFile summary(o.Summary.empty() ? "-" : o.Summary);
        std::string rows = SweepSummaryHeader(*plan, report);
        // Each row is formatted by the thread that ran its variant; they come here in order.
        options.RowText = [&](std::string& text, size_t i, const TVariantResult& v, const TSymbolStats* stats) {
            AppendSweepSummaryRow(text, *plan, i, v, stats, report);
        };
        options.Rows = [&](const std::string& done) {
            rows += done;
            // The shift binds before the comparison: the buffer is written out from 65536
            // characters on, and what stays below that is written after the run.
            if (rows.size() >= 1 << 16) {
                summary.Write(rows);
                rows.clear();
            }
        };
        // Counts without a lock and appends in variant order, so that plottedValues[i] belongs to
        // variant i of the plan when the plot is drawn.
        options.Row = [&](size_t, const TVariantResult& v, const TSymbolStats* stats) {
            ++counts[static_cast<size_t>(v.Status)];
            if (v.BeyondBounds) ++beyondBounds;
            rounded.Add(v.Rounded);
            if (plotted) plottedValues.push_back(PlottedValue(v, stats[plottedAt]));
        };
        RunSweep(base, basePath, *plan, options);
        if (bar) bar->End();
        summary.Write(rows);
        summary.Commit();
    } catch (const std::exception& e) {
        if (bar) bar->End();
        PrintError(e.what());
        return ExitFileError;
    }
    // Drawn after the table is committed, so a picture that cannot be written gives an error code
    // but leaves the finished table in place.
    if (plotted) {
        const std::string title = base.Title1.empty() ? FileNamePart(o.Base) : base.Title1;
        const std::string svg = ResponsePlotSvg(*plan, plottedValues, *plotted, title);
        if (!WriteOutput(o.PlotFile, svg)) return ExitFileError;
    }

    std::string line = std::to_string(plan->Count()) + " variants:";
    const char* sep = " ";
    // Statuses that did not occur are left out, and the separator turns from a blank to a comma
    // after the first: 12 variants: 10 ok, 2 input errors.
    for (TVariantStatus s : {TVariantStatus::Ok, TVariantStatus::InputErrors, TVariantStatus::BottomReached,
                             TVariantStatus::StepFailed}) {
        if (counts[static_cast<size_t>(s)] == 0) continue;
        line += sep + std::to_string(counts[static_cast<size_t>(s)]) + " " + StatusText(s);
        sep = ", ";
    }
    if (beyondBounds > 0)
        line += "; " + std::to_string(beyondBounds) + " with values beyond physical bounds (see their message)";
    // Goes to standard error because standard output may hold the table.
    std::cerr << "kestramo-cli sweep: " << line << '\n';
    // A varied value finer than its input-file column ran as the column holds it.
    for (const std::string& note : rounded.Lines()) std::cerr << "kestramo-cli sweep: note: " << note << '\n';
    // Variants that failed do not change the exit code; they show in their rows and in the counts.
    return ExitOk;
}

}  // namespace kestramo::cli
