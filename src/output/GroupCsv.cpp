// The CSV form of a group; see GroupCsv.h.
#include "output/GroupCsv.h"

#include "output/GroupTable.h"
#include "output/GroupTitles.h"
#include "common/FileMessages.h"
#include "common/NumberChars.h"
#include "common/SafeWrite.h"
#include "common/TextLines.h"
#include "engine/RecordLayout.h"

#include <cerrno>
#include <charconv>
#include <vector>

namespace kestramo {

namespace {

// The shortest text that reads back as the same double; "0" for a negative zero.
std::string FullPrecision(double v)
{
    if (v == 0) return "0";
    char buf[64];
    const auto [end, ec] = DoubleToChars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

// The number of up to 15 significant digits nearest to v: a fraction made a percentage and
// back again is the fraction read from the file.
double Rounded15(double v)
{
    char buf[64];
    const auto [end, ec] = DoubleToChars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    double r = v;
    if (ec == std::errc()) DoubleFromChars(buf, end, r);
    return r;
}

}  // namespace

std::string GroupCsvText(const TOutputGroup& d, const TOutputCategory& category)
{
    const TExtraction* extraction = FindExtraction(category.Extraction);
    const std::vector<int> columns = ShownColumns(category.TableName, extraction ? extraction->ColumnCount : 0);

    std::string text(TimeStepCaption(d.Tst));
    for (int c : columns) {
        text += ',';
        text += SymbolName(extraction->Columns[static_cast<size_t>(c - 1)]);
    }
    text += CrLf;
    for (int i = 0; i < d.GroupRowCount; ++i) {
        text += std::to_string(i);
        for (int c : columns) {
            text += ',';
            const std::vector<double>& values = d.GroupData[c];
            if (static_cast<size_t>(i) >= values.size()) continue;
            const double v = values[static_cast<size_t>(i)];
            if (ShowsNumber(category.TableName, c, v, d.ColumnApplicable[c])) text += FullPrecision(v);
        }
        text += CrLf;
    }
    return text;
}

std::string CurrentGroupCsvText(const TOutputGroup& g)
{
    const TOutputCategory* category = FindCategory(g.GroupKey);
    if (category == nullptr) return {};
    if (category->After != TAfterExtraction::PercentAfterBuild) return GroupCsvText(g, *category);
    TOutputGroup fractions = g;
    for (int c = 1; c <= GroupColumns; ++c)
        for (double& v : fractions.GroupData[c]) v = Rounded15(v / 100);
    return GroupCsvText(fractions, *category);
}

void WriteGroupCsv(const TOutputGroup& g, const std::string& path)
{
    WriteFileSafely(path, CurrentGroupCsvText(g));
}

}  // namespace kestramo
