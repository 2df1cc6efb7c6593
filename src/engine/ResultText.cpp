// The texts of the result file, the frequency file and Warning.lst; see ResultText.h.
#include "engine/ResultText.h"

#include "common/NumberChars.h"
#include "common/NumberText.h"
#include "common/TextLines.h"
#include "common/Version.h"
#include "engine/RecordLayout.h"
#include "engine/TimeStep.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace kestramo {

namespace {

// Writes x through the library's exact conversion: for the numbers the fast way cannot settle.
char* WriteResultNumberExactly(char* p, double x)
{
    char digits[48];
    const auto r = DoubleToChars(digits, digits + sizeof digits, x, std::chars_format::scientific, 2);
    const char* end = r.ptr;
    const char* e = static_cast<const char*>(std::memchr(digits, 'e', static_cast<size_t>(end - digits)));
    char text[48];
    size_t n = 0;
    if (e == nullptr) {  // inf or nan: never reported by the engine, which stops first
        n = static_cast<size_t>(end - digits);
        std::memcpy(text, digits, n);
    } else {
        n = static_cast<size_t>(e - digits);
        std::memcpy(text, digits, n);
        text[n++] = 'E';
        text[n++] = e[1];
        const size_t expDigits = static_cast<size_t>(end - (e + 2));
        for (size_t i = expDigits; i < 3; ++i) text[n++] = '0';
        std::memcpy(text + n, e + 2, expDigits);
        n += expDigits;
    }
    for (size_t i = n; i < 10; ++i) *p++ = ' ';
    std::memcpy(p, text, n);
    return p + n;
}

// "000" to "999".
struct TThreeDigits {
    char Text[1000][3];
    constexpr TThreeDigits() : Text{}
    {
        for (int i = 0; i < 1000; ++i) {
            Text[i][0] = static_cast<char>('0' + i / 100);
            Text[i][1] = static_cast<char>('0' + i / 10 % 10);
            Text[i][2] = static_cast<char>('0' + i % 10);
        }
    }
    constexpr const char* operator[](int i) const { return Text[i]; }
};
constexpr TThreeDigits ThreeDigits;

// The powers of ten that a double holds exactly.
constexpr double ExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Writes x in the result file's ten characters and returns the end. The three digits are |x|
// scaled into [100, 1000) and rounded. With an exact power of ten the scaling is one correctly
// rounded operation, off by less than 1e-13; unless the scaled number lies that close to a
// half, rounding it gives the digits of |x| itself. Numbers too near a half, too large, too
// small or not finite go the exact way.
char* WriteResultNumber(char* p, double x)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    if (biased == 0 || biased == 0x7ff) {
        if ((bits << 1) == 0) {  // zero, with its sign
            std::memcpy(p, (bits >> 63) ? "-0.00E+000" : " 0.00E+000", 10);
            return p + 10;
        }
        return WriteResultNumberExactly(p, x);  // subnormal, infinite or not a number
    }
    const double a = std::fabs(x);
    // floor(log10(a)), or one less: 78913 / 2^18 lies just below log10(2).
    int e = ((biased - 1023) * 78913) >> 18;
    double y = 0;
    for (int tries = 0; tries < 3; ++tries) {
        const int shift = 2 - e;
        if (shift > 22 || shift < -22) return WriteResultNumberExactly(p, x);
        y = shift >= 0 ? a * ExactPowersOfTen[shift] : a / ExactPowersOfTen[-shift];
        if (y < 100) --e;
        else if (y >= 1000) ++e;
        else break;
    }
    if (!(y >= 100 && y < 1000)) return WriteResultNumberExactly(p, x);
    const int whole = static_cast<int>(y);  // floor(y), and y − whole is exact
    const double fraction = y - whole;
    if (std::fabs(fraction - 0.5) < 1e-9) return WriteResultNumberExactly(p, x);
    int k = whole + (fraction > 0.5 ? 1 : 0);
    if (k == 1000) {
        k = 100;
        ++e;
    }
    const int ae = e < 0 ? -e : e;  // at most 324
    const char* digits = ThreeDigits[k];
    const char* exponent = ThreeDigits[ae];
    p[0] = x < 0 ? '-' : ' ';
    p[1] = digits[0];
    p[2] = '.';
    p[3] = digits[1];
    p[4] = digits[2];
    p[5] = 'E';
    p[6] = e < 0 ? '-' : '+';
    p[7] = exponent[0];
    p[8] = exponent[1];
    p[9] = exponent[2];
    return p + 10;
}

