// Fixtures of the output tests: the hand-made result files in tests/data and a way to run
// "Go" on one of them.
#pragma once

#include "output/GroupFile.h"
#include "output/OutputCategory.h"
#include "support/ScriptedPrompts.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace kestramo::test {

inline std::string Fixture(const std::string& name)
{
    return std::string(KESTRAMO_TEST_DATA) + "/" + name;
}

// "Go" for the group key on a fixture result file.
inline TGoResult GoOn(TOutputGroup& g, const std::string& resultFile, const std::string& key, char sep = '.')
{
    ScriptedPrompts prompts;
    return RunOutputCategory(Fixture(resultFile), 0, *FindCategory(key), g, prompts, sep);
}

// The text after its first line.
inline std::string AfterFirstLine(const std::string& text)
{
    return text.substr(text.find('\n') + 1);
}

// Saves the group "Go" has shown and opens the file again: the key, the counts and every
// shown value must come back (0 where the file shows "-" or "n.a."), a one-column group in the
// column the graphs draw.
inline void ExpectRoundTrip(const TOutputGroup& shown, const TOutputCategory& category, char sep, const std::string& what)
{
    TOutputGroup opened;
    ScriptedPrompts prompts;
    ASSERT_EQ(ReadGroupText(GroupFileText(shown), "g.prn", opened, prompts, sep), TGroupRead::Read) << what;
    PlaceGroupColumns(opened);
    EXPECT_EQ(opened.GroupKey, category.GroupKey) << what;
    EXPECT_EQ(opened.GroupColumnCount, shown.GroupColumnCount) << what;
    ASSERT_EQ(opened.GroupRowCount, shown.GroupRowCount) << what;
    const std::vector<int> columns = ShownColumns(category.TableName, FindExtraction(category.Extraction)->ColumnCount);
    for (size_t j = 0; j < columns.size(); ++j) {
        const int c = columns[j];
        const int placed = columns.size() == 1 ? c : static_cast<int>(j) + 1;
        for (int i = 0; i < shown.GroupRowCount; ++i) {
            const double v = shown.GroupData[c][static_cast<size_t>(i)];
            const bool number = ShowsNumber(category.TableName, c, v, shown.ColumnApplicable[c]);
            EXPECT_EQ(opened.GroupData[placed][static_cast<size_t>(i)], number ? v : 0.0)
                << what << " column " << c << " row " << i;
        }
    }
}

}  // namespace kestramo::test
