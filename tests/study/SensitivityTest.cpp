// Sensitivity analysis: the estimators against Ishigami's function, whose Sobol indices are known
// in closed form, and against functions whose elementary effects are known; the designs; a
// scenario in which only one input moves the output; and the table and its faults.
#include "common/Prompts.h"
#include "scenario/InputFile.h"
#include "study/Sensitivity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kestramo::test {
namespace {

constexpr double Pi = std::numbers::pi;

// Ishigami's function on [-pi, pi]^3 with a = 7, b = 0.1, and its indices.
double Ishigami(const double* u)
{
    const double x1 = -Pi + 2 * Pi * u[0], x2 = -Pi + 2 * Pi * u[1], x3 = -Pi + 2 * Pi * u[2];
    return std::sin(x1) + 7 * std::sin(x2) * std::sin(x2) + 0.1 * std::pow(x3, 4) * std::sin(x1);
}

struct TIshigami {
    double S1[3], ST[3];
    TIshigami()
    {
        const double a = 7, b = 0.1, p4 = std::pow(Pi, 4), p8 = std::pow(Pi, 8);
        const double v1 = 0.5 * std::pow(1 + b * p4 / 5, 2), v2 = a * a / 8, v13 = b * b * p8 * (1.0 / 18 - 1.0 / 50);
        const double v = v1 + v2 + v13;
        S1[0] = v1 / v, S1[1] = v2 / v, S1[2] = 0;
        ST[0] = (v1 + v13) / v, ST[1] = v2 / v, ST[2] = v13 / v;
    }
};

std::vector<double> Evaluate(const TSensitivityDesign& d, double (*f)(const double*))
{
    std::vector<double> y(d.Count());
    for (size_t p = 0; p < y.size(); ++p) y[p] = f(&d.Unit[p * d.Inputs]);
    return y;
}

const TSensitivityIndex& Index(const std::vector<TSensitivityIndex>& rows, size_t input, const char* name)
{
    for (const TSensitivityIndex& r : rows)
        if (r.Input == input && std::string(r.Name) == name) return r;
    throw std::logic_error("no such index");
}

TEST(Sensitivity, SobolIndicesOfIshigamisFunction)
{
    const TIshigami truth;
    EXPECT_NEAR(truth.S1[0], 0.3139, 1e-4);  // the values of the literature
    EXPECT_NEAR(truth.ST[2], 0.2437, 1e-4);
    const TSensitivityDesign d = SobolDesign(3, 20000, 7);
    ASSERT_EQ(d.Count(), 20000u * 5);
    size_t used = 0;
    const std::vector<TSensitivityIndex> rows = SensitivityIndices(d, Evaluate(d, Ishigami), 7, &used);
    EXPECT_EQ(used, 20000u);
    ASSERT_EQ(rows.size(), 6u);
    for (size_t i = 0; i < 3; ++i) {
        for (const auto& [name, expected] : {std::pair{"S1", truth.S1[i]}, std::pair{"ST", truth.ST[i]}}) {
            const TSensitivityIndex& x = Index(rows, i, name);
            EXPECT_NEAR(x.Value, expected, 0.02) << name << " of x" << i + 1;
            EXPECT_LE(x.Low, expected) << name << " of x" << i + 1;
            EXPECT_GE(x.High, expected) << name << " of x" << i + 1;
            EXPECT_LT(x.High - x.Low, 0.05) << name << " of x" << i + 1;
        }
    }
    // Fewer samples give wider intervals around the same indices.
    const TSensitivityDesign small = SobolDesign(3, 500, 7);
    const std::vector<TSensitivityIndex> coarse = SensitivityIndices(small, Evaluate(small, Ishigami), 7);
    EXPECT_GT(Index(coarse, 0, "S1").High - Index(coarse, 0, "S1").Low, 0.05);
    EXPECT_LE(Index(coarse, 1, "ST").Low, truth.ST[1]);
    EXPECT_GE(Index(coarse, 1, "ST").High, truth.ST[1]);
}

// f = 4 x1 + x2 + 2 x1 x2 on the unit square, x3 unused: the effect of x1 is 4 + 2 x2, of x2
// 1 + 2 x1; on Morris' grid of four levels each moves between 0 and 1/3 or 2/3 and 1.
double Interacting(const double* u) { return 4 * u[0] + u[1] + 2 * u[0] * u[1]; }
double Linear(const double* u) { return 3 * u[0] - 0.5 * u[1]; }

TEST(Sensitivity, MorrisEffectsOfKnownFunctions)
{
    const TSensitivityDesign d = MorrisDesign(3, 50, 11);
    ASSERT_EQ(d.Count(), 50u * 4);
    for (double u : d.Unit) EXPECT_NEAR(std::round(u * 3), u * 3, 1e-12);  // every point on the grid
    // A linear function: every effect is its coefficient, with no spread.
    const std::vector<TSensitivityIndex> linear = SensitivityIndices(d, Evaluate(d, Linear), 11);
    const double mu[] = {3, 0.5, 0};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(Index(linear, i, "mu_star").Value, mu[i], 1e-12);
        EXPECT_NEAR(Index(linear, i, "mu_star").Low, mu[i], 1e-12);
        EXPECT_NEAR(Index(linear, i, "mu_star").High, mu[i], 1e-12);
        EXPECT_NEAR(Index(linear, i, "sigma").Value, 0, 1e-12);
    }
    // An interaction spreads the effects of the inputs it joins, and only theirs.
    const std::vector<TSensitivityIndex> joined = SensitivityIndices(d, Evaluate(d, Interacting), 11);
    EXPECT_GT(Index(joined, 0, "mu_star").Value, 4);
    EXPECT_LT(Index(joined, 0, "mu_star").Value, 6);
    EXPECT_GT(Index(joined, 0, "sigma").Value, 0.3);
    EXPECT_GT(Index(joined, 1, "sigma").Value, 0.3);
    EXPECT_EQ(Index(joined, 2, "mu_star").Value, 0);
    EXPECT_EQ(Index(joined, 2, "sigma").Value, 0);
}