// Room made at the end of a string beforehand, written through a pointer and cut to what was
// written when done: a record's lines are put together without growing the string piece by
// piece.
class TTextRoom {
public:
    TTextRoom(std::string& out, size_t room) : Out(out)
    {
        const size_t start = out.size();
        out.resize(start + room);
        P = out.data() + start;
    }
    ~TTextRoom() { Out.resize(static_cast<size_t>(P - Out.data())); }
    TTextRoom(const TTextRoom&) = delete;
    TTextRoom& operator=(const TTextRoom&) = delete;

    void Put(std::string_view text)
    {
        std::memcpy(P, text.data(), text.size());
        P += text.size();
    }
    void Number(double x) { P = WriteResultNumber(P, x); }
    void Text(const TNumberTexts::TText& text)
    {
        std::memcpy(P, text.data(), text.size());
        P += text.size();
    }
    // x as its symbol's last value had it, or formatted and kept.
    void Number(double x, TOut symbol, TNumberTexts& numbers)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &x, sizeof bits);
        const auto i = static_cast<size_t>(symbol);
        TNumberTexts::TText& text = numbers.Texts[i];
        if (!numbers.Known[i] || numbers.Bits[i] != bits) {
            WriteResultNumber(text.data(), x);
            numbers.Bits[i] = bits;
            numbers.Known[i] = true;
        }
        Text(text);
    }
    // A label and x, or the label and the dash when the value does not apply.
    void Value(std::string_view label, double x, bool applies)
    {
        Put(label);
        if (applies) Number(x);
        else Put(NotApplicableText);
    }
    // n right-aligned in width characters (more when it needs them).
    void Int(int n, int width)
    {
        char digits[16];
        const auto r = std::to_chars(digits, digits + sizeof digits, n);
        const int length = static_cast<int>(r.ptr - digits);
        for (int i = length; i < width; ++i) *P++ = ' ';
        Put(std::string_view(digits, static_cast<size_t>(length)));
    }
    void EndLine() { Put(CrLf); }

private:
    std::string& Out;
    char* P = nullptr;
};

constexpr std::array<std::string_view, LandCount> FrequencyRows = {"-  CrA        -", "-  CrB        -", "-  CrU        -"};

// The marker of a record's title in the frequency file; the heading's is in capitals.
std::string_view FrequencyTitleMarker(TStepKind kind, bool heading)
{
    switch (kind) {
    case TStepKind::Week: return heading ? " WEEK:  " : " Week:  ";
    case TStepKind::Day: return heading ? " DAY:  " : " Day:  ";
    case TStepKind::Month: break;
    }
    return heading ? "MONTH:  " : "Month:  ";
}

void EndLine(std::string& out)
{
    out += CrLf;
}

}  // namespace

void AppendResultNumber(std::string& out, double x)
{
    char text[48];
    out.append(text, static_cast<size_t>(WriteResultNumber(text, x) - text));
}

void AppendBanner(std::string& out, const std::string& resultBaseName, const std::string& resultFile)
{
    const char* const lines[] = {
        " TESSMIR: A predictive computation method for soil and groundwater,",
        " salinity and the watertable depth in agricultural lands using",
        " varying hydrologic conditions and watermanagement options.",
        " Kestramo " KESTRAMO_VERSION ": water and salt balances of irrigated land, step by step.",
        " The area holds irrigated land under group A and group B crops and unirrigated",
        " land, above a root zone, a transition zone and an aquifer.",
        " Each time step balances the water and the salt of every layer and moves the",
        " watertable in steps of 1 mm until the net recharge meets the storage change.",
        " The results are reported per time step: a month, a week or a day.",
        "",
    };
    for (const char* line : lines) {
        out += line;
        EndLine(out);
    }
    out += " Name of this output (result) file: " +
           (resultFile.empty() ? ReplaceExtension(resultBaseName, ".RES") : resultFile);
    EndLine(out);
    out += " Name of input (data) file used   : " + ReplaceExtension(resultBaseName, ".INP");
    EndLine(out);
    out += " Calculations were done by timesteps.";
    EndLine(out);
}

