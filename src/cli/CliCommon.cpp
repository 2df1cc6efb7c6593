// Shared pieces of the command-line tool.
#include "cli/CliCommon.h"

// The readers with the command line's messages and exit codes (the input file's notes, the
// result file's damage), and the safe writes of outputs.
#include "common/Errors.h"
#include "engine/RecordLayout.h"
#include "scenario/InputFile.h"
#include "common/Prompts.h"

#include "common/FileMessages.h"
#include "common/FileRead.h"
#include "common/SafeWrite.h"
#include "output/ResultReader.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <sstream>

namespace kestramo::cli {

// The prefix goes in front of the whole text, so callers pass the bare message. LoadScenario
// writes to the stream itself, and its lines carry no prefix.
void PrintError(const std::string& text)
{
    std::cerr << "kestramo-cli: " << text << '\n';
}

int UsageError(const char* command, const std::string& problem)
{
    PrintError(problem);
    for (const TCommand& c : Commands()) {
        // Names are compared as text, not as pointers. A command that is not in the table gets the
        // problem without a usage line, and the exit code stays ExitUsage.
        if (std::string(c.Name) == command) std::cerr << "usage: kestramo-cli " << c.Synopsis << '\n';
    }
    return ExitUsage;
}

int MakeOutputFolder(const char* command, const std::string& folder)
{
    namespace fs = std::filesystem;
    // Made first and looked at after: two runs that make the same folder at once both find it.
    std::error_code made;
    fs::create_directories(folder, made);
    // Kept apart from made, so that the two queries below cannot overwrite the reason the creation
    // failed, which the last message prints.
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return ExitOk;
    if (fs::exists(folder, ec)) return UsageError(command, "--out-dir " + folder + " is not a folder");
    PrintError("the folder " + folder + " could not be created: " + made.message());
    return ExitFileError;
}

Args Operands(const Args& args)
{
    // Only the first "--" goes: the arguments "--", "--" leave one operand named "--".
    if (!args.empty() && args[0] == "--") return Args(args.begin() + 1, args.end());
    return args;
}

std::string WalkCommandLine(const Args& args, const std::vector<std::string>& valued,
                            const std::vector<std::string>& flags,
                            const std::function<std::string(const std::string& name, const std::string& value)>& option,
                            const std::function<std::string(const std::string& operand)>& operand)
{
    // Turns false at the first "--" and stays so; a second "--" then fails every option test and
    // reaches operand as a file name.
    bool options = true;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string problem;
        if (options && a == "--") {  // the end of the options: what follows are files, whatever their names
            options = false;
        } else if (options && std::find(valued.begin(), valued.end(), a) != valued.end()) {
            // Tested before ++i, which would otherwise step past the end. The value is taken
            // whatever it looks like: in "-o --" the "--" is the value of -o and does not end the
            // options.
            if (i + 1 == args.size()) return a + " needs a value";
            problem = option(a, args[++i]);
        } else if (options && std::find(flags.begin(), flags.end(), a) != flags.end()) {
            problem = option(a, {});
        } else if (options && a.size() > 1 && a[0] == '-') {
            // The size test lets a lone "-" through as an operand, while "-5" before any "--" is
            // refused here.
            return "unknown option " + a;
        } else {
            problem = operand(a);
        }
        // The walk stops at the first problem, but the arguments before it have already been
        // handed to option and operand, so whatever those stored remains.
        if (!problem.empty()) return problem;
    }
    return {};
}

std::string SplitCommandLine(const Args& args, const std::vector<std::string>& valued, TCommandLine& line)
{
    // With no flags given, an argument that begins with "-" and is not in valued ends as an
    // unknown option. The line is filled during the walk, so after a problem it may be partly
    // filled.
    const std::string problem = WalkCommandLine(
        args, valued, {},
        [&](const std::string& name, const std::string& value) {
            // An option given twice would take its last value silently.
            if (!line.Options.emplace(name, value).second) return name + " is given twice";
            return std::string();
        },
        [&](const std::string& operand) {
            line.Positional.push_back(operand);
            return std::string();
        });
    if (!problem.empty()) return problem;
    if (const auto decimal = line.Options.find("--decimal"); decimal != line.Options.end()) {
        if (decimal->second != "." && decimal->second != ",") return "--decimal takes \".\" or \",\"";
        // The test above leaves exactly one character, so the first is the whole value. Without
        // --decimal the separator keeps what the caller's line held.
        line.Separator = decimal->second[0];
    }
    return {};
}

std::string ReadStart(const std::string& value, std::optional<TDate>& start)
{
    // Assigned before the test, so a bad value also clears a start that was set earlier.
    start = ParseDate(value);
    if (!start) return "--start needs a date of the form YYYY-MM-DD (2015-01-01), not \"" + ShownText(value) + "\"";
    return {};
}

std::optional<TSeriesCalendar> StartCalendar(const std::optional<TDate>& start, TStepKind kind, const std::string& series)
{
    if (!start) return std::nullopt;
    const TSeriesCalendar calendar(*start, kind);
    // The note does not stop anything: the calendar is returned whether or not its start was
    // moved.
    if (const std::string note = StartNote(calendar, series); !note.empty()) PrintError(note);
    return calendar;
}

