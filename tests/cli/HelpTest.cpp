// --help, the manual pages, --version and the bash completion of the programs: the manual page
// holds every line of the help, troff's special characters are escaped, the version names the
// revision built, and the completion offers what the usage lines name.
#include "common/HelpPage.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>

using namespace kestramo;
using namespace kestramo::test;

namespace {

const std::string Cli = KESTRAMO_CLI;

// The programs with a help page: kestramo-cli, and the desktop program when it is built.
std::vector<std::string> Programs()
{
#ifdef KESTRAMO_DESKTOP
    return {Cli, KESTRAMO_DESKTOP};
#else
    return {Cli};
#endif
}

// Splits at line feeds and drops them. A line feed at the very end adds no empty last line, while
// an empty line in the middle is kept.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Blanks and line breaks made single blanks, at neither end.
std::string Collapse(const std::string& text)
{
    std::string flat;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\t';
        // A blank is skipped at the start and after another blank, so one at most is carried over:
        // "  a \n b " becomes "a b ", and the loop below removes the last one.
        if (blank && (flat.empty() || flat.back() == ' ')) continue;
        flat += blank ? ' ' : c;
    }
    while (!flat.empty() && flat.back() == ' ') flat.pop_back();
    return flat;
}

// The text of a manual page without fonts and escapes, collapsed.
std::string ManText(std::string troff)
{
    // The order matters: \e is turned into a backslash last. Done earlier, the new backslash could
    // join the character behind it and be taken for another escape, as \e- would first become \-
    // and then a bare hyphen.
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"\\fB", ""}, {"\\fI", ""}, {"\\fR", ""}, {"\\&", ""}, {"\\-", "-"}, {"\\e", "\\"}}) {
        // The search goes on behind the replacement, so a backslash just put in is not looked at
        // again.
        for (size_t p = 0; (p = troff.find(from, p)) != std::string::npos; p += to.size()) troff.replace(p, from.size(), to);
    }
    return Collapse(troff);
}

TEST(HelpPage, EscapesTroffAndKeepsExamplesAsTheyAre)
{
    // Every part of this page holds something that troff would misread or that needs its own
    // layout: a backslash in the summary, lines starting with a dot or a quote, an empty line, an
    // indented example, and an item whose text has two lines.
    THelpPage page;
    page.Program = "tool";
    page.Summary = "does a\\b";
    page.Usage = {"run [--out-dir DIR] FILE.inp [FILE.inp ...]"};
    page.Description = "First line\n.starts with a dot\n'and a quote\n\nNew paragraph:\n    tool -x a.inp\nAfter.";
    page.Sections = {{"Exit status", {}, {{"0", "fine"}, {"--long-option", "line one\nline two"}}}};
    page.SeeAlso = {"other(1)", "more(5)"};
    std::ostringstream man;
    WriteManPage(man, page, "9.9", "2026-01-02");
    const std::string troff = man.str();
    // A dot or a quote at the start of a line would be taken as a troff request, so \& is put
    // before it. The empty line becomes .PP, and the indented example stands between .nf and .fi,
    // which keep its line breaks. In the usage line, command words and options are bold and the
    // words to be replaced are italic.
    for (const char* expected : {
             ".TH TOOL 1 \"2026-01-02\" \"Kestramo 9.9\" \"User Commands\"\n",
             ".SH NAME\ntool \\- does a\\eb\n",
             "\\fBtool\\fR \\fBrun\\fR [\\fB\\-\\-out\\-dir\\fR \\fIDIR\\fR] \\fIFILE.inp\\fR [\\fIFILE.inp\\fR ...]\n",
             "First line\n\\&.starts with a dot\n\\&'and a quote\n.PP\nNew paragraph:\n.nf\n    tool \\-x a.inp\n.fi\nAfter.\n",
             ".SH EXIT STATUS\n.TP\n\\fB0\\fR\nfine\n.TP\n\\fB\\-\\-long\\-option\\fR\nline one\nline two\n",
             ".SH \"SEE ALSO\"\n.BR other (1) ,\n.BR more (5)\n"})
        EXPECT_NE(troff.find(expected), std::string::npos) << expected << "\nin\n" << troff;

    std::ostringstream help;
    WriteHelpText(help, page, "9.9");
    // The plain help leaves the text unescaped. The short term shares a line with its text, while
    // the long one stands alone above its indented lines.
    EXPECT_EQ(help.str(),
              "tool 9.9 - does a\\b\n\n"
              "usage: tool run [--out-dir DIR] FILE.inp [FILE.inp ...]\n\n"
              "First line\n.starts with a dot\n'and a quote\n\nNew paragraph:\n    tool -x a.inp\nAfter.\n\n"
              "Exit status:\n"
              "  0     fine\n"
              "  --long-option\n      line one\n      line two\n\n"
              "See also: other(1) more(5)\n");
}

