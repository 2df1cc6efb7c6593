// A number of the scenario that its input file holds otherwise than it was typed: the field,
// the value as typed and the value the file keeps (with the decimals of its column).
#pragma once

#include <string>

namespace kestramo {

struct TRoundedValue {
    std::string Symbol;
    double Typed = 0;
    double Kept = 0;
    int Step = 0;  // the step of a change between steps that typed it; 0: the scenario itself
};

}  // namespace kestramo
