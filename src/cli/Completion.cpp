// The bash completion of kestramo-cli, read from the usage lines of the command table. A usage
// line names everything the completion needs: options ("--jobs N", "[--format csv]"), the
// arguments in their places ("KEY FILE.res", "{KEY FILE.res | FILE.prn}", "FILE.inp
// [FILE.inp ...]"), and what a value is: a file of an extension (FILE.inp, OUT.bmp|OUT.png),
// a folder (DIR), a group key (KEY), an input symbol a study varies or fits (SYMBOL=VALUES,
// SYMBOL=LO:HI), an output symbol (SYMBOL) or a list of them (SYMBOLS), a literal word (csv,
// ","), or anything (N); the formats of "--format" are extensions of the output named with -o.
// The symbols are those of the symbol table.
#include "cli/Commands.h"

// The symbol table, the output groups and the fields a study may set, for the completion.
#include "output/OutputGroups.h"
#include "scenario/SymbolTable.h"
#include "study/Schedule.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <ostream>
#include <set>
#include <sstream>

namespace kestramo::cli {

namespace {

// What may stand in one place: the union of the values of the words that may stand there.
struct TValues {
    std::set<std::string> Extensions;
    std::set<std::string> Words;  // literal words
    bool Folders = false;
    bool Keys = false;
    bool VariedSymbols = false;  // SYMBOL=VALUES: an input symbol and "="
    bool FittedSymbols = false;  // SYMBOL=LO:HI: an input symbol that is not a list, and "="
    bool OutputSymbol = false;   // SYMBOL
    bool OutputSymbols = false;  // SYMBOLS: output symbols separated by commas

