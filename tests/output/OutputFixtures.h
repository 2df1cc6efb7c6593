// Fixtures of the output tests: the hand-made result files in tests/data and a way to run
// "Go" on one of them.
#pragma once

#include "output/OutputCategory.h"
#include "support/ScriptedPrompts.h"
#include "support/TestFiles.h"

#include <string>

namespace kestramo::test {

inline std::string Fixture(const std::string& name)
{
    return std::string(KESTRAMO_TEST_DATA) + "/" + name;
}

// "Go" for the group key on a fixture result file.
inline TGoResult GoOn(TDataMod& d, const std::string& resultFile, const std::string& key, char sep = '.')
{
    ScriptedPrompts prompts;
    d.FileName = Fixture(resultFile);
    return RunOutputCategory(d, *FindCategory(key), prompts, sep);
}

// The text after its first line.
inline std::string AfterFirstLine(const std::string& text)
{
    return text.substr(text.find('\n') + 1);
}

}  // namespace kestramo::test