// Every line of --help is in the manual page: the usage lines in the synopsis, the titles as
// sections, the terms and texts of the items. So every command, option, exit code, file and
// example of the help is in the manual page, and both come from the build.
TEST(ManPage, HoldsEveryLineOfTheHelp)
{
    for (const std::string& program : Programs()) {
        // The display variables are emptied because the desktop program, too, must answer these
        // options without a screen.
        const ProcessResult help = RunProcess({program, "--help"}, {}, {"DISPLAY=", "WAYLAND_DISPLAY="});
        const ProcessResult man = RunProcess({program, "--help-man"}, {}, {"DISPLAY=", "WAYLAND_DISPLAY="});
        ASSERT_EQ(help.ExitCode, 0) << program << help.Err;
        ASSERT_EQ(man.ExitCode, 0) << program << man.Err;
        const std::string text = ManText(man.Out);
        const std::vector<std::string> lines = Lines(help.Out);
        for (size_t i = 1; i < lines.size(); ++i) {  // lines[0] holds the version
            std::string line = lines[i];
            // The manual page gives the references as .BR lines with commas, so this help line has
            // no equal there to search for.
            if (line.empty() || line.rfind("See also:", 0) == 0) continue;
            if (line.rfind("usage: ", 0) == 0) line.erase(0, 7);
            // An unindented line that ends in a colon is taken for a section title: "Exit status:"
            // is looked up as ".SH EXIT STATUS". A line of the description with that shape would
            // be taken for a title as well.
            if (line.back() == ':' && line[0] != ' ') {
                std::string title = ".SH " + line.substr(0, line.size() - 1);
                for (char& c : title) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                EXPECT_NE(man.Out.find(title + "\n"), std::string::npos) << program << ": " << title;
                continue;
            }
            // Both sides are collapsed because the layouts differ: the help puts a term and its
            // text on one line, "  0     fine", where the manual page has them on two. Both become
            // "0 fine".
            EXPECT_NE(text.find(Collapse(line)), std::string::npos) << program << ": " << line;
        }
        for (const char* section : {".SH SYNOPSIS\n", ".SH OPTIONS\n", ".SH EXIT STATUS\n", ".SH FILES\n", ".SH EXAMPLES\n"})
            EXPECT_NE(man.Out.find(section), std::string::npos) << program << ": " << section;
    }
}

// Every command's --help (or -h, also after other arguments) prints that command's usage and
// what it does, as the whole help lists them, and exits 0; after "--" it is an operand.
TEST(CommandHelp, EveryCommandPrintsItsOwnUsage)
{
    const std::string whole = RunProcess({Cli, "--help"}).Out;
    for (const std::string command : {"check", "normalize", "run", "sweep", "group", "freq", "table", "graph",
                                      "compare", "calibrate", "symbols"}) {
        for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
                 {command, "--help"}, {command, "-h"}, {command, "x.inp", "--bad", "--help"}}) {
            std::vector<std::string> argv = {Cli};
            argv.insert(argv.end(), args.begin(), args.end());
            const ProcessResult r = RunProcess(argv);
            EXPECT_EQ(r.ExitCode, 0) << command << ": " << r.Err;
            EXPECT_EQ(r.Err, "") << command;
            ASSERT_EQ(r.Out.rfind("usage: kestramo-cli " + command + " ", 0), 0u) << r.Out;
            // The usage line and the description are those of the whole help.
            const std::string firstLine = r.Out.substr(20, r.Out.find('\n') - 20);
            EXPECT_NE(whole.find(firstLine), std::string::npos) << firstLine;
            const std::string described = r.Out.substr(r.Out.find("\n\n") + 2);
            const std::string firstDescribed = described.substr(0, described.find('\n'));
            EXPECT_NE(whole.find(firstDescribed), std::string::npos) << firstDescribed;
        }
    }
    const ProcessResult operand = RunProcess({Cli, "check", "--", "--help"});
    EXPECT_EQ(operand.ExitCode, 3);
    EXPECT_NE(operand.Err.find("--help"), std::string::npos) << operand.Err;
}

