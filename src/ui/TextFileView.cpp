// Whole-file reading for the output page.
#include "ui/TextFileView.h"

#include "scenario/TextFile.h"

namespace kestramo::ui {

bool ReadTextFile(TDataMod& d, const std::string& path, Prompts& prompts)
{
    std::string content;
    if (!ReadWholeFile(path, content)) {
        prompts.ShowMessage(CouldNotOpenMessage(path));
        return false;
    }
    const std::vector<std::string> lines = SplitLines(content);
    if (d.TextLines.size() < lines.size()) d.TextLines.resize(lines.size());
    std::copy(lines.begin(), lines.end(), d.TextLines.begin());
    d.TextLineCount = static_cast<int>(lines.size());
    // The first record of a result file begins on line 15 with its time-step marker.
    if (lines.size() >= 15) {
        const std::string marker = lines[14].substr(0, 8);
        if (marker == "  MONTH:") d.Tst = "Month";
        else if (marker == "   WEEK:") d.Tst = "Week";
        else if (marker == "   DAY: ") d.Tst = "Day";
    }
    return true;
}

}  // namespace kestramo::ui
