// The linear uncertainty of a calibration; see Uncertainty.h.
#include "study/Uncertainty.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace kestramo {

namespace {

// Computes how well a calibration's data fix its parameters, and the step that would improve them.
// LinearUncertainty and GaussNewtonStep both scale the Jacobian by the parameters' ranges, form
// its normal matrix and split it with SymmetricEigen, then work direction by direction and scale
// back. The intervals take their width from StudentTQuantile, which, like FisherFQuantile, inverts
// a distribution built on IncompleteBeta. NaN marks what is not defined.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The continued fraction of the incomplete beta function (modified Lentz).
double BetaFraction(double x, double a, double b)
{
    // Stands in for a denominator that comes out near zero, so that the divisions below stay
    // finite.
    constexpr double tiny = 1e-300;
    const double qab = a + b, qap = a + 1, qam = a - 1;
    double c = 1, d = 1 - qab * x / qap;
    if (std::abs(d) < tiny) d = tiny;
    d = 1 / d;
    double h = d;
    // Each pass applies two terms of the fraction, and h is the running product. It ends when the
    // second factor no longer changes h, or after 1000 passes with the value reached.
    for (int m = 1; m <= 1000; ++m) {
        const double m2 = 2.0 * m;
        double aa = m * (b - m) * x / ((qam + m2) * (a + m2));
        d = 1 + aa * d;
        if (std::abs(d) < tiny) d = tiny;
        c = 1 + aa / c;
        if (std::abs(c) < tiny) c = tiny;
        d = 1 / d;
        h *= d * c;
        aa = -(a + m) * (qab + m) * x / ((a + m2) * (qap + m2));
        d = 1 + aa * d;
        if (std::abs(d) < tiny) d = tiny;
        c = 1 + aa / c;
        if (std::abs(c) < tiny) c = tiny;
        d = 1 / d;
        const double step = d * c;
        h *= step;
        if (std::abs(step - 1) < 1e-15) break;
    }
    return h;
}

// The x in [0, hi) at which an increasing cdf reaches p, by bisection.
template <typename F> double Invert(const F& cdf, double p)
{
    // The root must not be negative. The upper end doubles until it passes the root: for a root at
    // 5 it goes 1, 2, 4, 8, and the halving then starts from 0 to 8.
    double lo = 0, hi = 1;
    while (cdf(hi) < p && hi < 1e300) hi *= 2;
    for (int i = 0; i < 2000 && hi - lo > 1e-15 * std::max(1.0, hi); ++i) {
        const double mid = 0.5 * (lo + hi);
        (cdf(mid) < p ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

}  // namespace

double IncompleteBeta(double x, double a, double b)
{
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    // Summing logarithms keeps the gamma functions from overflowing for large a and b. The returns
    // above keep both logarithms away from 0.
    const double front = std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(x) + b * std::log1p(-x));
    // The fraction converges fast on the side of the mean; the other side by symmetry.
    if (x < (a + 1) / (a + b + 2)) return front * BetaFraction(x, a, b) / a;
    // The same front serves both sides, as it does not change when x, a and b become 1 - x, b and
    // a. For x = 0.9 and a = b = 1 the limit is 0.5, so this line gives 1 - 0.1 = 0.9.
    return 1 - front * BetaFraction(1 - x, b, a) / b;
}

double StudentTQuantile(double p, double dof)
{
    // Written as negations so that a NaN argument is refused too.
    if (!(dof > 0) || !(p > 0 && p < 1)) return NaN;
    // Invert searches from 0 upwards, so a negative quantile is taken from its mirror image: p =
    // 0.025 gives minus the quantile of 0.975.
    if (p < 0.5) return -StudentTQuantile(1 - p, dof);
    // Holds for t of 0 or more only. With dof = 1 and t = 1 the beta function is taken at 0.5 and
    // gives 0.5, so the result is 0.75.
    const auto cdf = [&](double t) { return 1 - 0.5 * IncompleteBeta(dof / (dof + t * t), dof / 2, 0.5); };
    return Invert(cdf, p);
}

double FisherFQuantile(double p, double d1, double d2)
{
    if (!(d1 > 0) || !(d2 > 0) || !(p > 0 && p < 1)) return NaN;
    const auto cdf = [&](double f) { return IncompleteBeta(d1 * f / (d1 * f + d2), d1 / 2, d2 / 2); };
    return Invert(cdf, p);
}

void SymmetricEigen(std::vector<double> a, size_t n, std::vector<double>& values, std::vector<double>& vectors)
{
    std::vector<double> v(n * n, 0);
    // v starts as the identity and gathers every rotation, so its columns end as the eigenvectors.
    for (size_t i = 0; i < n; ++i) v[i * n + i] = 1;
    for (int sweep = 0; sweep < 100; ++sweep) {
        double off = 0, diagonal = 0;
        for (size_t i = 0; i < n; ++i) {
            diagonal += a[i * n + i] * a[i * n + i];
            for (size_t j = i + 1; j < n; ++j) off += a[i * n + j] * a[i * n + j];
        }
        // Done when the squares off the diagonal are negligible beside those on it; otherwise the
        // sweeps stop at 100.
        if (off <= 1e-30 * diagonal || off == 0) break;
        for (size_t p = 0; p < n; ++p) {
            for (size_t q = p + 1; q < n; ++q) {
                const double apq = a[p * n + q];
                if (apq == 0) continue;
                const double theta = (a[q * n + q] - a[p * n + p]) / (2 * apq);
                // The smaller of the two possible tangents, so a rotation never exceeds 45
                // degrees. A theta of 0 must count as positive: for the matrix 2, 1, 1, 2 it gives
                // t = 1 and the diagonal becomes 1 and 3.
                const double t = (theta >= 0 ? 1 : -1) / (std::abs(theta) + std::sqrt(theta * theta + 1));
                const double c = 1 / std::sqrt(t * t + 1), s = t * c;
                for (size_t k = 0; k < n; ++k) {  // the columns p and q
                    const double akp = a[k * n + p], akq = a[k * n + q];
                    a[k * n + p] = c * akp - s * akq;
                    a[k * n + q] = s * akp + c * akq;
                }
                // Works on the result of the column pass; only both together keep the matrix
                // symmetric and its eigenvalues unchanged.
                for (size_t k = 0; k < n; ++k) {  // the rows p and q
                    const double apk = a[p * n + k], aqk = a[q * n + k];
                    a[p * n + k] = c * apk - s * aqk;
                    a[q * n + k] = s * apk + c * aqk;
                }
                for (size_t k = 0; k < n; ++k) {
                    const double vkp = v[k * n + p], vkq = v[k * n + q];
                    v[k * n + p] = c * vkp - s * vkq;
                    v[k * n + q] = s * vkp + c * vkq;
                }
            }
        }
    }
    // Sorts positions instead of values, so that each vector can follow its eigenvalue.
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) { return a[x * n + x] > a[y * n + y]; });
    values.resize(n);
    vectors.assign(n * n, 0);
    for (size_t j = 0; j < n; ++j) {
        values[j] = a[order[j] * n + order[j]];
        for (size_t k = 0; k < n; ++k) vectors[k * n + j] = v[k * n + order[j]];
    }
}