TEST(Sensitivity, DesignsFollowTheirSeed)
{
    EXPECT_EQ(SobolDesign(4, 64, 3).Unit, SobolDesign(4, 64, 3).Unit);
    EXPECT_NE(SobolDesign(4, 64, 3).Unit, SobolDesign(4, 64, 4).Unit);
    EXPECT_EQ(MorrisDesign(4, 10, 3).Unit, MorrisDesign(4, 10, 3).Unit);
    // The cross matrix of input i is A with column i of B.
    const TSensitivityDesign d = SobolDesign(2, 8, 5);
    for (size_t j = 0; j < 8; ++j) {
        EXPECT_EQ(d.Unit[(2 * 8 + j) * 2 + 0], d.Unit[(8 + j) * 2 + 0]);
        EXPECT_EQ(d.Unit[(2 * 8 + j) * 2 + 1], d.Unit[j * 2 + 1]);
    }
    // A run that failed leaves its base sample out; nothing left, no index.
    const TSensitivityDesign s = SobolDesign(3, 200, 5);
    std::vector<double> y = Evaluate(s, Ishigami);
    y[3] = std::nan("");
    y[2 * 200 + 17] = std::nan("");
    size_t used = 0;
    SensitivityIndices(s, y, 5, &used);
    EXPECT_EQ(used, 198u);
    std::fill(y.begin(), y.end(), std::nan(""));
    const std::vector<TSensitivityIndex> none = SensitivityIndices(s, y, 5, &used);
    EXPECT_EQ(used, 0u);
    EXPECT_TRUE(std::isnan(none[0].Value) && std::isnan(none[0].Low));
}

TScenario PageDefaults()
{
    TScenario d;
    SilentPrompts prompts;
    ReadInputFile(d, std::string(KESTRAMO_EXAMPLES) + "/page-defaults.inp", prompts);
    return d;
}

