// The help of a program as --help text and as a manual page.
#include "common/HelpPage.h"

#include <cctype>
#include <ostream>

namespace kestramo {

namespace {

// The lines of a text, a line break at its end left out.
std::vector<std::string> Lines(std::string text)
{
    // Only one break is dropped: "a\n" gives the single line "a", while "a\n\n" gives "a" and an
    // empty line.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    std::vector<std::string> lines;
    size_t start = 0;
    // With <= instead of <, an empty text still yields one empty line. WriteHelpText depends on
    // this, as it reads lines[0] without a check.
    while (start <= text.size()) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

bool IsExampleLine(const std::string& line)
{
    // On a line shorter than four characters compare sees only what is there, so the result is
    // false. A line of four or more blanks and nothing else does count as an example.
    return line.compare(0, 4, "    ") == 0;
}

std::string Upper(std::string text)
{
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes above 127 have where char is signed.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Blanks and line breaks of a term or usage line made single blanks.
std::string OneLine(const std::string& text)
{
    std::string line;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\t';
        // A blank is skipped at the start and after another blank, so "  a \n b " becomes "a b "
        // here and the loop below drops the last one.
        if (blank && (line.empty() || line.back() == ' ')) continue;
        line += blank ? ' ' : c;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

// A usage line or term with fonts: options and literal words bold, placeholders italic, the
// brackets, bars, blanks and ellipses plain.
std::string FormatTerm(const std::string& term)
{
    const std::string text = OneLine(term);
    std::string troff;
    // The text is cut into single marks, copied as they are, and words between marks, each put in
    // one font. "graph [--out FILE]" becomes "\fBgraph\fR [\fB\-\-out\fR \fIFILE\fR]".
    size_t i = 0;
    while (i < text.size()) {
        const auto isMark = [](char c) { return c == ' ' || c == '[' || c == ']' || c == '{' || c == '}' || c == '|'; };
        if (isMark(text[i])) {
            troff += text[i++];
            continue;
        }
        size_t end = i;
        while (end < text.size() && !isMark(text[end])) ++end;
        const std::string word = text.substr(i, end - i);
        const unsigned char first = static_cast<unsigned char>(word[0]);
        const char* font = nullptr;
        // The first character decides for the whole word, so "FILE.inp" is italic to its end. A
        // word such as "..." matches neither branch and stays plain.
        if (word[0] == '-' || std::islower(first) || std::isdigit(first)) font = "\\fB";
        else if (std::isupper(first) || word[0] == '/' ||
                 (word[0] == '.' && word.size() > 1 && std::isalpha(static_cast<unsigned char>(word[1]))))
            font = "\\fI";  // placeholders and paths
        std::string escaped = TroffEscape(word);
        // The "\&" guard matters only at the start of an output line, so it is taken off each word
        // here and put back below when the finished line begins with a dot or quote. "..." alone
        // ends as "\&...", but after another word it stays "...".
        if (escaped.compare(0, 2, "\\&") == 0) escaped.erase(0, 2);
        troff += font ? font + escaped + "\\fR" : escaped;
        i = end;
    }
    if (!troff.empty() && (troff[0] == '.' || troff[0] == '\'')) troff.insert(0, "\\&");
    return troff;
}

// A text in paragraphs, its example lines kept as they are, four blanks in from the text.
// paragraph is the request that starts a new paragraph at the text's indentation.
void WriteManText(std::ostream& out, const std::string& text, const char* paragraph)
{
    bool inExample = false;
    // A blank line is only remembered and its request is written before the next text. Several
    // blank lines therefore make one paragraph break, and those at the end of the text make none.
    bool pendingBreak = false;
    for (const std::string& line : Lines(text)) {
        if (IsExampleLine(line)) {
            // The paragraph request has to come before .nf, and consecutive example lines share
            // one .nf block.
            if (!inExample) out << (pendingBreak ? std::string(paragraph) + "\n" : "") << ".nf\n";
            inExample = true;
            pendingBreak = false;
            out << TroffEscape(line) << '\n';
            continue;
        }
        // Filling is switched on again before anything else is written, otherwise the following
        // paragraph would keep its source line breaks.
        if (inExample) out << ".fi\n";
        inExample = false;
        if (line.find_first_not_of(' ') == std::string::npos) {
            pendingBreak = true;
            continue;
        }
        if (pendingBreak) out << paragraph << '\n';
        pendingBreak = false;
        // Leading blanks are cut because troff starts a new output line at a text line that begins
        // with a blank.
        out << TroffEscape(line.substr(line.find_first_not_of(' '))) << '\n';
    }
    if (inExample) out << ".fi\n";
}

}  // namespace

std::string TroffEscape(const std::string& text)
{
    std::string troff;
    // "\&" prints nothing, but keeps troff from taking a leading dot or quote for a request. Only
    // the first character of the text is tested, so callers pass one line at a time.
    if (!text.empty() && (text[0] == '.' || text[0] == '\'')) troff = "\\&";
    for (const char c : text) {
        // A bare backslash would start a troff escape, and a bare minus may be set as a hyphen,
        // which breaks options copied from the page.
        if (c == '\\') troff += "\\e";
        else if (c == '-') troff += "\\-";
        else troff += c;
    }
    return troff;
}

void WriteHelpText(std::ostream& out, const THelpPage& page, const std::string& version)
{
    out << page.Program << ' ' << version << " - " << page.Summary << "\n\n";
    for (size_t i = 0; i < page.Usage.size(); ++i)
        out << (i == 0 ? "usage: " : "       ") << page.Program << ' ' << page.Usage[i] << '\n';
    out << '\n';
    if (!page.Description.empty()) {
        for (const std::string& line : Lines(page.Description)) out << line << '\n';
        out << '\n';
    }
    for (const THelpSection& s : page.Sections) {
        out << s.Title << ":\n";
        if (!s.Text.empty()) {
            for (const std::string& line : Lines(s.Text)) out << (line.empty() ? "" : "  ") << line << '\n';
            if (!s.Items.empty()) out << '\n';
        }
        // It starts as true so that a section without items also ends with a blank line. After a
        // long term the blank line has already been written.
        bool lastShort = true;
        for (const THelpItem& item : s.Items) {
            const std::vector<std::string> lines = Lines(item.Text);
            // A short term begins its text on its own line: "  0     success".
            lastShort = item.Term.size() <= 4;
            // The limit of 4 keeps 6 - size from wrapping around and leaves at least two blanks.
            // For "0" it is 2 + 1 + 5 = 8 columns, the indentation of the continuation lines.
            if (lastShort) {
                out << "  " << item.Term << std::string(6 - item.Term.size(), ' ') << lines[0] << '\n';
                for (size_t i = 1; i < lines.size(); ++i) out << (lines[i].empty() ? "" : "        ") << lines[i] << '\n';
                continue;
            }
            out << "  " << item.Term << '\n';
            for (const std::string& line : lines) out << (line.empty() ? "" : "      ") << line << '\n';
            out << '\n';
        }
        if (lastShort) out << '\n';
    }
    if (!page.SeeAlso.empty()) {
        out << "See also:";
        for (const std::string& s : page.SeeAlso) out << ' ' << s;
        out << '\n';
    }
}

void WriteManPage(std::ostream& out, const THelpPage& page, const std::string& version, const std::string& date)
{
    out << ".\\\" Manual page of " << page.Program << ", written by the program from its help text.\n";
    // The quotes keep an empty date as an argument of its own, so the version does not move into
    // its place.
    out << ".TH " << TroffEscape(Upper(page.Program)) << " 1 \"" << date << "\" \"Kestramo " << version
        << "\" \"User Commands\"\n";
    // Left-aligned and unhyphenated: file names and options stay whole.
    out << ".nh\n.ad l\n";
    out << ".SH NAME\n" << TroffEscape(page.Program) << " \\- " << TroffEscape(page.Summary) << '\n';
    out << ".SH SYNOPSIS\n";
    for (size_t i = 0; i < page.Usage.size(); ++i) {
        // Without .br troff would fill the usage lines into one paragraph.
        if (i > 0) out << ".br\n";
        out << FormatTerm(page.Program + ' ' + page.Usage[i]) << '\n';
    }
    if (!page.Description.empty()) {
        out << ".SH DESCRIPTION\n";
        WriteManText(out, page.Description, ".PP");
    }
    for (const THelpSection& s : page.Sections) {
        out << ".SH " << TroffEscape(Upper(s.Title)) << '\n';
        if (!s.Text.empty()) WriteManText(out, s.Text, ".PP");
        for (const THelpItem& item : s.Items) {
            // .TP takes the next input line as the tag, so the term must be a single line, which
            // FormatTerm ensures through OneLine.
            out << ".TP\n" << FormatTerm(item.Term) << '\n';
            // .IP without arguments starts a paragraph at the item's indentation, where .PP would
            // return to the left margin.
            WriteManText(out, item.Text, ".IP");
        }
    }
    if (!page.SeeAlso.empty()) {
        out << ".SH \"SEE ALSO\"\n";
        for (size_t i = 0; i < page.SeeAlso.size(); ++i) {
            const std::string& ref = page.SeeAlso[i];
            // Each entry needs its section in parentheses: without a "(" the substr(paren) below
            // throws std::out_of_range.
            const size_t paren = ref.find('(');
            // .BR sets its arguments in bold and roman by turns and joins them without blanks, so
            // "kestramo (1) ," prints as "kestramo(1),".
            out << ".BR " << TroffEscape(ref.substr(0, paren)) << ' ' << ref.substr(paren)
                << (i + 1 < page.SeeAlso.size() ? " ," : "") << '\n';
        }
    }
}

}  // namespace kestramo
