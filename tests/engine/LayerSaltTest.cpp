// The salt scheme of one soil layer and the aquifer's shortened form.
#include "engine/LayerSalt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kestramo {
namespace {

// A layer of 1 m with porosity 0.5; a salt output of q·Ct against a fixed input.
struct TLayerCase {
    const char* name;
    double C0, In, q;
    TLayerRepeat repeat;
    double C, Mean;
    int passes;
};

TEST(LayerSalt, Cases)
{
    const TLayerCase cases[] = {
        // A gain: one pass, the arithmetic mean.
        {"gain", 4, 1.0, 0.1, TLayerRepeat::WhileAbove, 4 + (1.0 - 0.4) / 0.5, (4 + 5.2) / 2, 1},
        // A layer that would turn negative: a tenth of the start, the geometric mean.
        {"negative", 4, -10, 0, TLayerRepeat::WhileAbove, 0.4, std::sqrt(1.6), 0},
        // A start salinity of 0: the first pass stands, the mean is 0.
        {"zero start", 0, 0.5, 0.1, TLayerRepeat::WhileAtOrAbove, 1.0, 0, 1},
        // An end salinity of exactly 0.
        {"zero end", 1, 0, 0.5, TLayerRepeat::WhileAbove, 0, 0, 1},
    };
    for (const TLayerCase& c : cases) {
        int passes = 0;
        const TLayerSalt r = LayerSalt(1.0, 0.5, c.C0, c.repeat, [&](double Ct) {
            ++passes;
            return c.In - c.q * Ct;
        });
        EXPECT_NEAR(r.C, c.C, 1e-12) << c.name;
        EXPECT_NEAR(r.Mean, c.Mean, 1e-12) << c.name;
        if (c.passes > 0) {
            EXPECT_EQ(passes, c.passes) << c.name;
        }
    }
}

TEST(LayerSalt, LowersTheTrialConcentrationUntilTheMean)
{
    // A loss: Ct falls by 1 % of C0 per pass while it is above the mean of the last pass.
    double lastCt = 0;
    int passes = 0;
    const TLayerSalt r = LayerSalt(1.0, 0.5, 10, TLayerRepeat::WhileAbove, [&](double Ct) {
        lastCt = Ct;
        ++passes;
        return -0.2 * Ct;
    });
    EXPECT_GT(passes, 1);
    EXPECT_NEAR(r.C, 10 - 0.4 * lastCt, 1e-12);
    EXPECT_NEAR(r.Mean, std::sqrt(10 * r.C), 1e-12);
    EXPECT_LE(lastCt - 0.1, r.Mean);  // the next trial would not be above the mean
}

TEST(LayerSalt, RepeatsWhileEqualOnlyInTheTransitionForm)
{
    // With a mean of exactly C0·0.99 after the first pass the root-zone form stops at once
    // and the transition-zone form makes one more pass.
    auto run = [](TLayerRepeat repeat) {
        int passes = 0;
        LayerSalt(1.0, 1.0, 1.0, repeat, [&](double) {
            ++passes;
            return 0.99 * 0.99 - 1.0;  // Cn = 0.9801, mean = 0.99
        });
        return passes;
    };
    EXPECT_EQ(run(TLayerRepeat::WhileAbove), 1);
    EXPECT_EQ(run(TLayerRepeat::WhileAtOrAbove), 2);
}

TEST(LayerSalt, EndsForTinyStartSalinitiesAndLayersWithoutVolume)
{
    const double tiny = std::numeric_limits<double>::denorm_min() * 3;
    const TLayerSalt r = LayerSalt(1.0, 0.5, tiny, TLayerRepeat::WhileAtOrAbove, [](double) { return -1.0; });
    EXPECT_TRUE(std::isfinite(r.C));
    EXPECT_TRUE(std::isfinite(AquiferLayerSalt(1.0, 0.5, tiny, [](double) { return -1.0; })));

    const TLayerSalt empty = LayerSalt(0.0, 0.45, 6, TLayerRepeat::WhileAtOrAbove, [](double) { return -1.0; });
    EXPECT_EQ(empty.C, 6);
    EXPECT_EQ(empty.Mean, 6);
    EXPECT_EQ(AquiferLayerSalt(0.0, 0.4, 9, [](double) { return 1.0; }), 9);
}

TEST(AquiferLayerSalt, Cases)
{
    // A gain ends after one pass.
    EXPECT_DOUBLE_EQ(AquiferLayerSalt(2.0, 0.5, 9, [](double) { return 1.0; }), 10);
    // Below 0: a tenth of the start.
    EXPECT_DOUBLE_EQ(AquiferLayerSalt(1.0, 0.5, 9, [](double) { return -100.0; }), 0.9);
    // A start of 0 with a loss ends after its first pass instead of repeating for ever.
    int passes = 0;
    EXPECT_EQ(AquiferLayerSalt(1.0, 0.5, 0, [&](double) {
                  ++passes;
                  return -1.0;
              }),
              0);
    EXPECT_EQ(passes, 1);
}

}  // namespace
}  // namespace kestramo
