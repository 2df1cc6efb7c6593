// Number and line texts of the result and frequency files.
#include "engine/ResultText.h"

#include "common/TextFile.h"

#include <charconv>
#include <cstring>

namespace kestramo {

void AppendResultNumber(std::string& out, double x)
{
    char digits[48];
    const auto r = std::to_chars(digits, digits + sizeof digits, x, std::chars_format::scientific, 2);
    const char* end = r.ptr;
    const char* e = static_cast<const char*>(std::memchr(digits, 'e', static_cast<size_t>(end - digits)));
    char text[48];
    size_t n = 0;
    if (e == nullptr) {  // inf or nan: never written by the engine, which stops first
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
    if (n < 10) out.append(10 - n, ' ');
    out.append(text, n);
}

void AppendValue(std::string& out, const char* label, double x, bool applies)
{
    out += label;
    if (applies) AppendResultNumber(out, x);
    else out += NotApplicableText;
}

void EndLine(std::string& out)
{
    out += CrLf;
}

}  // namespace kestramo
