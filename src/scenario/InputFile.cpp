// Reading and writing of input files: the groups of the file here, the places and columns of
// the values in the symbol table.
#include "scenario/InputFile.h"

#include "common/Errors.h"
#include "common/NumberText.h"
#include "common/FileMessages.h"
#include "common/FileRead.h"
#include "common/Messages.h"
#include "common/SafeWrite.h"
#include "common/TextLines.h"
#include "scenario/SymbolTable.h"

#include <algorithm>
#include <cstring>
#include <array>
#include <cctype>
#include <cmath>
#include <cerrno>
#include <filesystem>
#include <vector>

namespace kestramo {

namespace {

// The longest number a reader takes: 64 characters, a whole number 32.
constexpr size_t MaxRealTokenLength = 64;
constexpr size_t MaxIntTokenLength = 32;

// A cursor over the file's text that reads as a text-file reader does: numbers are
// blank-separated tokens, line ends are CR LF, LF or CR, and a number past the end is 0.
class InputReader {
public:
    // Only a view of the text is kept, so the caller's buffer must outlive the reader; the name is
    // held as the reader's own string.
    InputReader(std::string_view text, std::string name) : Text(text), Name(std::move(name)) {}

    bool AtEnd() const { return Pos >= Text.size(); }
    // A value was wanted after the end of the text (and read as 0).
    bool EndedEarly() const { return Missed; }

    // The rest of the current line, without consuming its end.
    std::string RestOfLine()
    {
        const size_t start = Pos;
        while (Pos < Text.size() && Text[Pos] != '\r' && Text[Pos] != '\n') ++Pos;
        return std::string(Text.substr(start, Pos - start));
    }

    // The rest of the current line; its end is consumed.
    std::string ReadLine()
    {
        // At the end of the text this gives an empty string and does not move, so a file that
        // stops early yields empty lines, not an error.
        std::string s = RestOfLine();
        ConsumeLineEnd();
        return s;
    }

    void SkipLine() { ReadLine(); }

    // A number is at most 64 characters long, a whole number 32; a longer token is not one.
    double ReadReal(const char* field)
    {
        int line = 0;
        const std::string_view token = NextToken(line);
        if (token.empty()) return Missing();
        double v = 0;
        if (token.size() > MaxRealTokenLength || !TryParseReal(token, v)) Fail(token, line, field, "a number");
        return v;
    }

    int ReadInt(const char* field)
    {
        int line = 0;
        const std::string_view token = NextToken(line);
        if (token.empty()) return static_cast<int>(Missing());
        int v = 0;
        if (token.size() > MaxIntTokenLength || !TryParseInt(token, v)) Fail(token, line, field, "a whole number");
        return v;
    }

private:
    std::string_view Text;
    std::string Name;
    size_t Pos = 0;
    int Line = 1;
    bool Missed = false;

    // A number past the end of the text.
    double Missing()
    {
        Missed = true;
        return 0;
    }

    void ConsumeLineEnd()
    {
        if (Pos >= Text.size()) return;
        // CR LF is taken as one line end; a CR or an LF standing alone is one as well.
        if (Text[Pos] == '\r') {
            ++Pos;
            if (Pos < Text.size() && Text[Pos] == '\n') ++Pos;
            ++Line;
        } else if (Text[Pos] == '\n') {
            ++Pos;
            ++Line;
        }
    }

    // The cast matters where char is signed: bytes from 128 up would be negative there and would
    // count as separators.
    static bool IsSeparator(char c) { return static_cast<unsigned char>(c) <= 32; }

    // The characters up to the next blank or line end, the whole token however long.
    std::string_view NextToken(int& tokenLine)
    {
        while (Pos < Text.size() && IsSeparator(Text[Pos])) {
            if (Text[Pos] == '\r' || Text[Pos] == '\n') ConsumeLineEnd();
            else ++Pos;
        }
        tokenLine = Line;
        const size_t start = Pos;
        while (Pos < Text.size() && !IsSeparator(Text[Pos])) ++Pos;
        return Text.substr(start, Pos - start);
    }

