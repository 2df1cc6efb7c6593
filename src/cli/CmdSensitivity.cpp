// kestramo-cli sensitivity BASE.inp --vary SYMBOL=LO:HI ... --report SYMBOL[:last|mean|max] ...
// --method morris|sobol: which inputs move which outputs, as one tidy table of indices with
// their bootstrap intervals (and a picture). The work is done by the study module; this is its
// command line, which reads the arguments into the study's typed values.
#include "cli/CliCommon.h"
#include "cli/Commands.h"
#include "cli/FitCommon.h"
#include "cli/ProgressBar.h"

// The analysis' design, runs, table and picture (the core's study module).
#include "common/Errors.h"
#include "common/NumberText.h"
#include "common/TextLines.h"
#include "engine/RecordLayout.h"
#include "study/Sensitivity.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <iostream>
#include <optional>

namespace kestramo::cli {

namespace {

namespace fs = std::filesystem;

// Vary and Report stay as raw text here; ReadInput and ReadOutput turn them into typed values
// later. Method and Samples are optional so that "not given" can be told apart: a missing method
// is refused, while a missing sample count takes a default that depends on the method.
struct TSensitivityArgs {
    std::string Base, Changes, Out, Plot;
    std::vector<std::string> Vary, Report;
    std::optional<TSensitivityMethod> Method;
    std::optional<long long> Samples;
    std::uint64_t Seed = 1;
    int Jobs = 1;
    std::optional<TDate> Start;
};

// The parts of a text between the separators, each trimmed.
std::vector<std::string> SplitOn(const std::string& text, char sep)
{
    // Empty parts are kept, so the result always has one part more than there are separators:
    // "0.4:" gives "0.4" and "", and an empty text gives one empty part. ReadInput relies on this
    // to tell a missing bound from a range of the wrong shape.
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(sep, from);
        parts.emplace_back(Trim(std::string_view(text).substr(from, at == std::string::npos ? std::string::npos : at - from)));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}

// The default size of a design: base samples of Sobol's, trajectories of Morris'.
constexpr long long DefaultSobolSamples = 1000, DefaultTrajectories = 20;

// Returns an empty text when the arguments are fine, else what is wrong. It checks the form of
// single options and that the required ones are there; symbols and ranges are left to ReadInput
// and ReadOutput.
std::string ReadArgs(const Args& args, TSensitivityArgs& o)
{
    // Keep this list in step with the branches of the lambda below: a name listed here without a
    // branch there would fall through to the empty return and be accepted without effect.
    static const std::vector<std::string> valued = {"--vary", "--report", "--method", "--samples", "--seed", "--jobs",
                                                    "-o",     "--plot",   "--changes", "--start"};
    const auto option = [&](const std::string& a, const std::string& v) -> std::string {
        // The options that hold one text share the test for a repeat, which goes by the text
        // already stored. The other single-value options have no such test, so there the last one
        // given counts.
        std::string* text = a == "-o" ? &o.Out : a == "--plot" ? &o.Plot : a == "--changes" ? &o.Changes : nullptr;
        if (text) {
            if (!text->empty()) return a + " is given twice";
            *text = v;
        } else if (a == "--vary") {
            o.Vary.push_back(v);
        } else if (a == "--report") {
            // One --report may name several outputs: "Dw:max,CrA" adds two entries, the same as
            // two options would.
            for (const std::string& part : SplitOn(v, ',')) o.Report.push_back(part);
        } else if (a == "--method") {
            if (v == "morris") o.Method = TSensitivityMethod::Morris;
            else if (v == "sobol") o.Method = TSensitivityMethod::Sobol;
            else return "--method is morris or sobol, not \"" + v + "\"";
        } else if (a == "--samples") {
            int n = 0;
            // At least 2, and read as an int, so the product with the number of inputs is later
            // formed in 64 bits from a value that fits in 32.
            if (!TryParseInt(v, n) || n < 2) return "--samples needs a whole number of 2 or more, not \"" + v + "\"";
            o.Samples = n;
        } else if (a == "--seed") {
            if (!ParseSeed(v, o.Seed)) return "--seed needs a whole number of 0 or more, not \"" + v + "\"";
        } else if (a == "--jobs") {
            if (!TryParseInt(v, o.Jobs) || o.Jobs < 1) return "--jobs needs a whole number of 1 or more";
        } else if (a == "--start") {
            return ReadStart(v, o.Start);
        }
        return {};
    };
    const auto base = [&](const std::string& a) -> std::string {
        if (!o.Base.empty()) return "sensitivity takes one base input file";
        o.Base = a;
        return {};
    };
    if (std::string problem = WalkCommandLine(args, valued, {}, option, base); !problem.empty()) return problem;
    if (o.Base.empty()) return "sensitivity takes one base input file";
    if (o.Vary.empty()) return "sensitivity needs at least one --vary SYMBOL=LO:HI";
    if (o.Report.empty()) return "sensitivity needs at least one --report SYMBOL[:last|mean|max]";
    if (!o.Method) return "sensitivity needs --method morris or --method sobol";
    // The picture's format is looked at already here, so that a wrong one is refused before hours
    // of runs rather than after them.
    if (!o.Plot.empty()) return PlotFormatProblem("--plot", o.Plot);
    return {};
}

// "SYMBOL=LO:HI"; an empty text when it is one.
std::string ReadInput(const std::string& argument, TSensitivityInput& in)
{
    const std::string at = "--vary " + argument + ": ";
    const size_t eq = argument.find('=');
    if (eq == std::string::npos) return at + "give SYMBOL=LO:HI, as Flr=0.4:0.9";
    const std::string symbol(Trim(std::string_view(argument).substr(0, eq)));
    std::string why;
    // The lookup may give its own reason in why; the general "unknown input symbol" is used only
    // when it leaves that empty.
    in.Field = FindStudyField(symbol, &why);
    if (!in.Field) return at + (why.empty() ? "unknown input symbol \"" + symbol + "\"" : why);
    // "Flr=0.4:0.9" has its '=' at 3, which gives the symbol "Flr" and the bounds "0.4" and "0.9".
    // A third part, as in "1:2:3", is refused.
    const std::vector<std::string> bounds = SplitOn(argument.substr(eq + 1), ':');
    if (bounds.size() != 2) return at + "a range is LO:HI";
    for (size_t b = 0; b < 2; ++b) {
        double& v = b == 0 ? in.Lo : in.Hi;
        if (bounds[b].empty()) return at + "a bound is missing";
        if (!TryParseReal(bounds[b], v) || !std::isfinite(v)) return at + "\"" + bounds[b] + "\" is not a number";
    }
    // Equal bounds are refused too, as an input that cannot move has no effect to measure.
    if (!(in.Lo < in.Hi)) return at + "LO must be below HI";
    return {};
}

// "SYMBOL", "SYMBOL:last", ":mean" or ":max"; an empty text when it is one.
std::string ReadOutput(const std::string& argument, TSensitivityOutput& out)
{
    // Without a colon, find gives npos and substr then takes the whole argument as the name, with
    // "last" as the statistic. "Dw:" has an empty statistic and is refused; blanks around the
    // colon are not trimmed.
    const size_t colon = argument.find(':');
    const std::string name = argument.substr(0, colon);
    const std::optional<TOut> o = FindSymbol(name);
    if (!o) return "--report " + argument + ": unknown output symbol \"" + name + "\"";
    out.Symbol = *o;
    const std::string statistic = colon == std::string::npos ? "last" : argument.substr(colon + 1);
    if (statistic == "last") out.Statistic = TSummaryStatistic::Last;
    else if (statistic == "mean") out.Statistic = TSummaryStatistic::Mean;
    else if (statistic == "max") out.Statistic = TSummaryStatistic::Max;
    else return "--report " + argument + ": the statistic is last, mean or max, not \"" + statistic + "\"";
    return {};
}

}  // namespace

// Goes from the cheap checks to the dear ones: arguments, size of the design, clashing paths, the
// base and its schedule, then the output files, and only then the runs. Faults in the arguments
// end as usage errors, those of files or runs as ExitFileError.
int CmdSensitivity(const Args& args)
{
    TSensitivityArgs o;
    if (const std::string problem = ReadArgs(args, o); !problem.empty()) return UsageError("sensitivity", problem);

    std::vector<TSensitivityInput> inputs(o.Vary.size());
    for (size_t i = 0; i < o.Vary.size(); ++i)
        if (const std::string problem = ReadInput(o.Vary[i], inputs[i]); !problem.empty()) return UsageError("sensitivity", problem);
    std::vector<TSensitivityOutput> outputs(o.Report.size());
    for (size_t i = 0; i < o.Report.size(); ++i)
        if (const std::string problem = ReadOutput(o.Report[i], outputs[i]); !problem.empty()) return UsageError("sensitivity", problem);
    const TSensitivityMethod method = *o.Method;
    const bool sobol = method == TSensitivityMethod::Sobol;
    const long long samples = o.Samples.value_or(sobol ? DefaultSobolSamples : DefaultTrajectories);
    // Each trajectory of Morris takes one run more than there are inputs, each base sample of
    // Sobol two more. With 3 inputs the defaults make 20 * 4 = 80 and 1000 * 5 = 5000 runs.
    const std::uint64_t runs = static_cast<std::uint64_t>(samples) * (inputs.size() + (sobol ? 2 : 1));
    if (runs > MaxSweepVariants) {
        return UsageError("sensitivity", "--samples " + std::to_string(samples) + " makes " + std::to_string(runs) +
                                             " runs, more than " + std::to_string(MaxSweepVariants));
    }
    // Must come before the output files are opened, so that no output replaces the base or the
    // schedule.
    if (const std::string clash = OutputClash({{"the base", o.Base}, {"the schedule", o.Changes}}, {{"-o", o.Out}, {"--plot", o.Plot}});
        !clash.empty())
        return UsageError("sensitivity", clash);

    TScenario base;
    if (!LoadScenario(o.Base, base)) return ExitFileError;
    std::optional<TSchedule> schedule;
    if (const int code = LoadChangeSchedule("sensitivity", o.Changes, base, o.Base, o.Start, schedule)) return code;
    try {
        CheckSensitivity(base, inputs, outputs);
    } catch (const StudyError& e) {
        return UsageError("sensitivity", e.what());
    }
    TOutputFiles files;
    // Opened before the runs, so that a path that cannot be written is found before the computing.
    // Finish below takes its texts in this same order, table first and then picture.
    if (!files.Open({o.Out, o.Plot})) return ExitFileError;

    const TSensitivityDesign design = sobol ? SobolDesign(inputs.size(), static_cast<size_t>(samples), o.Seed)
                                            : MorrisDesign(inputs.size(), static_cast<size_t>(samples), o.Seed);
    std::optional<TProgressBar> bar;
    std::function<void(size_t)> progress;
    if (::isatty(STDERR_FILENO)) {
        bar.emplace("sensitivity", design.Count(), "runs");
        // Holds bar by reference, so bar has to outlive the runs. Off a terminal, progress stays
        // empty.
        progress = [&bar](size_t done) { bar->Update(done); };
    }
    TSensitivityResult result;
    try {
        const TSensitivityRuns made = RunSensitivityPoints(base, fs::absolute(o.Base).lexically_normal().string(), inputs, outputs,
                                                           TypedPoints(design, inputs), schedule ? &*schedule : nullptr, o.Jobs,
                                                           progress);
        // The bar is ended before anything else goes to standard error, here and in the handler,
        // so that messages don't land on its line.
        if (bar) bar->End();
        result = SensitivityOf(design, made, outputs.size(), o.Seed);
    } catch (const std::exception& e) {
        if (bar) bar->End();
        PrintError(e.what());
        return ExitFileError;
    }
    const std::string csv = SensitivityCsv(method, inputs, outputs, result);
    std::string picture;
    if (!o.Plot.empty()) {
        const std::string title = base.Title1.empty() ? FileNamePart(o.Base) : base.Title1;
        if (!PlotBytes(o.Plot, SensitivityPlotSvg(method, inputs, outputs, result, title), picture)) return ExitFileError;
    }
    if (!files.Finish({csv, picture})) return ExitFileError;
    // Only the table goes to standard output; the summary and notes go to standard error, so the
    // output can be piped.
    if (o.Out.empty()) std::cout << csv << std::flush;

    const std::string groups = sobol ? "base samples" : "trajectories";
    std::cerr << "kestramo-cli sensitivity: " << MethodText(method) << ", " << inputs.size()
              << (inputs.size() == 1 ? " input, " : " inputs, ") << samples << " " << groups << ": " << result.Runs << " runs, "
              << result.Runs - result.FailedRuns << " ok\n";
    for (size_t i = 0; i < outputs.size(); ++i) {
        // Used counts the samples that entered the indices of output i: with 990 of 1000 the note
        // says that 10 are left out.
        if (result.Used[i] == static_cast<size_t>(samples)) continue;
        PrintError("note: " + outputs[i].Name() + ": " + std::to_string(static_cast<size_t>(samples) - result.Used[i]) + " of " +
                   std::to_string(samples) + " " + groups +
                   " are left out, for a run that failed its checks or a step, or a value that does not apply");
    }
    // Failed runs don't change the exit code; they show only in the summary and the notes above.
    return ExitOk;
}

}  // namespace kestramo::cli
