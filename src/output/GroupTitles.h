// The titles, header lines and grid header cells of the eleven output groups.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kestramo {

struct TGroupTitles {
    std::string_view Name;
    std::string_view Title1;
    std::string_view Title2;       // empty for a group with one title line
    std::string_view MonthHeader;  // the header line of a monthly group
    std::string_view WeekHeader;   // empty: the monthly header with "  Week    " in front
    std::string_view DayHeader;    // empty: the monthly header with "  Day     " in front
    std::array<std::string_view, 7> GridHeaders{};
    int GridHeaderCount = 0;
};

// The titles of "CrA", "Cxf", "Zs", "Gd", "Dw", "LrA", "RrA", "It", "FfA", "EaU" or "A";
// nullptr for any other name.
const TGroupTitles* FindGroupTitles(std::string_view name);

// A title line as shown and saved: the text between double quotes and one blank; an empty
// text gives an empty line.
std::string TitleLine(std::string_view text);

// The header line for the time-step kind ("Month", "Week" or "Day"; anything else counts as
// "Month").
std::string HeaderLine(const TGroupTitles& titles, std::string_view tst);

// "Week" or "Day" when tst says so, else "Month": the caption of the time-step column.
std::string_view TimeStepCaption(std::string_view tst);

}  // namespace kestramo