    [[noreturn]] void Fail(std::string_view token, int line, const char* field, const char* what)
    {
        throw ConversionError(Name + ", line " + std::to_string(line) + ": \"" + ShownText(token) +
                              "\" is not " + what + " (" + field + ")");
    }
};

// The lines a reader of text files counts: a last line without an end counts too.
int CountLines(std::string_view text)
{
    int count = 0;
    const size_t n = text.size();
    size_t i = 0;
    // Each pass takes one line and its end. An empty text has 0 lines, "a" followed by CR LF has
    // 1, and "a", CR LF, "b" has 2.
    while (i < n) {
        while (i < n && text[i] != '\r' && text[i] != '\n') ++i;
        ++count;
        if (i < n) {
            if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
            ++i;
        }
    }
    return count;
}

// The numbered groups of the file: the label line (its season part once per season), the
// blanks before the values, and whether the values stand once per season.
enum class TInpSeasons : std::uint8_t {
    None,            // once (a season symbol among them: once per season, in its place)
    WrittenAndRead,  // once per season, written and read so
    WrittenOnly,     // once per season as written; the reader reads season 1
};

struct TInpGroup {
    const char* Label;
    const char* SeasonLabel;
    int Lead;
    TInpSeasons Seasons;
    bool DrainsOnly = false;   // only with subsurface drains (Kd = 1)
    TInpForm WideLead = {};    // the blanks before a wide first number
};

constexpr int InpGroupCount = 18;
constexpr TInpGroup InpGroups[InpGroupCount] = {
    {"1.      Area    Nm      Kd      Tst", "", 4, TInpSeasons::None},
    {"2.   ", "   A       B   ", 4, TInpSeasons::WrittenAndRead},
    {"3.   ", "   RcA     RcB ", 1, TInpSeasons::WrittenAndRead},
    {"4.   ", "   Lc      Io  ", 5, TInpSeasons::WrittenAndRead},
    {"5.   ", "   IaA     EpA ", 5, TInpSeasons::WrittenAndRead},
    {"6.   ", "   IaB     EpB ", 5, TInpSeasons::WrittenAndRead},
    {"7.   ", "   Pp      EpU ", 5, TInpSeasons::WrittenAndRead},
    {"8.   ", "   FsA     FsB     FsU", 4, TInpSeasons::WrittenAndRead},
    {"9.   ", "   Gi      Go  ", 5, TInpSeasons::WrittenOnly},
    {"10.  ", "   SiU     SoU ", 5, TInpSeasons::WrittenOnly},
    {"11.  ", "   SoA     SoB ", 5, TInpSeasons::WrittenOnly},
    {"12.  ", "   Gw      Fw  ", 5, TInpSeasons::WrittenOnly},
    {"13.     Dr      Ptr     Dx      Ptx     Dq      Ptq", "", 4, TInpSeasons::None},
    {"14.     Per     Flr     Pex     Flx     Peq     Flq", "", 5, TInpSeasons::None},
    {"15.     Cx0     Cq0     Cic     Ch      Cp", "", 3, TInpSeasons::None, false, {TInpWhen::Cx0From10, {4, 0}}},
    {"16.     CA0     CB0     CU0     Dw0     Dc", "", 3, TInpSeasons::None},
    {"17.     Dd      QH1     QH2  ", "   Gu  ", 4, TInpSeasons::None, true},
    {"18.     Cxa0    Cxb0 ", "   Frd ", 3, TInpSeasons::None, true},
};

// The symbols of the title lines and of each group, in their places, from the symbol table.
struct TInpLayout {
    std::vector<const TSymbol*> Titles;
    std::array<std::vector<const TSymbol*>, InpGroupCount> Groups;
};

const TInpLayout& Layout()
{
    static const TInpLayout layout = [] {
        TInpLayout l;
        for (const TSymbol& s : InputSymbolRows()) {
            if (s.Inp.Line > 0) l.Titles.push_back(&s);
            else if (s.Inp.Group > 0) l.Groups.at(static_cast<size_t>(s.Inp.Group - 1)).push_back(&s);
        }
        std::sort(l.Titles.begin(), l.Titles.end(), [](auto* a, auto* b) { return a->Inp.Line < b->Inp.Line; });
        for (auto& group : l.Groups)
            std::sort(group.begin(), group.end(), [](auto* a, auto* b) { return a->Inp.Position < b->Inp.Position; });
        return l;
    }();
    return layout;
}

bool Holds(TInpWhen when, const TScenario& d, int i)
{
    switch (when) {
    case TInpWhen::Never: return false;
    case TInpWhen::NoALand: return !(d.A[i] > 0);
    case TInpWhen::NoBLandOrNegativeEpB: return !(d.B[i] > 0 && d.EpB[i] >= 0);
    case TInpWhen::NoULand: return !(CroppedFraction(d, i) < 1);
    case TInpWhen::NoALandOrNegativeSoA: return !(d.A[i] > 0 && d.SoA[i] >= 0);
    case TInpWhen::NoBLandOrNegativeSoB: return !(d.B[i] > 0 && d.SoB[i] >= 0);
    case TInpWhen::DqAbove9999: return !(d.Dq <= 9.999);
    case TInpWhen::Cq0From10: return d.Cq0 >= 10;
    case TInpWhen::ChFrom10: return d.Ch >= 10;
    case TInpWhen::Cx0From10: return d.Cx0 >= 10;
    }
    return false;
}

// The column of a value as the file writes it in season i: its usual column, or the short
// form of a value that does not apply, or a wider or narrower column after a wide number.
TInpColumn ColumnOf(const TSymbol& s, const TScenario& d, int i)
{
    const TInpPlace& p = s.Inp;
    if (i > 1 && p.LaterSeasons.Width > 0) return p.LaterSeasons;
    if (Holds(p.Short.When, d, i)) return p.Short.Column;
    if (Holds(p.Wide.When, d, i)) return p.Wide.Column;
    return p.Column;
}

// The text of a real value with the decimals of its column, at most as long as a reader takes.
std::string RealText(const TSymbol& s, double v, int decimals)
{
    std::string number = FixedText(v, 0, decimals);
    // The reader takes a number of at most 64 characters: a longer one would make a file
    // that cannot be read back.
    if (number.size() > MaxRealTokenLength)
        throw FileError(std::string(s.Symbol) + " = " + GeneralText(v, '.') +
                        " cannot be written to an input file: written with its decimals it is longer than " +
                        std::to_string(MaxRealTokenLength) + " characters, and no reader takes it back.");
    return number;
}

// Whether the file holds the symbol's values: the drainage groups only with drains.
bool Written(const TSymbol& s, const TScenario& d)
{
    return s.Inp.Group > 0 && !(InpGroups[s.Inp.Group - 1].DrainsOnly && d.Kd != 1);
}

// A value as the file writes it in season i.
std::string ValueText(const TSymbol& s, const TScenario& d, int i)
{
    const TInpPlace& p = s.Inp;
    const TInpColumn c = ColumnOf(s, d, i);
    std::string text = i == 1 ? std::string(p.Before) : std::string();
    switch (s.Type) {
    case TValueType::Text: text += d.*s.Field.Text; break;
    case TValueType::Integer: {
        const int v = s.Field.IntegerIn(d, i);
        text += c.Width > 0 ? IntText(v, c.Width) : std::to_string(v);
        break;
    }
    case TValueType::Real: {
        const std::string number = RealText(s, s.Field.RealIn(d, i), c.Decimals);
        if (static_cast<int>(number.size()) < c.Width) text.append(static_cast<size_t>(c.Width) - number.size(), ' ');
        text += number;
        break;
    }
    }
    return text;
}

// The time-step token: the rest of the line without its blanks; an empty one is an older file.
// Returns the token.
std::string ReadTimeStep(TScenario& d, InputReader& r, Prompts& prompts)
{
    std::string token = r.RestOfLine();
    std::erase(token, ' ');
    if (token.empty()) prompts.Show(TMessageId::OlderInputFile);
    d.Tst = "Month";
    if (token == "Week") d.Tst = "Week";
    if (token == "Day") d.Tst = "Day";
    return token;
}

}  // namespace

int ReadInputText(TScenario& d, std::string_view text, const std::string& name, Prompts& prompts,
                  std::string* timeStepWord)
{
    const int lineCount = CountLines(text);
    InputReader r(text, name);
    const TInpLayout& layout = Layout();

    for (const TSymbol* title : layout.Titles) d.*title->Field.Text = r.ReadLine();
    r.SkipLine();
    for (int g = 1; g <= InpGroupCount; ++g) {
        const TInpGroup& group = InpGroups[g - 1];
        if (group.DrainsOnly && d.Kd != 1) break;
        if (g > 1) {
            // The rest of the value line before, and the group's label line.
            r.SkipLine();
            r.SkipLine();
        }
        const int seasons = group.Seasons == TInpSeasons::WrittenAndRead ? d.NS : 1;
        for (int i = 1; i <= seasons; ++i) {
            for (const TSymbol* s : layout.Groups[g - 1]) {
                const char* field = s->Symbol.data();
                switch (s->Type) {
                case TValueType::Real: s->Field.RealIn(d, i) = r.ReadReal(field); break;
                case TValueType::Integer: s->Field.IntegerIn(d, i) = r.ReadInt(field); break;
                case TValueType::Text: {
                    std::string word = ReadTimeStep(d, r, prompts);
                    if (timeStepWord) *timeStepWord = std::move(word);
                    break;
                }
                }
            }
        }
    }
    if (d.Kd == 1) r.SkipLine();
    if (r.EndedEarly()) {
        if (lineCount == 0) prompts.Show(TMessageId::InputFileEmpty, {name});
        else prompts.Show(TMessageId::InputFileEndsEarly, {name, std::to_string(lineCount)});
    }
    return lineCount;
}

std::string TimeStepNote(const std::string& timeStepWord)
{
    if (timeStepWord.empty() || timeStepWord == "Month" || timeStepWord == "Week" || timeStepWord == "Day") return {};
    return "the time step \"" + ShownText(timeStepWord) + "\" is not Month, Week or Day: the series runs monthly";
}

namespace {

// The whole input file; the reader's own could-not-open message when it cannot be read.
std::string ReadInputFileText(const std::string& path)
{
    try {
        return ReadWholeFile(path);
    } catch (const FileError& e) {
        throw CouldNotOpenError(path, e.Reason, e.ErrorNumber, true);
    }
}

}  // namespace

void ReadInputFile(TScenario& d, const std::string& path, Prompts& prompts)
{
    ReadInputText(d, ReadInputFileText(path), FileNamePart(path), prompts);
}

TScenario ReadInputFileNoted(const std::string& path, std::vector<std::string>& notes, std::string* timeStepWord)
{
    const std::string text = ReadInputFileText(path);
    CollectedPrompts prompts(path + ": ");
    TScenario d;
    ReadInputText(d, text, path, prompts, timeStepWord);
    notes.insert(notes.end(), prompts.Messages.begin(), prompts.Messages.end());
    return d;
}

namespace {

// A value line: the values right-aligned in their columns. A value that fills its column would
// run into the one before it; it alone gets one blank more, so that the reader, which splits
// the line at blanks, takes it for one value.
class TValueLine {
public:
    explicit TValueLine(std::string lead) : Text(std::move(lead)) {}
    TValueLine& Put(std::string_view value)
    {
        if (!value.empty() && value.front() != ' ' && !Text.empty() && Text.back() != ' ') Text += ' ';
        Text += value;
        return *this;
    }
    std::string Text;
};

}  // namespace

std::string InputFileText(const TScenario& d)
{
    std::string s;
    s.reserve(1400);
    auto line = [&s](const std::string& text) {
        s += text;
        s += CrLf;
    };
    const TInpLayout& layout = Layout();

    for (const TSymbol* title : layout.Titles) line(d.*title->Field.Text);
    for (int g = 1; g <= InpGroupCount; ++g) {
        const TInpGroup& group = InpGroups[g - 1];
        if (group.DrainsOnly && d.Kd != 1) continue;
        std::string label = group.Label;
        for (int i = 1; i <= d.NS; ++i) label += group.SeasonLabel;
        line(label);
        TValueLine values(std::string(Holds(group.WideLead.When, d, 1) ? group.WideLead.Column.Width : group.Lead, ' '));
        if (group.Seasons != TInpSeasons::None) {
            for (int i = 1; i <= d.NS; ++i)
                for (const TSymbol* v : layout.Groups[g - 1]) values.Put(ValueText(*v, d, i));
        } else {
            for (const TSymbol* v : layout.Groups[g - 1])
                for (int i = 1; i <= (v->PerSeason ? d.NS : 1); ++i) values.Put(ValueText(*v, d, i));
        }
        line(values.Text);
    }
    line("");
    line("If the value -1 occurs it means: not applicable in this case.");
    return s;
}

void WriteInputFile(const TScenario& d, const std::string& path)
{
    WriteFileSafely(path, InputFileText(d));
}

int InputFileDecimals(const TScenario& d, std::string_view symbol)
{
    for (const TSymbol& s : InputSymbolRows()) {
        if (s.Symbol != symbol) continue;
        if (s.Type != TValueType::Real || !Written(s, d)) return -1;
        return ColumnOf(s, d, 1).Decimals;
    }
    return -1;
}

namespace {

// The number a value of a symbol is held as in its column, as it was last found on this thread:
// a study rounds the same values run after run, and the column's text read back is the same
// number for the same value and decimals.
struct THeldValue {
    const TSymbol* Symbol = nullptr;
    std::uint64_t TypedBits = 0;
    int Decimals = 0;
    double Held = 0;
};

double HeldAs(const TSymbol& s, double typed, int decimals, THeldValue& last)
{
    std::uint64_t bits;
    std::memcpy(&bits, &typed, sizeof bits);
    if (last.Symbol == &s && last.TypedBits == bits && last.Decimals == decimals) return last.Held;
    double held = typed;
    TryParseReal(RealText(s, typed, decimals), held);
    last = {&s, bits, decimals, held};
    return held;
}

}  // namespace

std::vector<TRoundedValue> RoundAsInputFileHolds(TScenario& d)
{
    // Every column is chosen on the record as it is, as the writer chooses it, before any
    // value changes.
    std::vector<TRoundedValue> rounded;
    std::vector<std::pair<const TSymbol*, double>> kept;
    thread_local std::vector<THeldValue> last(InputSymbolRows().size());
    size_t k = 0;
    for (const TSymbol& s : InputSymbolRows()) {
        THeldValue& memo = last[k++];
        if (s.Type != TValueType::Real || !Written(s, d)) continue;
        const double typed = s.Field.RealIn(d, 1);
        if (!std::isfinite(typed)) continue;
        const double held = HeldAs(s, typed, ColumnOf(s, d, 1).Decimals, memo);
        if (held != typed || std::signbit(held) != std::signbit(typed)) kept.emplace_back(&s, held);
    }
    for (const auto& [s, held] : kept) {
        double& field = s->Field.RealIn(d, 1);
        rounded.push_back({std::string(s->Symbol), field, held});
        field = held;
    }
    return rounded;
}

std::string RoundedValueNote(const TRoundedValue& r)
{
    return (r.Step > 0 ? "step " + std::to_string(r.Step) + ": " : std::string()) + r.Symbol + " = " + GeneralText(r.Typed, '.') + " is run as the input file holds it: " +
           GeneralText(r.Kept, '.');
}

std::string InputFileNameFor(const std::string& chosen)
{
    const std::string exact = ReplaceExtension(chosen, ".INP");
    const std::filesystem::path wanted(exact);
    const std::string stem = wanted.stem().string();
    const auto sameExtension = [](const std::string& ext) {
        return ext.size() == 4 && ext[0] == '.' && std::tolower(static_cast<unsigned char>(ext[1])) == 'i' &&
               std::tolower(static_cast<unsigned char>(ext[2])) == 'n' &&
               std::tolower(static_cast<unsigned char>(ext[3])) == 'p';
    };
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    const std::filesystem::path folder = wanted.has_parent_path() ? wanted.parent_path() : std::filesystem::path(".");
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& p = it->path();
        if (p.stem().string() == stem && sameExtension(p.extension().string()) && !it->is_directory(ec))
            found.push_back(p.filename());
    }
    if (found.size() == 1) return (wanted.parent_path() / found.front()).string();
    if (found.size() > 1 && std::find(found.begin(), found.end(), std::filesystem::path(chosen).filename()) != found.end())
        return chosen;
    return exact;
}

}  // namespace kestramo
