// Shared pieces of the command-line tool: exit codes, the subcommand table, reading a
// scenario from a file.
#pragma once

#include "engine/StepRecord.h"
#include "scenario/Scenario.h"
#include "study/Calendar.h"
#include "study/Schedule.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestramo::cli {

enum ExitCode : int {
    ExitOk = 0,
    ExitUsage = 1,        // wrong usage
    ExitInputErrors = 2,  // the scenario has input errors
    ExitFileError = 3,    // a file could not be read or written, or held a value that is not a number
    ExitRefused = 4,      // a graph was refused: nothing to draw
    ExitBottom = 5,       // a series stopped where the water table reached the bottom of the aquifer
};

using Args = std::vector<std::string>;

struct TCommand {
    const char* Name;
    const char* Synopsis;     // the usage line after "kestramo-cli "
    const char* Description;  // a few lines for --help
    int (*Run)(const Args& args);
};

// The table of subcommands, in the order --help lists them.
const std::vector<TCommand>& Commands();

// The options with a value ("-o OUT", "--decimal ,") and the positional arguments of a command.
struct TCommandLine {
    std::map<std::string, std::string> Options;
    std::vector<std::string> Positional;
    char Separator = '.';  // the value of "--decimal"
};

// The arguments of a command that takes no options: a first "--" (the end of the options) is
// dropped, so that a file whose name begins with "-" can be named.
Args Operands(const Args& args);

// Walks a command's arguments in order: each option of valued, with the value that follows it,
// and each flag of flags, with an empty value, goes to option, any other argument to operand;
// "--" ends the options, so that what follows it is an operand whatever its name. Returns the
// first problem: an option without its value, an unknown option, or what option or operand
// returned (an empty text: fine).
std::string WalkCommandLine(const Args& args, const std::vector<std::string>& valued,
                            const std::vector<std::string>& flags,
                            const std::function<std::string(const std::string& name, const std::string& value)>& option,
                            const std::function<std::string(const std::string& operand)>& operand);

// Splits args; valued lists the options the command takes, each followed by its value, and
// "--decimal" must be "." or ","; "--" ends the options. Returns an empty text when the arguments are fine, else
// what is wrong.
std::string SplitCommandLine(const Args& args, const std::vector<std::string>& valued, TCommandLine& line);

// The value of --start, a date YYYY-MM-DD; an empty text when it is one, else what is wrong.
std::string ReadStart(const std::string& value, std::optional<TDate>& start);

// The calendar of a series of kind that --start gives (none without it). When a month series'
// start is not the first of its month, a note on standard error says that the series starts on
// that month's first day; series names the series ("field.inp").
std::optional<TSeriesCalendar> StartCalendar(const std::optional<TDate>& start, TStepKind kind, const std::string& series);
// That note ("note: --start ..."), or an empty text when the start is as given.
std::string StartNote(const TSeriesCalendar& calendar, const std::string& series);

// What is wrong when a file gives dates and --start is not given; file names it, what says
// what it gives ("changes", "observations").
std::string NeedsStart(const std::string& file, const char* what);

// The schedule of --changes path for the series of base (named baseName in messages), its
// dates placed on the steps that --start gives; nothing without a path. ExitOk, or the exit
// code, with the message on standard error (and the usage of command for dates without a
// start); its notes go to standard error.
int LoadChangeSchedule(const char* command, const std::string& path, const TScenario& base, const std::string& baseName,
                       const std::optional<TDate>& start, std::optional<TSchedule>& schedule);

// A seed of the random samples: a whole number from 0 to 2^64 - 1; false for anything else.
bool ParseSeed(const std::string& text, std::uint64_t& seed);

// Reads an input file into a fresh record; the reader's messages, each naming the file once,
// go to messages. False when the file could not be read or held a value that is not a number.
bool ReadScenarioFile(const std::string& path, TScenario& d, std::vector<std::string>& messages);
// The same, with the messages on standard error.
bool LoadScenario(const std::string& path, TScenario& d);

// A result file whose step markers are in order; false, with the reason on standard error,
// when it is damaged or cannot be read.
bool CheckResultFile(const std::string& path);

// The records of a result file; false, with the message on standard error, when it cannot be
// read, is damaged or holds no time step.
bool LoadResultRecords(const std::string& path, std::vector<TStepRecord>& records);

// A file's identity: two paths name the same file when these are equal, whatever their
// spelling (links, "..", folders reached twice).
struct TFileId {
    unsigned long long Device = 0, Inode = 0;
    bool operator<(const TFileId& o) const { return Device != o.Device ? Device < o.Device : Inode < o.Inode; }
    bool operator==(const TFileId& o) const = default;
};
// Nothing when no file is at path (links followed).
std::optional<TFileId> FileIdOf(const std::string& path);

// An output must never replace one of the command's inputs: when output is the same file as
// one of inputs, prints "OUTPUT would write over the input file INPUT" and the usage of the
// command and returns ExitUsage; else ExitOk.
int RefuseOutputOverInput(const char* command, const std::string& output, const std::vector<std::string>& inputs);

// Writes an output file the user named (see WriteOutputFile); false, with the reason on
// standard error, when it could not be written.
bool WriteOutput(const std::string& path, std::string_view content);

// Prints "kestramo-cli: " and the text on standard error.
void PrintError(const std::string& text);

// Prints the usage of one command on standard error and returns ExitUsage.
int UsageError(const char* command, const std::string& problem);

// Makes the folder of --out-dir with its parents when it is not there yet; ExitOk when it is a
// folder afterwards, also when another program made it meanwhile. Else the usage error that it
// is not a folder, or the file error that it could not be made.
int MakeOutputFolder(const char* command, const std::string& folder);

}  // namespace kestramo::cli
