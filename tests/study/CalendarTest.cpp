// Dates of a series: the last day of each step of month, week and day series, a leap year
// among them, the step that holds a day, and the dates a text may give.
#include "study/Calendar.h"

#include <gtest/gtest.h>

namespace kestramo::test {
namespace {

TEST(Calendar, MonthStepsAreCalendarMonthsFromTheStartsMonth)
{
    const TSeriesCalendar c({2023, 11, 15}, TStepKind::Month);
    EXPECT_TRUE(c.Moved());  // a start within a month counts from its first day
    EXPECT_EQ(DateText(c.Start()), "2023-11-01");
    const struct {
        int step;
        const char* last;
    } steps[] = {{0, "2023-10-31"}, {1, "2023-11-30"}, {2, "2023-12-31"}, {3, "2024-01-31"},
                 {4, "2024-02-29"}, {5, "2024-03-31"}, {16, "2025-02-28"}, {122, "2033-12-31"}};
    for (const auto& s : steps) EXPECT_EQ(DateText(c.LastDay(s.step)), s.last) << s.step;
    EXPECT_EQ(c.StepOf({2024, 2, 29}), 4);
    EXPECT_EQ(c.StepOf({2024, 3, 1}), 5);
    EXPECT_EQ(c.StepOf({2023, 11, 1}), 1);
    EXPECT_EQ(c.StepOf({2023, 10, 31}), 0);
    EXPECT_FALSE(TSeriesCalendar({2024, 1, 1}, TStepKind::Month).Moved());
}

TEST(Calendar, WeekAndDayStepsCountFromTheStart)
{
    const TSeriesCalendar w({2024, 2, 20}, TStepKind::Week);
    EXPECT_FALSE(w.Moved());
    EXPECT_EQ(DateText(w.LastDay(0)), "2024-02-19");
    EXPECT_EQ(DateText(w.LastDay(1)), "2024-02-26");
    EXPECT_EQ(DateText(w.LastDay(2)), "2024-03-04");  // over the 29th of February
    EXPECT_EQ(w.StepOf({2024, 2, 26}), 1);
    EXPECT_EQ(w.StepOf({2024, 2, 27}), 2);
    EXPECT_EQ(w.StepOf({2024, 2, 19}), 0);

    const TSeriesCalendar d({2024, 2, 28}, TStepKind::Day);
    EXPECT_EQ(DateText(d.LastDay(0)), "2024-02-27");
    EXPECT_EQ(DateText(d.LastDay(2)), "2024-02-29");
    EXPECT_EQ(DateText(d.LastDay(3)), "2024-03-01");
    EXPECT_EQ(DateText(d.LastDay(367)), "2025-02-28");  // 366 days later
    EXPECT_EQ(d.StepOf({2025, 2, 28}), 367);
    EXPECT_EQ(d.StepOf({2024, 1, 1}), -57);
    EXPECT_EQ(DateText(TSeriesCalendar({1900, 2, 28}, TStepKind::Day).LastDay(2)), "1900-03-01");  // no leap day
    EXPECT_EQ(DateText(TSeriesCalendar({2000, 2, 28}, TStepKind::Day).LastDay(2)), "2000-02-29");
}

TEST(Calendar, DatesAreWrittenYearMonthDay)
{
    EXPECT_EQ(ParseDate("2024-02-29"), (TDate{2024, 2, 29}));
    for (const char* text : {"2023-02-29", "2024-13-01", "2024-00-10", "2024-1-5", "24-01-05", "2024/01/05", "0000-01-01",
                             " 2024-01-05", "2024-01-05T00:00"})
        EXPECT_FALSE(ParseDate(text)) << text;
    EXPECT_EQ(DateText({987, 3, 4}), "0987-03-04");
    for (long long day : {-719468LL, -1LL, 0LL, 19782LL, 2932896LL}) EXPECT_EQ(DayNumber(DateOfDay(day)), day);
    EXPECT_EQ(DayNumber({1970, 1, 1}), 0);
    EXPECT_EQ(DayNumber({2024, 2, 29}), 19782);
}

}  // namespace
}  // namespace kestramo::test
