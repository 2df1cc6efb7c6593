// kestramo-cli run [--out-dir DIR] [--jobs N] [--changes SCHEDULE.csv] [--state-out]
// [--after NAME.state] [--chain K] FILE.inp...: whole series of time steps, as the desktop
// program computes them when the user goes on after every step, without input changes or with
// those of a schedule; series that go on from where another ended, and chains of them.
#include "cli/CliCommon.h"
#include "scenario/InputFile.h"
#include "cli/Commands.h"

// The run service itself: a chain's series run on from one runner, the notes of values beyond
// their bounds as they appear, the engine state at the end for the summary line (the library's
// runs give the report only), and the one thread pool of the batch.
#include "common/Errors.h"
#include "common/NumberText.h"
#include "common/FileMessages.h"
#include "common/FileRead.h"
#include "common/Messages.h"
#include "common/TextLines.h"
#include "common/ThreadPool.h"
#include "engine/EndState.h"
#include "engine/RecordLayout.h"
#include "engine/RunFiles.h"
#include "engine/Series.h"
#include "study/ScenarioRun.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <tuple>

namespace kestramo::cli {

namespace {

namespace fs = std::filesystem;

struct TRunOptions {
    std::string OutDir;
    int Jobs = 1;
    std::vector<std::string> Files;
    std::string Changes;  // the schedule of input changes, if any
    std::string After;    // the state file the series go on from, if any
    bool StateOut = false;
    int Chain = 1;        // series in a row from each input
    std::string OutDirShown;  // the folder as given, for messages
    std::optional<TDate> Start;  // the first day of the chain's steps
};

// Where series k of the chain of an input lies: the input itself for k = 1, else NAME-k.inp
// in the folder of the results (beside the input, or in the output folder), as given for
// messages (shown) or absolute.
std::string ChainInput(const std::string& input, int k, const std::string& outDir)
{
    if (k == 1) return input;
    const std::string file = ReplaceExtension(FileNamePart(input), "-" + std::to_string(k) + ".inp");
    const std::string folder = outDir.empty() ? FolderPart(input) : outDir;
    return folder.empty() ? file : folder + "/" + file;
}

// Everything printed by the jobs goes through here, one whole line at a time; the summary
// lines of the files in the order of the files given.
class TConsole {
public:
    explicit TConsole(size_t files) : Pending(files), Done(files, false) {}
    void Err(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(Mutex);
        ClearProgress();
        std::cerr << text << '\n';
    }
    void Progress(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(Mutex);
        std::cerr << '\r' << text << std::flush;
        ProgressShown = true;
    }
    void EndProgress()
    {
        std::lock_guard<std::mutex> lock(Mutex);
        ClearProgress();
    }
    // A summary line of file i: printed at once while every file before it is done, else when
    // they are.
    void Summary(size_t i, const std::string& text)
    {
        std::lock_guard<std::mutex> lock(Mutex);
        if (i != NextFile) {
            Pending[i] += text + '\n';
            return;
        }
        ClearProgress();
        std::cout << text << '\n' << std::flush;
    }
    void FileDone(size_t i)
    {
        std::lock_guard<std::mutex> lock(Mutex);
        Done[i] = true;
        while (NextFile < Done.size() && Done[NextFile]) {
            if (++NextFile == Done.size() || Pending[NextFile].empty()) continue;
            ClearProgress();
            std::cout << Pending[NextFile] << std::flush;
            Pending[NextFile].clear();
        }
    }

private:
    void ClearProgress()
    {
        if (ProgressShown) std::cerr << "\r\033[K" << std::flush;
        ProgressShown = false;
    }
    std::mutex Mutex;
    bool ProgressShown = false;
    std::vector<std::string> Pending;  // the summary lines of the files that wait for one before
    std::vector<bool> Done;
    size_t NextFile = 0;  // the first file not done
};

std::string SalinityText(double fraction, double Cr)
{
    return fraction > 0.001 ? FixedText(Cr, 0, 3) : std::string("-");
}

// One input file: checks, the series in memory (each series of its chain in turn), the result,
// frequency and state files, the summary (file i of the batch). Returns its exit code.
int RunOneFile(size_t i, const std::string& path, const TRunOptions& o, const TSchedule* schedule,
               const TEndState* after, TConsole& console)
{
    TScenario d;
    std::vector<std::string> readerMessages;
    const bool read = ReadScenarioFile(path, d, readerMessages);
    for (const std::string& line : readerMessages) console.Err(line);
    if (!read) return ExitFileError;
    // The start names the steps (and places the dates of a schedule); the files stay as without
    // it. It is the first day of the chain: a series that goes on from another goes on with its
    // dates too.
    std::optional<TSeriesCalendar> calendar;
    std::optional<TSchedule> dated;
    if (o.Start) {
        calendar.emplace(*o.Start, StepKindOf(d.Tst));
        if (const std::string note = StartNote(*calendar, path); !note.empty()) console.Err("kestramo-cli: " + note);
        if (schedule && schedule->ByDate) {
            dated = *schedule;
            try {
                PlaceDates(*dated, *calendar);
            } catch (const StudyError& e) {
                console.Err(std::string("kestramo-cli: ") + e.what());
                return ExitFileError;
            }
            schedule = &*dated;
        }
    }

    const std::string input = fs::absolute(path).lexically_normal().string();
    TScenarioRunner runner;
    for (int k = 1; k <= o.Chain; ++k) {
        // The later series of a chain write their input first, so that their banner names a file.
        const std::string shown = ChainInput(path, k, o.OutDirShown);
        const std::string name = shown + ": ";
        TRunRequest request(d, ChainInput(input, k, o.OutDir), schedule ? *schedule : NoChanges());
        request.Name = shown;
        if (after) request.After = *after;
        request.ChainSeries = o.Chain - k + 1;
        request.SaveInput = k > 1;
        request.Files = RunFileNames(request.InputPath, k > 1 ? std::string() : o.OutDir);
        // The warnings of each step, and the values beyond their bounds where they first appear.
        size_t notesShown = 0;
        const TRecordObserver warnings = [&](const TStepRecord& r) {
            for (const std::string& line : SplitLines(r.Warnings))
                if (!line.empty()) console.Err(name + line);
            for (; notesShown < runner.BoundsNotes().size(); ++notesShown)
                console.Err(name + "note: " + runner.BoundsNotes()[notesShown]);
        };
        request.Observer = warnings;
        try {
            const TRunReport& r = k == 1 ? runner.Run(request) : runner.RunOn(request);
            // A changed value finer than its input-file column ran as the column holds it.
            for (const TRoundedValue& v : r.Rounded) console.Err(name + "note: " + RoundedValueNote(v));
            switch (r.Outcome) {
            case TRunOutcome::InputErrors:
                if (r.RefusedStep > 0)
                    console.Err(name +
                                (r.RefusedUnchanged
                                     ? "the scenario as the input changes of " + schedule->Name + " left it is refused at step "
                                     : "the input changes of " + schedule->Name + " for step ") +
                                std::to_string(r.RefusedStep) +
                                (r.RefusedUnchanged ? "" : " are refused") + "; the steps before it are in the result files:");
                for (const std::string& line : r.ProblemLines()) console.Err(name + line);
                return ExitInputErrors;
            case TRunOutcome::StepFailed:
                console.Err(name + r.FailureMessage);
                return ExitFileError;
            case TRunOutcome::BottomReached:
                console.Err(name + Message(TMessageId::BottomReached).Text);
                break;
            case TRunOutcome::Ok:
                break;
            }
            // A series that ran to its end or to the bottom leaves where it ended for the next.
            if ((o.StateOut || o.Chain > 1) && r.End)
                WriteStateFile(*r.End, RunFilePath(request.InputPath, ".state", k > 1 ? std::string() : o.OutDir));
            const TCalcState& s = runner.State();
            const int before = r.End ? r.End->Steps - r.StepsRun : 0;  // the chain's steps before the series
            const std::string dates = calendar ? " (" + DateText(DateOfDay(DayNumber(calendar->LastDay(before)) + 1)) + " to " +
                                                     DateText(calendar->LastDay(before + r.StepsRun)) + ")"
                                               : std::string();
            console.Summary(i, shown + ": " + std::to_string(r.StepsRun) + " steps" + dates + ", Dw = " +
                                   FixedText(s.Dw, 0, 3) + " m, CrA = " + SalinityText(s.A, s.CrA) +
                                   ", CrB = " + SalinityText(s.B, s.CrB) + ", CrU = " + SalinityText(s.U, s.CrU) +
                                   " dS/m");
            if (r.Outcome == TRunOutcome::BottomReached) return ExitBottom;
        } catch (const StudyError& e) {
            console.Err(std::string("kestramo-cli: ") + e.what());
            return ExitFileError;
        } catch (const std::exception& e) {  // a failure of the file system
            console.Err(name + e.what());
            return ExitFileError;
        }
    }
    return ExitOk;
}

// The inputs that may run: each file once, none whose name holds a control character, none
// whose result, frequency or state file (or a later input of its chain) would be an input of
// the run (an input file, the schedule or the state file it goes on from) or whose files
// another input writes too. Messages go to standard error; returns the exit code that stands
// when something is refused (ExitOk when nothing is), with the files to run in torun.
int PlanRun(const TRunOptions& o, std::vector<std::string>& torun)
{
    int code = ExitOk;
    std::map<TFileId, std::string> inputs;
    for (const std::string& f : o.Files) {
        if (HasControlCharacter(f)) {
            PrintError(ControlCharacterMessage(f));
            code = std::max<int>(code, ExitFileError);
            continue;
        }
        if (const std::optional<TFileId> id = FileIdOf(f)) {
            const auto [it, fresh] = inputs.emplace(*id, f);
            if (!fresh) {
                PrintError(f + " is the same file as " + it->second + "; it is run once");
                continue;
            }
        }
        torun.push_back(f);
    }
    for (const std::string* other : {&o.Changes, &o.After})
        if (!other->empty())
            if (const std::optional<TFileId> id = FileIdOf(*other)) inputs.emplace(*id, *other);
    std::map<std::string, std::pair<std::string, std::string>> targets;  // the file that writes it, and what
    std::map<TFileId, std::pair<std::string, std::string>> written;
    const bool states = o.StateOut || o.Chain > 1;
    for (const std::string& f : torun) {
        const std::string input = fs::absolute(f).lexically_normal().string();
        for (int k = 1; k <= o.Chain; ++k) {
            const std::string series = ChainInput(input, k, o.OutDir);
            const std::string folder = k > 1 ? std::string() : o.OutDir;
            std::vector<std::pair<std::string, std::string>> outputs;  // what, path
            if (k > 1) outputs.emplace_back("chain's input", series);
            outputs.emplace_back("res", RunFilePath(series, ".res", folder));
            outputs.emplace_back("frq", RunFilePath(series, ".frq", folder));
            if (states) outputs.emplace_back("state", RunFilePath(series, ".state", folder));
            for (const auto& output : outputs) {
                const std::string& what = output.first;
                const std::string& out = output.second;
                const std::string target = fs::absolute(FollowLinks(out)).lexically_normal().string();
                const auto [it, fresh] = targets.emplace(target, std::pair{f, what});
                // A .res linked to its own .frq (or a second hard link of it) would lose the frequency text.
                const auto twice = [&](const std::pair<std::string, std::string>& other) {
                    return UsageError("run", other.first == f ? f + " would write its " + other.second + " and " + what +
                                                                    " files into one file, " + out
                                                              : f + " and " + other.first + " would both write " + out);
                };
                if (!fresh) return twice(it->second);
                if (const std::optional<TFileId> id = FileIdOf(target)) {
                    if (const auto in = inputs.find(*id); in != inputs.end())
                        return UsageError("run", f + " would write its " + what + " file over the input file " + in->second);
                    if (const auto [w, first] = written.emplace(*id, std::pair{f, what}); !first) return twice(w->second);
                }
            }
        }
    }
    return code;
}

bool ParseOptions(const Args& args, TRunOptions& o, std::string& problem)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--") {  // the end of the options
            o.Files.insert(o.Files.end(), args.begin() + static_cast<long>(i) + 1, args.end());
            break;
        }
        if (a == "--state-out") {
            o.StateOut = true;
        } else if (a == "--out-dir" || a == "--jobs" || a == "--changes" || a == "--after" || a == "--chain" ||
                   a == "--start") {
            if (i + 1 >= args.size()) {
                problem = a + " needs a value";
                return false;
            }
            const std::string& v = args[++i];
            if (a == "--out-dir") {
                o.OutDir = v;
            } else if (a == "--changes") {
                o.Changes = v;
            } else if (a == "--start") {
                problem = ReadStart(v, o.Start);
                if (!problem.empty()) return false;
            } else if (a == "--after") {
                o.After = v;
            } else if (a == "--chain") {
                if (!TryParseInt(v, o.Chain) || o.Chain < 1) {
                    problem = "--chain needs a whole number of 1 or more";
                    return false;
                }
            } else if (!TryParseInt(v, o.Jobs) || o.Jobs < 1) {
                problem = "--jobs needs a whole number of 1 or more";
                return false;
            }
        } else if (a.size() > 1 && a[0] == '-') {
            problem = "unknown option " + a;
            return false;
        } else {
            o.Files.push_back(a);
        }
    }
    if (o.Files.empty()) {
        problem = "run takes at least one input file";
        return false;
    }
    return true;
}

}  // namespace

