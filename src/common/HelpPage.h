// The help of a program as data, written two ways from the same source: as the text of
// --help and as a manual page (troff with the man macros), so that the two cannot drift apart.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace kestramo {

// A term and what it means: a command with its arguments, an option, an exit code, a file.
// Text holds lines separated by '\n'; a line that starts with four blanks is an example shown
// as it is, the other lines form paragraphs (an empty line starts a new one).
struct THelpItem {
    std::string Term;
    std::string Text;
};

// A titled part of the page ("Commands", "Exit status"): a text, then a list of items. The
// manual page titles it in capitals.
struct THelpSection {
    std::string Title;
    std::string Text;
    std::vector<THelpItem> Items;
};

struct THelpPage {
    std::string Program;             // "kestramo-cli"
    std::string Summary;             // one line, after the program's name and version
    std::vector<std::string> Usage;  // the ways to call it, after the program's name
    std::string Description;         // what the program does, in the form of THelpItem::Text
    std::vector<THelpSection> Sections;
    std::vector<std::string> SeeAlso;  // "kestramo(1)"
};

// The text of --help: the program, version and summary, the usage lines, the description and
// the sections with their items indented.
void WriteHelpText(std::ostream& out, const THelpPage& page, const std::string& version);

// The manual page of section 1: NAME, SYNOPSIS, DESCRIPTION, the sections, SEE ALSO. In
// terms and usage lines, the words of options and commands are bold and the capitalised
// placeholders (FILE.inp, DIR, N) italic. date may be empty.
void WriteManPage(std::ostream& out, const THelpPage& page, const std::string& version, const std::string& date);

// A text as one troff text line: backslashes, minus signs and a leading dot or quote escaped.
std::string TroffEscape(const std::string& text);

}  // namespace kestramo
