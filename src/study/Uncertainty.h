// The linear uncertainty of a calibration at its optimum, as the calibration tools modellers
// know compute it: the Jacobian of the weighted residuals by finite differences, the parameter
// covariance from it and the residual variance, standard errors, correlations, 95 % intervals
// from Student's t, and each parameter's identifiability from the singular values of the
// Jacobian (in the scale of the parameters' ranges). And the quantiles of Student's t and of
// Fisher's F that these and the behavioural threshold need.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kestramo {

// The quantile of probability p (0 < p < 1) of Student's t with dof degrees of freedom, and of
// Fisher's F with d1 and d2; NaN for degrees of freedom that are not above 0.
double StudentTQuantile(double p, double dof);
double FisherFQuantile(double p, double d1, double d2);
// The regularized incomplete beta function I_x(a, b).
double IncompleteBeta(double x, double a, double b);

// A singular vector is kept for the identifiability when its singular value is at least this
// share of the largest; a parameter whose squared components in the kept vectors add up to
// less than IdentifiableShare is not identifiable.
inline constexpr double KeptSingularShare = 1e-3;
inline constexpr double IdentifiableShare = 0.5;

struct TLinearUncertainty {
    bool Computed = false;
    std::string Why;  // why it was not computed
    size_t Observations = 0, Parameters = 0;
    double ResidualVariance = 0;     // the objective over n - p
    double TQuantile = 0;            // Student's t at 97.5 % with n - p degrees of freedom
    std::vector<double> Step;        // per parameter: the step of its differences, as the files hold it
    std::vector<double> Covariance;  // p x p, in the parameters' units; NaN where not defined
    std::vector<double> Correlation; // p x p
    std::vector<double> StandardError, Low, High;  // per parameter; NaN where not defined
    std::vector<double> SingularValues;            // of the Jacobian in the ranges' scale, largest first
    std::vector<double> Identifiability;           // per parameter, 0 to 1
};

// The uncertainty from the weighted residuals at the optimum (n of them) and the Jacobian of
// them (n x p, row by row: the change of each residual per unit of each parameter), with each
// parameter's value, the steps taken and its range (for the scale of the singular values).
// resolutions, when given, holds the least step of each parameter that its input file's column
// holds: a fitted value lies on that grid, and the rounding to it (uniform over a step) adds to
// its variance and, through their covariance, to the others' as they follow it.
TLinearUncertainty LinearUncertainty(const std::vector<double>& residuals, const std::vector<double>& jacobian,
                                     const std::vector<double>& values, const std::vector<double>& steps,
                                     const std::vector<double>& ranges, const std::vector<double>& resolutions = {});

// The Gauss-Newton step of the parameters from the residuals and their Jacobian (as for
// LinearUncertainty): the least-squares change of the linear model, in the directions the
// data see; nothing when they see none.
std::optional<std::vector<double>> GaussNewtonStep(const std::vector<double>& residuals, const std::vector<double>& jacobian,
                                                   const std::vector<double>& ranges);

// The eigenvalues and eigenvectors of a symmetric n x n matrix (row by row), by Jacobi's
// rotations: the eigenvalues largest first, the vectors as the columns of vectors (row by row),
// in the same order.
void SymmetricEigen(std::vector<double> matrix, size_t n, std::vector<double>& values, std::vector<double>& vectors);

}  // namespace kestramo
