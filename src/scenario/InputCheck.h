// The two checks that guard a run, and the error list of the full check.
#pragma once

#include "common/Prompts.h"
#include "scenario/Scenario.h"

#include <string>
#include <vector>

namespace kestramo {

// The quick check before saving: area fractions and drain depth. Its messages, one per
// problem; none when the input may be saved. Also keeps out Dd = Dr + Dx.
std::vector<TMessage> QuickCheck(const TScenario& d);
// Their texts, for a list of problems.
std::vector<std::string> QuickCheckTexts(const TScenario& d);
// The same with a message box per problem; true when the input may be saved.
bool CheckBeforeSave(const TScenario& d, Prompts& prompts);

inline constexpr const char* ErrorListHeading = " THE FOLLOWING ERRORS WERE FOUND IN THE INPUT FILE:";

// The violation lines of the full check, in the order of its rules (without the heading).
std::vector<std::string> InputViolations(const TScenario& d);

// The lines of the error list for these violations: the heading, an empty line and one line
// per violation. The list holds entries when it has more than its first two lines.
std::vector<std::string> ErrorListLines(const std::vector<std::string>& violations);

// Writes the error list (Error.lst) of these violations to path. Throws FileError when the list
// cannot be written.
void WriteErrorList(const std::string& path, const std::vector<std::string>& violations);

}  // namespace kestramo
