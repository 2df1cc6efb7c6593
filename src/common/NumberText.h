// Number texts shared by every file and screen of the program, and the conversions of typed
// or written numbers back into values.
#pragma once

#include <string>
#include <string_view>

namespace kestramo {

// x:w:d — fixed notation with d decimals (no point when d = 0), right-aligned in w
// characters, never cut.
std::string FixedText(double x, int w, int d);

// An integer right-aligned in w characters (more when it needs them).
std::string IntText(long long n, int w);

// The result-file form: "%.2e" with the exponent widened to at least three digits,
// right-aligned in 10 (" 1.23E+002", " 0.00E+000", "-5.00E-001").
std::string ResultNumber(double x);

// The shortest general form with up to 15 significant digits ("%.15g"), with sep as the
// decimal separator; a negative zero reads "0".
std::string GeneralText(double x, char sep);

// printf's "%.*g" with digits significant digits, as in the "C" locale whatever the locale of the
// process (a point, never a comma): for the numbers of CSV files and pictures.
std::string SignificantText(double x, int digits);

// The usual number syntax with a point: optional sign, digits, optional point and fraction,
// optional exponent; at least one digit before the exponent. Nothing else is accepted.
bool TryParseReal(std::string_view text, double& value);
// An optional sign and decimal digits that fit a 32-bit integer.
bool TryParseInt(std::string_view text, int& value);

// Converts a typed or written number: first with sep as decimal separator, then once more
// with the other of point and comma. Surrounding blanks are ignored. Throws ConversionError
// naming the text when both fail.
double StringToFloat(std::string_view text, char sep);
bool TryStringToFloat(std::string_view text, char sep, double& value);

// Replaces the text after the last "." of the file-name part of path by ext (which starts
// with "."); a name without a "." gets ext appended.
std::string ReplaceExtension(const std::string& path, const std::string& ext);

// The file-name part of a path (after the last "/").
std::string FileNamePart(const std::string& path);
// The folder part of a path (before the last "/"; empty when there is none).
std::string FolderPart(const std::string& path);

// Nearest integer, a half going to the even neighbour.
long long RoundHalfEven(double x);

}  // namespace kestramo
