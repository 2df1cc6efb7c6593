/*
 * Checks the conversions between numbers and text: the padded forms, the shortest form, strict and
 * lenient parsing, extension replacement and rounding. Most tests walk a table of inputs with
 * their expected results and print the input on failure, so a new case is one more table entry.
 * The tests share no state and can run in any order; the one under a comma locale repeats some of
 * the same values to show that the locale changes nothing.
 */
#include "common/Errors.h"
#include "common/NumberText.h"
#include "support/CommaLocale.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kestramo;

TEST(NumberText, FixedTextIsPrintfFixedRightAlignedNeverCut)
{
    struct Case {
        double x;
        int w, d;
        const char* text;
    };
    // The width is a minimum: 123456.5 at width 5 keeps its eight characters. 0.125 and 0.375 are
    // exact in binary, so they are true ties and go to the even digit, 0.12 and 0.38.
    const Case cases[] = {
        {100, 8, 1, "   100.0"}, {-1, 5, 0, "   -1"},    {0.002, 10, 4, "    0.0020"},
        {0.125, 6, 2, "  0.12"},   {0.375, 6, 2, "  0.38"}, {123456.5, 5, 1, "123456.5"},
        {-0.5, 8, 3, "  -0.500"},  {9.999, 8, 2, "   10.00"}, {0, 8, 0, "       0"},
    };
    for (const Case& c : cases) EXPECT_EQ(FixedText(c.x, c.w, c.d), c.text) << c.x;
}

TEST(NumberText, ResultNumberWidensTheExponentToThreeDigits)
{
    struct Case {
        double x;
        const char* text;
    };
    // A number that is not negative gets a blank where the minus would stand, so both signs give
    // ten characters. 1e-300 already needs three exponent digits and is not padded further.
    const Case cases[] = {
        {123.456, " 1.23E+002"}, {0, " 0.00E+000"},   {-0.5, "-5.00E-001"},  {0.001, " 1.00E-003"},
        {4, " 4.00E+000"},       {1e-300, " 1.00E-300"}, {-12345.0, "-1.23E+004"}, {0.0123, " 1.23E-002"},
    };
    for (const Case& c : cases) EXPECT_EQ(ResultNumber(c.x), c.text) << c.x;
}

TEST(NumberText, GeneralTextIsShortestWithFifteenDigits)
{
    struct Case {
        double x;
        char sep;
        const char* text;
    };
    // Negative zero loses its sign, and 0.0001 is the smallest power of ten here that stays
    // without an exponent.
    const Case cases[] = {
        {0.1, '.', "0.1"},       {1.23e-05, '.', "1.23e-05"}, {0.0001, '.', "0.0001"},
        {-0.0, '.', "0"},        {1.5, ',', "1,5"},          {100, '.', "100"},
        {1.0 / 3, '.', "0.333333333333333"}, {-1, '.', "-1"},
    };
    for (const Case& c : cases) EXPECT_EQ(GeneralText(c.x, c.sep), c.text) << c.x;
}

// Files have a point whatever the locale of the process: under a comma locale the texts are
// those of the "C" locale.
TEST(NumberText, FileFormsHaveAPointInACommaLocale)
{
    const test::TCommaLocale comma;
    // Without an active comma locale the checks below would prove nothing, so a missing one fails
    // the test.
    ASSERT_TRUE(comma.Active()) << test::CommaLocaleMissing();
    EXPECT_EQ(FixedText(100, 8, 1), "   100.0");
    EXPECT_EQ(FixedText(-0.5, 8, 3), "  -0.500");
    EXPECT_EQ(ResultNumber(123.456), " 1.23E+002");
    EXPECT_EQ(ResultNumber(-0.5), "-5.00E-001");
    EXPECT_EQ(GeneralText(0.25, '.'), "0.25");
    EXPECT_EQ(GeneralText(0.25, ','), "0,25");
    EXPECT_EQ(SignificantText(0.25, 4), "0.25");
    EXPECT_EQ(SignificantText(1234567, 4), "1.235e+06");
    EXPECT_EQ(SignificantText(-0.5, 10), "-0.5");
    double v = 0;
    EXPECT_TRUE(TryParseReal("0.5", v));
    EXPECT_EQ(v, 0.5);
    EXPECT_FALSE(TryParseReal("1.5e400", v));  // beyond the range, not 1
    // Too small a number is accepted as 0, while too large a one is refused.
    EXPECT_TRUE(TryParseReal("1.5e-400", v));
    EXPECT_EQ(v, 0);
    EXPECT_EQ(StringToFloat("0,5", ','), 0.5);
    EXPECT_EQ(StringToFloat("0.5", ','), 0.5);
}

