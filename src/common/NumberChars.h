// Doubles to text and back without the locale, as std::to_chars and std::from_chars give them:
// through the C++ library where it has them for doubles, else through {fmt} and fast_float
// (a WebAssembly build's libc++ has neither), with the same text either way.
#pragma once

#include <charconv>
#include <system_error>

namespace kestramo {

// std::to_chars(first, last, value): the shortest text that reads back as value, in fixed or
// scientific notation, whichever is shorter (fixed on a tie).
std::to_chars_result DoubleToChars(char* first, char* last, double value);
// std::to_chars(first, last, value, format, precision): printf's "%.*f", "%.*e" or "%.*g".
std::to_chars_result DoubleToChars(char* first, char* last, double value, std::chars_format format, int precision);
// std::from_chars(first, last, value) for decimal texts: result_out_of_range, value unchanged,
// for a magnitude beyond the double range.
std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value);

// The conversions through {fmt} and fast_float, built everywhere so that the native tests
// hold them equal to the C++ library's.
namespace portable {
std::to_chars_result DoubleToChars(char* first, char* last, double value);
std::to_chars_result DoubleToChars(char* first, char* last, double value, std::chars_format format, int precision);
std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value);
}  // namespace portable

}  // namespace kestramo
