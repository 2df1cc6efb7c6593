// The study options of kestramo-cli: --vary and --fit read into the study's values, in the
// command line's own words, and the study's refusals of them worded as the command line has
// always worded them.
#include "cli/StudyArguments.h"

#include "study/Sweep.h"

#include <gtest/gtest.h>

namespace kestramo::cli {
namespace {

TEST(StudyArguments, ReadsVaryValues)
{
    // A range with a step is written out into its values. The high end is included when a step
    // lands on it; otherwise the values stop before it, as 1:1.9:0.5 gives 1 and 1.5 because 2 is
    // past 1.9. A negative step counts down.
    const struct {
        const char* arg;
        std::vector<double> values;
    } ok[] = {
        {"IaA=0.6,0.8,1", {0.6, 0.8, 1}},
        {"Pp=0.1:0.3:0.1", {0.1, 0.2, 0.3}},
        {"Pp = 1.0:2.5:0.25", {1, 1.25, 1.5, 1.75, 2, 2.25, 2.5}},
        {"Pp=1:0:-0.5", {1, 0.5, 0}},
        {"Pp=1:1.9:0.5", {1, 1.5}},
        {"Kd=0,1", {0, 1}},
        {"Ca0=3", {3}},
    };
    // The doubles are compared exactly. Adding 0.1 to 0.2 gives 0.30000000000000004, so plain
    // summing of steps would fail the row that expects 0.3.
    for (const auto& c : ok) EXPECT_EQ(ParseVaryArgument(c.arg).Values, c.values) << c.arg;
    // Without a step there are no values to list: the argument stays a range with its two bounds,
    // which only sampling can use.
    const TVaryArgument range = ParseVaryArgument("IaA=0.5:1.5");
    EXPECT_TRUE(range.IsRange);
    EXPECT_EQ(range.Lo, 0.5);
    EXPECT_EQ(range.Hi, 1.5);

    // Each message repeats the argument as typed, so -0.10 keeps its last zero. The range
    // 0:1e9:1e-3 would hold about 1e12 values, and the distance from -1e308 to 1e308 is 2e308,
    // above the largest double of about 1.8e308.
    const struct {
        const char* arg;
        const char* message;
    } bad[] = {
        {"IaA", "--vary IaA: give SYMBOL=VALUES, as IaA=0.6,0.8 or IaA=0.5:1.0:0.1"},
        {"Rain=1", "--vary Rain=1: unknown input symbol \"Rain\""},
        {"Nm=1,2", "--vary Nm=1,2: Nm cannot change: the titles, Tst and Nm belong to the whole series"},
        {"IaA=", "--vary IaA=: no values after \"=\""},
        {"IaA=0.5,x", "--vary IaA=0.5,x: \"x\" is not a number"},
        {"IaA=0.5,,1", "--vary IaA=0.5,,1: a value is missing"},
        {"IaA=0:1:0", "--vary IaA=0:1:0: the step of a range cannot be 0"},
        {"IaA=0:1:-0.10", "--vary IaA=0:1:-0.10: the step -0.10 goes away from 1 (its sign is wrong)"},
        {"IaA=1:0", "--vary IaA=1:0: the range's low end must be below its high end"},
        {"IaA=0:1:0.1:2", "--vary IaA=0:1:0.1:2: a range is lo:hi:step (or lo:hi for --samples)"},
        {"IaA=0:1e9:1e-3", "--vary IaA=0:1e9:1e-3: the range has more than 1000000 values"},
        {"Pp=-1e308:1e308", "--vary Pp=-1e308:1e308: the range is too wide: the distance from -1e308 to 1e308 is beyond the numbers a computer holds"},
        {"Pp=-1e308:1e308:1e307", "--vary Pp=-1e308:1e308:1e307: the range is too wide: the distance from -1e308 to 1e308 is beyond the numbers a computer holds"},
        {"Kd=0:1", "--vary Kd=0:1: Kd is 0 (no) or 1 (yes): list its values"},
        {"Kd=0,2", "--vary Kd=0,2: Kd is 0 (no) or 1 (yes), not 2"},
    };
    for (const auto& c : bad) {
        try {
            ParseVaryArgument(c.arg);
            // Reached only when nothing was thrown. The failure does not end the test, so the
            // remaining rows still run.
            ADD_FAILURE() << "accepted: " << c.arg;
        } catch (const StudyError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(StudyArguments, ReadsFitRanges)
{
    // Blanks around the symbol, the equals sign and the colon are dropped.
    const TFittedRange flr = ParseFitArgument(" Flr = 0.2 : 1 ");
    EXPECT_EQ(flr.Symbol, "Flr");
    EXPECT_EQ(flr.Lo, 0.2);
    EXPECT_EQ(flr.Hi, 1);
    EXPECT_EQ(ParseFitArgument("Ca0=1:5").Symbol, "CA0");  // the page's caption

    // A fit needs exactly two bounds with LO strictly below HI, so a single value, a range with a
    // step and equal bounds are all refused.
    const struct {
        const char* arg;
        const char* message;
    } bad[] = {
        {"Flr", "--fit Flr: give SYMBOL=LO:HI, as Flr=0.2:1"},
        {"Rain=0:1", "--fit Rain=0:1: unknown input symbol \"Rain\""},
        {"CrA=1:5", "--fit CrA=1:5: CrA is an output symbol; --fit takes an input symbol"},
        {"Nm=1:5", "--fit Nm=1:5: Nm cannot change: the titles, Tst and Nm belong to the whole series"},
        {"Kd=0:1", "--fit Kd=0:1: Kd is a list (0 or 1) and cannot be fitted"},
        {"Flr=0.5", "--fit Flr=0.5: give the range as LO:HI"},
        {"Flr=0.1:0.5:0.1", "--fit Flr=0.1:0.5:0.1: give the range as LO:HI"},
        {"Flr=:0.5", "--fit Flr=:0.5: a bound is missing"},
        {"Flr=low:0.5", "--fit Flr=low:0.5: \"low\" is not a number"},
        {"Flr=0.9:0.5", "--fit Flr=0.9:0.5: LO must be below HI"},
        {"Flr=0.5:0.5", "--fit Flr=0.5:0.5: LO must be below HI"},
    };
    for (const auto& c : bad) {
        try {
            ParseFitArgument(c.arg);
            ADD_FAILURE() << "accepted: " << c.arg;
        } catch (const StudyError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// What the study refuses of the values as a whole, in the command line's words.
TEST(StudyArguments, WordsTheStudysRefusals)
{
    // Returns the message a user would see. A sample count of 0 selects the grid, any other count
    // the sampling, so a refusal of 0 samples cannot be tested through this helper.
    const auto refusal = [](const std::vector<std::string>& args, long long samples) {
        std::vector<TVaryArgument> vary;
        // Parsing stands outside the try block: each argument must be valid by itself, or the
        // exception leaves the helper and fails the test.
        for (const std::string& a : args) vary.push_back(ParseVaryArgument(a));
        try {
            samples == 0 ? TSweepPlan::Grid(GridOf(vary)) : TSweepPlan::Samples(SampledOf(vary), samples, 1);
        } catch (const StudyInputError& e) {
            // An error about one input is reworded with the arguments as typed; the handler below
            // returns the study's own text unchanged.
            return StudyInputMessage(e, args, {}, samples);
        } catch (const StudyError& e) {
            return std::string(e.what());
        }
        return std::string("accepted");
    };
    // Each range gives 1001 values, so the grid would have 1001 * 1001 = 1002001 variants, just
    // over the limit.
    EXPECT_EQ(refusal({"IaA=0:1:0.001", "Pp=0:1:0.001"}, 0),
              "the grid has more than 1000000 variants; vary fewer values or use --samples");
    EXPECT_EQ(refusal({"IaA=0.5:1"}, 0),
              "--vary IaA=0.5:1: a grid needs values or a range with a step (lo:hi:step); a range lo:hi is for --samples");
    // The later of two arguments for the same symbol is the one named.
    EXPECT_EQ(refusal({"IaA=0.5,1", "IaA=0.7"}, 0), "--vary IaA=0.7: IaA is already varied");
    EXPECT_EQ(refusal({"IaA=0.5:1"}, -1), "--samples must be 1 or more");
    // One more than the largest count allowed.
    EXPECT_EQ(refusal({"IaA=0.5:1"}, 1000001), "--samples must be at most 1000000");
    EXPECT_EQ(refusal({"IaA=0.5,1"}, 5), "--vary IaA=0.5,1: --samples needs a range lo:hi");
    EXPECT_EQ(refusal({"Kd=0,1"}, 5), "--vary Kd=0,1: Kd is a list (0 or 1) and cannot be sampled");
    // Ca0 and CA0 are one symbol, so the third argument repeats the second although they are
    // spelled differently.
    EXPECT_EQ(refusal({"Pp=0:1", "Ca0=1:3", "CA0=2:4"}, 5), "--vary CA0=2:4: CA0 is already varied");

    // This error is built by hand, without running a fit. Its index counts from 0, so 1 picks the
    // second --fit argument, which is put before the error's text.
    const StudyInputError fitted(TStudyInput::Fitted, 1, "Flr is already fitted");
    EXPECT_EQ(StudyInputMessage(fitted, {}, {"Flr=0.2:1", "Flr=0.3:0.9"}), "--fit Flr=0.3:0.9: Flr is already fitted");
}

}  // namespace
}  // namespace kestramo::cli
