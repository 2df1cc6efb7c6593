// The command line and the help of the desktop program.
#include "ui/CommandLine.h"

#include "common/Revision.h"

#include <ostream>

namespace kestramo::ui {

// Keeps the help as data and reads the command line in two passes. AnswerCommandLine looks at the
// first argument alone and either writes an answer and gives 0, or gives nothing.
// ReadLeftArguments then goes through what remains and settles on at most one input file or on
// exit code 1. The help print and the manual page are both written from the THelpPage built here,
// so a change to its text reaches both. No state is kept between calls.
THelpPage DesktopHelpPage()
{
    THelpPage page;
    page.Program = "kestramo";
    page.Summary = "water and salt balances of irrigated land, one time step at a time";
    // These forms leave out the program name, which Program holds separately.
    page.Usage = {"[QT-OPTIONS] [FILE.inp]", "--help", "--version"};
    page.Description =
        "Kestramo predicts, one time step at a time (a month, a week or a day), how water and salt\n"
        "move in an irrigated area: the depth of the water table, the drain discharge, the salinity\n"
        "of the root zones, the transition zone and the aquifer, and the irrigation efficiencies.\n"
        "\n"
        "The desktop program leads through a series of time steps. On the Input page, Open loads an\n"
        "input file and Save / run saves the page as an input file, checks it and computes one\n"
        "step, then asks whether to go on, to change the input first, or to stop. The Output page\n"
        "shows the result file and cuts it into twelve output groups, shown as text and as a table\n"
        "and saved as group files or CSV; the Graphics page draws them and saves the graphs as\n"
        "pictures. The user guide explains every input symbol; kestramo-cli does the same work\n"
        "without windows.";
    // A section is a title, a text and a list of pairs of term and explanation; the text or the
    // list may be empty. The option names are typed again in AnswerCommandLine and nothing ties
    // the two together, so a new or renamed option has to be changed in both places.
    page.Sections.push_back({"Options",
        "An input file named on the command line (FILE.inp) is opened once the program has\n"
        "started, as \" Open \" on the Input page opens it; a file manager opens input files\n"
        "with Kestramo so. Besides the options below the program accepts the standard options\n"
        "of Qt programs, among them -platform NAME (xcb, wayland, offscreen), -style NAME and\n"
        "-reverse; any other argument, or a second file, is refused.", {
        {"--help, -h", "Prints this help and exits; needs no display."},
        {"--version", "Prints the version, the source revision when the program was built from git,\n"
                      "and the licence, and exits; needs no display."},
        {"--help-man", "Prints this help as a manual page (troff), as installed for man kestramo."},
    }});
    page.Sections.push_back({"Environment", {}, {
        {"DISPLAY, WAYLAND_DISPLAY", "The display the window opens on. Without one, Qt reports that it could not\n"
                                     "connect and the program stops."},
        {"QT_QPA_PLATFORM", "The Qt platform plugin, as -platform."},
        {"QT_SCALE_FACTOR", "Scales the windows (2 doubles them); a window larger than the screen's room\n"
                            "opens as large as it fits, and its pages scroll."},
        {"KESTRAMO_DOC_DIR", "The folder of the user guide (user-guide.md and its images) that Help > User\n"
                             "guide shows; by default share/doc/kestramo beside the program's bin folder."},
        {"LC_ALL, LC_NUMERIC, LANG", "The locale, whose decimal separator the input page, the tables and the group\n"
                                     "files use. Input and result files always have a point."},
    }});
    page.Sections.push_back({"Files", {}, {
        {"NAME.inp", "A scenario, opened and saved on the Input page."},
        {"NAME.res, NAME.frq", "The result file and the frequency file of a series, beside its first input file\n"
                               "and named after it."},
        {"NAME.prn, NAME.csv", "An output group saved as a group file or as CSV."},
        {"NAME.bmp, NAME.png, NAME.svg", "A saved graph."},
        {"Error.lst, Warning.lst", "The input errors and the runtime warnings of a step, written for a moment in\n"
                                   "the folder the program was started in."},
        {"/usr/share/doc/kestramo/",
         "The user guide (user-guide.md) and scenarios to start from (examples/), in the Debian\n"
         "package."},
    }});
    // These codes restate what the functions below return: 0 from AnswerCommandLine for an
    // answered option, 1 from ReadLeftArguments for wrong usage. Keep them in step.
    page.Sections.push_back({"Exit status", {}, {
        {"0", "the program was ended through its exit window, or --help or --version answered"},
        {"1", "wrong usage: an unknown option, or more than one file"},
    }});
    page.Sections.push_back({"Examples",
        "Start the program in the folder of your scenarios, where its file dialogues open:\n"
        "    cd ~/scenarios && kestramo\n"
        "Open an example scenario of the package:\n"
        "    kestramo /usr/share/doc/kestramo/examples/page-defaults.inp\n"
        "Start it with Qt's Fusion style:\n"
        "    kestramo -style Fusion",
        {}});
    page.SeeAlso = {"kestramo-cli(1)"};
    return page;
}

// The text has no newline at its end; AnswerCommandLine adds one when printing.
std::string VersionText()
{
    return VersionLine("kestramo") + "\nCopyright (c) 2026, the Kestramo maintainers\n"
                                     "Free software under the BSD 3-Clause License.";
}

// Expects the arguments without the program name, since args[0] is compared with the options. Only
// that first place counts: "-platform offscreen --help" gives nothing here. A returned 0 means
// answered, so a caller must test whether there is a value, not whether the number is zero.
std::optional<int> AnswerCommandLine(const std::vector<std::string>& args, std::ostream& out)
{
    if (args.empty()) return std::nullopt;
    if (args[0] == "--help" || args[0] == "-h") {
        WriteHelpText(out, DesktopHelpPage(), KESTRAMO_VERSION);
        return 0;
    }
    if (args[0] == "--version") {
        out << VersionText() << '\n';
        return 0;
    }
    if (args[0] == "--help-man") {
        WriteManPage(out, DesktopHelpPage(), KESTRAMO_VERSION, SourceRevisionDate());
        return 0;
    }
    return std::nullopt;
}

// Stops at the first wrong argument and writes one message for it. For "a.inp b.inp" the message
// names b.inp and ExitCode is 1, while InputFile still holds a.inp, so ExitCode has to be looked
// at first.
TLeftArguments ReadLeftArguments(const std::vector<std::string>& left, std::ostream& err)
{
    TLeftArguments read;
    bool options = true;
    for (const std::string& arg : left) {
        // Only the first "--" is dropped and ends the options. After it every argument is a file
        // name, even a second "--": "-- -x.inp" gives the file -x.inp.
        if (options && arg == "--") {
            options = false;
            continue;
        }
        // A single "-" has size 1 and passes this test, so it is taken as a file name.
        if (options && arg.size() > 1 && arg[0] == '-') {
            err << "kestramo: unknown argument \"" << arg << "\"; see kestramo --help\n";
            read.ExitCode = 1;
            return read;
        }
        // An empty InputFile is the sign that no file has been taken yet, so an empty argument
        // before the name leaves the place free.
        if (!read.InputFile.empty()) {
            err << "kestramo: one input file at most, not also \"" << arg << "\"; see kestramo --help\n";
            read.ExitCode = 1;
            return read;
        }
        read.InputFile = arg;
    }
    return read;
}

}  // namespace kestramo::ui
