// The table of subcommands and the help of kestramo-cli, from which --help, the manual page
// and the bash completion are written.
#include "cli/Commands.h"

#include "common/HelpPage.h"
#include "common/Version.h"

#include <iostream>

namespace kestramo::cli {

// The pictures of compare and calibrate: SVG, and PNG where the graph command is built.
#ifdef KESTRAMO_GRAPH_COMMAND
#define PLOT_OUT "OUT.svg|OUT.png"
// Stands between quoted pieces of the table below, where neighbouring string literals join into
// one, so its value has to be a plain string literal: "[--plot " PLOT_FIT "]" becomes [--plot
// FIT.svg|FIT.png]. The blanks around the name in the table are needed, because since C++11 a name
// that touches a closing quote is read as the suffix of that literal.
#define PLOT_FIT "FIT.svg|FIT.png"
#else
// Both names have to be defined in this branch as well, since the entries of sensitivity, compare
// and calibrate use them whether the graph command is built or not.
#define PLOT_OUT "OUT.svg"
// Here the same piece of calibrate's synopsis reads [--plot FIT.svg], so the help offers no PNG
// that this build does not draw.
#define PLOT_FIT "FIT.svg"
#endif

// Ties a subcommand's name to its usage line, its help text and the function that runs it, and
// serves the help from that one table. CliHelpPage walks the table for the Commands section and
// adds sections written out here; PrintHelp writes the page with the version. RunCommand takes one
// entry, answers --help from the entry's own texts or calls its function, and turns an exception
// into an exit code. The texts are written by hand, so they have to be kept in step with the
// options and defaults in the functions.
const std::vector<TCommand>& Commands()
{
    // Built once, on the first call, even when threads call together. An entry gives the name, the
    // synopsis, the description and the function, in this order. The synopsis leaves out
    // "kestramo-cli", which CliHelpPage and RunCommand put before it; where it runs over several
    // lines it brings its own indent, as RunCommand prints it as it stands. A description breaks
    // its lines by hand and has no line break at its end, because RunCommand adds one. The #ifdef
    // blocks within a description work because the literals join after the preprocessor has chosen
    // among them.
    static const std::vector<TCommand> table = {
        {"check", "check FILE.inp",
         "Reads an input file and prints the lines of the full input check (the error list),\n"
         "or \"FILE: no input errors\". Exit code 0 when the scenario has no input error, 2\n"
         "when it has. Only regular files are read (not folders, FIFOs or devices).",
         CmdCheck},
        {"normalize", "normalize IN.inp OUT.inp",
         "Reads an input file and writes it again in the program's own layout.", CmdNormalize},
        {"run",
         "run [--out-dir DIR] [--jobs N] FILE.inp [FILE.inp ...] [--changes SCHEDULE.csv] [--start YYYY-MM-DD]\n"
         "        [--state-out] [--after NAME.state] [--chain K]",
         "Computes a whole series of Ntst time steps for each input file, as the desktop program\n"
         "does when it goes on after every step without input changes, and writes NAME.res and\n"
         "NAME.frq beside the input file (or in DIR). Runtime warnings go to standard error,\n"
         "and a note at the first step with a salinity above 10000 dS/m or the water table\n"
         "below the profile (the files keep the numbers as computed); one summary line per file\n"
         "goes to standard output. --jobs N runs up to N files at once. A file named twice (also\n"
         "through links) runs once; an input or schedule that a result or frequency file would\n"
         "overwrite, or a name with a line break or a tab, is refused. Both files of a series\n"
         "are replaced together when it stops, or neither is; runs that write the same files\n"
         "wait for each other.\n"
         "--changes SCHEDULE.csv changes the input between steps, as typing the values on the\n"
         "desktop's input page before a step and saving does (its rules set -1 where a field\n"
         "stops applying, and the checks apply; a value runs as the saved input file holds it,\n"
         "rounded to its column's decimals, with a note). The schedule's header is \"step\" and input\n"
         "symbols (Pp, IaA, Lc, Dd, Kd, ...); each line gives a step from 2 to Ntst, in rising\n"
         "order, and the values that hold from that step on (an empty cell keeps a field):\n"
         "    step,Pp,IaA\n"
         "    4,0.2,\n"
         "    7,,1.1\n"
         "A change that fails a check ends that file's series (exit code 2); the steps before it\n"
         "stay in the files. A schedule that cannot be used is reported with its line and column\n"
         "(exit code 3) before anything is computed.\n"
         "--start YYYY-MM-DD gives the day the series starts on; it is kept outside the input file\n"
         "and changes no file (the summary line names the first and the last day). Month steps\n"
         "are calendar months from the start's month (a start within a month is taken as its\n"
         "first day, with a note), week steps 7 days and day steps days from the start; the\n"
         "model's arithmetic stays as it is. With it a schedule may give a \"date\" column\n"
         "instead of \"step\": a change holds from the step whose days hold its date.\n"
         "--state-out writes NAME.state beside the results of each series that ran to its end\n"
         "(or to the bottom of the aquifer): where it ended, at full precision. --after\n"
         "NAME.state starts each series from such a state, as if it went on from that series:\n"
         "the water table, the salinities, the ponding water, A, B, Kd and Dd come from the\n"
         "state, record 0 reports them, and the steps of --changes count on from the state's.\n"
         "--chain K runs K series in a row from each input, each going on from the last, so\n"
         "that together they make one unbroken series of K times Ntst steps: FILE.res, then\n"
         "FILE-2.inp (the scenario as the series before left it), FILE-2.res and so on, with a\n"
         "state file for every series; the steps of --changes count across the chain (step\n"
         "Ntst + 1 is the first of the second series), and so do its dates: --start is the\n"
         "first day of the chain (with --after, of the chain the state ended). The chain stops\n"
         "at a series that does not run to its end.\n"
         "Exit code 2 when a file has input errors (it is skipped), 3 when a file could not be\n"
         "read or written or a step could not be computed, 5 when a series stopped because the\n"
         "water table reached the bottom of the aquifer; a batch exits with its highest code.",
         CmdRun},
        {"sweep",
         "sweep BASE.inp --vary SYMBOL=VALUES [--vary ...] [--samples N [--seed S]] [--report SYMBOLS]\n"
         "        [--changes SCHEDULE.csv [--start YYYY-MM-DD]] [--jobs N] [--out-dir DIR --keep-files]\n"
         "        [-o SUMMARY.csv] [--plot SYMBOL -o RESPONSE.svg]",
         "Runs variants of the base scenario in memory: each is the base input file with the\n"
         "varied fields typed anew on the input page (whose rules apply), run as a whole series\n"
         "as its input file holds it (a value finer than its column is rounded, with a note).\n"
         "VALUES is a list (0.6,0.8,1.0) or a range with a step (1.0:2.5:0.25, the end included);\n"
         "several --vary make a full grid, the last one varying fastest (at most 1000000\n"
         "variants). --samples N draws N Latin-hypercube samples of ranges lo:hi instead (Monte\n"
         "Carlo), the same for the same --seed (default 1). The summary CSV (SUMMARY.csv, else\n"
         "standard output) has one row per variant: its number, the varied values, its status\n"
         "(ok, input errors, bottom reached, step failed), the steps computed, the first error\n"
         "line (or the first step with a salinity above 10000 dS/m or the water table below the\n"
         "profile), then for each reported output symbol (--report Dw,CrA,...; default\n"
         "Dw,CrA,CrB,CrU,Cqf,Gd) its value at the last step, its mean and its maximum over the\n"
         "steps (empty where it does not apply). The rows are written as the variants finish, in\n"
         "their order: at most 64 finished variants per job wait in memory for a slower one, so\n"
         "the summary needs no more memory for a million variants than for a hundred (what grows\n"
         "with them: the samples of --samples, 8 bytes per sample and varied symbol, and the\n"
         "picture of --plot). A variant that fails a check is reported and the others go on.\n"
         "--changes applies a schedule (see run; by date with --start) to every variant; --jobs\n"
         "N runs N variants at once; --out-dir DIR --keep-files also writes each variant's .inp,\n"
         ".res and .frq there.\n"
         "--plot SYMBOL -o RESPONSE.svg draws the symbol's last-step value against the first\n"
         "varied symbol, one line per value of the second. On a terminal a progress bar shows on\n"
         "standard error. Exit code 1 for a wrong argument, 3 when the base or the schedule cannot\n"
         "be used; nothing is computed or written then.",
         CmdSweep},
        {"batch",
         "batch BASE.inp --table FIELDS.csv --key COLUMN [--base-column COLUMN] [--changes-table CHANGES.csv]\n"
         "        [--chain K] [--report SYMBOLS] [--samples N [--seed S] --vary SYMBOL=LO:HI ...]\n"
         "        [--exceed SYMBOL>VALUE ...] [--start YYYY-MM-DD] [--jobs N] -o SUMMARY.csv [--steps STEPS.csv]",
         "Runs a scenario table: one scenario per row of FIELDS.csv (the fields of a regional\n"
         "study), each the base input file (or the row's own, named in --base-column, relative\n"
         "to the table's folder) with the row's cells typed on its input page as sweep types its\n"
         "values. The column --key names each row; a column named by an input symbol or its\n"
         "page caption (Pp, IaA, Ca0) is typed into that field, in_SYMBOL too, and the six\n"
         "symbols that are also output symbols must be written in_A, in_B, in_Gw, in_IaA,\n"
         "in_IaB, in_Io (a bare A is refused as ambiguous); other columns are left out, with a\n"
         "note, and an empty cell keeps the base's value. --changes-table CHANGES.csv gives\n"
         "each row a schedule: lines key,step,symbol,value. Each row runs --chain K series in a\n"
         "row (default 1) as one unbroken series (see run --chain); the steps of its changes\n"
         "count across the chain. --samples N --vary SYMBOL=LO:HI ... runs N Latin-hypercube\n"
         "samples of the ranges per row, typed after the row's values, drawn from the --seed\n"
         "(default 1) and the row's key, so that a row gives the same whatever the table around\n"
         "it or --jobs.\n"
         "SUMMARY.csv (- for standard output) has one row per table row: the key, status (ok,\n"
         "input errors, bottom reached, step failed), the steps of the chain computed, the first\n"
         "problem, then for each reported symbol (--report Dw,CrA,...; default\n"
         "Dw,CrA,CrB,CrU,Cqf,Gd) its value at the chain's last step, its mean and maximum over\n"
         "all its steps and its mean over each whole year (a year is 12 months, 52 weeks or 365\n"
         "days): SYMBOL_last, SYMBOL_mean, SYMBOL_max, SYMBOL_y1, .... With samples: the samples\n"
         "and those ok, and each of these as its 10th, 50th and 90th percentile over the\n"
         "samples ok (SYMBOL_last_p10, ...). --exceed CrA>8 adds p_CrA_above_8, the share of\n"
         "the samples whose CrA at the last step is above 8 (without samples: 0 or 1).\n"
         "STEPS.csv has every step of every row in long form: the key, the sample, the step of\n"
         "the chain, with --start its last day (date), then the reported symbols. Numbers are\n"
         "written in their shortest exact form, empty where there is none. Rows run on --jobs N\n"
         "threads and are written as they finish, in the table's order, so that memory stays\n"
         "flat however many rows there are. A row that cannot run is reported and the others go\n"
         "on. Exit code 1 for a wrong argument, 3 when the base or a table cannot be used.",
         CmdBatch},
        {"sensitivity",
         "sensitivity BASE.inp --vary SYMBOL=LO:HI [--vary ...] --report SYMBOL[:last|mean|max] [--report ...]\n"
         "        --method morris|sobol [--samples N] [--seed S] [--jobs N] [-o SENS.csv] [--plot " PLOT_OUT "]\n"
         "        [--changes SCHEDULE.csv [--start YYYY-MM-DD]]",
         "Which inputs move which outputs. Each --vary names a number field of the input page\n"
         "and its range; each --report an output symbol and what sums a run up: its value at\n"
         "the last step (the default), its mean or its maximum over the steps. The runs are a\n"
         "sweep's: the values typed on the base's input page (its rules apply), each run a whole\n"
         "series in memory, with --changes if given. --method morris screens the inputs with\n"
         "elementary effects along N random trajectories of a grid of four levels (--samples N,\n"
         "default 20; N (k + 1) runs for k inputs): mu_star, the mean size of an input's effect\n"
         "across its range in the output's unit, and sigma, their spread, which tells of\n"
         "interactions and curvature. --method sobol estimates variance-based indices from\n"
         "Saltelli's design of two Latin hypercubes of N base samples (default 1000; N (k + 2)\n"
         "runs) with Jansen's estimators: S1, the share of the output's variance an input causes\n"
         "alone, and ST, its share with all its interactions. Every index has a 95 % bootstrap\n"
         "interval (1000 resamples of the trajectories or base samples). The table (SENS.csv,\n"
         "else standard output) is method,input,output,index,value,low,high, the indices named\n"
         "mu_star and sigma, or S1 and ST, the outputs as SYMBOL_last, SYMBOL_mean, SYMBOL_max.\n"
         "The same --seed (default 1) gives the same table with any --jobs. A run that fails its\n"
         "checks leaves its trajectory or base sample out (a note says how many). --plot draws\n"
         "the indices, a panel per output. Exit code 1 for a wrong argument (a range the checks\n"
         "refuse, a field that does not apply in the base), 3 when a file cannot be read or\n"
         "written; nothing is written then.",
         CmdSensitivity},
        {"group", "group KEY FILE.res [-o OUT.prn] [--decimal ,] [--format csv]",
         "Cuts one output group out of a result file and writes its group file, byte for byte\n"
         "as the desktop program saves it, to OUT.prn or to standard output. KEY is one of\n"
         "CrA, Cxf, Zs, Gd, Dw, LrA, RrA, It, FfA, EaU, A. Numbers have a point as decimal\n"
         "separator unless --decimal , asks for the comma. --format csv writes the group as\n"
         "CSV instead: a header row of the symbols, one row per time step, empty cells where\n"
         "the group file shows \"-\" or \"n.a.\", numbers in full precision with a point.\n"
         "The file given is read, whatever its extension. Exit code 3 when the result file\n"
         "could not be read whole (the time steps read before the fault are still written) or\n"
         "a record does not have the lines of a result record or is misnumbered.",
         CmdGroup},
        {"freq", "freq FILE.res",
         "Prints the frequency file (.frq) that belongs to a result file (.res); a file with\n"
         "another extension is printed as the frequency file itself.", CmdFreq},
        {"table", "table FILE.res [-o OUT.csv] [--start YYYY-MM-DD]",
         "Writes every output symbol of every time step of a result file as a CSV table, for\n"
         "spreadsheets, pandas and R: a header of \"step\" and the symbols in the result file's\n"
         "order, one row per time step (0 is the initial state), empty cells where a value does\n"
         "not apply. --start YYYY-MM-DD (see run) adds a column \"date\" after \"step\": the last\n"
         "day of each step (of step 0, the day before the start). To OUT.csv or standard output;\n"
         "exit code 3, and no table, when the file cannot be read whole: a record cut short,\n"
         "misnumbered or without the lines of a result record.",
         CmdTable},
        {"compare", "compare FILE.res OBS.csv [-o STATS.csv] [--plot " PLOT_OUT "] [--start YYYY-MM-DD]",
         "How well a run fits field observations. OBS.csv holds measured values of output\n"
         "symbols (CrA, CrB, CrU, Cxf, Cqf, Dw, Gd, ...) at time steps, in long form, a header\n"
         "step,symbol,value[,weight] and one measurement a line, or in wide form, a header of\n"
         "step and symbols and one line per step. An empty cell, NA or NaN is not measured; a\n"
         "weight of 0 leaves a measurement out; the wide form may weigh a symbol in a column\n"
         "w_SYMBOL. Other columns (a site, a note) are ignored with a note, but one that is a\n"
         "symbol in another case or a letter off one (DW, CrAA) is refused as a likely typo.\n"
         "With --start YYYY-MM-DD (see run) the file may give a \"date\" column instead of\n"
         "\"step\": a measurement belongs to the step whose days hold its date. The table\n"
         "(STATS.csv, else standard output) has a row per observed symbol: n, rmse, bias (the\n"
         "mean of simulated minus observed), mae, nse (Nash-Sutcliffe efficiency) and r2 (the\n"
         "squared correlation), empty where not defined. --plot OUT.svg"
#ifdef KESTRAMO_GRAPH_COMMAND
         " (or OUT.png)"
#endif
         " draws a\n"
         "panel per observed symbol: the simulated line over the time steps and the measured\n"
         "points. Exit code 3, with the file, line and column, for observations that cannot be\n"
         "used (an unknown symbol, a step beyond the series, a value that is not a number or\n"
         "that the result file shows as a dash) or a result file that cannot be read.",
         CmdCompare},
        {"calibrate",
         "calibrate BASE.inp --observed OBS.csv --fit SYMBOL=LO:HI [--fit ...] [--changes SCHEDULE.csv]\n"
         "        [-o REPORT.csv] [--write-inp FITTED.inp] [--plot " PLOT_FIT "] [--runs RUNS.csv]\n"
         "        [--residuals RESIDUALS.csv] [--jobs N] [--seed S] [--max-runs N] [--behavioural F]\n"
         "        [--start YYYY-MM-DD]",
         "Fits input fields of the base scenario to field observations (OBS.csv as compare\n"
         "reads it; with --start, see run, the observations and the schedule may give dates).\n"
         "Each --fit names an input symbol of the input page (Flr, Flx, QH1, Pp, ...) and its\n"
         "range; a run types the values on the page (its rules and checks apply;\n"
         "a value they refuse is a failed run), keeps them as the input file holds them\n"
         "(rounded to its columns) and runs the whole series, with --changes if given. The\n"
         "objective is the weighted sum of squared errors, each divided by the spread of its\n"
         "symbol's observations. The search: Latin-hypercube samples of the ranges (the same for\n"
         "the same --seed, default 1), then Nelder-Mead searches within the ranges from the best\n"
         "three, then a profile of each parameter through the best, the others searched anew at\n"
         "each of its five points; at most --max-runs runs (default 200 per parameter and 200\n"
         "more, and those of the profiles). --jobs N runs N at once, with the same result.\n"
         "The uncertainty: the Jacobian of the weighted residuals at the fitted values by\n"
         "finite differences (one run per parameter, each step what the input file's column\n"
         "holds, about a hundredth of the range), the covariance of the parameters from it and\n"
         "the residual variance, their standard errors, correlations and 95 % intervals\n"
         "(Student's t), and each one's identifiability from the singular values of the\n"
         "Jacobian (the sum of its squared components in the singular vectors whose values are\n"
         "at least a thousandth of the largest). These are linear: intervals around the fit.\n"
         "The behavioural runs (GLUE) have an objective at most the F-test's bound at 95 %,\n"
         "best x (1 + p/(n - p) F(p, n - p, 0.95)) for p parameters and n observations, or F\n"
         "times the best with --behavioural F; their ranges are not confidence intervals.\n"
         "REPORT.csv (else standard output) is one table of section,symbol,run,quantity,value:\n"
         "the fitted values (as FITTED.inp holds them, and as the search typed them), their\n"
         "uncertainty, correlation and covariance, the profiles, the statistics of compare for\n"
         "the base and for FITTED.inp (run with the same --changes), the objective and its\n"
         "share of each observed symbol, the runs, the behavioural ranges and threshold, and\n"
         "warnings: a parameter on a bound, not identifiable (identifiability below 0.5, or its\n"
         "whole profile behavioural) or correlated with another (0.9 or more in size).\n"
         "--write-inp writes the fitted scenario, --plot the observations over the base's and\n"
         "the fitted run's lines and the fit's residuals against time and against the simulated\n"
         "values"
#ifdef KESTRAMO_GRAPH_COMMAND
         " (.svg or .png)"
#endif
         ", --runs every run, --residuals the fit's residuals (step, symbol,\n"
         "observed, simulated, residual: simulated minus observed, weight). A summary goes to\n"
         "standard error, and on a terminal a progress bar.\n"
         "Ctrl-C stops the search and reports the best so far (exit code 130). Exit code 1 for a\n"
         "wrong argument (a range LO:HI that is empty or that the checks refuse, a symbol that is\n"
         "not an input), 2 when the base has input errors or no run computed, 3 when a file cannot\n"
         "be read or used or an output cannot be written; nothing is written then.",
         CmdCalibrate},
        {"symbols", "symbols [--format text|csv|markdown]",
         "Prints every input symbol of a scenario and every output symbol of a result record\n"
         "with its kind (input or output), its unit and what it means: as aligned columns (text,\n"
         "the default), as CSV, or as a Markdown table (docs/symbols.md is this table). A unit\n"
         "per step is per time step of the scenario's kind (a month, a week or a day).",
         CmdSymbols},
#ifdef KESTRAMO_GRAPH_COMMAND
        // Drawn by a helper program that loads Qt, so that the other commands start without it.
        {"graph", "graph {KEY FILE.res | FILE.prn} -o OUT.bmp|OUT.png|OUT.svg [--decimal ,]",
         "Draws the graph of one output group, from a result file (KEY is one of CrA, Cxf, Zs,\n"
         "Gd, Dw, LrA, RrA, It, FfA, EaU, A) or from a group file, as the desktop program\n"
         "shows it on its graphics page. The extension of OUT chooses the picture: .bmp a\n"
         "742 x 447 bitmap as the desktop program saves it, .png the same pixels, .svg a\n"
         "vector picture. --decimal , labels the value axis with a comma. Needs no display.\n"
         "Exit code 4, with the reason on standard error, when there is nothing to draw.",
         RunGraphHelper},
#endif
    };
    // A reference to the static table, not a copy: an entry found in it can be held by reference,
    // as RunCommand takes it, until the program ends. The const keeps callers from changing what a
    // later call would see. In a build without the graph command the table has no entry of that
    // name, so the help page made from it leaves the command out too.
    return table;
}

// Builds the page anew at each call and returns it by value, so a caller may change its copy. The
// sections are pushed in the order they are to have on the page: Commands, Options, Outputs, Exit
// status, Files, Examples. A section is a title, a running text and a list of items; a section
// that needs just one of the last two leaves the other empty with {}. In an item the first text is
// the term and the second its explanation.
THelpPage CliHelpPage()
{
    THelpPage page;
    // Kept apart from the usage forms, which do not repeat it. The commands' items and the
    // examples do spell the name out, so a new name would have to be changed there and in
    // RunCommand's usage line as well.
    page.Program = "kestramo-cli";
    page.Summary = "water and salt balances of irrigated land, from the command line";
    // Three separate ways to call the program, of which the first stands for the whole table of
    // commands. The forms --help-man and --bash-completion are told under Options and not here.
    page.Usage = {"COMMAND [ARGUMENTS]", "--help", "--version"};
    // Broken into lines by hand like the descriptions in the table, with blanks and line breaks
    // inside the quotes: the pieces join with nothing between them, so a break left out would run
    // two words together.
    page.Description =
        "Kestramo predicts, one time step at a time (a month, a week or a day), how water and salt\n"
        "move in an irrigated area. kestramo-cli works on the files of the desktop program kestramo\n"
        "without windows: it checks and runs scenarios, sweeps their parameters, cuts output groups\n"
        "and tables out of result files and draws their graphs. It never leaves Error.lst or\n"
        "Warning.lst behind.";

    // A named variable, unlike most of the other sections, because its items are not written out
    // here but filled in by the loop over the table. It starts with a title and neither text nor
    // items.
    THelpSection commands{"Commands", {}, {}};
    // Goes through the table in its own order, so moving an entry there moves it on the page. The
    // first part is made a std::string so that + joins the texts. The entry of check gives the
    // term "kestramo-cli check FILE.inp" with its description as the explanation. A command added
    // to the table shows up here without a change to this function.
    for (const TCommand& c : Commands()) commands.Items.push_back({std::string("kestramo-cli ") + c.Synopsis, c.Description});
    // Comes after the loop because push_back stores a copy: items added to the local variable
    // later would not reach the page.
    page.Sections.push_back(commands);

    // These belong to the program itself and stand in place of a command. The options of a command
    // are told in its own description instead. --help is in both groups: after a command's name
    // RunCommand answers it with that command's usage, while here it means this whole page.
    page.Sections.push_back({"Options", {}, {
        {"--help, -h, help", "Prints this help and exits."},
        {"--version", "Prints the version, and the source revision when the program was built from git,\n"
                      "and exits."},
        {"--help-man", "Prints this help as a manual page (troff), as installed for man kestramo-cli."},
        {"--bash-completion",
         "Prints the bash completion of the commands, their options, the group keys and the\n"
         "files of fitting extensions, as installed for bash-completion. To use it without\n"
         "installing: source <(kestramo-cli --bash-completion)"},
    }});
    // Running text without items, for rules that the writing commands share, so that their
    // descriptions need not repeat them. They are a promise to users and scripts: a change in how
    // output files are opened or replaced has to be told here too. The "-" named here is also what
    // CmdSweep hands to its output file when no table is named.
    page.Sections.push_back({"Outputs",
        "The files named after -o and normalize's OUT: a regular file is replaced only once the\n"
        "new one is complete; a symbolic link is followed and its target replaced; a FIFO, a\n"
        "device or - (standard output) is written as a stream; nothing else is replaced.", {}});
    // The one section that has both a text and items. The numbers are typed in as text and not
    // taken from the Exit constants, so a changed constant has to be changed here and in the
    // descriptions that name a code. The text speaks of a batch of files: of two files, one with
    // input errors (2) and one stopped at the bottom of the aquifer (5), the run exits with 5.
    // Sweep differs, as CmdSweep gives 0 even when variants fail.
    page.Sections.push_back({"Exit status", "A batch exits with the highest code of its files.", {
        {"0", "success"},
        {"1", "wrong usage"},
        {"2", "the scenario has input errors"},
        {"3", "a file could not be read or written or held a value that is not a number (also a\n"
              "failed write to standard output)"},
        {"4", "a graph was refused (nothing to draw)"},
        {"5", "a series stopped at the bottom of the aquifer"},
    }});

    // Named like the Commands section and pushed below, since its list is long and changes with
    // the build. The #ifdef chooses between whole items, each with its own closing comma, so the
    // list is well formed either way. With the graph command, SVG is listed together with the
    // bitmap kinds and the helper program has an item of its own; without it, one item for SVG
    // takes the place of both.
    THelpSection files{"Files", {}, {
        {"NAME.inp", "A scenario: two title lines and numbered groups of labels and values."},
        {"NAME.res", "The result file of a series: a banner and one 22-line record per time step."},
        {"NAME.frq", "The cumulative frequency of root-zone salinity per time step, for spreadsheets."},
        {"NAME.prn", "One output group as text columns, for spreadsheets and graphs."},
        {"NAME.csv", "A table as CSV: an output group (group --format csv), every symbol of a result file\n"
                     "(table), the summary of a sweep, the indices of a sensitivity analysis, statistics\n"
                     "of a fit (compare), the report, the runs and the residuals of a calibration; or a\n"
                     "schedule of input changes (--changes) or field observations (compare, calibrate\n"
                     "--observed), by step or, with --start, by date."},
#ifdef KESTRAMO_GRAPH_COMMAND
        {"NAME.bmp, NAME.png, NAME.svg", "A graph; the response plot of a sweep is an SVG picture too."},
        {"../libexec/kestramo/kestramo-cli-graph",
         "The helper program that draws graphs, looked for beside kestramo-cli and in this folder\n"
         "relative to it."},
#else
        {"NAME.svg", "The response plot of a sweep."},
#endif
        {"/usr/share/doc/kestramo/examples/",
         "Scenarios to start from, in the Debian package: page-defaults.inp (the desktop\n"
         "program's default scenario), weekly-no-drains.inp and daily-wells-reuse.inp, and the\n"
         "schedule dry-summer.csv; ten-year-field.inp, wet-and-dry-seasons.csv and\n"
         "field-observations.csv, the worked example of a calibration."},
    }};
    // Stored as a copy after the list is complete. The place of this call, between Exit status and
    // Examples, is what sets the section's place on the page.
    page.Sections.push_back(files);

    // Text with its own line breaks, where four blanks set the commands off. The doubled backslash
    // before \n prints as one at the end of the line, so that a long command can be pasted into a
    // shell as it stands. The figure of 33 variants follows from the ranges: IaA from 0.6 to 1.1
    // by 0.05 gives 11 values, the end included, times 3 values of Cic. Whoever changes a range
    // has to count again. The two -o of that command are told apart by their extensions, as
    // ReadArgs does it.
    page.Sections.push_back({"Examples",
        "Check a scenario, then run its series into the folder results:\n"
        "    kestramo-cli check page-defaults.inp\n"
        "    kestramo-cli run --out-dir results page-defaults.inp\n"
        "Cut the water table out of the result file, as a group file and as CSV:\n"
        "    kestramo-cli group Dw results/page-defaults.res -o water-table.prn\n"
        "    kestramo-cli group Dw results/page-defaults.res --format csv -o water-table.csv\n"
#ifdef KESTRAMO_GRAPH_COMMAND
        "Draw it:\n"
        "    kestramo-cli graph Dw results/page-defaults.res -o water-table.png\n"
#endif
        "Fit the leaching efficiency, the drainage function and the groundwater outflow of the\n"
        "worked example to its observations, with its schedule of seasons:\n"
        "    kestramo-cli calibrate ten-year-field.inp --observed field-observations.csv \\\n"
        "        --changes wet-and-dry-seasons.csv --fit Flr=0.2:1 --fit QH1=0.0005:0.005 \\\n"
        "        --fit Go=0:0.3 -o report.csv --write-inp fitted.inp --plot fit.svg\n"
        "How the root-zone salinity of A land depends on its irrigation and on the salinity of\n"
        "the irrigation water: a sweep of 33 variants, summed up in a table and a plot:\n"
        "    kestramo-cli sweep page-defaults.inp --vary IaA=0.6:1.1:0.05 --vary Cic=1,2,3 \\\n"
        "        --report CrA,Dw -o summary.csv --plot CrA -o response.svg\n"
        , {}});
    // The desktop program's page, written as a manual page is cited: the name, then the section in
    // brackets.
    page.SeeAlso = {"kestramo(1)"};
    // Complete at this point but without a version, which whoever writes the page has to supply,
    // as PrintHelp does.
    return page;
}

// Takes the stream from its caller, so that the same text can go to standard output when help was
// asked for or to standard error beside a complaint.
void PrintHelp(std::ostream& out)
{
    // Makes the page for this one call and hands the version over separately. The layout is left
    // to WriteHelpText; what the page says is settled in CliHelpPage, so a change of wording
    // belongs there.
    WriteHelpText(out, CliHelpPage(), KESTRAMO_VERSION);
}

// Expects a command already found in the table, with args holding what follows its name, and
// returns the exit code. The arguments are searched for a call for help before the command sees
// them, so the commands need no branch for it. The command then gets the list unchanged.
int RunCommand(const TCommand& command, const Args& args)
{
    // "--help" (or -h) among the options asks for the command's own usage, whatever else is
    // given; after "--" it is a file's name.
    for (const std::string& a : args) {
        // Leaves the loop but not the function, so the command still runs and gets the "--" with
        // what follows. With check -- --help the search ends at the first argument, and check is
        // given --help as a name to read.
        if (a == "--") break;
        // Compares whole arguments and does not know which options take a value, so sweep base.inp
        // --vary --help prints the help although --help stands where a value belongs. A longer
        // word such as --helpful does not match and is left to the command.
        if (a == "--help" || a == "-h") {
            // Help that was asked for is a result, so it goes to standard output. The synopsis is
            // set off by an empty line, and the last '\n' ends the description, which has none of
            // its own.
            std::cout << "usage: kestramo-cli " << command.Synopsis << "\n\n" << command.Description << '\n';
            // Ends the call before the command's function is reached, so no file is opened or
            // written by it, even when the other arguments are complete or wrong.
            return ExitOk;
        }
    }
    // A last net for what the commands do not catch themselves. CmdSweep, for one, handles errors
    // of the run on its own, but fs::absolute on the base path lies outside its try blocks, and a
    // failure there arrives here instead of ending the program.
    try {
        // The command's own code goes back as it is. Refused arguments and failed files come this
        // way as well, since the commands report those with a returned code rather than an
        // exception.
        return command.Run(args);
    } catch (const std::exception& e) {
        // Caught by reference, so that what() gives the text of the type that was thrown.
        // Something thrown that does not derive from std::exception is not held here and goes on
        // to the caller.
        PrintError(e.what());
        // One code for whatever was thrown, running out of memory included: the type is not looked
        // at. A command that wants another code for a failure has to catch it itself and return
        // that code, as CmdSweep does with the study module's errors when it makes the plan.
        return ExitFileError;
    }
}

}  // namespace kestramo::cli