std::string StartNote(const TSeriesCalendar& calendar, const std::string& series)
{
    // For a series of months, 2015-01-15 is moved to 2015-01-01 and gets the note; 2015-01-01 is
    // already the first day and gets none.
    if (!calendar.Moved()) return {};
    return "note: --start " + DateText(calendar.Given()) + ": the steps of " + series + " are months, so its series starts on " +
           DateText(calendar.Start()) + ", the first day of that month";
}

std::string NeedsStart(const std::string& file, const char* what)
{
    return file + " gives its " + what + " by date: give the day the series starts on with --start YYYY-MM-DD";
}

int LoadChangeSchedule(const char* command, const std::string& path, const TScenario& base, const std::string& baseName,
                       const std::optional<TDate>& start, std::optional<TSchedule>& schedule)
{
    // Cleared first, so no path means no schedule. A later check can fail after the schedule is
    // read, so callers go by the exit code and not by whether schedule holds a value.
    schedule.reset();
    if (path.empty()) return ExitOk;
    try {
        schedule = ReadSchedule(path);
        if (schedule->ByDate && !start) return UsageError(command, NeedsStart(path, "changes"));
        // Dates must be placed before CheckScheduleSteps compares the steps with base.Nm. The
        // calendar is made whenever a start is given, so its note can also appear for a schedule
        // without dates.
        if (const std::optional<TSeriesCalendar> calendar = StartCalendar(start, StepKindOf(base.Tst), baseName))
            PlaceDates(*schedule, *calendar);
        CheckScheduleSteps(*schedule, base.Nm, baseName);
    } catch (const KestramoError& e) {
        PrintError(e.what());
        return ExitFileError;
    }
    for (const std::string& note : ScheduleNotes(*schedule)) PrintError("note: " + note);
    return ExitOk;
}

bool ParseSeed(const std::string& text, std::uint64_t& seed)
{
    // Decimal digits alone: stoull would take " -1" (a blank, then a sign) as 2^64 - 1.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    try {
        // Leading zeros are accepted ("007" is 7). 18446744073709551616, one past the largest
        // seed, makes stoull throw, and seed keeps its old value.
        seed = std::stoull(text);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool CheckResultFile(const std::string& path)
{
    std::string text;
    try {
        text = ReadWholeFile(path);
    } catch (const FileError& e) {
        PrintError(e.what());
        return false;
    }
    if (const std::string damaged = DamagedRecordMessage(text, path); !damaged.empty()) {
        PrintError(damaged);
        return false;
    }
    return true;
}

bool LoadResultRecords(const std::string& path, std::vector<TStepRecord>& records)
{
    // Every record whole and in its place, or nothing: a damaged file gives no records.
    try {
        // The assignment happens only once the reader has returned, so on failure records keeps
        // what the caller had in it.
        records = ReadResultRecords(ReadWholeFile(path), path);
    } catch (const KestramoError& e) {
        PrintError(e.what());
        return false;
    }
    return true;
}

std::optional<TFileId> FileIdOf(const std::string& path)
{
    struct stat st {};
    // Any failure of stat counts as no file, also a folder on the path that may not be searched.
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    // Both numbers are needed, since an inode number is unique only within its device.
    return TFileId{static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
}

int RefuseOutputOverInput(const char* command, const std::string& output, const std::vector<std::string>& inputs)
{
    if (output.empty() || output == "-") return ExitOk;
    const std::optional<TFileId> out = FileIdOf(output);
    // An output that does not exist yet cannot be one of the inputs. The check therefore belongs
    // before the output is created or written.
    if (!out) return ExitOk;
    for (const std::string& input : inputs) {
        // An input that is not there has no identity and compares unequal to out, which holds one
        // here, so it is passed over.
        if (input.empty() || FileIdOf(input) != out) continue;
        return UsageError(command, output + " would write over the input file " + input);
    }
    return ExitOk;
}

bool WriteOutput(const std::string& path, std::string_view content)
{
    try {
        WriteOutputFile(path, content);
        return true;
    } catch (const KestramoError& e) {
        PrintError(e.what());
        return false;
    }
}

bool ReadScenarioFile(const std::string& path, TScenario& d, std::vector<std::string>& messages)
{
    // Values from an earlier read must not survive in d; when the reader throws, d stays this
    // default record.
    d = TScenario{};
    std::vector<std::string> notes;
    std::string timeStep;
    try {
        d = ReadInputFileNoted(path, notes, &timeStep);
    } catch (const KestramoError& e) {
        messages.push_back(e.what());
        return false;
    }
    // Reached only after a successful read: on failure the error is the one message added, and
    // notes gathered before it are dropped.
    messages.insert(messages.end(), notes.begin(), notes.end());
    if (const std::string note = TimeStepNote(timeStep); !note.empty()) messages.push_back(path + ": note: " + note);
    return true;
}

bool LoadScenario(const std::string& path, TScenario& d)
{
    std::vector<std::string> messages;
    const bool read = ReadScenarioFile(path, d, messages);
    // Printed before the result is returned, so the notes of a good read and the error of a failed
    // one take the same way out.
    for (const std::string& m : messages) std::cerr << m << '\n';
    return read;
}

}  // namespace kestramo::cli
