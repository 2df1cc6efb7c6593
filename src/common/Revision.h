// The revision of the source the program was built from, for --version and the manual pages.
// Defined in the library kestramo_revision, which only the programs link: its source is
// rewritten when a new commit is built.
#pragma once

#include "common/Version.h"

#include <string>

namespace kestramo {

// The short commit name ("38144f3c2a1b", with "-dirty" when tracked files were changed), or
// an empty text when the program was not built from a git checkout.
const char* SourceRevision();
// The date of that commit ("2026-12-15"), or an empty text.
const char* SourceRevisionDate();

// The line of --version: "kestramo-cli 1.0.0 (git 38144f3c2a1b)", without the parentheses
// when the revision is unknown.
inline std::string VersionLine(const std::string& program)
{
    std::string line = program + " " KESTRAMO_VERSION;
    if (*SourceRevision() != '\0') line += std::string(" (git ") + SourceRevision() + ")";
    return line;
}

}  // namespace kestramo
