// kestramo-cli compare and calibrate: their tables and pictures, and bad input that stops them
// with one message before anything is written.
#include "cli/StudyFolder.h"
#include "common/CsvText.h"
#include "common/TextLines.h"
#include "output/ResultReader.h"
#include "study/Schedule.h"
#include "study/Sweep.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kestramo::test {
namespace {

// The base's own run as base.res, and observations taken from it at steps 3, 6, 9 and 12.
struct TFitFolder : TStudyFolder {
    // The observations are the run's own values, so a comparison with base.res has a known perfect
    // answer. EXPECT is used because the ASSERT macros return from the function, which a
    // constructor does not allow.
    TFitFolder()
    {
        EXPECT_EQ(Run({"run", "base.inp"}).ExitCode, 0);
        const std::vector<TStepRecord> records = ReadResultRecords(ReadFile(Dir.File("base.res")), "base.res");
        std::string own = "step,symbol,value\n";
        // Record 0 is the state before the first step, so records[n] is step n. Each step gives a
        // CrA line and then a Dw line, eight in all; the tests below rely on that count and order.
        for (int n : {3, 6, 9, 12}) {
            own += std::to_string(n) + ",CrA," + ValueText(records[n][TOut::CrA]) + "\n";
            own += std::to_string(n) + ",Dw," + ValueText(records[n][TOut::Dw]) + "\n";
        }
        Write("own.csv", own);
    }
};

TEST(CliFit, CompareARunWithItsOwnValues)
{
    TFitFolder f;
    const ProcessResult r = f.Run({"compare", "base.res", "own.csv"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    // The errors are exactly 0 and the scores exactly 1, so the values written to own.csv must
    // read back as the same numbers the result file gives. Dw comes before CrA although own.csv
    // lists CrA first: the rows do not follow the order of the observations.
    EXPECT_EQ(r.Out, "symbol,n,rmse,bias,mae,nse,r2,kge,log_nse\r\nDw,4,0,0,0,1,1,1,1\r\nCrA,4,0,0,0,1,1,1,1\r\n");

    // A single observation, far from the simulated value, to reach the statistics that need more
    // than one.
    f.Write("off.csv", "step,CrA\n12,0\n");
    const ProcessResult toFiles = f.Run({"compare", "base.res", "off.csv", "-o", "stats.csv", "--plot", "fit.svg"});
    ASSERT_EQ(toFiles.ExitCode, 0) << toFiles.Err;
    // With -o the table goes to the file, and nothing of it may remain on standard output.
    EXPECT_EQ(toFiles.Out, "");
    const std::vector<std::string> lines = SplitLines(ReadFile(f.Dir.File("stats.csv")));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].substr(0, 6), "CrA,1,");
    EXPECT_EQ(lines[1].substr(lines[1].size() - 2), ",,");  // no efficiency or correlation of one value
    const std::string svg = ReadFile(f.Dir.File("fit.svg"));
    EXPECT_NE(svg.find(">CrA simulated</text>"), std::string::npos);
    EXPECT_NE(svg.find(">CrA observed</text>"), std::string::npos);
}

// --start names the steps: run's summary line, table's date column, and observations and
// schedules given by date, which fall in the steps whose days hold them.
TEST(CliFit, DatesFromTheStart)
{
    TFitFolder f;
    const std::string plain = ReadFile(f.Dir.File("base.res"));
    const ProcessResult run = f.Run({"run", "--start", "2024-02-10", "base.inp"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    // Twelve months from February 2024 end on 2025-01-31. The start given was the 10th, yet the
    // summary shows the 1st, because monthly steps are whole calendar months; the note checked
    // below tells the user of the shift.
    EXPECT_EQ(run.Out.substr(0, 40), "base.inp: 12 steps (2024-02-01 to 2025-0");
    EXPECT_NE(run.Out.find("(2024-02-01 to 2025-01-31), Dw = "), std::string::npos) << run.Out;
    EXPECT_NE(run.Err.find("note: --start 2024-02-10: the steps of base.inp are months, so its series starts on 2024-02-01"),
              std::string::npos)
        << run.Err;
    EXPECT_EQ(ReadFile(f.Dir.File("base.res")), plain);  // the files are those without a start

    const ProcessResult table = f.Run({"table", "base.res", "--start", "2024-02-01"});
    ASSERT_EQ(table.ExitCode, 0) << table.Err;
    const std::vector<std::string> rows = SplitLines(table.Out);
    EXPECT_EQ(rows[0].substr(0, 13), "step,date,It,");
    // Step 0 carries the day before the series starts, as it holds the state before the first
    // step.
    EXPECT_EQ(rows[1].substr(0, 13), "0,2024-01-31,");
    EXPECT_EQ(rows[2].substr(0, 13), "1,2024-02-29,");  // a leap year
    EXPECT_EQ(rows[13].substr(0, 14), "12,2025-01-31,");

    // The observations of own.csv by date, with a site column and a value not measured.
    f.Write("dated.csv", "site,date,symbol,value\nA,2024-04-15,CrA,NA\n" + [&] {
        std::string lines;
        // Every data line of own.csv keeps its text from the first comma on and gets a site and a
        // date in place of its step: "3,CrA,v" becomes "A,2024-04-01,CrA,v".
        const std::vector<std::string> own = SplitLines(ReadFile(f.Dir.File("own.csv")));
        // One date within each of the steps 3, 6, 9 and 12, counted from February as step 1:
        // April, July, October and January. The first and last day of a month are among them, so
        // both edges of a step are tried.
        const char* dates[] = {"2024-04-01", "2024-07-31", "2024-10-02", "2025-01-20"};
        for (size_t i = 1; i < own.size(); ++i) {
            if (own[i].empty()) continue;
            lines += "A," + std::string(dates[(i - 1) / 2]) + own[i].substr(own[i].find(',')) + "\n";
        }
        return lines;
    }());
    const ProcessResult compared = f.Run({"compare", "base.res", "dated.csv", "--start", "2024-02-01"});
    ASSERT_EQ(compared.ExitCode, 0) << compared.Err;
    // Equal output shows that each date fell in its intended step and that the NA line, a second
    // CrA entry in April, was left out of the count and the statistics.
    EXPECT_EQ(compared.Out, f.Run({"compare", "base.res", "own.csv"}).Out);
    EXPECT_NE(compared.Err.find("note: dated.csv: the column \"site\" is not an output symbol"), std::string::npos) << compared.Err;

    // A schedule by date is the schedule by step.
    f.Write("by-step.csv", "step,Pp\n3,0.2\n8,0.6\n");
    // The last day of April is still step 3 and the first day of September already step 8, so an
    // error of one day at either edge would change the run.
    f.Write("by-date.csv", "date,Pp\n2024-04-30,0.2\n2024-09-01,0.6\n");
    ASSERT_EQ(f.Run({"run", "--changes", "by-step.csv", "base.inp"}).ExitCode, 0);
    // Kept in memory before the next run, which writes base.res again.
    const std::string stepped = ReadFile(f.Dir.File("base.res"));
    ASSERT_EQ(f.Run({"run", "--changes", "by-date.csv", "--start", "2024-02-01", "base.inp"}).ExitCode, 0);
    EXPECT_EQ(ReadFile(f.Dir.File("base.res")), stepped);

    f.Write("early.csv", "date,Pp\n2024-01-31,0.2\n");
    ExpectRefusals(f, {
        {{"run", "--start", "2024-02-30", "base.inp"}, 1, "--start needs a date of the form YYYY-MM-DD (2015-01-01), not \"2024-02-30\""},
        {{"run", "--changes", "by-date.csv", "base.inp"}, 1,
         "by-date.csv gives its changes by date: give the day the series starts on with --start YYYY-MM-DD"},
        {{"compare", "base.res", "dated.csv"}, 1, "dated.csv gives its observations by date: give the day the series starts on"},
        {{"sweep", "base.inp", "--vary", "Pp=0.1,0.2", "--changes", "by-date.csv", "-o", "s.csv"}, 1, "by-date.csv gives its changes by date"},
        {{"compare", "base.res", "dated.csv", "--start", "2024-05-01", "-o", "s.csv"}, 3,
         "dated.csv, line 3, column 2: 2024-04-01 is before the series, which starts on 2024-05-01"},
        {{"sweep", "base.inp", "--vary", "Pp=0.1,0.2", "--changes", "early.csv", "--start", "2024-02-01", "-o", "s.csv"}, 3,
         "early.csv, line 2, column 1: 2024-01-31 is before the series, which starts on 2024-02-01"},
    });
}

#ifdef KESTRAMO_DESKTOP
TEST(CliFit, ComparePlotAsPng)
{
    TFitFolder f;
    const ProcessResult r = f.Run({"compare", "base.res", "own.csv", "--plot", "fit.png"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    // These eight bytes are the signature that opens every PNG file. They include a carriage
    // return and line feeds, so the file has to be read without changing line ends.
    EXPECT_EQ(ReadFile(f.Dir.File("fit.png")).substr(0, 8), "\x89PNG\r\n\x1a\n");
}
#endif

TEST(CliFit, BadInputIsRefusedBeforeAnythingIsWritten)
{
    TFitFolder f;
    // Step 13 is one past the end of the 12-step base run, the nearest step that must be refused.
    f.Write("late.csv", "step,CrA\n13,4\n");
    f.Write("word.csv", "step,symbol,value\n3,CrA,salty\n");
    f.Write("dash.csv", "step,Cxf\n3,4\n");  // Cxf is shown only without drains
    f.Write("empty.csv", "");
    // The cases go from the arguments, exit code 1, to the files and their contents, exit code 3.
    // "./fit.svg" and "fit.svg" are spelled differently but must be recognised as one file. In the
    // last case the table could be written but the picture could not, as its folder does not
    // exist.
    ExpectRefusals(f, {
        {{"compare", "base.res"}, 1, "compare takes a result file and an observation file"},
        {{"compare", "base.res", "own.csv", "--plot", "fit.bmp"}, 1, "--plot fit.bmp: the picture's extension must be"},
        {{"compare", "base.res", "own.csv", "-o", "own.csv"}, 1, "-o own.csv would write over the observation file own.csv"},
        {{"compare", "base.res", "own.csv", "-o", "fit.svg", "--plot", "./fit.svg"}, 1, "--plot ./fit.svg would write over -o fit.svg"},
        {{"compare", "missing.res", "own.csv", "-o", "s.csv"}, 3, "\"missing.res\"could not be opened"},
        {{"compare", "base.inp", "own.csv", "-o", "s.csv"}, 3, "The file \"base.inp\" holds no time-step records; it is not a result file."},
        {{"compare", "base.res", "missing.csv", "-o", "s.csv"}, 3, "\"missing.csv\"could not be opened"},
        {{"compare", "base.res", "empty.csv", "-o", "s.csv"}, 3, "empty.csv: the file is empty"},
        {{"compare", "base.res", "word.csv", "-o", "s.csv"}, 3, "word.csv, line 2, column 3: \"salty\" is not a number (CrA)"},
        {{"compare", "base.res", "late.csv", "-o", "s.csv"}, 3, "late.csv, line 2, column 1: step 13 is beyond the 12 steps of base.res"},
        {{"compare", "base.res", "dash.csv", "-o", "s.csv"}, 3,
         "dash.csv, line 2, column 2: Cxf does not apply at step 3 of base.res (the result file shows a dash)"},
        {{"compare", "base.res", "own.csv", "-o", "s.csv", "--plot", "missing/fit.svg"}, 3,
         "Writing \"missing/fit.svg\" failed: No such file or directory."},
    });
}

// The report's statistic rows of a run as compare's table gives them.
std::string StatisticRows(const std::string& compared, const std::string& run)
{
    // Turns compare's wide table, one line per symbol, into the long form of the report, one line
    // per statistic. For the run "fitted", the line "CrA,4,0,..." becomes
    // "statistic,CrA,fitted,n,4", then "statistic,CrA,fitted,rmse,0", and so on. The result is one
    // block with CRLF line ends, so a search for it also requires the report's rows to be adjacent
    // and in this order.
    std::string rows;
    const std::vector<std::string> lines = SplitLines(compared);
    // Must list compare's columns after symbol in the same order and number, since names[c - 1]
    // labels cells[c]; a column added to compare needs its name here.
    const char* names[] = {"n", "rmse", "bias", "mae", "nse", "r2", "kge", "log_nse"};
    // Starts at 1 to pass over the header line.
    for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> cells;
        EXPECT_TRUE(SplitCsvLine(lines[i], cells));
        for (size_t c = 1; c < cells.size(); ++c)
            rows += "statistic," + cells[0] + "," + run + "," + names[c - 1] + "," + cells[c] + "\r\n";
    }
    return rows;
}

// Calibrating a base with Flr and Flx moved away from the run that made the observations:
// the files, and the fitted input file whose run gives the reported statistics again.
TEST(CliFit, CalibrateWritesItsFilesAndTheFittedFileReproducesTheFit)
{
    TFitFolder f;
    std::string moved = ReadFile(f.Dir.File("base.inp"));
    const std::string line14 = "        0.050   0.80    0.050   0.90    0.060   1.00";
    // Has to hold before the replace, because std::string::replace throws when given npos as its
    // position.
    ASSERT_NE(moved.find(line14), std::string::npos);
    moved.replace(moved.find(line14), line14.size(), "        0.050   0.40    0.050   0.50    0.060   1.00");
    f.Write("moved.inp", moved);
    // The arguments shared by both calibrations below. The seed is fixed so that the second search
    // can be expected to repeat the first.
    const std::vector<std::string> args = {"calibrate", "moved.inp", "--observed", "own.csv", "--fit", "Flr=0.2:1",
                                           "--fit", "Flx=0.2:1", "--seed", "5"};
    std::vector<std::string> toFiles = args;
    for (const char* a : {"-o", "report.csv", "--write-inp", "fitted.inp", "--plot", "fit.svg", "--runs", "runs.csv",
                          "--residuals", "residuals.csv", "--jobs", "3"})
        toFiles.push_back(a);
    const ProcessResult r = f.Run(toFiles);
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err.rfind("kestramo-cli calibrate: ", 0), 0u) << r.Err;
    const std::string report = ReadFile(f.Dir.File("report.csv"));
    // The first run is the moved base itself: Flr 0.4 and Flx 0.5, the values put into moved.inp
    // above, and not a point drawn from the ranges.
    EXPECT_EQ(SplitLines(ReadFile(f.Dir.File("runs.csv")))[1].substr(0, 27), "1,base,,0.4,0.5,0.4,0.5,ok,");
    const std::string svg = ReadFile(f.Dir.File("fit.svg"));
    EXPECT_NE(svg.find(">CrA fitted</text>"), std::string::npos);
    EXPECT_NE(svg.find(">CrA residual (dS/m)</text>"), std::string::npos);  // the residual panels
    EXPECT_NE(svg.find(">Dw, depth (m, down)</text>"), std::string::npos);
    // The uncertainty, the threshold of the F-test and the residuals of each measurement.
    for (const char* row : {"\r\nuncertainty,Flr,fitted,standard_error,", "\r\ncorrelation,Flr,,Flx,",
                            "\r\nprofile,Flx,5,value,1\r\n", "\r\ncalibration,,,behavioural_rule,f_test\r\n",
                            "\r\ncalibration,,,observations,8\r\n", "\r\ncalibration,,,jacobian_runs,"})
        EXPECT_NE(report.find(row), std::string::npos) << row;
    const std::vector<std::string> residuals = SplitLines(ReadFile(f.Dir.File("residuals.csv")));
    // A header and one line for each of the eight observations, in the order of own.csv, which
    // starts with CrA at step 3.
    ASSERT_EQ(residuals.size(), 9u);
    EXPECT_EQ(residuals[0], "step,symbol,observed,simulated,residual,weight");
    EXPECT_EQ(residuals[1].substr(0, 6), "3,CrA,");
    EXPECT_NE(r.Err.find(" behavioural (GLUE) runs: objective at most "), std::string::npos) << r.Err;

    // Makes fitted.res from the written input file alone, independently of what the calibration
    // kept in memory.
    ASSERT_EQ(f.Run({"run", "fitted.inp"}).ExitCode, 0);
    const ProcessResult compared = f.Run({"compare", "fitted.res", "own.csv"});
    ASSERT_EQ(compared.ExitCode, 0);
    // The texts must match digit for digit, so fitted.inp has to carry the fitted parameters
    // precisely enough for a fresh run to give the same statistics.
    EXPECT_NE(report.find(StatisticRows(compared.Out, "fitted")), std::string::npos) << report << compared.Out;

    // On standard output, the same report with one job.
    const ProcessResult again = f.Run(args);
    ASSERT_EQ(again.ExitCode, 0) << again.Err;
    // Neither the number of jobs nor the extra output files may change the report; every byte is
    // compared.
    EXPECT_EQ(again.Out, report);
}

// The outputs of one calibration (report, fitted file, runs, plot) take their texts together:
// two calibrations that write the same outputs at once leave one's set, never a mix; and when
// one output cannot take its text none does, as the message says.
TEST(CliFit, CalibrationOutputsAreReplacedTogether)
{
    TFitFolder f;
    // Builds a shell command whose only variables are the seed and the prefix of the output paths.
    // $K is filled in by the shell function below.
    const auto calibrate = [](const std::string& seed, const std::string& to) {
        return "$K calibrate base.inp --observed own.csv --fit Flr=0.2:1 --max-runs 72 --seed " + seed + " -o " + to +
               "report.csv --write-inp " + to + "fitted.inp --runs " + to + "runs.csv --plot " + to + "fit.svg";
    };
    // A real shell is needed here to start two calibrations at the same time; it runs in the
    // test's folder, so all paths are relative to it.
    const auto shell = [&](const std::string& command) {
        return RunProcess({"/bin/sh", "-c", "K='" + std::string(KESTRAMO_CLI) + "'; " + command}, f.Dir.Path().string());
    };
    // The folders have to exist first, as an output into a missing folder is refused.
    std::filesystem::create_directories(f.Dir.Path() / "a");
    std::filesystem::create_directories(f.Dir.Path() / "b");
    // Runs the seeds one after the other into separate folders. This gives the two sets of files
    // that the concurrent runs are then measured against.
    ASSERT_EQ(shell(calibrate("3", "a/") + " 2>/dev/null && " + calibrate("4", "b/") + " 2>/dev/null").ExitCode, 0);
    const auto set = [&](const std::string& at) {
        std::string all;
        // Joins the four files in a fixed order, each ended by a bar, so one comparison covers the
        // complete set.
        for (const char* name : {"report.csv", "fitted.inp", "runs.csv", "fit.svg"}) all += ReadFile(f.Dir.File(at + name)) + "|";
        return all;
    };
    const std::string three = set("a/"), four = set("b/");
    // If both seeds gave the same files, a mix of the two could not be told from either set and
    // the rounds below would prove nothing.
    ASSERT_NE(three, four);
    // Which calibration finishes last depends on timing, so the race is repeated to meet different
    // interleavings.
    for (int round = 0; round < 15; ++round) {
        // Seed 3 runs in the background while seed 4 runs in front, both writing to the same four
        // names. The waits hold the shell until the background one has ended too, so the files are
        // not read while they are still being replaced.
        const ProcessResult both = shell(calibrate("3", "") + " 2>/dev/null & " + calibrate("4", "") +
                                         " 2>/dev/null; wait $!; wait");
        ASSERT_EQ(both.ExitCode, 0) << both.Err;
        const std::string now = set("");
        // Either seed may win, but all four files must come from the same one. The reference sets
        // were made in other folders, so the outputs must not depend on where they are written.
        ASSERT_TRUE(now == three || now == four) << "round " << round;
    }

    // The runs table cannot be written (a folder of its name): nothing is replaced.
    std::filesystem::remove(f.Dir.Path() / "runs.csv");
    // Taken after the last round, to show below that the failed calibration left the report as it
    // was.
    const std::string before = ReadFile(f.Dir.File("report.csv"));
    std::filesystem::create_directory(f.Dir.Path() / "runs.csv");
    const ProcessResult refused = shell(calibrate("4", ""));
    EXPECT_EQ(refused.ExitCode, 3);
    EXPECT_EQ(ReadFile(f.Dir.File("report.csv")), before);
    EXPECT_NE(refused.Err.find("runs.csv"), std::string::npos) << refused.Err;
}

TEST(CliFit, CalibrateRefusesBadInputBeforeAnythingIsWritten)
{
    TFitFolder f;
    std::string bad = ReadFile(f.Dir.File("base.inp"));
    // Replaces 20 characters by 20, so the columns of the input file stay in place and only the
    // value is wrong. This is the case that ends in exit code 2.
    bad.replace(bad.find("0.60    0.50    3.00"), 20, "0.60    1.50    3.00");  // Ptr above 1
    f.Write("bad.inp", bad);
    f.Write("late.csv", "step,CrA\n13,4\n");
    f.Write("word.csv", "step,symbol,value\n3,CrA,salty\n");
    f.Write("dash.csv", "step,Cxf\n3,4\n");
    f.Write("changes.csv", "step,Pp\n1,0.1\n");
    // Ends with --fit, so the first argument handed to the helper below must be that option's
    // SYMBOL=LO:HI; further options follow it.
    const std::vector<std::string> fit = {"calibrate", "base.inp", "--observed", "own.csv", "--fit"};
    const auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> a = fit;
        a.insert(a.end(), more.begin(), more.end());
        return a;
    };
    // Three exit codes are told apart: 1 for the arguments, 2 for a base scenario that fails its
    // input checks, 3 for files that cannot be read, used or written. The bounds of --fit go
    // through the same input checks, so the range 0:1 is refused because of its lower end. Step 1
    // is refused in a schedule since changes start at step 2.
    ExpectRefusals(f, {
        {{"calibrate", "base.inp", "--fit", "Flr=0.2:1"}, 1, "calibrate needs --observed OBS.csv"},
        {{"calibrate", "base.inp", "--observed", "own.csv"}, 1, "calibrate needs at least one --fit SYMBOL=LO:HI"},
        {with({"Flr=1:0.2"}), 1, "--fit Flr=1:0.2: LO must be below HI"},
        {with({"CrA=1:2"}), 1, "--fit CrA=1:2: CrA is an output symbol; --fit takes an input symbol"},
        {with({"Flr=0:1"}), 1, "--fit Flr=0:1: the checks refuse Flr = 0: Leaching efficiencies Flr, Flt, and Flq must be > 0."},
        {with({"Flr=0.2:1", "--max-runs", "20"}), 1, "--max-runs 20 is too few for 1 parameters: give at least"},
        {with({"Flr=0.2:1", "--behavioural", "1"}), 1, "--behavioural needs a number above 1, not \"1\""},
        {with({"Flr=0.2:1", "--plot", "fit.bmp"}), 1, "--plot fit.bmp: the picture's extension must be"},
        {with({"Flr=0.2:1", "-o", "own.csv"}), 1, "-o own.csv would write over the observation file own.csv"},
        {with({"Flr=0.2:1", "--write-inp", "base.inp"}), 1, "--write-inp base.inp would write over the base base.inp"},
        {{"calibrate", "missing.inp", "--observed", "own.csv", "--fit", "Flr=0.2:1"}, 3, "\"missing.inp\"could not be opened"},
        {{"calibrate", "base.inp", "--observed", "missing.csv", "--fit", "Flr=0.2:1"}, 3, "\"missing.csv\"could not be opened"},
        {{"calibrate", "base.inp", "--observed", "word.csv", "--fit", "Flr=0.2:1"}, 3,
         "word.csv, line 2, column 3: \"salty\" is not a number (CrA)"},
        {{"calibrate", "base.inp", "--observed", "late.csv", "--fit", "Flr=0.2:1"}, 3,
         "late.csv, line 2, column 1: step 13 is beyond the 12 steps of base.inp"},
        {{"calibrate", "base.inp", "--observed", "dash.csv", "--fit", "Flr=0.2:1"}, 3,
         "dash.csv, line 2, column 2: Cxf does not apply at step 3 of base.inp (the result file shows a dash)"},
        {with({"Flr=0.2:1", "--changes", "changes.csv"}), 3, "changes.csv, line 2, column 1: step 1 cannot change"},
        // An output that cannot be written stops it before the search: no fitted file without its report.
        {with({"Flr=0.2:1", "--write-inp", "fitted.inp", "-o", "missing/report.csv"}), 3,
         "Writing \"missing/report.csv\" failed: No such file or directory."},
        {{"calibrate", "bad.inp", "--observed", "own.csv", "--fit", "Flr=0.2:1"}, 2,
         "bad.inp: the base scenario has input errors:\nbad.inp: "},
    });
}

}  // namespace
}  // namespace kestramo::test
