// The table of subcommands and the help of kestramo-cli, from which --help, the manual page
// and the bash completion are written.
#include "cli/Commands.h"

#include "common/HelpPage.h"
#include "common/Version.h"

#include <iostream>

namespace kestramo::cli {

const std::vector<TCommand>& Commands()
{
    static const std::vector<TCommand> table = {
        {"check", "check FILE.inp",
         "Reads an input file and prints the lines of the full input check (the error list),\n"
         "or \"FILE: no input errors\". Exit code 0 when the scenario has no input error, 2\n"
         "when it has. Only regular files are read (not folders, FIFOs or devices).",
         CmdCheck},
        {"normalize", "normalize IN.inp OUT.inp",
         "Reads an input file and writes it again in the program's own layout.", CmdNormalize},
        {"run", "run [--out-dir DIR] [--jobs N] FILE.inp [FILE.inp ...]",
         "Computes a whole series of Ntst time steps for each input file, as the desktop program\n"
         "does when it goes on after every step without input changes, and writes NAME.res and\n"
         "NAME.frq beside the input file (or in DIR). Runtime warnings go to standard error,\n"
         "one summary line per file to standard output. --jobs N runs up to N files at once.\n"
         "A file named twice (also through links) runs once; an input that its own result or\n"
         "frequency file would overwrite, or a name with a line break or a tab, is refused.\n"
         "Both files of a series are replaced together when it stops, or neither is.\n"
         "Exit code 2 when a file has input errors (it is skipped), 3 when a file could not be\n"
         "read or written or a step could not be computed, 5 when a series stopped because the\n"
         "water table reached the bottom of the aquifer; a batch exits with its highest code.",
         CmdRun},
        {"group", "group KEY FILE.res [-o OUT.prn] [--decimal ,] [--format csv]",
         "Cuts one output group out of a result file and writes its group file, byte for byte\n"
         "as the desktop program saves it, to OUT.prn or to standard output. KEY is one of\n"
         "CrA, Cxf, Zs, Gd, Dw, LrA, RrA, It, FfA, EaU, A. Numbers have a point as decimal\n"
         "separator unless --decimal , asks for the comma. --format csv writes the group as\n"
         "CSV instead: a header row of the symbols, one row per time step, empty cells where\n"
         "the group file shows \"-\" or \"n.a.\", numbers in full precision with a point.\n"
         "The file given is read, whatever its extension. Exit code 3 when the result file\n"
         "could not be read whole (the time steps read before the fault are still written) or\n"
         "its step markers are damaged.",
         CmdGroup},
        {"freq", "freq FILE.res",
         "Prints the frequency file (.frq) that belongs to a result file (.res); a file with\n"
         "another extension is printed as the frequency file itself.", CmdFreq},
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
    return table;
}

THelpPage CliHelpPage()
{
    THelpPage page;
    page.Program = "kestramo-cli";
    page.Summary = "water and salt balances of irrigated land, from the command line";
    page.Usage = {"COMMAND [ARGUMENTS]", "--help", "--version"};
    page.Description =
        "Kestramo predicts, one time step at a time (a month, a week or a day), how water and salt\n"
        "move in an irrigated area. kestramo-cli works on the files of the desktop program kestramo\n"
        "without windows: it checks and runs scenarios, cuts output groups out of result files and\n"
        "draws their graphs. It never leaves Error.lst or Warning.lst behind.";

    THelpSection commands{"Commands", {}, {}};
    for (const TCommand& c : Commands()) commands.Items.push_back({std::string("kestramo-cli ") + c.Synopsis, c.Description});
    page.Sections.push_back(commands);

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
    page.Sections.push_back({"Outputs",
        "The files named after -o and normalize's OUT: a regular file is replaced only once the\n"
        "new one is complete; a symbolic link is followed and its target replaced; a FIFO, a\n"
        "device or - (standard output) is written as a stream; nothing else is replaced.", {}});
    page.Sections.push_back({"Exit status", "A batch exits with the highest code of its files.", {
        {"0", "success"},
        {"1", "wrong usage"},
        {"2", "the scenario has input errors"},
        {"3", "a file could not be read or written or held a value that is not a number (also a\n"
              "failed write to standard output)"},
        {"4", "a graph was refused (nothing to draw)"},
        {"5", "a series stopped at the bottom of the aquifer"},
    }});

    THelpSection files{"Files", {}, {
        {"NAME.inp", "A scenario: two title lines and numbered groups of labels and values."},
        {"NAME.res", "The result file of a series: a banner and one 22-line record per time step."},
        {"NAME.frq", "The cumulative frequency of root-zone salinity per time step, for spreadsheets."},
        {"NAME.prn", "One output group as text columns, for spreadsheets and graphs."},
        {"NAME.csv", "One output group as CSV."},
#ifdef KESTRAMO_GRAPH_COMMAND
        {"NAME.bmp, NAME.png, NAME.svg", "A graph."},
        {"../libexec/kestramo/kestramo-cli-graph",
         "The helper program that draws graphs, looked for beside kestramo-cli and in this folder\n"
         "relative to it."},
#endif
        {"/usr/share/doc/kestramo/examples/",
         "Scenarios to start from, in the Debian package: page-defaults.inp (the desktop\n"
         "program's default scenario), weekly-no-drains.inp and daily-wells-reuse.inp."},
    }};
    page.Sections.push_back(files);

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
        , {}});
    page.SeeAlso = {"kestramo(1)"};
    return page;
}

void PrintHelp(std::ostream& out)
{
    WriteHelpText(out, CliHelpPage(), KESTRAMO_VERSION);
}

int RunCommand(const TCommand& command, const Args& args)
{
    try {
        return command.Run(args);
    } catch (const std::exception& e) {
        PrintError(e.what());
        return ExitFileError;
    }
}

}  // namespace kestramo::cli

