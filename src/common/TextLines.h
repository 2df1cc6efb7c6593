// Lines and cells of the program's 8-bit texts: the line end it writes, the lines of a text as
// a reader finds them, and the blanks around a cell or an argument.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestramo {

inline constexpr const char* CrLf = "\r\n";

// Splits text into lines as a text-file reader does: a line ends at CR LF, at a lone LF or
// at a lone CR; a last line without an end counts too.
std::vector<std::string> SplitLines(std::string_view text);

// The text without the blanks and tabs around it.
std::string_view Trim(std::string_view text);

}  // namespace kestramo