std::optional<std::vector<double>> GaussNewtonStep(const std::vector<double>& residuals, const std::vector<double>& jacobian,
                                                   const std::vector<double>& ranges)
{
    const size_t n = residuals.size(), p = ranges.size();
    if (n == 0 || p == 0) return std::nullopt;
    // In the scale of the ranges: solve (Js'Js) u = -Js'r over the directions kept for the
    // identifiability, then back to the parameters' units.
    std::vector<double> normal(p * p, 0), gradient(p, 0);
    for (size_t i = 0; i < n; ++i) {
        for (size_t k = 0; k < p; ++k) {
            const double jk = jacobian[i * p + k] * ranges[k];
            gradient[k] += jk * residuals[i];
            for (size_t l = 0; l < p; ++l) normal[k * p + l] += jk * jacobian[i * p + l] * ranges[l];
        }
    }
    std::vector<double> lambda, vectors;
    SymmetricEigen(normal, p, lambda, vectors);
    // The eigenvalues come largest first, so this one tells whether the data see any direction.
    if (!(lambda.front() > 0)) return std::nullopt;
    std::vector<double> step(p, 0);
    for (size_t j = 0; j < p; ++j) {
        // Weak directions are left out, since dividing by their tiny eigenvalue would throw the
        // step far off. With singular values 10 and 0.005 the limit is 0.01 and the second is
        // dropped.
        if (!(std::sqrt(std::max(lambda[j], 0.0)) >= KeptSingularShare * std::sqrt(lambda.front()))) continue;
        double along = 0;
        for (size_t k = 0; k < p; ++k) along += vectors[k * p + j] * gradient[k];
        for (size_t k = 0; k < p; ++k) step[k] -= vectors[k * p + j] * along / lambda[j];
    }
    for (size_t k = 0; k < p; ++k) step[k] *= ranges[k];
    return step;
}

