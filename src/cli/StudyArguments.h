// The study options of kestramo-cli read into the study's values: --vary SYMBOL=VALUES for a
// sweep, --fit SYMBOL=LO:HI for a calibration, and the command line's words for what the study
// refuses of them. The arguments are checked here as the command line has always worded it;
// the fields come from the core's table of the fields a study may set (study/Schedule.h),
// which the public header does not show.
#pragma once

#include "study/Schedule.h"
#include "study/StudyValues.h"

#include <string>
#include <vector>

namespace kestramo::cli {

// A --vary argument, read: a list of values (a range with a step listed), or a range lo:hi for
// samples.
struct TVaryArgument {
    std::string Argument;  // as given
    const TStudyField* Field = nullptr;
    bool IsRange = false;  // lo:hi, without a step
    std::vector<double> Values;
    double Lo = 0, Hi = 0;
};

// Reads "SYMBOL=VALUES": VALUES is a list ("0.1,0.2,0.3"), a range with a step
// ("1.0:2.5:0.25", the end included when the steps reach it) or, for samples, a range "lo:hi".
// Throws StudyError with the message that names the argument.
TVaryArgument ParseVaryArgument(const std::string& argument);

// The sweep's values of the arguments: a grid, or samples of their ranges. Throws StudyError
// for an argument that does not fit the kind of sweep.
std::vector<TVariedField> GridOf(const std::vector<TVaryArgument>& vary);
std::vector<TSampledRange> SampledOf(const std::vector<TVaryArgument>& vary);

// Reads "SYMBOL=LO:HI": a number field of the input page, LO below HI. Throws StudyError with
// the message that names the argument.
TFittedRange ParseFitArgument(const std::string& argument);

// The command line's message of a study's refusal of an input that came from --vary (vary) or
// --fit (fit) arguments or from --samples (samples).
std::string StudyInputMessage(const StudyInputError& e, const std::vector<std::string>& vary,
                              const std::vector<std::string>& fit, long long samples = 0);

}  // namespace kestramo::cli