TEST(NumberText, ParsesOnlyTheUsualNumberSyntax)
{
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"1.", true, 1},     {".5", true, 0.5},   {"8.0E-1", true, 0.8}, {"+0.2", true, 0.2},
        {"-3", true, -3},    {"1e3", true, 1000}, {"inf", false, 0},      {"nan", false, 0},
        {"0x10", false, 0},  {"", false, 0},      {".", false, 0},        {"1e", false, 0},
        {"1.2.3", false, 0}, {"0,5", false, 0},   {" 1", false, 0},       {"1e999", false, 0},
        {"--1", false, 0},   {"1e-999", true, 0},
    };
    for (const Case& c : cases) {
        // The start value matches no expected value, so a parser that reports success without
        // setting v is caught.
        double v = -99;
        EXPECT_EQ(TryParseReal(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
}

TEST(NumberText, ParsesIntegersAsSignAndDigits)
{
    int v = 0;
    EXPECT_TRUE(TryParseInt("12", v));
    EXPECT_EQ(v, 12);
    EXPECT_TRUE(TryParseInt("-2147483648", v));
    EXPECT_EQ(v, -2147483648);
    // 2147483648 is one above the largest int and must be refused, not wrapped.
    for (const char* bad : {"1.5", "", "+", "2147483648", "12a", "0x1", " 1"}) EXPECT_FALSE(TryParseInt(bad, v)) << bad;
}

TEST(NumberText, StringToFloatAcceptsEitherSeparator)
{
    EXPECT_DOUBLE_EQ(StringToFloat("0,5", '.'), 0.5);
    EXPECT_DOUBLE_EQ(StringToFloat("0.5", '.'), 0.5);
    EXPECT_DOUBLE_EQ(StringToFloat("0,5", ','), 0.5);
    EXPECT_DOUBLE_EQ(StringToFloat("0.5", ','), 0.5);
    // Blanks around the number are accepted here, though TryParseReal refuses " 1".
    EXPECT_DOUBLE_EQ(StringToFloat(" 2 ", ','), 2);
    EXPECT_THROW(StringToFloat("abc", '.'), ConversionError);
    // A comma is a decimal separator and not a thousands mark, so a text with both is refused.
    EXPECT_THROW(StringToFloat("1,000.5", '.'), ConversionError);
}

TEST(NumberText, ReplaceExtensionWorksOnTheFileNamePart)
{
    struct Case {
        const char* path;
        const char* ext;
        const char* result;
    };
    // The dot in the folder /a.b is no extension, and of run.1.inp just the last part is replaced.
    const Case cases[] = {
        {"/a/run.inp", ".res", "/a/run.res"},     {"/a.b/run", ".res", "/a.b/run.res"},
        {"run.1.inp", ".INP", "run.1.INP"},       {"run", ".prn", "run.prn"},
        {"/x/run.", ".frq", "/x/run.frq"},
    };
    for (const Case& c : cases) EXPECT_EQ(ReplaceExtension(c.path, c.ext), c.result) << c.path;
}

TEST(NumberText, RoundsHalfToEven)
{
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-0.5), 0);
    EXPECT_EQ(RoundHalfEven(46.15), 46);
    EXPECT_EQ(RoundHalfEven(-2.3), -2);
}