void AppendResultRecord(std::string& out, const TStepRecord& r, std::string_view inputFile, TNumberTexts* numbers)
{
    // 22 lines, none longer than 80 characters but the one naming the input file.
    TTextRoom room(out, RecordLineCount * 82 + 16 + inputFile.size());
    room.EndLine();
    room.Put(StepMarker(r.Kind));
    room.Int(r.Number, 4);
    room.Put("   Name of input (data) file used:");
    room.Put(inputFile);
    room.EndLine();
    room.Put(AsteriskLine);
    room.EndLine();
    for (const TRecordLine& line : RecordValueLines) {
        for (int f = 0; f < line.Count; ++f) {
            const TRecordField& field = line.Fields[static_cast<size_t>(f)];
            if (!numbers || !r.Applies(field.Symbol)) {
                room.Value(field.Label, r[field.Symbol], r.Applies(field.Symbol));
            } else {
                room.Put(field.Label);
                room.Number(r[field.Symbol], field.Symbol, *numbers);
            }
        }
        room.EndLine();
    }
    room.Put(RecordEndText);
    room.EndLine();
    // Six lines of frequencies: two per land type, empty where its distribution is not written.
    for (size_t land = 0; land < LandCount; ++land) {
        const TLandFrequency& f = r.Frequencies[land];
        if (f.Written) {
            room.Put(FrequencyHeadings[land]);
            room.EndLine();
            for (size_t i = 0; i < FrequencyShareLabels.size(); ++i) {
                room.Put(FrequencyShareLabels[i]);
                if (!numbers) {
                    room.Number(f.Salinity[i]);
                    continue;
                }
                TNumberTexts::TText& text = numbers->Frequencies[land * FrequencyShareLabels.size() + i];
                WriteResultNumber(text.data(), f.Salinity[i]);
                room.Text(text);
            }
        } else {
            room.EndLine();
        }
        room.EndLine();
    }
    room.EndLine();
}

void AppendFrequencyBlock(std::string& out, const TStepRecord& r, std::string_view inputFile,
                          const TNumberTexts* numbers)
{
    // At most 12 lines, none longer than 80 characters but the one naming the input file.
    TTextRoom room(out, 12 * 82 + 16 + inputFile.size());
    const int k = r.Number;
    if (k == 0 && r.Season == 1) {
        room.Put("  FREQUENCY DISTRIBUTION OF SOIL SALINITY");
        room.EndLine();
        room.Put("  \"(meant for\" spreadsheet use)");
        room.EndLine();
        room.EndLine();
        room.Put("\"");
        room.Put(FrequencyTitleMarker(r.Kind, true));
        room.Int(k, 4);
        room.Put("\" -  -  \"Name of\"  \"input\"  \"file:\" ");
        room.Put(inputFile);
        room.EndLine();
    }
    if ((k > 0 || (k == 0 && r.Season > 1)) && r.Season == 1) {
        room.Put("\"");
        room.Put(FrequencyTitleMarker(r.Kind, false));
        room.Int(k, 4);
        room.Put("\"");
        room.EndLine();
    }
    room.Put("- - -            Cumulative \"frequency of\" \"soil salinity\"");
    room.EndLine();
    room.Put("- Salinity    -    20%       40%       60%       80%    ");
    room.EndLine();
    for (size_t land = 0; land < LandCount; ++land) {
        const TLandFrequency& f = r.Frequencies[land];
        if (!f.Written) continue;
        room.Put(FrequencyRows[land]);
        for (size_t i = 0; i < f.Salinity.size(); ++i) {
            if (numbers) room.Text(numbers->Frequencies[land * f.Salinity.size() + i]);
            else room.Number(f.Salinity[i]);
        }
        room.EndLine();
    }
    if (r.LastSeason) {
        room.Put(RecordEndText);
        room.EndLine();
    }
    room.EndLine();
}

void TRunTexts::Reserve(size_t records, const std::string& resultBaseName)
{
    // A record takes at most 22 lines of 80 characters and the input file's name, its block of
    // the frequency file at most 12 such lines; the banner and the heading come once.
    Result.reserve(Result.size() + 1200 + records * (RecordLineCount * 82 + 16 + resultBaseName.size()));
    Frequency.reserve(Frequency.size() + records * (12 * 82) + 16 + resultBaseName.size());
}

void AppendRecords(TRunTexts& texts, const TStepRecord* records, size_t count, const std::string& resultBaseName,
                   const std::string& resultFile)
{
    if (texts.InputFile.empty() || texts.InputFileOf != resultBaseName) {
        texts.InputFile = ReplaceExtension(resultBaseName, ".INP");
        texts.InputFileOf = resultBaseName;
    }
    const std::string& inputFile = texts.InputFile;
    if (count > 1) texts.Reserve(count, resultBaseName);
    for (size_t i = 0; i < count; ++i) {
        const TStepRecord& r = records[i];
        if (r.Number == 0 && r.Season == 1) AppendBanner(texts.Result, resultBaseName, resultFile);
        AppendResultRecord(texts.Result, r, inputFile, &texts.Numbers);
        AppendFrequencyBlock(texts.Frequency, r, inputFile, &texts.Numbers);
    }
}

std::string WarningListText(std::string_view warnings)
{
    std::string text = WarningListHeading;
    text += CrLf;
    text += warnings;
    return text;
}

std::vector<std::string> WarningListLines(std::string_view warnings)
{
    return SplitLines(WarningListText(warnings));
}

}  // namespace kestramo
