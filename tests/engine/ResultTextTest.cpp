// The result file's number form, against the printf-based form of the scenario texts.
#include "engine/ResultText.h"
#include "common/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

namespace kestramo {
namespace {

std::string Appended(double x)
{
    std::string s;
    AppendResultNumber(s, x);
    return s;
}

TEST(ResultText, WritesTheTenCharacterForm)
{
    const struct {
        double x;
        const char* text;
    } cases[] = {
        {123.456, " 1.23E+002"}, {0, " 0.00E+000"},       {-0.5, "-5.00E-001"},
        {0.001, " 1.00E-003"},   {9.995, " 9.99E+000"},   {9.9951, " 1.00E+001"},
        {1.125, " 1.12E+000"},   {1.135, " 1.14E+000"},   {1e100, " 1.00E+100"},
        {-2.5e-300, "-2.50E-300"}, {-0.0, "-0.00E+000"},
    };
    for (const auto& c : cases) EXPECT_EQ(Appended(c.x), c.text) << c.x;
}

TEST(ResultText, AgreesWithPrintfOverManyValues)
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-12, 12);
    for (int i = 0; i < 200000; ++i) {
        const double x = mantissa(random) * std::pow(10.0, exponent(random));
        ASSERT_EQ(Appended(x), ResultNumber(x)) << x;
    }
    for (int i = -5000; i <= 5000; ++i) {  // halves and near-halves at two decimals
        const double x = i / 800.0;
        ASSERT_EQ(Appended(x), ResultNumber(x)) << x;
    }
    // Any double, from the smallest to the largest, and the neighbours of exact halves such
    // as 1.125 and 2.5e-5, which a scaled value can hardly tell apart.
    std::uniform_int_distribution<std::uint64_t> bits;
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t b = bits(random);
        double x = 0;
        std::memcpy(&x, &b, sizeof x);
        if (!std::isfinite(x)) continue;
        ASSERT_EQ(Appended(x), ResultNumber(x)) << x;
    }
    for (int digits = 100; digits < 1000; ++digits) {
        for (int power = -8; power <= 8; ++power) {
            const double half = (digits + 0.5) * std::pow(10.0, power - 2);
            for (double x : {half, std::nextafter(half, 0.0), std::nextafter(half, 1e300)})
                ASSERT_EQ(Appended(x), ResultNumber(x)) << x;
        }
    }
}

}  // namespace
}  // namespace kestramo