// The version, and the revision of the source when it is a git checkout of its own: the commit
// that was built.
TEST(Version, NamesTheVersionAndTheRevisionBuilt)
{
    const ProcessResult git = RunProcess({"/usr/bin/git", "-C", KESTRAMO_SOURCE_DIR, "rev-parse", "--show-toplevel", "HEAD"});
    const std::vector<std::string> gitLines = Lines(git.Out);
    const bool checkout = git.ExitCode == 0 && gitLines.size() == 2 &&
                          std::filesystem::equivalent(gitLines[0], KESTRAMO_SOURCE_DIR);
    for (const std::string& program : Programs()) {
        const ProcessResult r = RunProcess({program, "--version"}, {}, {"DISPLAY=", "WAYLAND_DISPLAY="});
        EXPECT_EQ(r.ExitCode, 0) << r.Err;
        const std::string name = std::filesystem::path(program).filename().string();
        std::smatch m;
        // The desktop program names its licence too, as its About window does.
        const std::string licence = name == "kestramo" ? "Copyright \\(c\\) 2026, the Kestramo maintainers\n"
                                                         "Free software under the BSD 3-Clause License\\.\n"
                                                       : "";
        ASSERT_TRUE(std::regex_match(r.Out, m, std::regex(name + " ([0-9.]+)(?: \\(git ([0-9a-f]{12,})(-dirty)?\\))?\n" + licence)))
            << r.Out;
        EXPECT_EQ(m[2].matched, checkout) << r.Out;
        if (checkout) {
            EXPECT_EQ(gitLines[1].rfind(m[2].str(), 0), 0u) << r.Out << " is not " << gitLines[1];
        }
    }
}