TLinearUncertainty LinearUncertainty(const std::vector<double>& residuals, const std::vector<double>& jacobian,
                                     const std::vector<double>& values, const std::vector<double>& steps,
                                     const std::vector<double>& ranges, const std::vector<double>& resolutions)
{
    TLinearUncertainty u;
    const size_t n = residuals.size(), p = values.size();
    u.Observations = n;
    u.Parameters = p;
    u.Step = steps;
    // Filled with NaN first, so that the early returns below leave undefined entries marked.
    u.Covariance.assign(p * p, NaN);
    u.Correlation.assign(p * p, NaN);
    u.StandardError.assign(p, NaN);
    u.Low.assign(p, NaN);
    u.High.assign(p, NaN);
    u.Identifiability.assign(p, 0);
    // Also keeps the unsigned n - p below from wrapping or being 0.
    if (n <= p) {
        u.Why = std::to_string(n) + " observations are too few for " + std::to_string(p) +
                (p == 1 ? " parameter" : " parameters") + ": the residual variance needs more observations than parameters";
        return u;
    }
    double squares = 0;
    for (double r : residuals) squares += r * r;
    u.ResidualVariance = squares / static_cast<double>(n - p);
    // 0.975 leaves 2.5 % in each tail, hence 95 % between Low and High.
    u.TQuantile = StudentTQuantile(0.975, static_cast<double>(n - p));

    // The normal matrix of the Jacobian in the scale of the ranges, and its eigen-decomposition:
    // the squared singular values and the right singular vectors.
    std::vector<double> normal(p * p, 0);
    for (size_t i = 0; i < n; ++i)
        for (size_t k = 0; k < p; ++k)
            for (size_t l = 0; l < p; ++l) normal[k * p + l] += jacobian[i * p + k] * ranges[k] * jacobian[i * p + l] * ranges[l];
    std::vector<double> lambda, vectors;
    SymmetricEigen(normal, p, lambda, vectors);
    u.SingularValues.resize(p);
    // Rounding can turn a zero eigenvalue slightly negative, which the square root would make NaN.
    for (size_t j = 0; j < p; ++j) u.SingularValues[j] = std::sqrt(std::max(lambda[j], 0.0));
    const double largest = u.SingularValues.empty() ? 0 : u.SingularValues.front();
    // A parameter's squared components over all vectors add up to 1. If only the vector (0.8, 0.6)
    // is kept, the two parameters get 0.64 and 0.36.
    for (size_t k = 0; k < p; ++k)
        for (size_t j = 0; j < p; ++j)
            if (largest > 0 && u.SingularValues[j] >= KeptSingularShare * largest) u.Identifiability[k] += vectors[k * p + j] * vectors[k * p + j];

    // The covariance: the residual variance times the inverse of the normal matrix, over its
    // directions that the data see at all; a parameter in a direction they do not see has none.
    if (!(largest > 0)) {
        u.Why = "no parameter moves the simulated values at the steps taken";
        return u;
    }
    std::vector<bool> seen(p, true);
    std::vector<double> cov(p * p, 0);
    for (size_t j = 0; j < p; ++j) {
        // In singular values this limit is a share of 1e-6, far below KeptSingularShare, so a
        // parameter that is poorly identifiable can still get a covariance, usually a large one.
        if (lambda[j] > 1e-12 * lambda.front()) {
            for (size_t k = 0; k < p; ++k)
                for (size_t l = 0; l < p; ++l) cov[k * p + l] += vectors[k * p + j] * vectors[l * p + j] / lambda[j];
        } else {
            // A component above 0.001 in an unseen direction is enough to leave the parameter
            // without a covariance.
            for (size_t k = 0; k < p; ++k)
                if (vectors[k * p + j] * vectors[k * p + j] > 1e-6) seen[k] = false;
        }
    }
    for (size_t k = 0; k < p; ++k) {
        for (size_t l = 0; l < p; ++l) {
            if (seen[k] && seen[l]) u.Covariance[k * p + l] = u.ResidualVariance * cov[k * p + l] * ranges[k] * ranges[l];
        }
    }
    // The rounding of each fitted value to its column, q^2 / 12 for a step q, and the others'
    // share of it: a parameter held off its optimum by a rounding is followed by those
    // correlated with it, in proportion to their covariance with it.
    const std::vector<double> fromData = u.Covariance;
    for (size_t m = 0; m < resolutions.size() && m < p; ++m) {
        const double q = resolutions[m];
        if (!(q > 0) || !seen[m] || !(fromData[m * p + m] > 0)) continue;
        for (size_t k = 0; k < p; ++k) {
            for (size_t l = 0; l < p; ++l) {
                if (!seen[k] || !seen[l]) continue;
                // For k = m the ratio is 1, so the parameter itself gains the full q * q / 12. One
                // with covariance 2 against a variance of 4 has a ratio of 0.5 and gains a quarter
                // of that.
                const double bk = fromData[k * p + m] / fromData[m * p + m], bl = fromData[l * p + m] / fromData[m * p + m];
                u.Covariance[k * p + l] += q * q / 12 * bk * bl;
            }
        }
    }
    for (size_t k = 0; k < p; ++k) {
        if (!seen[k]) continue;
        u.StandardError[k] = std::sqrt(std::max(u.Covariance[k * p + k], 0.0));
        u.Low[k] = values[k] - u.TQuantile * u.StandardError[k];
        u.High[k] = values[k] + u.TQuantile * u.StandardError[k];
    }
    // Uses the covariance with the rounding included. The clamp takes off rounding noise beyond 1,
    // and a standard error of 0 leaves NaN.
    for (size_t k = 0; k < p; ++k)
        for (size_t l = 0; l < p; ++l)
            if (seen[k] && seen[l] && u.StandardError[k] > 0 && u.StandardError[l] > 0)
                u.Correlation[k * p + l] = std::clamp(u.Covariance[k * p + l] / (u.StandardError[k] * u.StandardError[l]), -1.0, 1.0);
    u.Computed = true;
    return u;
}

}  // namespace kestramo
