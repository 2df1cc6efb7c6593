// Dates of a series; see Calendar.h.
#include "study/Calendar.h"

#include <cstdio>

namespace kestramo {

namespace {

bool LeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int MonthLength(int y, int m)
{
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The leap test has to come first, since the table holds 28 for February.
    return m == 2 && LeapYear(y) ? 29 : lengths[m - 1];
}

// Floor division, for the months before the start's.
long long FloorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

// The civil-calendar conversions of H. Hinnant's "chrono-compatible low-level date algorithms".
long long DayNumber(const TDate& date)
{
    // January and February count with the year before, so that a leap day is the last day of its
    // year and shifts no later month.
    const long long y = date.Year - (date.Month <= 2);
    const long long era = FloorDiv(y, 400);
    const long long yoe = y - era * 400;
    const long long m = date.Month;
    // Days since 1 March: 0 for 1 March, 306 for 1 January.
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + date.Day - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

TDate DateOfDay(long long day)
{
    day += 719468;
    const long long era = FloorDiv(day, 146097);
    const long long doe = day - era * 146097;
    // Taking the leap days out first keeps the last day of a 400-year era in its year: 146096
    // gives 145999 / 365 = 399, where a plain division would give 400.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long d = doy - (153 * mp + 2) / 5 + 1;
    const long long m = mp < 10 ? mp + 3 : mp - 9;
    const long long y = yoe + era * 400 + (m <= 2);
    return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

std::optional<TDate> ParseDate(std::string_view text)
{
    // The length is tested first, as the indexing here and in number() relies on it.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto number = [&](size_t from, size_t count, int& out) {
        out = 0;
        for (size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    TDate d;
    if (!number(0, 4, d.Year) || !number(5, 2, d.Month) || !number(8, 2, d.Day)) return std::nullopt;
    // The month's range must be tested before MonthLength(), which indexes its table with it.
    if (d.Year < 1 || d.Month < 1 || d.Month > 12 || d.Day < 1 || d.Day > MonthLength(d.Year, d.Month))
        return std::nullopt;
    return d;
}

std::string DateText(const TDate& date)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", date.Year, date.Month, date.Day);
    return buf;
}

TSeriesCalendar::TSeriesCalendar(TDate start, TStepKind kind) : GivenStart(start), First(start), StepKind(kind)
{
    // GivenStart keeps the day as passed, which is how Moved() can tell.
    if (kind == TStepKind::Month) First.Day = 1;
}

TDate TSeriesCalendar::LastDay(int step) const
{
    if (StepKind == TStepKind::Month) {
        // The first day of the month after the step's, less one day.
        const long long months = static_cast<long long>(First.Year) * 12 + (First.Month - 1) + step;
        // Months are counted from 0, so a start in January 2023 and step 1 give 1 February, and
        // step 0 gives 1 January. The floor keeps the month within 1 to 12 for negative counts
        // too.
        const TDate next{static_cast<int>(FloorDiv(months, 12)), static_cast<int>(months - FloorDiv(months, 12) * 12) + 1, 1};
        return DateOfDay(DayNumber(next) - 1);
    }
    const long long days = StepKind == TStepKind::Week ? 7 : 1;
    return DateOfDay(DayNumber(First) + days * step - 1);
}

int TSeriesCalendar::StepOf(const TDate& date) const
{
    if (StepKind == TStepKind::Month)
        return (date.Year - First.Year) * 12 + (date.Month - First.Month) + 1;
    const long long days = DayNumber(date) - DayNumber(First);
    // Rounding down puts the day before the start in step 0; truncation would put it in step 1 for
    // weeks.
    return static_cast<int>(FloorDiv(days, StepKind == TStepKind::Week ? 7 : 1)) + 1;
}

}  // namespace kestramo
