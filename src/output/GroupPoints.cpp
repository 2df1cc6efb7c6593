// Measured values in an output group; see GroupPoints.h.
#include "output/GroupPoints.h"

#include "output/OutputGroups.h"

namespace kestramo {

std::vector<TGroupPoint> GroupPoints(const TOutputGroup& d, const std::vector<TMeasuredValue>& measured)
{
    std::vector<TGroupPoint> points;
    const TOutputCategory* category = FindCategory(d.GroupKey);
    if (!category) return points;
    const TExtraction* extraction = FindExtraction(category->Extraction);
    if (!extraction) return points;
    for (const TMeasuredValue& m : measured) {
        for (int c = 1; c <= extraction->ColumnCount; ++c) {
            if (extraction->Columns[static_cast<size_t>(c - 1)] != m.Symbol) continue;
            double v = m.Value;
            // The transforms of the Go button, column by column.
            if (category->After == TAfterExtraction::NegateColumn5 && c == 5) v = -v;
            if (category->After == TAfterExtraction::PercentAfterBuild) v *= 100;
            points.push_back({c, m.Step, v, m.Symbol});
        }
    }
    return points;
}

}  // namespace kestramo
