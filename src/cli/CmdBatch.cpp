// kestramo-cli batch BASE.inp --table FIELDS.csv --key COLUMN ...: a scenario table run row by
// row (the fields of a regional study), each row typed on its base's input page and run as a
// chain of series, optionally as a Monte Carlo sample around it, summed up in one CSV table and
// its steps in another, both written as the rows finish. The work is done by the study module;
// this is its command line.
#include "cli/CliCommon.h"
#include "cli/Commands.h"
#include "cli/ProgressBar.h"

#include "common/Errors.h"
#include "common/NumberText.h"
#include "common/SafeWrite.h"
#include "engine/RecordLayout.h"
#include "cli/StudyArguments.h"
#include "study/Batch.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>

namespace kestramo::cli {

namespace {

namespace fs = std::filesystem;

// Turns the command line into a TBatchRequest, runs it and streams the rows out. ReadArgs fills
// TBatchArgs and checks which options go together, ReadReport and ReadExceed resolve symbols, then
// the inputs are loaded, BatchLayout gives the layout that headers and rows are written with, and
// RunBatch hands over each row to a callback that fills two text buffers. The request points at
// the base, table and changes held as locals of CmdBatch, so these must outlive the run. Problems
// of the arguments end in UsageError, unreadable inputs and failures during the run in
// ExitFileError.
struct TBatchArgs {
    std::string Base, Table, Key, BaseColumn, Changes;
    int Chain = 1;
    std::vector<std::string> Report;  // lists of symbols, as given
    std::optional<long long> Samples;
    std::optional<std::uint64_t> Seed;
    std::vector<std::string> Vary, Exceed;
    std::optional<TDate> Start;
    int Jobs = 1;
    std::string Summary, Steps;
};

// An empty text means the arguments are fine, else it is the problem to show. The two lambdas only
// store and check single values; rules between options wait until the walk is over, so the order
// of options does not matter. A repeated --report, --vary or --exceed adds to its list, while the
// other options overwrite the earlier value.
std::string ReadArgs(const Args& args, TBatchArgs& o)
{
    static const std::vector<std::string> valued = {"--table", "--key", "--base-column", "--changes-table",
                                                    "--chain", "--report", "--samples", "--seed", "--vary",
                                                    "--exceed", "--start", "--jobs", "-o", "--steps"};
    const auto option = [&](const std::string& a, const std::string& v) -> std::string {
        if (a == "--table") {
            o.Table = v;
        } else if (a == "--key") {
            o.Key = v;
        } else if (a == "--base-column") {
            o.BaseColumn = v;
        } else if (a == "--changes-table") {
            o.Changes = v;
        } else if (a == "--chain") {
            if (!TryParseInt(v, o.Chain) || o.Chain < 1) return "--chain needs a whole number of 1 or more";
        } else if (a == "--report") {
            o.Report.push_back(v);
        } else if (a == "--samples") {
            // Parsed as an int and widened afterwards, so the count is bounded by int although the
            // field is a long long.
            int parsed = 0;
            if (!TryParseInt(v, parsed) || parsed < 1) return "--samples needs a whole number of 1 or more, not \"" + v + "\"";
            o.Samples = parsed;
        } else if (a == "--seed") {
            std::uint64_t seed = 0;
            if (!ParseSeed(v, seed)) return "--seed needs a whole number of 0 or more, not \"" + v + "\"";
            o.Seed = seed;
        } else if (a == "--vary") {
            o.Vary.push_back(v);
        } else if (a == "--exceed") {
            o.Exceed.push_back(v);
        } else if (a == "--start") {
            if (std::string problem = ReadStart(v, o.Start); !problem.empty()) return problem;
        } else if (a == "--jobs") {
            if (!TryParseInt(v, o.Jobs) || o.Jobs < 1) return "--jobs needs a whole number of 1 or more";
        } else if (a == "-o") {
            o.Summary = v;
        } else {
            // --steps is the one name in valued without a branch of its own; an option added to
            // that list needs a branch above, or its value lands here.
            o.Steps = v;
        }
        return {};
    };
    const auto base = [&](const std::string& a) -> std::string {
        if (!o.Base.empty()) return "batch takes one base input file";
        o.Base = a;
        return {};
    };
    if (std::string problem = WalkCommandLine(args, valued, {}, option, base); !problem.empty()) return problem;
    if (o.Base.empty()) return "batch takes one base input file";
    if (o.Table.empty()) return "batch needs --table FIELDS.csv";
    if (o.Key.empty()) return "batch needs --key COLUMN, the table's column that names each row";
    if (o.Summary.empty()) return "batch needs -o SUMMARY.csv (- for standard output)";
    // Seed and Samples are optionals so that "not given" differs from a default: even --seed 1 is
    // refused without --samples.
    if (o.Seed && !o.Samples) return "--seed goes with --samples";
    if (o.Samples && o.Vary.empty()) return "--samples needs at least one --vary SYMBOL=LO:HI";
    if (!o.Vary.empty() && !o.Samples) return "--vary goes with --samples N: a batch samples ranges around each row";
    // The names are compared as text, which also refuses - for both, where the two tables would
    // mix on standard output.
    if (!o.Steps.empty() && o.Steps == o.Summary) return "-o and --steps name the same file, " + o.Steps;
    return {};
}

// The output symbols of --report (each a list "Dw,CrA"); an empty text when they are fine.
std::string ReadReport(const std::vector<std::string>& lists, std::vector<TOut>& report)
{
    for (const std::string& list : lists) {
        // For "Dw,CrA" the first pass finds the comma at 2 and takes "Dw"; the second starts at 3,
        // finds no comma, takes "CrA" and leaves. A trailing comma gives one more pass with an
        // empty name.
        for (size_t start = 0;;) {
            const size_t comma = list.find(',', start);
            const std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            const std::optional<TOut> o = FindSymbol(name);
            if (!o) return "--report: unknown output symbol \"" + name + "\"";
            // A symbol named twice, in one list or across several --report options, is kept once,
            // at the place of its first mention.
            if (std::find(report.begin(), report.end(), *o) == report.end()) report.push_back(*o);
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    return {};
}

// "SYMBOL>VALUE" of --exceed; an empty text when it is fine.
std::string ReadExceed(const std::string& text, TExceedance& e)
{
    // The first > splits the text: in "CrA>8" it stands at 3, giving the symbol "CrA" and the
    // number text "8".
    const size_t gt = text.find('>');
    if (gt == std::string::npos) return "--exceed " + text + ": give SYMBOL>VALUE, as CrA>8";
    const std::optional<TOut> o = FindSymbol(text.substr(0, gt));
    if (!o) return "--exceed " + text + ": unknown output symbol \"" + text.substr(0, gt) + "\"";
    if (!TryParseReal(text.substr(gt + 1), e.Value)) return "--exceed " + text + ": \"" + text.substr(gt + 1) + "\" is not a number";
    e.Symbol = *o;
    return {};
}

}  // namespace

int CmdBatch(const Args& args)
{
    TBatchArgs o;
    if (const std::string problem = ReadArgs(args, o); !problem.empty()) return UsageError("batch", problem);
    // Runs before the inputs are loaded; a nonzero result is already the exit code to return.
    for (const std::string& output : {o.Summary, o.Steps})
        if (const int refused = RefuseOutputOverInput("batch", output, {o.Base, o.Table, o.Changes})) return refused;

    TBatchRequest q;
    if (const std::string problem = ReadReport(o.Report, q.Report); !problem.empty()) return UsageError("batch", problem);
    for (const std::string& text : o.Exceed) {
        TExceedance e;
        if (const std::string problem = ReadExceed(text, e); !problem.empty()) return UsageError("batch", problem);
        q.Exceed.push_back(e);
    }
    // Declared outside the try because the check against the table's columns and the wording of
    // its message need it later.
    std::vector<TVaryArgument> vary;
    try {
        for (const std::string& v : o.Vary) vary.push_back(ParseVaryArgument(v));
        q.Sampled = SampledOf(vary);
    } catch (const StudyError& e) {
        return UsageError("batch", e.what());
    }

    TScenario base;
    if (!LoadScenario(o.Base, base)) return ExitFileError;
    std::optional<TScenarioTable> table;
    std::optional<TChangesTable> changes;
    try {
        table = TScenarioTable::Read(o.Table, o.Key, o.BaseColumn);
        if (!o.Changes.empty()) changes = TChangesTable::Read(o.Changes);
    } catch (const KestramoError& e) {
        PrintError(e.what());
        return ExitFileError;
    }
    // A field cannot both come from a column and be sampled. The search compares addresses, so the
    // table and ParseVaryArgument must hand out the same TStudyField objects.
    for (const TVaryArgument& v : vary) {
        const std::vector<const TStudyField*>& fields = table->Fields();
        if (std::find(fields.begin(), fields.end(), v.Field) != fields.end())
            return UsageError("batch", "--vary " + v.Argument + ": " + o.Table + " gives " + v.Field->Symbol +
                                           " per row already; sample another field or leave out its column");
    }

    q.Base = &base;
    q.BasePath = fs::absolute(o.Base).lexically_normal().string();
    q.Table = &*table;
    // This is the folder of the table, not that of the base file or the working directory.
    q.BaseFolder = fs::absolute(o.Table).parent_path().string();
    q.Changes = changes ? &*changes : nullptr;
    q.Chain = o.Chain;
    // Without --samples the count is 0. Without --seed the seed is 1, so repeated runs start from
    // the same one.
    q.Samples = o.Samples.value_or(0);
    q.Seed = o.Seed.value_or(1);
    q.Jobs = o.Jobs;
    q.Start = o.Start;
    q.KeepSteps = !o.Steps.empty();
    std::optional<TBatchLayout> layout;
    try {
        layout.emplace(BatchLayout(q));
    } catch (const StudyInputError& e) {
        return UsageError("batch", StudyInputMessage(e, o.Vary, {}, q.Samples));
    } catch (const StudyError& e) {
        return UsageError("batch", e.what());
    }
    // The returned calendar is dropped here; the batch gets its date through q.Start.
    if (o.Start) StartCalendar(o.Start, layout->Kind, o.Base);  // its note
    for (const std::string& note : BatchNotes(q, *layout)) PrintError("note: " + note);

    // Shown only when standard error is a terminal, so a redirected log gets no progress output.
    // The callback holds a reference to bar, which therefore has to live until RunBatch returns.
    std::optional<TProgressBar> bar;
    if (::isatty(STDERR_FILENO)) {
        bar.emplace("batch", table->Count(), "rows");
        q.Progress = [&bar](size_t done) { bar->Update(done); };
    }
    // Indexed by the value of TRunOutcome; a further outcome needs a larger array and a place in
    // the closing loop.
    size_t counts[4] = {};
    try {
        // Both outputs are constructed before RunBatch, so an exception thrown here costs no
        // computing.
        TOutputFile summary(o.Summary);
        std::optional<TOutputFile> steps;
        if (!o.Steps.empty()) steps.emplace(o.Steps);
        std::string rows = BatchSummaryHeader(*layout), stepRows = q.KeepSteps ? BatchStepsHeader(*layout) : std::string();
        // The callback changes the buffers and counts without a lock, so it must be called for one
        // row at a time, also when --jobs is above 1.
        RunBatch(q, *layout, [&](const TBatchRow& r) {
            AppendBatchSummaryRow(rows, *layout, r);
            if (steps) AppendBatchSteps(stepRows, *layout, r);
            // Rows gather up to 65536 bytes before a write, the steps up to 1048576. The size is
            // tested after appending, so a buffer can pass its limit by what one row adds.
            if (rows.size() >= 1 << 16) {
                summary.Write(rows);
                rows.clear();
            }
            if (steps && stepRows.size() >= 1 << 20) {
                steps->Write(stepRows);
                stepRows.clear();
            }
            ++counts[static_cast<size_t>(r.Status)];
        });
        if (bar) bar->End();
        // Writes what stayed below the limits, or the header alone when no row came. Commits
        // follow only once both tables have their full text, so an earlier exception commits
        // neither.
        summary.Write(rows);
        if (steps) steps->Write(stepRows);
        summary.Commit();
        if (steps) steps->Commit();
    } catch (const std::exception& e) {
        if (bar) bar->End();
        PrintError(e.what());
        return ExitFileError;
    }
    // With counts of 10, 0, 2 and 0 the line reads "12 rows: 10 ..., 2 ...", each number followed
    // by its outcome's text; outcomes that did not occur are left out.
    std::string line = std::to_string(table->Count()) + " rows:";
    const char* sep = " ";
    for (TRunOutcome s : {TRunOutcome::Ok, TRunOutcome::InputErrors, TRunOutcome::BottomReached, TRunOutcome::StepFailed}) {
        if (counts[static_cast<size_t>(s)] == 0) continue;
        line += sep + std::to_string(counts[static_cast<size_t>(s)]) + " " + OutcomeText(s);
        sep = ", ";
    }
    // Goes to standard error, so that -o - leaves only the table on standard output.
    std::cerr << "kestramo-cli batch: " << line << '\n';
    // Rows with input errors or a failed step do not change the exit code; the counts above report
    // them.
    return ExitOk;
}

}  // namespace kestramo::cli
