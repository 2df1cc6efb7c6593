// The pieces every line of the result and frequency files is made of: numbers in the
// "%10.3e" form, the dash of a value that does not apply, labels and line ends.
#pragma once

#include <string>

namespace kestramo {

// Ten characters for a value that does not apply.
inline constexpr const char* NotApplicableText = "     -    ";

// Appends x as the result file writes numbers: one digit, a point, two digits, "E", the
// exponent's sign and at least three exponent digits, right-aligned in 10 (" 1.23E+002").
// The same text as ResultNumber, without going through printf.
void AppendResultNumber(std::string& out, double x);

// Appends a label and x, or the label and the dash when the value does not apply.
void AppendValue(std::string& out, const char* label, double x, bool applies = true);

// Appends a line end (CR LF).
void EndLine(std::string& out);

}  // namespace kestramo