// The water table does not know the salinity of the irrigation water or of the aquifer: of
// three inputs only the rainfall moves it.
TEST(Sensitivity, OnlyTheInputThatMattersMovesTheOutput)
{
    const TScenario base = PageDefaults();
    const std::vector<TSensitivityInput> inputs = {
        {FindStudyField("Cic"), 1, 4}, {FindStudyField("Pp"), 0.1, 0.6}, {FindStudyField("Cxa0"), 2, 8}};
    const std::vector<TSensitivityOutput> outputs = {{TOut::Dw, TSummaryStatistic::Mean}, {TOut::CrA, TSummaryStatistic::Last}};
    CheckSensitivity(base, inputs, outputs);
    for (TSensitivityMethod method : {TSensitivityMethod::Sobol, TSensitivityMethod::Morris}) {
        const TSensitivityDesign d = method == TSensitivityMethod::Sobol ? SobolDesign(3, 512, 2) : MorrisDesign(3, 8, 2);
        const std::vector<double> typed = TypedPoints(d, inputs);
        const TSensitivityRuns one = RunSensitivityPoints(base, "/runs/base.inp", inputs, outputs, typed, nullptr, 1);
        const TSensitivityRuns four = RunSensitivityPoints(base, "/runs/base.inp", inputs, outputs, typed, nullptr, 4);
        EXPECT_EQ(one.Values, four.Values);
        const TSensitivityResult r = SensitivityOf(d, one, outputs.size(), 2);
        EXPECT_EQ(r.Runs, d.Count());
        EXPECT_EQ(r.FailedRuns, 0u);
        const std::vector<TSensitivityIndex> dw(r.Indices.begin(), r.Indices.begin() + 6);
        if (method == TSensitivityMethod::Sobol) {
            // The total effects of the others are 0 exactly (their cross runs are the base
            // runs); their first-order estimates scatter about 0, within their intervals.
            for (size_t none : {0u, 2u}) {
                EXPECT_EQ(Index(dw, none, "ST").Value, 0);
                EXPECT_LE(Index(dw, none, "S1").Low, 0);
                EXPECT_GE(Index(dw, none, "S1").High, 0);
            }
            EXPECT_NEAR(Index(dw, 1, "ST").Value, 1, 0.15);
            EXPECT_LE(Index(dw, 1, "S1").Low, 1);
            EXPECT_GE(Index(dw, 1, "S1").High, 0.9);
        } else {
            EXPECT_EQ(Index(dw, 0, "mu_star").Value, 0);
            EXPECT_EQ(Index(dw, 2, "mu_star").Value, 0);
            EXPECT_GT(Index(dw, 1, "mu_star").Value, 0.01);
        }
        const std::string csv = SensitivityCsv(method, inputs, outputs, r);
        EXPECT_EQ(csv.substr(0, csv.find('\n') + 1), "method,input,output,index,value,low,high\r\n");
        EXPECT_NE(csv.find(std::string(MethodText(method)) + ",Cic,Dw_mean," +
                           (method == TSensitivityMethod::Sobol ? "ST,0,0,0\r\n" : "mu_star,0,0,0\r\n")),
                  std::string::npos)
            << csv;
        const std::string svg = SensitivityPlotSvg(method, inputs, outputs, r, "page defaults");
        EXPECT_NE(svg.find(">Dw_mean</text>"), std::string::npos);
        EXPECT_NE(svg.find(">CrA_last</text>"), std::string::npos);
    }
}

TEST(Sensitivity, InputsThatCannotBeAnalysedAreRefused)
{
    const TScenario base = PageDefaults();
    const TSensitivityOutput dw{TOut::Dw, TSummaryStatistic::Last};
    const struct {
        std::vector<TSensitivityInput> inputs;
        std::vector<TSensitivityOutput> outputs;
        const char* message;
    } cases[] = {
        {{}, {dw}, "a sensitivity analysis needs at least one input and its range"},
        {{{FindStudyField("Pp"), 0.1, 0.5}, {FindStudyField("Pp"), 0.2, 0.3}}, {dw}, "Pp is varied twice"},
        {{{FindStudyField("Kd"), 0, 1}}, {dw}, "Kd is a list (0 or 1) and has no range"},
        {{{FindStudyField("Pp"), 0.5, 0.5}}, {dw}, "Pp: the range 0.5 to 0.5 is empty or too wide"},
        {{{FindStudyField("Flr"), 0, 1}}, {dw}, "the checks refuse Flr = 0: "},
        {{{FindStudyField("Pp"), 0.1, 0.5}}, {}, "a sensitivity analysis needs at least one reported output"},
        {{{FindStudyField("Pp"), 0.1, 0.5}}, {dw, dw}, "Dw_last is reported twice"},
    };
    for (const auto& c : cases) {
        try {
            CheckSensitivity(base, c.inputs, c.outputs);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const StudyError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

}  // namespace
}  // namespace kestramo::test
