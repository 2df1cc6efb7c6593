// kestramo-cli run [--out-dir DIR] [--jobs N] [--changes SCHEDULE.csv] FILE.inp...: whole series
// of time steps, as the desktop program computes them when the user goes on after every step,
// without input changes or with those of a schedule.
#include "cli/CliCommon.h"
#include "scenario/InputFile.h"
#include "cli/Commands.h"

#include "common/Errors.h"
#include "common/NumberText.h"
#include "common/FileMessages.h"
#include "common/FileRead.h"
#include "common/Messages.h"
#include "common/TextLines.h"
#include "common/ThreadPool.h"
#include "engine/RecordLayout.h"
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
    std::optional<TDate> Start;
};

// Everything printed by the jobs goes through here, one whole line at a time.
class TConsole {
public:
    void Err(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(Mutex);
        ClearProgress();
        std::cerr << text << '\n';
    }
    void Out(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(Mutex);
        ClearProgress();
        std::cout << text << '\n' << std::flush;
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

private:
    void ClearProgress()
    {
        if (ProgressShown) std::cerr << "\r\033[K" << std::flush;
        ProgressShown = false;
    }
    std::mutex Mutex;
    bool ProgressShown = false;
};

std::string SalinityText(double fraction, double Cr)
{
    return fraction > 0.001 ? FixedText(Cr, 0, 3) : std::string("-");
}

// One input file: checks, the series in memory, its result and frequency files, the summary.
// Returns its exit code.
int RunOneFile(const std::string& path, const std::string& outDir, const TSchedule* schedule,
               const std::optional<TDate>& start, TConsole& console)
{
    const std::string name = path + ": ";
    TScenario d;
    std::vector<std::string> readerMessages;
    const bool read = ReadScenarioFile(path, d, readerMessages);
    for (const std::string& line : readerMessages) console.Err(line);
    if (!read) return ExitFileError;
    // The start names the steps (and places the dates of a schedule); the files stay as without it.
    std::optional<TSeriesCalendar> calendar;
    std::optional<TSchedule> dated;
    if (start) {
        calendar.emplace(*start, StepKindOf(d.Tst));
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

    TRunRequest request;
    request.Scenario = &d;
    request.InputPath = fs::absolute(path).lexically_normal().string();
    request.Name = path;
    request.Schedule = schedule;
    const TRunFileNames files = RunFileNames(request.InputPath, outDir);
    request.Files = &files;
    TScenarioRunner runner;
    // The warnings of each step, and the values beyond their bounds where they first appear.
    size_t notesShown = 0;
    const TRecordObserver warnings = [&](const TStepRecord& r) {
        for (const std::string& line : SplitLines(r.Warnings))
            if (!line.empty()) console.Err(name + line);
        for (; notesShown < runner.BoundsNotes().size(); ++notesShown)
            console.Err(name + "note: " + runner.BoundsNotes()[notesShown]);
    };
    request.Observer = &warnings;
    try {
        const TRunReport& r = runner.Run(request);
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
        const TCalcState& s = runner.State();
        const std::string dates = calendar ? " (" + DateText(calendar->Start()) + " to " +
                                                 DateText(calendar->LastDay(r.StepsRun)) + ")"
                                           : std::string();
        console.Out(path + ": " + std::to_string(r.StepsRun) + " steps" + dates + ", Dw = " + FixedText(s.Dw, 0, 3) +
                    " m, CrA = " + SalinityText(s.A, s.CrA) + ", CrB = " + SalinityText(s.B, s.CrB) +
                    ", CrU = " + SalinityText(s.U, s.CrU) + " dS/m");
        return r.Outcome == TRunOutcome::BottomReached ? ExitBottom : ExitOk;
    } catch (const StudyError& e) {
        console.Err(std::string("kestramo-cli: ") + e.what());
        return ExitFileError;
    } catch (const std::exception& e) {  // a failure of the file system
        console.Err(name + e.what());
        return ExitFileError;
    }
}

// The inputs that may run: each file once, none whose name holds a control character, none
// whose result or frequency file would be an input of the run (an input file or the schedule)
// or whose result file another input writes too. Messages go to standard error; returns the exit code that stands when
// something is refused (ExitOk when nothing is), with the files to run in torun.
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
    if (!o.Changes.empty())
        if (const std::optional<TFileId> id = FileIdOf(o.Changes)) inputs.emplace(*id, o.Changes);
    std::map<std::string, std::string> targets;
    std::map<TFileId, std::string> written;
    for (const std::string& f : torun) {
        const std::string input = fs::absolute(f).lexically_normal().string();
        for (const char* ext : {".res", ".frq"}) {
            const std::string out = RunFilePath(input, ext, o.OutDir);
            const std::string target = fs::absolute(FollowLinks(out)).lexically_normal().string();
            const auto [it, fresh] = targets.emplace(target, f);
            // A .res linked to its own .frq (or a second hard link of it) would lose the frequency text.
            const auto twice = [&](const std::string& other) {
                return UsageError("run", other == f ? f + " would write its res and frq files into one file, " + out
                                                    : f + " and " + other + " would both write " + out);
            };
            if (!fresh) return twice(it->second);
            if (const std::optional<TFileId> id = FileIdOf(target)) {
                if (const auto in = inputs.find(*id); in != inputs.end())
                    return UsageError("run", f + " would write its " + std::string(ext + 1) + " file over the input file " +
                                                 in->second);
                if (const auto [w, first] = written.emplace(*id, f); !first) return twice(w->second);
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
        if (a == "--out-dir" || a == "--jobs" || a == "--changes" || a == "--start") {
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
        if (schedule->ByDate && !o.Start) return UsageError("run", NeedsStart(o.Changes, "changes"));
        for (const std::string& note : ScheduleNotes(*schedule)) PrintError("note: " + note);
    }

    TConsole console;
    const size_t count = files.size();
    const bool progress = count > 1 && ::isatty(STDERR_FILENO);
    std::vector<int> codes(count, ExitOk);
    std::atomic<size_t> done{0};
    ForEachOnThreads(count, o.Jobs, [&](size_t i, size_t) {
        codes[i] = RunOneFile(files[i], o.OutDir, schedule ? &*schedule : nullptr, o.Start, console);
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
