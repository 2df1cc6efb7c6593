// The locale with a decimal comma in which the tests of locale independence run. scripts/test
// makes sure it is installed (scripts/lib/deps.sh, ensure_locales).
#pragma once

#include <clocale>
#include <string>

namespace kestramo::test {

inline constexpr const char* CommaLocaleName = "de_DE.UTF-8";

inline std::string CommaLocaleMissing()
{
    return std::string("the locale ") + CommaLocaleName +
           " is not installed (scripts/test installs it: scripts/lib/deps.sh, ensure_locales)";
}

// True when the C library's numbers have a decimal comma now.
inline bool CLibraryHasDecimalComma() { return std::string(std::localeconv()->decimal_point) == ","; }

// Switches the C library to the comma locale for its lifetime; Active() is false when the
// locale is missing.
class TCommaLocale {
public:
    TCommaLocale() : Before(std::setlocale(LC_ALL, nullptr))
    {
        Switched = std::setlocale(LC_ALL, CommaLocaleName) != nullptr && CLibraryHasDecimalComma();
    }
    ~TCommaLocale() { std::setlocale(LC_ALL, Before.c_str()); }
    TCommaLocale(const TCommaLocale&) = delete;
    TCommaLocale& operator=(const TCommaLocale&) = delete;
    bool Active() const { return Switched; }

private:
    std::string Before;
    bool Switched = false;
};

}  // namespace kestramo::test