#ifdef KESTRAMO_DESKTOP
TEST(DesktopCommandLine, AnswersWithoutADisplayAndRefusesOtherArguments)
{
    const std::string desktop = KESTRAMO_DESKTOP;
    const ProcessResult help = RunProcess({desktop, "-h"}, {}, {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="});
    EXPECT_EQ(help.ExitCode, 0) << help.Err;
    for (const char* option : {"--help, -h", "--version", "-platform NAME"}) EXPECT_NE(help.Out.find(option), std::string::npos) << option;

    // One input file is opened once the program has started; an unknown option or a second
    // file is refused before any window opens.
    struct Case {
        std::vector<std::string> Args;
        std::string Err;
    };
    const Case cases[] = {
        {{"--frobnicate"}, "kestramo: unknown argument \"--frobnicate\"; see kestramo --help\n"},
        {{"-platform", "offscreen", "a.inp", "-x"}, "kestramo: unknown argument \"-x\"; see kestramo --help\n"},
        {{"a.inp", "b.inp"}, "kestramo: one input file at most, not also \"b.inp\"; see kestramo --help\n"},
        {{"--", "-a.inp", "--"}, "kestramo: one input file at most, not also \"--\"; see kestramo --help\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{desktop};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        const ProcessResult r = RunProcess(args, {}, {"QT_QPA_PLATFORM=offscreen"});
        EXPECT_EQ(r.ExitCode, 1) << c.Err;
        EXPECT_NE(r.Err.find(c.Err), std::string::npos) << r.Err;
    }
}
#endif

// What bash offers after the words typed, sorted, in a folder of files of every kind.
std::string Complete(const TempDir& dir, const std::string& typed)
{
    // With bash -c, the arguments after the script arrive as $0 and $1, here the program and the
    // typed text. The script fills in the variables that bash sets for a completion function. For
    // "kestramo-cli check " the words are kestramo-cli, check and an added empty one, because the
    // trailing blank starts a new word, and COMP_CWORD is 2. Sorting in the C locale puts capitals
    // before small letters, so B.INP comes before a.inp on every system.
    const std::string script =
        "source /usr/share/bash-completion/bash_completion\n"
        "source <(\"$0\" --bash-completion) || exit 9\n"
        "COMP_LINE=$1; COMP_POINT=${#COMP_LINE}\n"
        "read -ra COMP_WORDS <<< \"$COMP_LINE\"\n"
        "[[ $COMP_LINE == *' ' ]] && COMP_WORDS+=('')\n"
        "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
        "COMPREPLY=()\n"
        "_kestramo_cli\n"
        "printf '%s\\n' \"${COMPREPLY[@]}\" | LC_ALL=C sort | paste -sd ' '\n";
    const ProcessResult r = RunProcess({"/bin/bash", "-c", script, Cli, typed}, dir.Path().string());
    EXPECT_EQ(r.ExitCode, 0) << typed << r.Err;
    // When nothing is offered, printf still prints an empty line; collapsing turns it into an
    // empty string.
    return Collapse(r.Out);
}

TEST(BashCompletion, OffersCommandsOptionsKeysAndFilesOfTheirExtensions)
{
    if (!std::filesystem::exists("/usr/share/bash-completion/bash_completion"))
        GTEST_SKIP() << "bash-completion is not installed (scripts/test installs it)";
    TempDir dir;
    for (const char* name : {"a.inp", "B.INP", "c.res", "d.prn", "e.csv", "f.txt", "g.bmp", "h.frq", "i.svg", "j.png"}) WriteFile(dir.File(name), "");
    std::filesystem::create_directory(dir.Path() / "sub");
    const std::string keys = "A CrA Cxf Dw EaU FfA Gd It LrA RrA Zs";

    // Every command of --help, and no other.
    std::vector<std::string> commands{"--help", "--version"};
    const std::regex commandLine("  kestramo-cli ([a-z]+) .*");
    for (const std::string& line : Lines(RunProcess({Cli, "--help"}).Out)) {
        std::smatch m;
        if (std::regex_match(line, m, commandLine)) commands.push_back(m[1]);
    }
    std::sort(commands.begin(), commands.end());
    std::string all;
    for (const std::string& c : commands) all += (all.empty() ? "" : " ") + c;
    EXPECT_EQ(Complete(dir, "kestramo-cli "), all);

    const std::pair<const char*, std::string> cases[] = {
        {"kestramo-cli ch", "check"},
        {"kestramo-cli check ", "B.INP a.inp sub"},
        {"kestramo-cli normalize a.inp ", "B.INP a.inp sub"},
        {"kestramo-cli run --jobs 2 a.inp ", "B.INP a.inp sub"},
        {"kestramo-cli run --jobs ", ""},
        {"kestramo-cli run --out-dir ", "sub"},
        {"kestramo-cli run --o", "--out-dir"},
        {"kestramo-cli run a.inp --changes ", "e.csv sub"},
        {"kestramo-cli sweep ", "B.INP a.inp sub"},
        {"kestramo-cli sweep a.inp --vary Ia", "IaA= IaB="},
        {"kestramo-cli sweep a.inp --vary Cx", "Cx0= Cxa0= Cxb0="},
        {"kestramo-cli sweep a.inp --vary K", "Kd="},
        {"kestramo-cli calibrate a.inp --fit K", ""},  // a list is not fitted
        {"kestramo-cli calibrate a.inp --fit Fl", "Flq= Flr= Flx="},
        {"kestramo-cli sweep a.inp --report C", "Cd Ci Cqf Cr4 CrA CrB CrU Cw Cxa Cxb Cxf"},
        {"kestramo-cli sweep a.inp --report Dw,Cx", "Dw,Cxa Dw,Cxb Dw,Cxf"},
        {"kestramo-cli sweep a.inp --plot Z", "Zs"},
        {"kestramo-cli sensitivity a.inp --method ", "morris sobol"},
        {"kestramo-cli sensitivity a.inp --vary Fl", "Flq= Flr= Flx="},
        {"kestramo-cli sensitivity a.inp --report Cx", "Cxa Cxb Cxf"},
        {"kestramo-cli symbols --f", "--format"},
        {"kestramo-cli symbols --format ", "csv markdown text"},
        {"kestramo-cli sweep a.inp --vary Pp=1,2 -o ", "e.csv i.svg sub"},
        {"kestramo-cli table ", "c.res sub"},
        {"kestramo-cli table c.res -o ", "e.csv sub"},
        {"kestramo-cli group ", keys},
        {"kestramo-cli group C", "CrA Cxf"},
        {"kestramo-cli group Dw ", "c.res sub"},
        {"kestramo-cli group Dw c.res -o ", "d.prn e.csv sub"},
        {"kestramo-cli group Dw -o x.prn c.res --f", "--format"},
        {"kestramo-cli group Dw c.res --format ", "csv"},
        {"kestramo-cli group Dw c.res --decimal ", ","},
        {"kestramo-cli freq ", "c.res sub"},
#ifdef KESTRAMO_DESKTOP
        {"kestramo-cli graph ", keys + " d.prn sub"},
        {"kestramo-cli graph Dw ", "c.res sub"},
        {"kestramo-cli graph Dw c.res -o ", "g.bmp i.svg j.png sub"},
        {"kestramo-cli compare c.res e.csv --plot ", "i.svg j.png sub"},
        {"kestramo-cli calibrate a.inp --observed e.csv --fit Pp=0:1 --plot ", "i.svg j.png sub"},
#endif
    };
    for (const auto& [typed, offered] : cases) EXPECT_EQ(Complete(dir, typed), offered) << typed;
}

}  // namespace
