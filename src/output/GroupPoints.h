// Measured values placed in an output group: the column that holds their symbol, the row of
// their time step, and the value as the group shows its column (the water table as a level,
// negative below the surface; fractions as percentages), so that a graph draws them over the
// group's lines on the same axes.
#pragma once

#include "engine/StepRecord.h"
#include "output/OutputGroup.h"

#include <vector>

namespace kestramo {

struct TMeasuredValue {
    int Step = 0;
    TOut Symbol = TOut::It;
    double Value = 0;
};

struct TGroupPoint {
    int Column = 1;  // 1..7, as GroupData
    int Row = 0;     // the record of the step
    double Value = 0;
    TOut Symbol = TOut::It;
};

// The points of the measured values whose symbols the group's columns hold, in the order
// given; none for a group without a category (a group file's "Kr") or values of other symbols.
std::vector<TGroupPoint> GroupPoints(const TOutputGroup& d, const std::vector<TMeasuredValue>& measured);

}  // namespace kestramo
