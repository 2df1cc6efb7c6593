// Values beyond physical bounds: each salinity the first time it exceeds 10000 dS/m, the
// water table the first time it lies below the profile, named with the step and the value.
#include "engine/PhysicalBounds.h"

#include <gtest/gtest.h>

namespace kestramo::test {
namespace {

TStepRecord Record(int number, std::initializer_list<std::pair<TOut, double>> values)
{
    TStepRecord r;
    r.Number = number;
    for (const auto& [o, v] : values) {
        r[o] = v;
        r.SetApplies(o, true);
    }
    return r;
}

TEST(PhysicalBounds, NotesEachValueTheFirstTimeItIsBeyondItsBound)
{
    TPhysicalBounds bounds;
    EXPECT_EQ(bounds.Check(Record(0, {{TOut::CrA, 1e4}, {TOut::Dw, 12}}), 12), "");
    EXPECT_EQ(bounds.Check(Record(1, {{TOut::CrA, 3.2e17}, {TOut::Cd, -2e4}, {TOut::Dw, 1}}), 12),
              "step 1: CrA = 3.20E+017, Cd = -2.00E+004 dS/m, above the physical bound of 10000 dS/m");
    EXPECT_EQ(bounds.Check(Record(2, {{TOut::CrA, 4e17}, {TOut::CrU, 2e4}, {TOut::Dw, 12.5}}), 12),
              "step 2: CrU = 2.00E+004 dS/m, above the physical bound of 10000 dS/m; Dw = 1.25E+001 m, below the "
              "bottom of the profile (Dr + Dx + Dq = 12 m)");
    EXPECT_EQ(bounds.Check(Record(3, {{TOut::CrU, 3e4}, {TOut::Dw, 13}}), 12), "");
}

TEST(PhysicalBounds, AValueThatDoesNotApplyIsNotJudged)
{
    TPhysicalBounds bounds;
    TStepRecord r = Record(4, {{TOut::CrB, 5e5}});
    r.SetApplies(TOut::CrB, false);
    EXPECT_EQ(bounds.Check(r, 12), "");
}

}  // namespace
}  // namespace kestramo::test
