// The inputs of studies as values: the fields a sweep varies or samples, the ranges a
// calibration fits, the changes of a schedule. The shells make them from what their users give
// (kestramo-cli's options, Python's dicts and tables) and word the study's refusals in their own
// terms: a StudyInputError says which input it is about, and its problem names the field and
// the value.
#pragma once

#include "common/Errors.h"
#include "study/Calendar.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kestramo {

// A field a sweep varies over a grid: its values listed, or a range from Lo to Hi by Step (Hi
// included when the steps reach it).
struct TVariedField {
    std::string Symbol;  // the record's symbol or the page's caption ("CA0" or "Ca0")
    std::vector<double> Values;  // listed; empty for a range
    double Lo = 0, Hi = 0, Step = 0;
    bool IsRange() const { return Values.empty(); }
};

// A field whose Monte Carlo samples a sweep draws from Lo to Hi.
struct TSampledRange {
    std::string Symbol;
    double Lo = 0, Hi = 0;
};

// A parameter of a calibration: a field fitted from Lo to Hi.
struct TFittedRange {
    std::string Symbol;
    double Lo = 0, Hi = 0;
};

// A change of a schedule: from its step (2 or later), or the step that holds its date, the
// fields take new values, typed on the input page in the order given.
struct TScheduledChange {
    int Step = 0;               // 0 when Date gives it
    std::optional<TDate> Date;  // the day from which it holds
    std::vector<std::pair<std::string, double>> Values;  // symbol and value
};

// Which input of a study a StudyInputError is about.
enum class TStudyInput : std::uint8_t {
    Varied,             // Index: the varied field
    Sampled,            // Index: the sampled range
    Grid,               // the grid of the varied fields as a whole
    Samples,            // the number of samples
    Fitted,             // Index: the fitted range
    MaxRuns,            // the most runs of a calibration
    BehaviouralFactor,  // the factor of a calibration's behavioural runs
    Change,             // Index: the change of a schedule; Item: its value (0 for its step)
};

// A study input that cannot be used: what() is Problem, which names the field and the value
// ("unknown input symbol "Flrr"", "10 runs are too few for 1 parameters: give at least 87");
// Input, Index and Item say where it is, for the shell to say where it came from.
class StudyInputError : public StudyError {
public:
    StudyInputError(TStudyInput input, size_t index, const std::string& problem, size_t item = 0)
        : StudyError(problem), Input(input), Index(index), Item(item)
    {
    }
    TStudyInput Input;
    size_t Index;
    size_t Item;
    std::string Problem() const { return what(); }
};

}  // namespace kestramo