    void Add(const std::string& placeholder)
    {
        if (placeholder.rfind("SYMBOL[:", 0) == 0) {  // SYMBOL[:last|mean|max]: an output symbol and its statistic
            OutputSymbol = true;
            return;
        }
        std::stringstream alternatives(placeholder);
        for (std::string word; std::getline(alternatives, word, '|');) {
            const size_t dot = word.rfind('.');
            const bool capital = !word.empty() && std::isupper(static_cast<unsigned char>(word[0]));
            if (word == "DIR") Folders = true;
            else if (word == "KEY") Keys = true;
            else if (word == "SYMBOL=VALUES") VariedSymbols = true;
            else if (word == "SYMBOL=LO:HI") FittedSymbols = true;
            else if (word == "SYMBOL") OutputSymbol = true;
            else if (word == "SYMBOLS") OutputSymbols = true;
            else if (capital && dot != std::string::npos && dot + 1 < word.size()) Extensions.insert(word.substr(dot + 1));
            else if (!capital && !word.empty()) Words.insert(word);
        }
    }
    bool Empty() const
    {
        return Extensions.empty() && Words.empty() && !Folders && !Keys && !VariedSymbols && !FittedSymbols &&
               !OutputSymbol && !OutputSymbols;
    }
};

struct TCommandCompletion {
    std::string Name;
    std::vector<std::string> Options;             // in the order of the usage line
    std::map<std::string, TValues> OptionValues;  // the options that take a value
    std::vector<TValues> Places;                  // the arguments by place
    bool LastRepeats = false;                     // "FILE.inp [FILE.inp ...]"
};

bool IsMark(const std::string& t)
{
    return t == "[" || t == "]" || t == "{" || t == "}" || t == "|";
}

// The usage line in words and marks: brackets and braces split off, a lone bar a mark, a bar
// inside a word (OUT.bmp|OUT.png) part of the word.
std::vector<std::string> Tokens(const std::string& synopsis)
{
    std::vector<std::string> tokens;
    std::stringstream words(synopsis);
    for (std::string chunk; words >> chunk;) {
        std::vector<std::string> after;
        while (!chunk.empty() && (chunk.front() == '[' || chunk.front() == '{')) {
            tokens.push_back(std::string(1, chunk.front()));
            chunk.erase(0, 1);
        }
        while (!chunk.empty() && (chunk.back() == ']' || chunk.back() == '}')) {
            after.insert(after.begin(), std::string(1, chunk.back()));
            chunk.pop_back();
        }
        if (!chunk.empty()) tokens.push_back(chunk);
        tokens.insert(tokens.end(), after.begin(), after.end());
    }
    return tokens;
}

TCommandCompletion ReadUsage(const TCommand& command)
{
    TCommandCompletion c;
    c.Name = command.Name;
    const std::vector<std::string> tokens = Tokens(command.Synopsis);
    size_t place = 0, groupStart = 0, groupEnd = 0;
    bool afterArgument = false;  // the last word was an argument, not an option or its value
    std::string lastArgument;
    for (size_t i = 1; i < tokens.size(); ++i) {  // tokens[0] is the command's name
        const std::string& t = tokens[i];
        if (t == "{") {
            groupStart = groupEnd = place;
        } else if (t == "|") {
            groupEnd = std::max(groupEnd, place);
            place = groupStart;
        } else if (t == "}") {
            place = std::max(groupEnd, place);
        } else if (IsMark(t)) {
        } else if (t == "...") {
            // "[--vary ...]" repeats an option, "[FILE.inp ...]" the last argument.
            if (afterArgument) c.LastRepeats = true;
        } else if (t[0] == '-' && t.size() > 1) {
            if (std::find(c.Options.begin(), c.Options.end(), t) == c.Options.end()) c.Options.push_back(t);
            const bool valued = i + 1 < tokens.size() && !IsMark(tokens[i + 1]) && tokens[i + 1][0] != '-' &&
                                tokens[i + 1] != "...";
            if (valued) c.OptionValues[t].Add(tokens[++i]);
            afterArgument = false;
        } else {
            afterArgument = true;
            // The repetition in "FILE.inp [FILE.inp ...]" stands in the place before it.
            if (t == lastArgument && i + 1 < tokens.size() && tokens[i + 1] == "...") continue;
            lastArgument = t;
            if (c.Places.size() <= place) c.Places.resize(place + 1);
            c.Places[place++].Add(t);
        }
    }
    // "--format csv" makes the output named with -o a file of that extension too.
    if (c.OptionValues.count("--format") && c.OptionValues.count("-o")) {
        for (const std::string& format : c.OptionValues["--format"].Words) c.OptionValues["-o"].Extensions.insert(format);
    }
    return c;
}

std::string Join(const std::set<std::string>& words, const char* separator)
{
    std::string text;
    for (const std::string& w : words) text += (text.empty() ? "" : separator) + w;
    return text;
}

// The words that stand for placeholders: the group keys and the symbols.
struct TWords {
    std::string Keys, Varied, Fitted, Outputs;
};

TWords PlaceholderWords()
{
    TWords w;
    const auto add = [](std::string& list, std::string_view word) { (list += list.empty() ? "" : " ") += word; };
    for (const TOutputCategory& category : OutputCategories())
        if (!category.GroupKey.empty()) add(w.Keys, category.GroupKey);
    for (const TStudyField& f : StudyFields()) {
        add(w.Varied, f.Symbol);
        if (!f.IsList) add(w.Fitted, f.Symbol);
    }
    for (const TSymbol& s : OutputSymbolRows()) add(w.Outputs, s.Symbol);
    return w;
}

// The shell commands that offer the values, appended to COMPREPLY.
std::string Offer(const TValues& v, const TWords& words)
{
    std::string code;
    const auto add = [&code](const std::string& command) { code += (code.empty() ? "" : "; ") + command; };
    if (v.Keys) add("COMPREPLY+=($(compgen -W '" + words.Keys + "' -- \"$cur\"))");
    // A varied or fitted symbol is followed by "=" and its values, with no blank between.
    const auto symbols = [&](const std::string& list) {
        add("compopt -o nospace 2>/dev/null; COMPREPLY+=($(compgen -S = -W '" + list + "' -- \"$cur\"))");
    };
    if (v.VariedSymbols) symbols(words.Varied);
    if (v.FittedSymbols) symbols(words.Fitted);
    if (v.OutputSymbol) add("COMPREPLY+=($(compgen -W '" + words.Outputs + "' -- \"$cur\"))");
    // The last symbol of a list, after the ones before it and their commas.
    if (v.OutputSymbols)
        add("COMPREPLY+=($(compgen -P \"${cur%\"${cur##*,}\"}\" -W '" + words.Outputs + "' -- \"${cur##*,}\"))");
    if (!v.Words.empty()) add("COMPREPLY+=($(compgen -W '" + Join(v.Words, " ") + "' -- \"$cur\"))");
    if (!v.Extensions.empty()) add("_filedir '" + Join(v.Extensions, "|") + "'");
    else if (v.Folders) add("_filedir -d");
    return code.empty() ? ":" : code;
}

}  // namespace

void WriteBashCompletion(std::ostream& out)
{
    std::vector<TCommandCompletion> commands;
    for (const TCommand& c : Commands()) commands.push_back(ReadUsage(c));
    const TWords words = PlaceholderWords();

    std::string names = "--help --version";
    for (const TCommandCompletion& c : commands) names += " " + c.Name;

    out << "# bash completion for kestramo-cli                        -*- shell-script -*-\n"
           "# Written by kestramo-cli from its table of commands; bash-completion loads it.\n"
           "\n"
           "_kestramo_cli()\n"
           "{\n"
           "    local cur prev words cword\n"
           "    _init_completion || return\n"
           "\n"
           "    if ((cword == 1)); then\n"
           "        COMPREPLY=($(compgen -W '" << names << "' -- \"$cur\"))\n"
           "        return\n"
           "    fi\n"
           "    local command=${words[1]}\n"
           "\n"
           "    # The value of an option.\n"
           "    case $command:$prev in\n";
    std::string valued;  // the patterns of the options with a value
    for (const TCommandCompletion& c : commands) {
        for (const auto& [option, values] : c.OptionValues) {
            out << "        " << c.Name << ':' << option << ") " << Offer(values, words) << "; return ;;\n";
            valued += (valued.empty() ? "" : " | ") + c.Name + ':' + option;
        }
    }
    out << "    esac\n"
           "\n"
           "    if [[ $cur == -* ]]; then\n"
           "        case $command in\n";
    for (const TCommandCompletion& c : commands) {
        if (c.Options.empty()) continue;
        std::string options;
        for (const std::string& o : c.Options) options += (options.empty() ? "" : " ") + o;
        out << "            " << c.Name << ") COMPREPLY=($(compgen -W '" << options << "' -- \"$cur\")) ;;\n";
    }
    out << "        esac\n"
           "        return\n"
           "    fi\n"
           "\n"
           "    # The place of the word among the arguments, the options and their values left out.\n"
           "    local i place=0\n"
           "    for ((i = 2; i < cword; i++)); do\n"
           "        case $command:${words[i]} in\n";
    if (!valued.empty()) out << "            " << valued << ") ((i++)) ;;\n";
    out << "            *:-?*) ;;\n"
           "            *) ((place++)) ;;\n"
           "        esac\n"
           "    done\n"
           "    case $command in\n";
    for (const TCommandCompletion& c : commands) {
        if (c.LastRepeats && !c.Places.empty())
            out << "        " << c.Name << ") ((place > " << c.Places.size() - 1 << ")) && place=" << c.Places.size() - 1
                << " ;;\n";
    }
    out << "    esac\n"
           "    case $command:$place in\n";
    for (const TCommandCompletion& c : commands) {
        for (size_t p = 0; p < c.Places.size(); ++p) {
            if (c.Places[p].Empty()) continue;
            out << "        " << c.Name << ':' << p << ") " << Offer(c.Places[p], words) << " ;;\n";
        }
    }
    out << "    esac\n"
           "} &&\n"
           "    complete -F _kestramo_cli kestramo-cli\n"
           "\n"
           "# ex: filetype=sh\n";
}

}  // namespace kestramo::cli
