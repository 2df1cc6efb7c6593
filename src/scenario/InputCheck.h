// The two checks that guard a run, and the readers of the error and warning lists.
#pragma once

#include "common/Prompts.h"
#include "scenario/Scenario.h"

#include <string>
#include <vector>

namespace kestramo {

// The quick check before saving: area fractions and drain depth. Shows a message box per
// problem; true when the input may be saved. Also keeps out Dd = Dr + Dx.
bool CheckBeforeSave(const TDataMod& d, Prompts& prompts);

inline constexpr const char* ErrorListHeading = " THE FOLLOWING ERRORS WERE FOUND IN THE INPUT FILE:";

// The violation lines of the full check, in the order of its rules (without the heading).
std::vector<std::string> InputViolations(const TDataMod& d);

// The full check: writes the heading, an empty line and one line per violation to the
// error list at errorListPath. Throws FileError when the list cannot be written.
void CheckInput(const TDataMod& d, const std::string& errorListPath);

struct TListResult {
    bool HasEntries = false;  // the list has more than its heading and empty line
    int LineCount = 0;        // the lines read, when HasEntries
};

// Reads Error.lst into ErrorLines (or Warning.lst into WarningLines). When the file has two
// lines or fewer the list is left as it was. A missing file throws FileError.
TListResult ReadErrorList(TDataMod& d, const std::string& errorListPath);
TListResult ReadWarningList(TDataMod& d, const std::string& warningListPath);

}  // namespace kestramo
