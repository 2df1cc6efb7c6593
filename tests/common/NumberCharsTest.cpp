// The conversions of doubles through {fmt} and fast_float give the C++ library's texts and
// values: on random doubles of every magnitude, on decimal numbers as files hold them, and on
// every power of two with its neighbours.
#include "common/NumberChars.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace kestramo {
namespace {

// The fixed seed gives the same list on each run with the same library, so a mismatch can be
// reproduced. The list comes to 1,006,309 values: 400,000 bit patterns, 600,000 decimals, 6,294
// around powers of two and 15 chosen ones.
std::vector<double> Doubles()
{
    std::vector<double> out;
    std::mt19937_64 random(29);
    // Random bit patterns: every exponent, subnormals, infinities and NaNs among them.
    for (int i = 0; i < 400'000; ++i) out.push_back(std::bit_cast<double>(random()));
    // Decimal numbers as result files and pages hold them, and their halfway cases.
    std::uniform_int_distribution<int> mantissa(0, 999'999), exponent(-12, 12);
    for (int i = 0; i < 200'000; ++i) {
        // A mantissa of 125 with exponent -3 gives about 0.125. Its neighbour towards zero needs
        // many more digits, so a writer that stops too early is noticed.
        const double x = mantissa(random) * std::pow(10.0, exponent(random));
        out.push_back(x);
        out.push_back(-x);
        out.push_back(std::nextafter(x, 0.0));
    }
    // The bounds are the exponents of the smallest subnormal and of the largest power of two. For
    // normal powers of two the gap below is half the gap above, which is where shortest-digit
    // algorithms need a special case.
    for (int e = -1074; e <= 1023; ++e) {
        const double p = std::ldexp(1.0, e);
        out.push_back(p);
        out.push_back(std::nextafter(p, 0.0));
        out.push_back(std::nextafter(p, std::numeric_limits<double>::infinity()));
    }
    for (double x : {0.0, -0.0, 0.1, 0.125, 0.5, 1.0, 1e5, 123456.0, 1e15, 1e16, 1e21, 1e22, 1.5e300,
                     std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min()})
        out.push_back(x);
    return out;
}

const std::vector<double>& Cases()
{
    // Built on the first call and shared by the tests after it, as the list is long and costly to
    // make.
    static const std::vector<double> cases = Doubles();
    return cases;
}

std::string Text(std::to_chars_result r, char* buf)
{
    // The conversions write no terminating zero, so the length comes from r.ptr. A failure becomes
    // a text with its code, so two sides that fail alike compare equal.
    return r.ec == std::errc() ? std::string(buf, static_cast<size_t>(r.ptr - buf)) : "error " + std::to_string(static_cast<int>(r.ec));
}

TEST(NumberChars, ShortestTextIsTheLibrarys)
{
    char a[400], b[400];
    size_t differ = 0;
    for (double x : Cases()) {
        const std::string ours = Text(portable::DoubleToChars(b, b + sizeof b, x), b);
        const std::string library = Text(std::to_chars(a, a + sizeof a, x), a);
        // The counter moves only on a mismatch. With 8 mismatches, 5 are printed and the check
        // after the loop still reports 8.
        if (ours != library && differ++ < 5) ADD_FAILURE() << library << " written as " << ours;
    }
    EXPECT_EQ(differ, 0u);
}

TEST(NumberChars, TextsWithPrecisionAreTheLibrarys)
{
    struct TCase {
        std::chars_format Format;
        int Precision;
    };
    const TCase cases[] = {{std::chars_format::scientific, 2}, {std::chars_format::fixed, 0},
                           {std::chars_format::fixed, 3},      {std::chars_format::general, 12},
                           {std::chars_format::general, 15},   {std::chars_format::general, 6}};
    char a[400], b[400];
    for (const TCase& c : cases) {
        size_t differ = 0;
        for (double x : Cases()) {
            // Fixed notation of 1e300 would need 301 digits. Infinities are skipped here too, but
            // NaNs are not, since their comparison is false.
            if (c.Format == std::chars_format::fixed && std::fabs(x) > 1e30) continue;
            const std::string ours = Text(portable::DoubleToChars(b, b + sizeof b, x, c.Format, c.Precision), b);
            const std::string library = Text(std::to_chars(a, a + sizeof a, x, c.Format, c.Precision), a);
            if (ours != library && differ++ < 5)
                ADD_FAILURE() << "precision " << c.Precision << ": " << library << " written as " << ours;
        }
        EXPECT_EQ(differ, 0u);
    }
}

TEST(NumberChars, TextsReadBackAsTheLibraryReadsThem)
{
    char buf[64];
    size_t differ = 0;
    for (double x : Cases()) {
        if (!std::isfinite(x)) continue;
        // 17 digits identify a double exactly; 15 and 3 give texts between doubles, so the reader
        // has to round. The largest double at 3 digits becomes 1.8e+308, which is out of range for
        // both readers.
        for (int digits : {17, 15, 3}) {
            const auto w = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, digits);
            double ours = -1, library = -1;
            const auto r1 = portable::DoubleFromChars(buf, w.ptr, ours);
            const auto r2 = std::from_chars(buf, w.ptr, library);
            // Bits are compared rather than values, so that -0.0 read as 0.0 counts as a mismatch.
            if ((std::bit_cast<std::uint64_t>(ours) != std::bit_cast<std::uint64_t>(library) || r1.ptr != r2.ptr ||
                 r1.ec != r2.ec) &&
                differ++ < 5)
                ADD_FAILURE() << std::string(buf, w.ptr) << " read as " << ours << ", not " << library;
        }
    }
    EXPECT_EQ(differ, 0u);
}

TEST(NumberChars, MagnitudesBeyondTheRangeAreReported)
{
    for (const std::string text : {"1e400", "1e-400", "123e99999", "0.000e-999", "0", "4.9e-324", "2e-324"}) {
        // The start value 7 shows whether a failed conversion leaves its output alone, as the
        // comparison of the two values covers that as well.
        double ours = 7, library = 7;
        const auto r1 = portable::DoubleFromChars(text.data(), text.data() + text.size(), ours);
        const auto r2 = std::from_chars(text.data(), text.data() + text.size(), library);
        EXPECT_EQ(r1.ec, r2.ec) << text;
        EXPECT_EQ(r1.ptr, r2.ptr) << text;
        EXPECT_EQ(ours, library) << text;
    }
}

TEST(NumberChars, TooSmallABufferIsReported)
{
    char buf[4];
    // The text 123456.5 needs 8 characters and 1.50e+300 needs 9, against the 4 there are.
    EXPECT_EQ(portable::DoubleToChars(buf, buf + sizeof buf, 123456.5).ec, std::errc::value_too_large);
    EXPECT_EQ(portable::DoubleToChars(buf, buf + sizeof buf, 1.5e300, std::chars_format::scientific, 2).ec,
              std::errc::value_too_large);
}

}  // namespace
}  // namespace kestramo
