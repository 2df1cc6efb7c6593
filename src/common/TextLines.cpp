// Lines and cells; see TextLines.h.
#include "common/TextLines.h"

namespace kestramo {

// Cuts a text into owned copies of its lines in one forward scan, and strips the ends of a view
// without copying, so what Trim returns lives only as long as the text behind it.
std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            // CR LF is one end, not two: "a\r\n\r\nb" gives "a", "" and "b".
            if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
            ++i;
            start = i;
        } else {
            ++i;
        }
    }
    // A text that ends with a line end adds no empty last line.
    if (start < n) lines.emplace_back(text.substr(start));
    return lines;
}

std::string_view Trim(std::string_view t)
{
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    return t;
}

}  // namespace kestramo