int CmdRun(const Args& args)
{
    TRunOptions o;
    std::string problem;
    if (!ParseOptions(args, o, problem)) return UsageError("run", problem);
    if (!o.OutDir.empty()) {
        if (const int code = MakeOutputFolder("run", o.OutDir); code != ExitOk) return code;
        o.OutDirShown = o.OutDir;
        o.OutDir = fs::absolute(o.OutDir).lexically_normal().string();
    }
    if (HasControlCharacter(o.OutDir)) {
        PrintError(ControlCharacterMessage(o.OutDir));
        return ExitFileError;
    }
    std::vector<std::string> files;
    const int refused = PlanRun(o, files);
    if (refused == ExitUsage) return ExitUsage;

    // A schedule that cannot be used stops everything before anything is computed.
    std::optional<TSchedule> schedule;
    if (!o.Changes.empty()) {
        try {
            schedule = ReadSchedule(o.Changes);
        } catch (const KestramoError& e) {
            PrintError(e.what());
            return ExitFileError;
        }
        for (const std::string& note : ScheduleNotes(*schedule)) PrintError("note: " + note);
        if (schedule->ByDate && !o.Start) return UsageError("run", NeedsStart(o.Changes, "changes"));
    }
    // So does a state file that cannot be read.
    std::optional<TEndState> after;
    if (!o.After.empty()) {
        try {
            after = ReadStateFile(o.After);
        } catch (const KestramoError& e) {
            PrintError(e.what());
            return ExitFileError;
        }
    }

    const size_t count = files.size();
    TConsole console(count);
    const bool progress = count > 1 && ::isatty(STDERR_FILENO);
    std::vector<int> codes(count, ExitOk);
    std::atomic<size_t> done{0};
    ForEachOnThreads(count, o.Jobs, [&](size_t i, size_t) {
        codes[i] = RunOneFile(i, files[i], o, schedule ? &*schedule : nullptr, after ? &*after : nullptr, console);
        console.FileDone(i);
        const size_t n = ++done;
        if (progress) console.Progress("kestramo-cli run: " + std::to_string(n) + " of " + std::to_string(count) + " files done");
    });
    if (progress) console.EndProgress();

    // A batch ends with the highest code of its files.
    int code = refused;
    for (int c : codes) code = std::max(code, c);
    return code;
}

}  // namespace kestramo::cli
