// kestramo-cli against hostile input: files that must not be replaced, the same file named
// twice, outputs that are links, FIFOs and devices, failed writes to standard output, damaged
// result files, names with line breaks, special files as inputs, values that cannot be.
#include "common/Prompts.h"
#include "common/FileRead.h"
#include "scenario/InputFile.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

namespace kestramo::test {
namespace {

namespace fs = std::filesystem;

// Runs the command line tool as a process of its own and judges it from outside: by its exit code,
// what it prints and the files it leaves. Situations that fit one shell command are rows of the
// table in Cases(); one parameterized test prepares a folder for a row, runs its command through
// Shell and compares the outcome. The helpers before the table write the damaged, linked or
// clashing files the rows need. Two tests stand apart: one sends a signal during runs, the other
// reads from a FIFO while the tool writes to it.
const std::string Cli = KESTRAMO_CLI;
// Commands put this path between single quotes, so it may hold blanks but no single quote.
const std::string Defaults = std::string(KESTRAMO_EXAMPLES) + "/page-defaults.inp";

// A shell command line run in dir, with the tool as $K.
ProcessResult Shell(const std::string& dir, const std::string& command)
{
    // K is a shell variable that the commands use without quotes, so the tool's path must hold
    // neither blanks nor a single quote. Relative names in a command are resolved in dir.
    return RunProcess({"/bin/sh", "-c", "K='" + Cli + "'; " + command}, dir);
}

// The page defaults with one value line replaced ("12.0000   12  1 Month" style lines are
// matched by their start).
std::string Changed(const std::string& from, const std::string& to)
{
    std::string text = ReadFile(Defaults);
    // Only the first place that matches is changed, so from must be long enough to be found first
    // where it is meant. If it is not found, the expectation names it and the replace then throws
    // out_of_range, so no unchanged text is passed on as a changed one.
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    return text;
}

const std::string Month13 = std::string(KESTRAMO_TEST_DATA) + "/month-13.res";

// A case whose command must refuse to write one of its inputs: exit 1, the file as it was.
struct TCase;
// Declared while TCase is still incomplete, which is enough for a return type; the definition has
// to come after the struct.
TCase OutputOverInput(const char* name, const std::function<void(TempDir&)>& prepare, const std::string& command,
                      const std::string& input, const std::string& err);

// One row of the table. The rows are written as brace lists, so the order of the fields is part of
// their meaning: moving a field means changing every row. The test calls Prepare without asking
// whether it is set, so a row that needs no files gives an empty lambda, while Check may be left
// out as {}.
struct TCase {
    // Also the source of the test's name, where characters other than letters and digits become
    // underscores; two names must differ in more than such characters.
    const char* Name;
    std::function<void(TempDir&)> Prepare;  // writes the files of the case
    std::string Command;                     // run by the shell in the case's folder
    int Exit;
    // Searched for as a part of the output, so that paths and other text around it do not matter.
    // Because "" accepts anything, a row that demands a silent standard error has to say so in
    // Check.
    std::string Err;                          // a text standard error must hold ("" = any)
    std::function<void(TempDir&, const ProcessResult&)> Check;  // what must hold afterwards
};

// The name may lead into a subfolder, which must exist by then, or begin with a dash.
void CopyDefaults(TempDir& dir, const std::string& name) { WriteFile(dir.File(name), ReadFile(Defaults)); }

// Builds a row around prepare. Both lambdas hold copies of what they need, since they are called
// long after the parameters of this function are gone.
TCase OutputOverInput(const char* name, const std::function<void(TempDir&)>& prepare, const std::string& command,
                      const std::string& input, const std::string& err)
{
    return {name,
            [prepare, input](TempDir& d) {
                prepare(d);
                // The copy is taken after prepare, when the input exists, and before the command
                // runs. Its ending is ".was", so it can not be taken for a result file by the
                // check on the folder.
                WriteFile(d.File(input + ".was"), ReadFile(d.File(input)));
            },
            command, 1, err,
            [input](TempDir& d, const ProcessResult&) {
                EXPECT_EQ(ReadFile(d.File(input)), ReadFile(d.File(input + ".was"))) << input;
                // No result file may be there either: the refusal has to come before a series is
                // computed and saved. For this the inputs of these rows must not end in ".res"
                // themselves.
                for (const auto& e : fs::directory_iterator(d.Path()))
                    EXPECT_NE(e.path().extension(), ".res") << e.path();
            }};
}

// month-13.res with one character of CrA in record 3 (" 4.93E+000") blanked.
void WriteBlankedResult(TempDir& d, size_t at)
{
    std::string text = ReadFile(Month13);
    // "  CrA =" has 7 characters and a blank follows it, so at counts from the second blank, in
    // front of the number. With " 4.93E+000" from there, 2 is the point, 4 the digit 3 and 9 the
    // last digit of the exponent. The search starts at the marker of record 3, or it would find
    // the CrA of record 0.
    text[text.find("  CrA =", text.find("  MONTH:    3")) + 8 + at] = ' ';
    WriteFile(d.File("blanked.res"), text);
}

// Pore spaces near 0: the checks pass, the salinities go far beyond any water's.
void WriteNearlyNoPores(TempDir& d, const std::string& name)
{
    std::string text = ReadFile(Defaults);
    // The number after the one to change is part of the search, to pick the right place, but only
    // the first 8 characters are replaced. The new text is as wide as the old, so the columns
    // behind it stay where they are; the same holds for the 13 characters below.
    text.replace(text.find("    0.50    3.00"), 8, "    1e-9");
    text.replace(text.find("        0.050   0.80"), 13, "        1e-12");
    WriteFile(d.File(name), text);
}

// The smallest pore spaces the input page can save (its columns' decimals): a sweep, whose
// variants are typed on the page and run as their input files hold them, reaches salinities
// beyond any water's with them too.
void WriteSmallPores(TempDir& d, const std::string& name)
{
    std::string text = ReadFile(Defaults);
    // 44 characters for 44: of the three pairs only the second value of each changes, 0.50, 0.45
    // and 0.55 to 0.01, and the line keeps its width.
    text.replace(text.find("0.60    0.50    3.00    0.45    10.00   0.55"), 44, "0.60    0.01    3.00    0.01    10.00   0.01");
    text.replace(text.find("0.050   0.80    0.050   0.90    0.060   1.00"), 44, "0.001   0.80    0.001   0.90    0.001   1.00");
    WriteFile(d.File(name), text);
}

// The monthly fixture with an empty line after the Gd line of record 5 (line 133).
void WriteExtraLineResult(TempDir& d)
{
    std::string text = ReadFile(Month13);
    const size_t gd = text.find("  Gd  =", text.find("  MONTH:    5"));
    // Put in behind the line break of the Gd line, so the line itself stays whole and all later
    // lines move down by one. A reader that counts lines would then take its values from the wrong
    // ones.
    text.insert(text.find('\n', gd) + 1, "\r\n");
    WriteFile(d.File("extra.res"), text);
}

// Named .txt and not .res, because OutputOverInput accepts no .res file in the folder after the
// command.
void CopyResult(TempDir& d) { WriteFile(d.File("r.txt"), ReadFile(Month13)); }
// The schedule gets the name the row asks for, which is how it comes to collide with an output:
// "b.frq" is the frq file that a run of b.inp writes.
void CopySchedule(TempDir& d, const std::string& name)
{
    CopyDefaults(d, "b.inp");
    WriteFile(d.File(name), ReadFile(std::string(KESTRAMO_EXAMPLES) + "/dry-summer.csv"));
}

const std::vector<TCase>& Cases()
{
    // Filled at the first call and not changed afterwards, so an index names the same row when the
    // tests are registered and when they run.
    static const std::vector<TCase> cases = {
        {"input named like its own result file",
         [](TempDir& d) { CopyDefaults(d, "scen.res"); }, "$K run scen.res", 1,
         "would write its res file over the input file scen.res",
         [](TempDir& d, const ProcessResult&) { EXPECT_EQ(ReadFile(d.File("scen.res")), ReadFile(Defaults)); }},
        {"the same input through a linked folder",
         [](TempDir& d) {
             fs::create_directory(d.Path() / "d1");
             CopyDefaults(d, "d1/a.inp");
             // The target is relative to the link's own folder, so d2 leads to d1 beside it and
             // d1/a.inp and d2/a.inp are one file under two paths.
             fs::create_directory_symlink("d1", d.Path() / "d2");
         },
         "$K run --jobs 2 d1/a.inp d2/a.inp", 0, "d2/a.inp is the same file as d1/a.inp; it is run once",
         [](TempDir& d, const ProcessResult& r) {
             // One line on standard output stands for one run. Two would mean that both paths were
             // run, with two jobs writing the same d1/a.res.
             EXPECT_EQ(std::count(r.Out.begin(), r.Out.end(), '\n'), 1);
             const std::string res = ReadFile(d.File("d1/a.res"));
             EXPECT_EQ(res.find("  MONTH:   12"), res.rfind("  MONTH:   12"));
         }},
        {"normalize through a link keeps the link",
         [](TempDir& d) {
             // The old content is no input file, so the check can tell whether the command wrote
             // to the target.
             WriteFile(d.File("target.inp"), "old");
             fs::create_symlink("target.inp", d.Path() / "link.inp");
         },
         "$K normalize '" + Defaults + "' link.inp", 0, "",
         [](TempDir& d, const ProcessResult&) {
             // An output put in place by renaming a new file over the name would turn the link
             // into a regular file and leave the target old. Both are looked at: the link is still
             // a link, and its target has new content.
             EXPECT_TRUE(fs::is_symlink(d.Path() / "link.inp"));
             EXPECT_NE(ReadFile(d.File("target.inp")), "old");
         }},
        {"group onto a device is a stream", [](TempDir&) {}, "$K group CrA '" + std::string(KESTRAMO_TEST_DATA) +
                                                                "/month-13.res' -o /dev/null", 0, "",
         [](TempDir&, const ProcessResult&) {
             struct stat st {};
             // After the command /dev/null must still be a character device; a regular file in its
             // place would show that the output was renamed over it.
             ASSERT_EQ(::stat("/dev/null", &st), 0);
             EXPECT_TRUE(S_ISCHR(st.st_mode));
         }},
        {"group onto a folder is refused", [](TempDir& d) { fs::create_directory(d.Path() / "out.prn"); },
         "$K group CrA '" + std::string(KESTRAMO_TEST_DATA) + "/month-13.res' -o out.prn", 3, "Is a directory",
         [](TempDir& d, const ProcessResult&) { EXPECT_TRUE(fs::is_directory(d.Path() / "out.prn")); }},
        {"a full standard output", [](TempDir&) {},
         "$K group CrA '" + std::string(KESTRAMO_TEST_DATA) + "/month-13.res' > /dev/full", 3,
         "writing to standard output failed: No space left on device", {}},
        {"- as the output onto a full standard output", [](TempDir&) {}, "$K table '" + Month13 + "' -o - > /dev/full", 3,
         "Writing to standard output failed: No space left on device.", {}},
        {"a schedule that is missing says why", [](TempDir& d) { CopyDefaults(d, "b.inp"); }, "$K run --changes nope.csv b.inp",
         3, "nope.csv\"could not be opened. It may be damaged or in use by another program. (No such file or directory)", {}},
        {"a NUL byte in a schedule",
         [](TempDir& d) {
             CopyDefaults(d, "b.inp");
             // The length is given because a string made from the literal alone would end at the
             // NUL. It counts 9 characters for the header line, 5 for "5,0.2", the NUL and 2 for
             // the line end: 17.
             WriteFile(d.File("s.csv"), std::string("step,Pp\r\n5,0.2\0\r\n", 17));
         },
         "$K run --changes s.csv b.inp", 3, "s.csv, line 2, column 2: \"0.2\\x00\" is not a number (Pp)", {}},
        {"a cell of a megabyte in a schedule",
         [](TempDir& d) {
             CopyDefaults(d, "b.inp");
             // 1048576 nines would still read as digits; the x behind them makes the cell no
             // number. The message may quote only the first 40 characters.
             WriteFile(d.File("s.csv"), "step,Pp\r\n5," + std::string(1 << 20, '9') + "x\r\n");
         },
         "$K run --changes s.csv b.inp", 3, "s.csv, line 2, column 2: \"" + std::string(40, '9') + "...\" is not a number (Pp)",
         [](TempDir&, const ProcessResult& r) { EXPECT_LT(r.Err.size(), 200u) << r.Err.size(); }},
        {"-- ends the options of run", [](TempDir& d) { CopyDefaults(d, "-x.inp"); }, "$K run -- -x.inp", 0, "",
         [](TempDir& d, const ProcessResult&) { EXPECT_TRUE(FileExists(d.File("-x.res"))); }},
        {"-- ends the options of sweep", [](TempDir& d) { CopyDefaults(d, "-b.inp"); }, "$K sweep --vary Pp=0.5 -o s.csv -- -b.inp",
         0, "", [](TempDir& d, const ProcessResult&) { EXPECT_TRUE(FileExists(d.File("s.csv"))); }},
        {"-- ends the options of check", [](TempDir& d) { CopyDefaults(d, "-x.inp"); }, "$K check -- -x.inp", 0, "", {}},
        {"-- ends the options of table", [](TempDir& d) { WriteFile(d.File("-r.res"), ReadFile(Month13)); },
         "$K table -o t.csv -- -r.res", 0, "", [](TempDir& d, const ProcessResult&) { EXPECT_TRUE(FileExists(d.File("t.csv"))); }},
        // Texts longer than a buffer say the reason too: the first piece written was refused.
        {"help onto a full standard output", [](TempDir&) {}, "$K --help > /dev/full", 3,
         "kestramo-cli: writing to standard output failed: No space left on device\n", {}},
        {"a frequency file onto a full standard output", CopyResult, "$K freq r.txt > /dev/full", 3,
         "kestramo-cli: writing to standard output failed: No space left on device\n", {}},
        {"a closed standard output", [](TempDir&) {}, "$K check '" + Defaults + "' >&-", 3,
         "kestramo-cli: writing to standard output failed: Bad file descriptor\n", {}},
        {"Kd of 2", [](TempDir& d) { WriteFile(d.File("kd.inp"), Changed("    12       1", "    12       2")); },
         "$K check kd.inp", 2, "",
         [](TempDir&, const ProcessResult& r) {
             // What check finds wrong with the values goes to standard output with exit 2; a file
             // that can not be read gives exit 3 and a text on standard error.
             EXPECT_NE(r.Out.find(" The drainage index Kd must be 0 or 1."), std::string::npos) << r.Out;
         }},
        {"a series that stops at the bottom of the aquifer",
         [](TempDir& d) {
             TScenario s;
             ApplyPageDefaults(s);
             // With the other values at the page defaults, these two make the watertable sink to
             // the bottom of the aquifer before the series is through.
             s.Dq = 1;
             s.Go[1] = 0.9;
             SilentPrompts prompts;
             ASSERT_NO_THROW(WriteInputFile(s, d.File("deep.inp")));
             // Stands first in the command and runs well. The exit code must still be the 5 of
             // deep.inp, and the message must name that file.
             CopyDefaults(d, "fine.inp");
         },
         "$K run fine.inp deep.inp", 5, "deep.inp: The watertable reached the bottom of the aquifer", {}},
        {"a result file with a step marker edited",
         [](TempDir& d) {
             std::string text = ReadFile(std::string(KESTRAMO_TEST_DATA) + "/month-13.res");
             // Both texts have 13 characters, so nothing in the file moves and the wrong step
             // number is the only damage. Record 2 now says 3, and the reader must report the
             // record by its place.
             text.replace(text.find("  MONTH:    2"), 13, "  MONTH:    3");
             WriteFile(d.File("edited.res"), text);
         },
         "$K group CrA edited.res", 3, "is damaged at record 2", {}},
        {"group of a result file with an extra line inside a record",
         WriteExtraLineResult,
         "$K group Dw extra.res -o dw.prn", 3, "is damaged at record 5 (line 133: \"\")",
         [](TempDir& d, const ProcessResult&) { EXPECT_FALSE(FileExists(d.File("dw.prn"))); }},
        {"table of a result file with an extra line inside a record",
         WriteExtraLineResult,
         "$K table extra.res -o t.csv", 3, "is damaged at record 5 (line 133: \"\")",
         [](TempDir& d, const ProcessResult&) { EXPECT_FALSE(FileExists(d.File("t.csv"))); }},
        {"table of a result file cut inside a record",
         [](TempDir& d) {
             const std::string text = ReadFile(std::string(KESTRAMO_TEST_DATA) + "/month-13.res");
             // Cut in front of the CrA line of record 9. Records 0 to 9 have begun, which makes
             // 10, and 0 to 8 are whole, which makes the 9 of the message.
             WriteFile(d.File("cut.res"), text.substr(0, text.find("  CrA", text.find("  MONTH:    9"))));
         },
         "$K table cut.res", 3, "ends early: only 9 of its 10 time steps could be read (record 9 is cut off after line",
         [](TempDir&, const ProcessResult& r) { EXPECT_EQ(r.Out, ""); }},
        // A number with a character blanked would read as another number: every reader of
        // result files refuses it, naming the record and the line.
        // Two runs that make the same new --out-dir at once both find it a folder.
        {"two runs making one output folder at once",
         [](TempDir& d) {
             // Two inputs with different names, so the runs compete for the folders only and not
             // for a result file. Twenty rounds with a new folder name each give the race several
             // chances to show.
             CopyDefaults(d, "a.inp");
             CopyDefaults(d, "b.inp");
         },
         "fail=0; for i in $(seq 20); do $K run --out-dir o$i/out a.inp >/dev/null 2>>err & p=$!; "
         "$K run --out-dir o$i/out b.inp >/dev/null 2>>err & q=$!; wait $p || fail=1; wait $q || fail=1; done; "
         "cat err >&2; exit $fail",
         0, "",
         [](TempDir& d, const ProcessResult& r) {
             // The runs append their standard errors to one file, which the command prints at the
             // end. An error in any round therefore shows up here, while the files below are
             // looked for in the last round only.
             EXPECT_EQ(r.Err, "");
             EXPECT_TRUE(FileExists(d.File("o20/out/a.res")) && FileExists(d.File("o20/out/b.res")));
         }},
        {"table of a result file with a digit blanked", [](TempDir& d) { WriteBlankedResult(d, 4); },
         "$K table blanked.res -o t.csv", 3,
         "is damaged at record 3 (line 91: \"  CrA =  4.9 E+000    CrB =  4.64E+000  ...\"): \"4.9 E+000\" is not one "
         "whole number (CrA).",
         [](TempDir& d, const ProcessResult&) { EXPECT_FALSE(FileExists(d.File("t.csv"))); }},
        {"group of a result file with its point blanked", [](TempDir& d) { WriteBlankedResult(d, 2); },
         "$K group CrA blanked.res", 3, "\"4 93E+000\" is not one whole number (CrA)", {}},
        {"graph of a result file with an exponent digit blanked", [](TempDir& d) { WriteBlankedResult(d, 9); },
         "$K graph CrA blanked.res -o g.png", 3, "\"4.93E+00\" is not one whole number (CrA)",
         [](TempDir& d, const ProcessResult&) { EXPECT_FALSE(FileExists(d.File("g.png"))); }},
        {"compare on a result file with an exponent digit blanked",
         [](TempDir& d) {
             WriteBlankedResult(d, 9);
             // The observation belongs to step 2 and the blanked number to record 3: the file is
             // refused as a whole, even where the damaged number would not be compared.
             WriteFile(d.File("obs.csv"), "step,symbol,value\n2,CrA,4.5\n");
         },
         "$K compare blanked.res obs.csv", 3, "\"4.93E+00\" is not one whole number (CrA)", {}},
        {"table of a result file cut inside its last number",
         [](TempDir& d) {
             const std::string text = ReadFile(Month13);
             // Five characters less leave the last record incomplete. Records 0 to 11 remain, 12
             // of 13, and nothing may be made of the half number at the end.
             WriteFile(d.File("cut.res"), text.substr(0, text.size() - 5));
         },
         "$K table cut.res", 3, "ends early: only 12 of its 13 time steps could be read", {}},
        {"table of a result file with a step twice",
         [](TempDir& d) {
             std::string text = ReadFile(std::string(KESTRAMO_TEST_DATA) + "/month-13.res");
             // Record 3 takes the marker of the one before it. The message quotes the line up to
             // its 40th character and puts three dots for the rest.
             text.replace(text.find("  MONTH:    3"), 13, "  MONTH:    2");
             WriteFile(d.File("twice.res"), text);
         },
         "$K table twice.res", 3, "is damaged at record 3 (line 81: \"  MONTH:    2   Name of input (data) fil...\")", {}},
        {"table of a missing file says why", [](TempDir&) {}, "$K table nope.res", 3, "(No such file or directory)", {}},
        {"an unknown time-step word: check", [](TempDir& d) { WriteFile(d.File("w.inp"), Changed("Month", "Weeks")); },
         "$K check w.inp", 0, "w.inp: note: the time step \"Weeks\" is not Month, Week or Day: the series runs monthly", {}},
        {"an unknown time-step word: run", [](TempDir& d) { WriteFile(d.File("w.inp"), Changed("Month", "day")); },
         "$K run w.inp", 0, "w.inp: note: the time step \"day\" is not Month, Week or Day: the series runs monthly",
         [](TempDir& d, const ProcessResult&) { EXPECT_NE(ReadFile(d.File("w.res")).find("  MONTH:   12"), std::string::npos); }},
        {"an unknown time-step word: sweep", [](TempDir& d) { WriteFile(d.File("w.inp"), Changed("Month", "Monthly")); },
         "$K sweep w.inp --vary Pp=0.5 -o s.csv", 0,
         "w.inp: note: the time step \"Monthly\" is not Month, Week or Day: the series runs monthly", {}},
        {"a known time-step word gives no note", [](TempDir& d) { WriteFile(d.File("w.inp"), Changed("Month", "Week")); },
         "$K check w.inp", 0, "", [](TempDir&, const ProcessResult& r) { EXPECT_EQ(r.Err, ""); }},
        {"values beyond physical bounds: run", [](TempDir& d) { WriteNearlyNoPores(d, "p.inp"); }, "$K run p.inp", 0,
         "p.inp: note: step 1: CrA = 1.31E+009, CrB = 9.00E+008, CrU = 1.89E+009, Cxa = 4.99E+008, Cxb = 3.59E+007, "
         "Cqf = 5.88E+005, Cd = 5.09E+007 dS/m, above the physical bound of 10000 dS/m\np.inp: note: step 2: Cw = "
         "5.88E+005 dS/m, above the physical bound of 10000 dS/m\n",
         [](TempDir& d, const ProcessResult&) { EXPECT_NE(ReadFile(d.File("p.res")).find("CrA =  1.31E+009"), std::string::npos); }},
        {"values beyond physical bounds: sweep", [](TempDir& d) { WriteSmallPores(d, "p.inp"); },
         "$K sweep p.inp --vary Pp=0.5,0.6 -o s.csv", 0,
         "kestramo-cli sweep: 2 variants: 2 ok; 2 with values beyond physical bounds (see their message)",
         [](TempDir& d, const ProcessResult&) {
             // The variant counts as ok with all its 12 steps: a value beyond the bound, here
             // 81500 dS/m against 10000, gives a note and no failure. The message holds commas, so
             // its field in the CSV file is quoted.
             EXPECT_NE(ReadFile(d.File("s.csv")).find(",ok,12,\"step 2: CrU = 8.15E+004 dS/m, above"), std::string::npos);
         }},
        // An option given twice is refused by every command (it took the last one silently).
        {"compare -o twice", [](TempDir& d) { WriteFile(d.File("o.csv"), "step,CrA\n2,5\n"); },
         "$K compare '" + Month13 + "' o.csv -o a.csv -o b.csv", 1, "kestramo-cli: -o is given twice",
         [](TempDir& d, const ProcessResult&) { EXPECT_FALSE(FileExists(d.File("a.csv")) || FileExists(d.File("b.csv"))); }},
        {"symbols --format twice", [](TempDir&) {}, "$K symbols --format csv --format text", 1,
         "kestramo-cli: --format is given twice", {}},
        {"group -o twice", [](TempDir&) {}, "$K group Dw '" + Month13 + "' -o a.prn -o b.prn", 1,
         "kestramo-cli: -o is given twice", {}},
        // A seed is decimal digits: " -1" is not read as 2^64 - 1.
        {"calibrate --seed with a blank and a sign", [](TempDir& d) { CopyDefaults(d, "b.inp"); },
         "$K calibrate b.inp --observed o.csv --fit Flr=0.2:1 --seed ' -1'", 1,
         "--seed needs a whole number of 0 or more, not \" -1\"", {}},
        {"sweep --seed with a sign", [](TempDir& d) { CopyDefaults(d, "b.inp"); },
         "$K sweep b.inp --vary Pp=0.2:0.8 --samples 3 --seed -1", 1, "--seed", {}},
        // A bound no input file can hold is refused as other bounds are: exit 1, naming --fit.
        {"calibrate a bound no input file holds",
         [](TempDir& d) {
             CopyDefaults(d, "b.inp");
             // A usable base and usable observations, so that the bound of --fit is the only thing
             // to refuse. 1e308 is still a finite double; what fails is writing it to an input
             // file.
             WriteFile(d.File("o.csv"), "step,CrA\n2,5\n");
         },
         "$K calibrate b.inp --observed o.csv --fit Flr=0.2:1e308", 1,
         "kestramo-cli: --fit Flr=0.2:1e308: Flr = 1e+308 cannot be written to an input file", {}},
        {"an input name with a line break", [](TempDir& d) { CopyDefaults(d, "a\nb.inp"); },
         "$K run \"$(printf 'a\\nb.inp')\"", 3, "holds a control character",
         [](TempDir& d, const ProcessResult&) { EXPECT_FALSE(FileExists(d.File("a\nb.res"))); }},
        {"a result file that cannot be written keeps the old ones",
         [](TempDir& d) {
             CopyDefaults(d, "keep.inp");
             WriteFile(d.File("keep.res"), "old result");
             // A folder under the name of the frq file makes that output fail whatever the rights
             // of the user are, while keep.res alone could well be replaced.
             fs::create_directory(d.Path() / "keep.frq");
         },
         "$K run keep.inp", 3, "keep.frq",
         [](TempDir& d, const ProcessResult&) {
             // The files of a run are replaced together or not at all: with the frq file refused,
             // the new res file must not take the old one's place.
             EXPECT_EQ(ReadFile(d.File("keep.res")), "old result");
             for (const auto& e : fs::directory_iterator(d.Path()))
                 EXPECT_NE(e.path().filename().string().rfind(".kt-", 0), 0u) << e.path();
         }},
        OutputOverInput("table over its result file", CopyResult, "$K table r.txt -o r.txt", "r.txt",
                        "r.txt would write over the input file r.txt"),
        OutputOverInput("table over its result file through a link",
                        [](TempDir& d) {
                            CopyResult(d);
                            // The names differ and the file is the same, so comparing the paths as
                            // text would not notice that the output is the input.
                            fs::create_symlink("r.txt", d.Path() / "link.csv");
                        },
                        "$K table r.txt -o link.csv", "r.txt", "link.csv would write over the input file r.txt"),
        OutputOverInput("group over its result file", CopyResult, "$K group CrA r.txt -o ./r.txt", "r.txt",
                        "./r.txt would write over the input file r.txt"),
        OutputOverInput("normalize over its input", [](TempDir& d) { CopyDefaults(d, "a.inp"); },
                        "$K normalize a.inp a.inp", "a.inp", "a.inp would write over the input file a.inp"),
        OutputOverInput("sweep summary over the base", [](TempDir& d) { CopyDefaults(d, "b.inp"); },
                        "$K sweep b.inp --vary Pp=0.5,0.6 -o b.inp", "b.inp", "b.inp would write over the input file b.inp"),
        OutputOverInput("sweep summary over the schedule", [](TempDir& d) { CopySchedule(d, "s.csv"); },
                        "$K sweep b.inp --vary Pp=0.5,0.6 --changes s.csv -o s.csv", "s.csv",
                        "s.csv would write over the input file s.csv"),
        OutputOverInput("sweep's kept files over the schedule", [](TempDir& d) { CopySchedule(d, "b-2.frq"); },
                        "$K sweep b.inp --vary Pp=0.5,0.6 --changes b-2.frq --out-dir . --keep-files -o sum.csv",
                        "b-2.frq", "--keep-files in . would write over the input file b-2.frq"),
        OutputOverInput("run over its schedule", [](TempDir& d) { CopySchedule(d, "b.frq"); },
                        "$K run --changes b.frq b.inp", "b.frq", "b.inp would write its frq file over the input file b.frq"),
        {"a loop of links as the output", [](TempDir& d) { fs::create_symlink("loop.prn", d.Path() / "loop.prn"); },
         "$K group CrA '" + std::string(KESTRAMO_TEST_DATA) + "/month-13.res' -o loop.prn", 3,
         "Too many levels of symbolic links",
         [](TempDir& d, const ProcessResult&) { EXPECT_TRUE(fs::is_symlink(d.Path() / "loop.prn")); }},
        {"an output name as long as a name may be", [](TempDir&) {},
         "$K group CrA '" + std::string(KESTRAMO_TEST_DATA) + "/month-13.res' -o " + std::string(251, 'g') + ".prn", 0,
         "", [](TempDir& d, const ProcessResult&) { EXPECT_TRUE(FileExists(d.File(std::string(251, 'g') + ".prn"))); }},
        {"a device as input", [](TempDir&) {}, "$K check /dev/zero", 3, "It is a device, not a regular file", {}},
        {"a FIFO as input", [](TempDir& d) { ASSERT_EQ(::mkfifo(d.File("pipe.inp").c_str(), 0600), 0); },
         "$K check pipe.inp", 3, "It is a FIFO, not a regular file", {}},
        {"the group of the file given, not of its .res twin",
         [](TempDir& d) {
             WriteFile(d.File("run.txt"), ReadFile(std::string(KESTRAMO_TEST_DATA) + "/month-13.res"));
             // If the command looked for a .res file beside the name it was given, it would meet
             // this text and fail.
             WriteFile(d.File("run.res"), "not a result file");
         },
         "$K group CrA run.txt", 0, "", [](TempDir&, const ProcessResult& r) { EXPECT_NE(r.Out.find("CrA"), std::string::npos); }},
        {"a missing file says why", [](TempDir&) {}, "$K check none.inp", 3, "(No such file or directory)", {}},
        {"a folder as input says why", [](TempDir& d) { fs::create_directory(d.Path() / "dir.inp"); },
         "$K check dir.inp", 3, "(Is a directory)", {}},
        {"run names the file once",
         [](TempDir& d) { WriteFile(d.File("f.inp"), Changed("    12       1", "    1x       1")); }, "$K run f.inp", 3, "",
         [](TempDir&, const ProcessResult& r) {
             // The message for a bad line already begins with the file's name; a second name put
             // in front of it would read "f.inp: f.inp".
             EXPECT_EQ(r.Err.find("f.inp: f.inp"), std::string::npos) << r.Err;
             EXPECT_NE(r.Err.find("f.inp, line 4"), std::string::npos) << r.Err;
         }},
        {"a negative initial salinity",
         [](TempDir& d) { WriteFile(d.File("salt.inp"), Changed("   4.000   5.000   6.000", "  -4.000   5.000   6.000")); },
         "$K check salt.inp", 2, "",
         [](TempDir&, const ProcessResult& r) {
             EXPECT_NE(r.Out.find(" The initial salinity Ca0 of the root zone of A land must be >= 0."), std::string::npos)
                 << r.Out;
         }},
    };
    return cases;
}

// The parameter is the index of a row in Cases(), not the row itself.
class CliBadInput : public ::testing::TestWithParam<size_t> {};

// The expectations do not end the test at the first failure, so a wrong exit code is reported
// together with a missing message and whatever Check finds. They print the name of the row and
// what the tool wrote to standard error.
TEST_P(CliBadInput, IsRefusedOrHandledSafely)
{
    const TCase& c = Cases()[GetParam()];
    // A folder for this row alone: several checks look through all its files and would trip over
    // those of another row.
    TempDir dir;
    // An ASSERT that fails inside Prepare leaves only the lambda; the command below runs all the
    // same.
    c.Prepare(dir);
    const ProcessResult r = Shell(dir.Path().string(), c.Command);
    EXPECT_EQ(r.ExitCode, c.Exit) << c.Name << "\n" << r.Err;
    if (!c.Err.empty()) {
        EXPECT_NE(r.Err.find(c.Err), std::string::npos) << c.Name << "\n" << r.Err;
    }
    // Calling an empty std::function would throw, so rows without a Check stop here.
    if (c.Check) c.Check(dir, r);
}

// Range leaves out its end, so the indices go from 0 to the last row; a row added to the table
// becomes a test without a change here.
INSTANTIATE_TEST_SUITE_P(Cases, CliBadInput, ::testing::Range<size_t>(0, Cases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             std::string name = Cases()[info.param].Name;
                             // A test's name may hold only letters, digits and underscores: "--
                             // ends the options of run" becomes "___ends_the_options_of_run". The
                             // cast is needed because isalnum is undefined for negative char
                             // values.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// SIGTERM during a run of many files that already have results: every old result stays or
// is replaced whole, no temporary file is left, and the exit code is 128 + 15.
TEST(CliSignals, TermDuringARunLeavesEveryResultAndNoTemporaryFile)
{
    TempDir dir;
    std::string inputs;
    for (int i = 0; i < 200; ++i) {
        CopyDefaults(dir, "s" + std::to_string(i) + ".inp");
        inputs += " s" + std::to_string(i) + ".inp";
    }
    // A first run without a signal, so that each input has its res and frq file. The count in the
    // loop rests on it, hence the ASSERT.
    ASSERT_EQ(Shell(dir.Path().string(), "$K run" + inputs + " >/dev/null").ExitCode, 0);
    // How far a run gets in a given time depends on the machine; several delays let the signal
    // arrive at different points of the work.
    for (const char* delay : {"0.001", "0.003", "0.006", "0.01"}) {
        // The run goes to the background so that the shell can learn its process number, signal it
        // and wait for it. Its own output is thrown away, which leaves the echoed exit code as the
        // only text in r.Out.
        const ProcessResult r = Shell(dir.Path().string(), "$K run --jobs 2" + inputs +
                                                               " >/dev/null 2>&1 & p=$!; sleep " + delay +
                                                               "; kill -TERM $p; wait $p; echo $?");
        // 143 is 128 + 15. A run that was through before the signal came ends with 0, which is
        // just as good.
        EXPECT_TRUE(r.Out == "143\n" || r.Out == "0\n") << r.Out;
        size_t files = 0;
        for (const auto& e : fs::directory_iterator(dir.Path())) {
            EXPECT_NE(e.path().filename().string().rfind(".kt-", 0), 0u) << e.path();
            ++files;
        }
        // 200 inputs with a res and a frq file each make 600. A lost result would give fewer, a
        // file left behind more.
        EXPECT_EQ(files, 600u) << "after " << delay << " s";
    }
}

// A FIFO given as the output of a command is written as a stream to whoever reads it.
TEST(CliOutputs, AFifoIsWrittenAsAStream)
{
    TempDir dir;
    const std::string fifo = dir.File("out.prn");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string read;
    // Opening a FIFO waits until the other end is opened too, so the reader needs a thread of its
    // own beside the command. It reads until the writer closes its end.
    std::thread reader([&] {
        std::ifstream in(fifo, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        read = all.str();
    });
    // Started without a shell, with the FIFO's full path as the output.
    const ProcessResult r =
        RunProcess({Cli, "group", "CrA", std::string(KESTRAMO_TEST_DATA) + "/month-13.res", "-o", fifo});
    // Only after the join is the text complete and free to be read here, since the thread fills it
    // through a reference.
    reader.join();
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_NE(read.find("CrA"), std::string::npos);
    struct stat st {};
    // lstat looks at the name itself and follows no link. It must still be the FIFO, not a regular
    // file put in its place.
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

}  // namespace
}  // namespace kestramo::test
