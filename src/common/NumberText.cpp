// Number texts and conversions; see NumberText.h.
#include "common/NumberText.h"

#include "common/Errors.h"
#include "common/NumberChars.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <locale.h>

namespace kestramo {

namespace {

// The text of x as printf gives it in the "C" locale for the format, whatever the locale of
// the process: files always have a point.
std::string CText(double x, std::chars_format format, int precision)
{
    // The largest double has 309 digits before the point, so with a sign and the point 400
    // characters leave room for 89 decimals. The buffer needs no end mark, since the returned end
    // pointer gives the length.
    char buf[400];
    const auto [end, ec] = DoubleToChars(buf, buf + sizeof buf, x, format, precision);
    // A text that does not fit comes back empty rather than cut, so a caller never shows a number
    // with digits missing.
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

}  // namespace

std::string FixedText(double x, int w, int d)
{
    // An empty text from CText is padded too and comes out as w blanks.
    std::string s = CText(x, std::chars_format::fixed, d);
    if (static_cast<int>(s.size()) < w) s.insert(0, static_cast<size_t>(w) - s.size(), ' ');
    return s;
}

std::string IntText(long long n, int w)
{
    // A long long takes at most 20 characters with its sign, so without padding any value fits.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%*lld", w, n);
    return buf;
}

std::string ResultNumber(double x)
{
    // "%.2E": upper-case letters (the exponent's E, and NAN and INF).
    std::string s = CText(x, std::chars_format::scientific, 2);
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // After the upper-casing INF and NAN hold no E, so they skip the widening and are only padded.
    const size_t e = s.find('E');
    // e + 2 steps over the E and the exponent's sign to its first digit: in "1.23E+02" the digits
    // "02" become "002", giving "1.23E+002", which then gets one blank in front.
    if (e != std::string::npos && e + 2 < s.size()) {
        std::string digits = s.substr(e + 2);
        while (digits.size() < 3) digits.insert(digits.begin(), '0');
        s = s.substr(0, e + 2) + digits;
    }
    if (s.size() < 10) s.insert(0, 10 - s.size(), ' ');
    return s;
}

std::string SignificantText(double x, int digits) { return CText(x, std::chars_format::general, digits); }

std::string GeneralText(double x, char sep)
{
    // Negative zero also equals 0, so it is caught here; the conversion below would write "-0".
    if (x == 0) return "0";
    // Fifteen digits hide the rounding noise of binary fractions: 0.1 + 0.2 reads 0.3, where 17
    // digits would show 0.30000000000000004.
    std::string s = CText(x, std::chars_format::general, 15);
    for (char& c : s)
        if (c == '.') c = sep;
    return s;
}

// Checks the whole syntax by hand before converting, because from_chars alone would also take
// "inf" and "nan" and would stop quietly at trailing characters. value is written only on success.
bool TryParseReal(std::string_view t, double& value)
{
    size_t i = 0;
    const size_t n = t.size();
    bool negative = false;
    if (i < n && (t[i] == '+' || t[i] == '-')) {
        negative = t[i] == '-';
        ++i;
    }
    // The conversion starts after the sign, since from_chars does not accept a leading plus; the
    // sign is put back at the end.
    const size_t start = i;
    size_t digits = 0;
    while (i < n && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
    if (i < n && t[i] == '.') {
        ++i;
        while (i < n && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
    }
    // The digits on both sides of the point count together, so "5." and ".5" pass while "." and
    // "-" fail.
    if (digits == 0) return false;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < n && t[i] >= '0' && t[i] <= '9') ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    if (i != n) return false;
    double v = 0;
    const auto [ptr, ec] = DoubleFromChars(t.data() + start, t.data() + n, v);
    if (ptr != t.data() + n) return false;
    // from_chars gives the same error for too large and too small, so strtod_l decides: "1e400"
    // becomes infinity and is refused, "1e-400" becomes 0 and is accepted.
    if (ec == std::errc::result_out_of_range) {
        // A magnitude beyond the double range; a tiny one reads as 0. The "C" locale reads
        // the point whatever the process's locale.
        static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        // strtod_l needs a terminated text, which a string_view does not promise.
        const std::string s(t.substr(start));
        v = ::strtod_l(s.c_str(), nullptr, cLocale);
        if (std::isinf(v)) return false;
    } else if (ec != std::errc()) {
        return false;
    }
    value = negative ? -v : v;
    return true;
}

bool TryParseInt(std::string_view t, int& value)
{
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        negative = t[i] == '-';
        ++i;
    }
    if (i == t.size()) return false;
    long long v = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return false;
        v = v * 10 + (t[i] - '0');
        // Stopping here keeps v from overflowing however long the text is. The limit is
        // 2147483648, one above INT_MAX, so that "-2147483648" still gets through; the check after
        // the sign refuses the same digits without a minus.
        if (v > static_cast<long long>(INT_MAX) + 1) return false;
    }
    if (negative) v = -v;
    if (v > INT_MAX || v < INT_MIN) return false;
    value = static_cast<int>(v);
    return true;
}

namespace {

std::string_view TrimBlanks(std::string_view t)
{
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return t;
}

// With another separator than the point, a point in the text is refused rather than read as a
// second separator, so "1.5" fails for a comma here and succeeds only on the caller's second try.
bool TryWithSeparator(std::string_view t, char sep, double& value)
{
    if (sep == '.') return TryParseReal(t, value);
    std::string s(t);
    for (char& c : s) {
        if (c == '.') return false;
        if (c == sep) c = '.';
    }
    return TryParseReal(s, value);
}

}  // namespace

bool TryStringToFloat(std::string_view text, char sep, double& value)
{
    const std::string_view t = TrimBlanks(text);
    const char other = sep == ',' ? '.' : ',';
    // No thousands separators are understood: "1,234.5" fails both ways, but "1,234" reads as
    // 1.234 whichever separator comes first.
    return TryWithSeparator(t, sep, value) || TryWithSeparator(t, other, value);
}

double StringToFloat(std::string_view text, char sep)
{
    double v = 0;
    if (!TryStringToFloat(text, sep, v))
        throw ConversionError("\"" + std::string(text) + "\" is not a valid number");
    return v;
}

std::string ReplaceExtension(const std::string& path, const std::string& ext)
{
    const size_t slash = path.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.find_last_of('.');
    // A dot before the file name belongs to a folder: "run.v2/data" with ".txt" becomes
    // "run.v2/data.txt", not "run.txt".
    if (dot == std::string::npos || dot < nameStart) return path + ext;
    return path.substr(0, dot) + ext;
}

std::string FileNamePart(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Both "name" and "/name" give an empty text; FolderOf in SafeWrite.cpp tells the root folder
// apart.
std::string FolderPart(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

long long RoundHalfEven(double x)
{
    // nearbyint follows the current rounding mode, so the default mode must be in force: 2.5 gives
    // 2 and 3.5 gives 4. x must be finite and fit a long long, or the cast is undefined.
    return static_cast<long long>(std::nearbyint(x));
}

}  // namespace kestramo
