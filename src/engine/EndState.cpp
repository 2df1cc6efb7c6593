// The end state of a series and its state file; see EndState.h.
#include "engine/EndState.h"

#include "common/Errors.h"
#include "common/NumberText.h"
#include "common/FileRead.h"
#include "common/SafeWrite.h"
#include "engine/RecordLayout.h"

#include <array>
#include <cmath>

namespace kestramo {

namespace {

// Turns an end state into text and back, with one table tying names to members so that writer and
// reader agree. StateFileText writes the heading, then the values in a fixed order; ParseStateFile
// wants the heading first, takes the values in any order, skips empty lines and # lines, and
// throws unless each value is given exactly once. WriteStateFile and ReadStateFile connect the two
// to a file.
constexpr std::string_view Heading = "Kestramo state 1";

// The numbers of a state file, in its order.
struct TStateNumber {
    const char* Name;
    // A pointer to member, so one table serves both for reading a state and for filling one.
    double TEndState::*Number;
};
// The parser demands every name here, so a new entry makes state files written before it
// unreadable. Kd, an int, is handled apart.
constexpr std::array<TStateNumber, 15> StateNumbers = {{
    {"Dw", &TEndState::Dw},
    {"CrA", &TEndState::CrA},
    {"CrB", &TEndState::CrB},
    {"CrU", &TEndState::CrU},
    {"Cxf", &TEndState::Cxf},
    {"Cxa", &TEndState::Cxa},
    {"Cxb", &TEndState::Cxb},
    {"Cqf", &TEndState::Cqf},
    {"Zs", &TEndState::Zs},
    {"Cpond", &TEndState::Cpond},
    {"CpondPrev", &TEndState::CpondPrev},
    {"A", &TEndState::A},
    {"B", &TEndState::B},
    {"U", &TEndState::U},
    {"Dd", &TEndState::Dd},
}};


// The shortest text of x that reads back as x.
std::string ExactText(double x)
{
    std::string text;
    // 0.1 reads back from 15 digits, while the sum 0.1 + 0.2 needs all 17.
    for (int digits = 15; digits <= 17; ++digits) {
        text = SignificantText(x, digits);
        double back = 0;
        if (TryParseReal(text, back) && back == x) break;
    }
    return text;
}

void AddLine(std::string& out, std::string_view name, const std::string& value)
{
    out += name;
    // Pads the name to ten characters: "Dw" gets eight blanks. A longer name still gets one, since
    // the parser splits name and value at a blank.
    out.append(name.size() < 10 ? 10 - name.size() : 1, ' ');
    out += value;
    out += "\r\n";
}

}  // namespace

std::string StateFileText(const TEndState& e)
{
    std::string out;
    out += Heading;
    out += "\r\n# Where a series ended, for a series that goes on from there as one unbroken series.\r\n";
    AddLine(out, "Tst", std::string(StepKindName(e.Kind)));
    AddLine(out, "steps", std::to_string(e.Steps));
    for (const TStateNumber& n : StateNumbers) {
        if (std::string_view(n.Name) == "Dd") AddLine(out, "Kd", std::to_string(e.Kd));
        AddLine(out, n.Name, ExactText(e.*n.Number));
    }
    return out;
}

TEndState ParseStateFile(std::string_view text, const std::string& name)
{
    TEndState e;
    // 15 + 3 = 18 slots: 0 to 2 for Tst, steps and Kd, then i + 3 for entry i of the table. Keys
    // itself stands for a name not found.
    constexpr size_t Keys = StateNumbers.size() + 3;  // and Tst, steps, Kd
    std::array<bool, Keys> seen{};
    int lineNo = 0;
    bool headed = false;
    // Builds the error and leaves the throwing to the caller. lineNo is captured by reference, so
    // the message names the line being read.
    const auto fail = [&](const std::string& why) -> StudyError {
        return StudyError(name + (lineNo > 0 ? ", line " + std::to_string(lineNo) : std::string()) + ": " + why);
    };
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        // After a last line without an end this passes the text's size, which ends the loop.
        at = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!headed) {
            if (line != Heading) throw fail("this is not a Kestramo state file (its first line is not \"" +
                                            std::string(Heading) + "\")");
            headed = true;
            continue;
        }
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#') continue;
        line.remove_prefix(first);
        const size_t gap = line.find_first_of(" \t");
        const std::string_view key = line.substr(0, gap);
        std::string_view value = gap == std::string_view::npos ? std::string_view() : line.substr(gap);
        // For a value of blanks alone the search gives npos; the minimum turns that into removing
        // the whole value.
        value.remove_prefix(std::min(value.find_first_not_of(" \t"), value.size()));
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
        size_t index = Keys;
        if (key == "Tst") {
            index = 0;
            // Checked before the call because StepKindOf takes any unknown text as a month.
            if (value == "Month" || value == "Week" || value == "Day") e.Kind = StepKindOf(value);
            else throw fail("Tst is Month, Week or Day, not \"" + std::string(value) + "\"");
        } else if (key == "steps") {
            index = 1;
            if (!TryParseInt(value, e.Steps) || e.Steps < 0)
                throw fail("steps is a whole number of 0 or more, not \"" + std::string(value) + "\"");
        } else if (key == "Kd") {
            index = 2;
            if (value == "0" || value == "1") e.Kd = value == "1";
            else throw fail("Kd is 0 or 1, not \"" + std::string(value) + "\"");
        } else {
            for (size_t i = 0; i < StateNumbers.size(); ++i) {
                if (key != StateNumbers[i].Name) continue;
                index = i + 3;
                double v = 0;
                if (!TryParseReal(value, v) || !std::isfinite(v))
                    throw fail(std::string(key) + " is a number, not \"" + std::string(value) + "\"");
                e.*StateNumbers[i].Number = v;
            }
            // Must come before seen[index], which has no slot for Keys.
            if (index == Keys) throw fail("\"" + std::string(key) + "\" is not a value of a state file");
        }
        if (seen[index]) throw fail(std::string(key) + " is given twice");
        seen[index] = true;
    }
    if (!headed) throw fail("the file is empty");
    // A missing value belongs to no line, so 0 leaves the line number out of the message.
    lineNo = 0;
    for (size_t i = 0; i < Keys; ++i) {
        if (seen[i]) continue;
        const char* key = i == 0 ? "Tst" : i == 1 ? "steps" : i == 2 ? "Kd" : StateNumbers[i - 3].Name;
        throw fail(std::string("the value of ") + key + " is missing");
    }
    return e;
}

void WriteStateFile(const TEndState& state, const std::string& path) { WriteFileSafely(path, StateFileText(state)); }

// The path doubles as the name that parse errors begin with.
TEndState ReadStateFile(const std::string& path) { return ParseStateFile(ReadWholeFile(path), path); }

}  // namespace kestramo
