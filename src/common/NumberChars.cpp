// Doubles to text and back; see NumberChars.h.
#include "common/NumberChars.h"

#define FMT_HEADER_ONLY
#include <fast_float/fast_float.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>

namespace kestramo {

namespace portable {

namespace {

std::to_chars_result Written(char* first, char* last, const fmt::format_to_n_result<char*>& r)
{
    if (r.size > static_cast<size_t>(last - first)) return {last, std::errc::value_too_large};
    return {first + r.size, std::errc()};
}

// fmt's "{:.0f}" (printf's "%.0f"): every digit of a whole number, exactly.
std::to_chars_result WholeNumber(char* first, char* last, double value)
{
    return Written(first, last, fmt::format_to_n(first, static_cast<size_t>(last - first), "{:.0f}", value));
}

}  // namespace

std::to_chars_result DoubleToChars(char* first, char* last, double value)
{
    const size_t room = static_cast<size_t>(last - first);
    if (value == 0 || !std::isfinite(value)) return Written(first, last, fmt::format_to_n(first, room, "{}", value));

    // The shortest digits that read back as value, and the decimal exponent of the first: fmt's
    // "{}" has them, in a notation of its own choosing ("123.45", "1e+16", "1.5e-07").
    char shortest[40];
    const auto s = fmt::format_to_n(shortest, sizeof shortest, "{}", value);
    const std::string_view fmtText(shortest, s.size);
    const bool negative = fmtText.front() == '-';
    const size_t e = std::min(fmtText.find('e'), fmtText.size());
    char digits[24];
    size_t count = 0;
    int exponent = -1;
    bool point = false;
    for (size_t i = negative ? 1 : 0; i < e; ++i) {
        if (fmtText[i] == '.') {
            point = true;
        } else if (count == 0 && fmtText[i] == '0') {
            if (point) --exponent;
        } else {
            digits[count++] = fmtText[i];
            if (!point) ++exponent;
        }
    }
    if (count == 0) return {last, std::errc::invalid_argument};
    // The zeros of a whole number that only place its point.
    while (count > 1 && digits[count - 1] == '0') --count;
    if (e < fmtText.size()) {
        int written = 0;
        for (size_t i = e + 2; i < fmtText.size(); ++i) written = written * 10 + (fmtText[i] - '0');
        exponent += fmtText[e + 1] == '-' ? -written : written;
    }

    // The scientific form, as the C++ library writes it: "d.ddde+XX", two exponent digits or more.
    char text[40];
    size_t length = 0;
    if (negative) text[length++] = '-';
    text[length++] = digits[0];
    if (count > 1) {
        text[length++] = '.';
        for (size_t i = 1; i < count; ++i) text[length++] = digits[i];
    }
    text[length++] = 'e';
    text[length++] = exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude >= 100) text[length++] = static_cast<char>('0' + magnitude / 100);
    text[length++] = static_cast<char>('0' + magnitude / 10 % 10);
    text[length++] = static_cast<char>('0' + magnitude % 10);
    const std::string_view scientific(text, length);

    // The fixed form of the same digits, and its length; a whole number is written with all
    // its digits, as printf's "%.0f" gives them.
    const bool whole = exponent >= static_cast<int>(count) - 1;
    const size_t sign = negative ? 1 : 0;
    const size_t fixedLength = whole           ? sign + static_cast<size_t>(exponent) + 1
                               : exponent >= 0 ? sign + count + 1
                                               : sign + 2 + static_cast<size_t>(-exponent - 1) + count;
    if (fixedLength > scientific.size()) {
        if (scientific.size() > room) return {last, std::errc::value_too_large};
        std::copy(scientific.begin(), scientific.end(), first);
        return {first + scientific.size(), std::errc()};
    }
    if (whole) return WholeNumber(first, last, value);
    if (fixedLength > room) return {last, std::errc::value_too_large};
    char* p = first;
    if (negative) *p++ = '-';
    if (exponent >= 0) {
        const size_t before = static_cast<size_t>(exponent) + 1;
        p = std::copy(digits, digits + before, p);
        *p++ = '.';
        p = std::copy(digits + before, digits + count, p);
    } else {
        *p++ = '0';
        *p++ = '.';
        for (int i = 1; i < -exponent; ++i) *p++ = '0';
        p = std::copy(digits, digits + count, p);
    }
    return {p, std::errc()};
}

std::to_chars_result DoubleToChars(char* first, char* last, double value, std::chars_format format, int precision)
{
    const size_t room = static_cast<size_t>(last - first);
    switch (format) {
    case std::chars_format::fixed:
        return Written(first, last, fmt::format_to_n(first, room, "{:.{}f}", value, precision));
    case std::chars_format::scientific:
        return Written(first, last, fmt::format_to_n(first, room, "{:.{}e}", value, precision));
    case std::chars_format::general:
        return Written(first, last, fmt::format_to_n(first, room, "{:.{}g}", value, precision));
    default:
        return {last, std::errc::invalid_argument};
    }
}

std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value)
{
    double v = 0;
    const auto r = fast_float::from_chars(first, last, v);
    if (r.ec != std::errc()) return {r.ptr, r.ec};
    // fast_float gives infinity for a magnitude beyond the range and zero for one below it,
    // where the C++ library reports the range and leaves the value as it was.
    bool digitsOtherThanZero = false;
    bool infinityWritten = false;
    for (const char* p = first; p != r.ptr && *p != 'e' && *p != 'E'; ++p) {
        if (*p >= '1' && *p <= '9') digitsOtherThanZero = true;
        if (*p == 'i' || *p == 'I') infinityWritten = true;
    }
    if ((std::isinf(v) && !infinityWritten) || (v == 0 && digitsOtherThanZero))
        return {r.ptr, std::errc::result_out_of_range};
    value = v;
    return {r.ptr, std::errc()};
}

}  // namespace portable

#if defined(__cpp_lib_to_chars)

std::to_chars_result DoubleToChars(char* first, char* last, double value) { return std::to_chars(first, last, value); }
std::to_chars_result DoubleToChars(char* first, char* last, double value, std::chars_format format, int precision)
{
    return std::to_chars(first, last, value, format, precision);
}
std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value)
{
    return std::from_chars(first, last, value);
}

#else

std::to_chars_result DoubleToChars(char* first, char* last, double value)
{
    return portable::DoubleToChars(first, last, value);
}
std::to_chars_result DoubleToChars(char* first, char* last, double value, std::chars_format format, int precision)
{
    return portable::DoubleToChars(first, last, value, format, precision);
}
std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value)
{
    return portable::DoubleFromChars(first, last, value);
}

#endif

}  // namespace kestramo
