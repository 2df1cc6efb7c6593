// The table of subcommands and the help text of kestramo-cli.
#include "cli/Commands.h"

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

void PrintHelp(std::ostream& out)
{
    out << "Kestramo " << KESTRAMO_VERSION
        << " - water and salt balances of irrigated land, one time step at a time.\n\n"
           "usage: kestramo-cli COMMAND [ARGUMENTS]\n\n"
           "Commands:\n";
    for (const TCommand& c : Commands()) {
        out << "  kestramo-cli " << c.Synopsis << '\n';
        std::string text = c.Description;
        size_t start = 0;
        while (start <= text.size()) {
            const size_t end = text.find('\n', start);
            out << "      " << text.substr(start, end == std::string::npos ? std::string::npos : end - start)
                << '\n';
            if (end == std::string::npos) break;
            start = end + 1;
        }
        out << '\n';
    }
    out << "Outputs (-o, normalize's OUT): a regular file is replaced only once the new one is\n"
           "complete; a symbolic link is followed and its target replaced; a FIFO, a device or\n"
           "- (standard output) is written as a stream; nothing else is replaced.\n\n"
           "Exit codes: 0 success, 1 wrong usage, 2 the scenario has input errors,\n"
           "3 a file could not be read or written or held a value that is not a number (also a\n"
           "failed write to standard output), 4 a graph was refused (nothing to draw),\n"
           "5 a series stopped at the bottom of the aquifer.\n";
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

