// The linear uncertainty's pieces: the quantiles of Student's t and Fisher's F against tables,
// the eigen-decomposition, and the covariance, correlation and identifiability of a linear
// problem whose answer is known.
#include "study/Uncertainty.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace kestramo::test {
namespace {

TEST(Uncertainty, QuantilesOfTheTables)
{
    // Student's t at 97.5 % and Fisher's F at 95 %, as the printed tables give them.
    EXPECT_NEAR(StudentTQuantile(0.975, 1), 12.706, 1e-3);
    EXPECT_NEAR(StudentTQuantile(0.975, 10), 2.228, 1e-3);
    EXPECT_NEAR(StudentTQuantile(0.975, 40), 2.021, 1e-3);
    EXPECT_NEAR(StudentTQuantile(0.975, 1e6), 1.95996, 1e-4);
    EXPECT_NEAR(StudentTQuantile(0.025, 10), -2.228, 1e-3);
    EXPECT_NEAR(FisherFQuantile(0.95, 1, 10), 4.965, 1e-3);
    EXPECT_NEAR(FisherFQuantile(0.95, 3, 37), 2.859, 2e-3);
    EXPECT_NEAR(FisherFQuantile(0.95, 5, 40), 2.449, 1e-3);
    EXPECT_NEAR(FisherFQuantile(0.95, 2, 20), 3.493, 1e-3);
    EXPECT_TRUE(std::isnan(FisherFQuantile(0.95, 3, 0)));
    EXPECT_NEAR(IncompleteBeta(0.3, 2, 5), 0.579825, 1e-6);
}

TEST(Uncertainty, EigenOfASymmetricMatrix)
{
    std::vector<double> values, vectors;
    SymmetricEigen({4, 1, 0, 1, 3, 1, 0, 1, 2}, 3, values, vectors);
    EXPECT_NEAR(values[0], 3 + std::sqrt(3.0), 1e-12);
    EXPECT_NEAR(values[1], 3, 1e-12);
    EXPECT_NEAR(values[2], 3 - std::sqrt(3.0), 1e-12);
    // A v = lambda v for each column.
    const double a[] = {4, 1, 0, 1, 3, 1, 0, 1, 2};
    for (size_t j = 0; j < 3; ++j)
        for (size_t i = 0; i < 3; ++i) {
            double av = 0;
            for (size_t k = 0; k < 3; ++k) av += a[i * 3 + k] * vectors[k * 3 + j];
            EXPECT_NEAR(av, values[j] * vectors[i * 3 + j], 1e-12);
        }
}

// y = a + b x fitted by least squares: the textbook covariance s^2 (X'X)^-1, and a third
// parameter that the data do not see, which is not identifiable and has no standard error.
TEST(Uncertainty, CovarianceOfAStraightLine)
{
    const std::vector<double> x = {0, 1, 2, 3, 4, 5};
    const std::vector<double> r = {0.1, -0.2, 0.05, 0.15, -0.1, 0.0};  // the residuals at the optimum
    std::vector<double> j;
    for (double xi : x) j.insert(j.end(), {1.0, xi, 0.0});
    const TLinearUncertainty u = LinearUncertainty(r, j, {2, 0.5, 7}, {0.01, 0.01, 0.1}, {10, 2, 1});
    ASSERT_TRUE(u.Computed) << u.Why;
    double ss = 0;
    for (double v : r) ss += v * v;
    const double s2 = ss / (6 - 3);
    // (X'X)^-1 of the two seen columns: n = 6, Sx = 15, Sxx = 55, det = 105.
    EXPECT_NEAR(u.ResidualVariance, s2, 1e-15);
    EXPECT_NEAR(u.Covariance[0 * 3 + 0], s2 * 55 / 105, 1e-12);
    EXPECT_NEAR(u.Covariance[1 * 3 + 1], s2 * 6 / 105, 1e-12);
    EXPECT_NEAR(u.Covariance[0 * 3 + 1], -s2 * 15 / 105, 1e-12);
    EXPECT_NEAR(u.Correlation[0 * 3 + 1], -15 / std::sqrt(55.0 * 6), 1e-12);
    EXPECT_NEAR(u.High[1] - u.Low[1], 2 * StudentTQuantile(0.975, 3) * std::sqrt(s2 * 6 / 105), 1e-12);
    EXPECT_NEAR(u.Identifiability[0], 1, 1e-12);
    EXPECT_NEAR(u.Identifiability[1], 1, 1e-12);
    EXPECT_EQ(u.Identifiability[2], 0);
    EXPECT_TRUE(std::isnan(u.StandardError[2]) && std::isnan(u.Correlation[0 * 3 + 2]));
    EXPECT_EQ(u.SingularValues[2], 0);

    // As many observations as parameters leave no residual variance.
    const TLinearUncertainty few = LinearUncertainty({0.1, 0.2}, {1, 0, 0, 1}, {1, 1}, {0.1, 0.1}, {1, 1});
    EXPECT_FALSE(few.Computed);
    EXPECT_EQ(few.Why, "2 observations are too few for 2 parameters: the residual variance needs more observations than parameters");
}

// Two parameters that trade off almost one for one: each alone is poorly determined, their
// correlation is near -1, and only the stronger direction is kept when the weaker one is below a
// thousandth of it.
TEST(Uncertainty, ATradeOffShowsInTheCorrelationAndTheIdentifiability)
{
    std::vector<double> j, r;
    std::mt19937_64 random(3);
    std::normal_distribution<double> noise(0, 0.1);
    for (int i = 0; i < 40; ++i) {
        j.insert(j.end(), {1.0, 1.0 + 1e-4 * (i % 2)});
        r.push_back(noise(random));
    }
    const TLinearUncertainty u = LinearUncertainty(r, j, {1, 1}, {0.01, 0.01}, {1, 1});
    ASSERT_TRUE(u.Computed) << u.Why;
    EXPECT_LT(u.Correlation[1], -0.999);
    EXPECT_NEAR(u.Identifiability[0], 0.5, 1e-3);  // half of the kept direction each
    EXPECT_NEAR(u.Identifiability[1], 0.5, 1e-3);
    EXPECT_LT(u.SingularValues[1], KeptSingularShare * u.SingularValues[0]);
}

}  // namespace
}  // namespace kestramo::test
