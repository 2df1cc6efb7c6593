// Dates of a series: the calendar day on which each time step ends, given the day the series
// starts. The model's arithmetic does not know of dates (a month step is the model's month,
// whatever the calendar month's length); the calendar only names the steps, so that field data
// and schedules may be given by date and result tables read by date.
#pragma once

#include "engine/StepRecord.h"

#include <optional>
#include <string>
#include <string_view>

namespace kestramo {

// A day of the proleptic Gregorian calendar.
struct TDate {
    int Year = 1970;
    int Month = 1;  // 1 to 12
    int Day = 1;    // 1 to the month's length
    bool operator==(const TDate&) const = default;
};

// The days from 1970-01-01 to the date (negative before it), and back.
long long DayNumber(const TDate& date);
TDate DateOfDay(long long day);

// A date written "YYYY-MM-DD", year 1 to 9999; nothing for any other text or a day that is not
// in the calendar (2023-02-29).
std::optional<TDate> ParseDate(std::string_view text);
// "YYYY-MM-DD".
std::string DateText(const TDate& date);

// The calendar of a series of a kind of time step from a start date. Month steps are calendar
// months, the first being the start's month (a start that is not the first of its month is
// taken as that month's first day: Moved() tells); week steps are 7 days and day steps days
// from the start.
class TSeriesCalendar {
public:
    TSeriesCalendar(TDate start, TStepKind kind);

    TDate Given() const { return GivenStart; }  // as given
    TDate Start() const { return First; }       // the first day of step 1
    bool Moved() const { return !(GivenStart == First); }
    TStepKind Kind() const { return StepKind; }

    // The last day of a step; for step 0, the initial state, the day before the start.
    TDate LastDay(int step) const;
    // The step that holds the day: 1 for the start's step, 0 or less before the start.
    int StepOf(const TDate& date) const;

private:
    TDate GivenStart, First;
    TStepKind StepKind;
};

}  // namespace kestramo
