// The command line and the help of the desktop program.
#include "ui/CommandLine.h"

#include "common/Revision.h"

#include <ostream>

namespace kestramo::ui {

// Builds the desktop program's help text and settles the arguments around the start of Qt.
// AnswerCommandLine looks at the first argument and either prints something and gives exit code 0,
// or gives nothing, which lets the start go on. RefuseLeftArguments is meant for what remains once
// Qt has taken its own options. In both, an empty result means "carry on" and a number means "stop
// with this code". The help and the manual page are written from the same THelpPage, so a change
// to the texts here reaches both.
THelpPage DesktopHelpPage()
{
    THelpPage page;
    page.Program = "kestramo";
    page.Summary = "water and salt balances of irrigated land, one time step at a time";
    page.Usage = {"[QT-OPTIONS]", "--help", "--version"};
    // The line breaks are set by hand, here and in the longer entries below, so an edited sentence
    // has to be broken again to keep the lines at a similar width.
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
    // These entries describe what AnswerCommandLine compares by hand; nothing ties the two
    // together, so an option added or renamed there must be changed here too.
    page.Sections.push_back({"Options",
        "The program takes no files on its command line. Besides the options below it accepts the\n"
        "standard options of Qt programs, among them -platform NAME (xcb, wayland, offscreen),\n"
        "-style NAME and -reverse; any other argument is refused.", {
        {"--help, -h", "Prints this help and exits; needs no display."},
        {"--version", "Prints the version, and the source revision when the program was built from git,\n"
                      "and exits; needs no display."},
        {"--help-man", "Prints this help as a manual page (troff), as installed for man kestramo."},
    }});
    page.Sections.push_back({"Environment", {}, {
        {"DISPLAY, WAYLAND_DISPLAY", "The display the window opens on. Without one, Qt reports that it could not\n"
                                     "connect and the program stops."},
        {"QT_QPA_PLATFORM", "The Qt platform plugin, as -platform."},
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
    // The codes mirror the returns below: 0 from AnswerCommandLine, 1 from RefuseLeftArguments.
    page.Sections.push_back({"Exit status", {}, {
        {"0", "the program was ended through its exit window, or --help or --version answered"},
        {"1", "wrong usage: an argument that is not an option"},
    }});
    // This section consists of its introduction alone; its entry list is empty, and the four
    // leading blanks set the commands apart from the prose.
    page.Sections.push_back({"Examples",
        "Start the program in the folder of your scenarios, where its file dialogues open:\n"
        "    cd ~/scenarios && kestramo\n"
        "Start it with Qt's Fusion style:\n"
        "    kestramo -style Fusion",
        {}});
    page.SeeAlso = {"kestramo-cli(1)"};
    return page;
}

std::optional<int> AnswerCommandLine(const std::vector<std::string>& args, std::ostream& out)
{
    // This must come first, because the comparisons below read args[0].
    if (args.empty()) return std::nullopt;
    // Only the first argument counts: "--help x" prints the help and ignores x, while "-style
    // Fusion --help" matches nothing here and goes on to Qt.
    if (args[0] == "--help" || args[0] == "-h") {
        WriteHelpText(out, DesktopHelpPage(), KESTRAMO_VERSION);
        return 0;
    }
    if (args[0] == "--version") {
        out << VersionLine("kestramo") << '\n';
        return 0;
    }
    if (args[0] == "--help-man") {
        WriteManPage(out, DesktopHelpPage(), KESTRAMO_VERSION, SourceRevisionDate());
        return 0;
    }
    return std::nullopt;
}

std::optional<int> RefuseLeftArguments(const std::vector<std::string>& left, std::ostream& err)
{
    if (left.empty()) return std::nullopt;
    // Only the first leftover is named, even when there are several; the exit code is the same.
    err << "kestramo: unknown argument \"" << left[0] << "\"; see kestramo --help\n";
    return 1;
}

}  // namespace kestramo::ui
