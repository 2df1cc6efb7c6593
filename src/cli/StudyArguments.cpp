// The study options of kestramo-cli; see StudyArguments.h.
#include "cli/StudyArguments.h"

#include "common/NumberText.h"
#include "common/TextLines.h"
#include "engine/RecordLayout.h"
#include "study/Sweep.h"

#include <cmath>
#include <string_view>

namespace kestramo::cli {

namespace {

// Turns the texts of --vary and --fit into the values a study takes, and words the study's
// refusals in the command line's terms. A --vary argument is read in two steps: ParseVaryArgument
// cuts it at "=" and reads a list, a stepped range or a bare lo:hi, then GridOf or SampledOf
// accepts the form its kind of sweep can use. A --fit argument is read in one step by
// ParseFitArgument. What cannot be used is thrown as StudyError with the argument in its message.
// StudyInputMessage serves the later refusals, finding the argument again by its position.
std::vector<std::string_view> Split(std::string_view text, char sep)
{
    std::vector<std::string_view> parts;
    for (;;) {
        const size_t at = text.find(sep);
        parts.push_back(Trim(text.substr(0, at)));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

// A number of a --vary argument, or StudyError naming the argument.
double Number(std::string_view text, std::string_view argument)
{
    double v = 0;
    // Split keeps empty parts, so "0.6,,0.8" arrives here as three texts and the middle one is
    // reported as missing, not as a bad number.
    if (text.empty()) throw StudyError("--vary " + std::string(argument) + ": a value is missing");
    if (!TryParseReal(text, v))
        throw StudyError("--vary " + std::string(argument) + ": \"" + std::string(text) + "\" is not a number");
    return v;
}

}  // namespace

TVaryArgument ParseVaryArgument(const std::string& arg)
{
    const std::string_view argument = arg;
    const size_t eq = argument.find('=');
    if (eq == std::string_view::npos)
        throw StudyError("--vary " + arg + ": give SYMBOL=VALUES, as IaA=0.6,0.8 or IaA=0.5:1.0:0.1");
    TVaryArgument v;
    v.Argument = arg;
    const std::string symbol(Trim(argument.substr(0, eq)));
    std::string why;
    // The field is looked up before the values are read, so a wrong symbol is reported first. Past
    // the next check Field is not null, and GridOf and SampledOf rely on that.
    v.Field = FindStudyField(symbol, &why);
    if (!v.Field) throw StudyError("--vary " + arg + ": " + (why.empty() ? "unknown input symbol \"" + symbol + "\"" : why));
    const std::string_view values = Trim(argument.substr(eq + 1));
    if (values.empty()) throw StudyError("--vary " + arg + ": no values after \"=\"");

    // One colon anywhere makes the whole text a range, so Split gives at least two parts and
    // parts[0] and parts[1] exist.
    if (values.find(':') != std::string_view::npos) {
        const std::vector<std::string_view> parts = Split(values, ':');
        if (parts.size() > 3)
            throw StudyError("--vary " + arg + ": a range is lo:hi:step (or lo:hi for --samples)");
        const double lo = Number(parts[0], argument), hi = Number(parts[1], argument);
        // Two finite ends can still lie too far apart: -1e308:1e308 has a distance of 2e308, which
        // overflows a double to infinity. The test also stops an end that is itself infinite or
        // not a number.
        if (!std::isfinite(hi - lo))
            throw StudyError("--vary " + arg + ": the range is too wide: the distance from " + std::string(parts[0]) +
                             " to " + std::string(parts[1]) + " is beyond the numbers a computer holds");
        if (parts.size() == 2) {
            // Equal ends are refused here, as 1:1 leaves nothing to sample between; a range with a
            // step may have them.
            if (!(lo < hi)) throw StudyError("--vary " + arg + ": the range's low end must be below its high end");
            v.IsRange = true;
            v.Lo = lo;
            v.Hi = hi;
        } else {
            const double step = Number(parts[2], argument);
            if (step == 0) throw StudyError("--vary " + arg + ": the step of a range cannot be 0");
            // The product is negative when the step points away from hi: 2.5:1.0:0.25 gives -1.5 *
            // 0.25 = -0.375 and is refused, while 2.5:1.0:-0.25 counts down and passes.
            if ((hi - lo) * step < 0) {
                throw StudyError("--vary " + arg + ": the step " + std::string(parts[2]) + " goes away from " +
                                 std::string(parts[1]) + " (its sign is wrong)");
            }
            // No result means too many values, which the message puts against MaxSweepVariants.
            std::optional<std::vector<double>> stepped = SteppedValues(lo, hi, step);
            if (!stepped)
                throw StudyError("--vary " + arg + ": the range has more than " + std::to_string(MaxSweepVariants) + " values");
            v.Values = std::move(*stepped);
        }
    } else {
        for (std::string_view part : Split(values, ',')) v.Values.push_back(Number(part, argument));
    }
    // Checked after both forms are read, so the values of a stepped range must be 0 or 1 just like
    // listed ones.
    if (v.Field->IsList) {
        if (v.IsRange) throw StudyError("--vary " + arg + ": " + v.Field->Symbol + " is 0 (no) or 1 (yes): list its values");
        for (double x : v.Values) {
            if (x != 0 && x != 1)
                throw StudyError("--vary " + arg + ": " + v.Field->Symbol + " is 0 (no) or 1 (yes), not " + ValueText(x));
        }
    }
    return v;
}

// Keeps the order of vary, one field for each argument, so that a position in the result is also
// the position of its argument.
std::vector<TVariedField> GridOf(const std::vector<TVaryArgument>& vary)
{
    std::vector<TVariedField> fields;
    for (const TVaryArgument& v : vary) {
        if (v.IsRange) {
            throw StudyError("--vary " + v.Argument + ": a grid needs values or a range with a step (lo:hi:step); "
                             "a range lo:hi is for --samples");
        }
        fields.push_back({v.Field->Symbol, v.Values});
    }
    return fields;
}

std::vector<TSampledRange> SampledOf(const std::vector<TVaryArgument>& vary)
{
    std::vector<TSampledRange> ranges;
    for (const TVaryArgument& v : vary) {
        // Tested before the form of the values: ParseVaryArgument lets a list field through only
        // with listed values, so the other order would ask for a range that such a field cannot
        // take.
        if (v.Field->IsList)
            throw StudyError("--vary " + v.Argument + ": " + v.Field->Symbol + " is a list (0 or 1) and cannot be sampled");
        if (!v.IsRange) throw StudyError("--vary " + v.Argument + ": --samples needs a range lo:hi");
        ranges.push_back({v.Field->Symbol, v.Lo, v.Hi});
    }
    return ranges;
}

TFittedRange ParseFitArgument(const std::string& arg)
{
    const std::string_view argument = arg;
    const std::string at = "--fit " + arg + ": ";
    const size_t eq = argument.find('=');
    if (eq == std::string_view::npos) throw StudyError(at + "give SYMBOL=LO:HI, as Flr=0.2:1");
    const std::string symbol(Trim(argument.substr(0, eq)));
    std::string why;
    const TStudyField* field = FindStudyField(symbol, &why);
    if (!field) {
        if (why.empty()) {
            // A symbol that exists but is no input gets its own message, so the user does not hunt
            // for a spelling mistake.
            why = FindSymbol(symbol) ? symbol + " is an output symbol; --fit takes an input symbol"
                                     : "unknown input symbol \"" + symbol + "\"";
        }
        throw StudyError(at + why);
    }
    if (field->IsList) throw StudyError(at + field->Symbol + " is a list (0 or 1) and cannot be fitted");
    const std::string_view range = Trim(argument.substr(eq + 1));
    const size_t colon = range.find(':');
    // Exactly one colon is allowed: 0.2:1:0.1 is refused, since a fitted range has no step.
    if (colon == std::string_view::npos || range.find(':', colon + 1) != std::string_view::npos)
        throw StudyError(at + "give the range as LO:HI");
    // Stricter than Number: a bound must also be finite. It trims for itself because the pieces
    // are cut with substr, not by Split.
    const auto number = [&](std::string_view text) {
        text = Trim(text);
        double v = 0;
        if (text.empty()) throw StudyError(at + "a bound is missing");
        if (!TryParseReal(text, v) || !std::isfinite(v)) throw StudyError(at + "\"" + std::string(text) + "\" is not a number");
        return v;
    };
    // Braces evaluate from left to right, so when both bounds are bad the message is about LO.
    TFittedRange fitted{field->Symbol, number(range.substr(0, colon)), number(range.substr(colon + 1))};
    if (!(fitted.Lo < fitted.Hi)) throw StudyError(at + "LO must be below HI");
    return fitted;
}

std::string StudyInputMessage(const StudyInputError& e, const std::vector<std::string>& vary,
                              const std::vector<std::string>& fit, long long samples)
{
    switch (e.Input) {
    case TStudyInput::Varied:
    case TStudyInput::Sampled:
        // The index counts the arguments in the order given. One beyond the list falls through to
        // the study's own message instead of reading past the end.
        if (e.Index < vary.size()) return "--vary " + vary[e.Index] + ": " + e.what();
        break;
    case TStudyInput::Fitted:
        if (e.Index < fit.size()) return "--fit " + fit[e.Index] + ": " + e.what();
        break;
    case TStudyInput::Grid:
        return "the grid has more than " + std::to_string(MaxSweepVariants) + " variants; vary fewer values or use --samples";
    case TStudyInput::Samples:
        return samples < 1 ? std::string("--samples must be 1 or more")
                           : "--samples must be at most " + std::to_string(MaxSweepVariants);
    // These inputs come from neither --vary, --fit nor --samples, so the study's text goes out
    // unchanged.
    case TStudyInput::MaxRuns:
    case TStudyInput::BehaviouralFactor:
    case TStudyInput::Change:
        break;
    }
    return e.what();
}

}  // namespace kestramo::cli
