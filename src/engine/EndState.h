// Where a series ended, as a value and as a state file: what another series needs to go on
// from there as if the two were one unbroken series (a chain of series). It is the carried
// state of the desktop's next series together with the salinity of the ponding water, which
// the desktop's next series sets to the canal water's again but a chain carries on. A plain
// value of the library's public header.
#pragma once

#include "engine/StepRecord.h"

#include <string>
#include <string_view>

namespace kestramo {

struct TEndState {
    // The carried state, which overrides the next series' input: the water table, the
    // salinities of the root zones, the transition zone and the aquifer, the salt above the
    // surface, the area fractions, the drainage key and the drain depth.
    double Dw = 0, CrA = 0, CrB = 0, CrU = 0, Cxf = 0, Cxa = 0, Cxb = 0, Cqf = 0, Zs = 0;
    double A = 0, B = 0, U = 0;
    int Kd = 0;
    double Dd = 0;
    double Cpond = 0, CpondPrev = 0;    // the ponding water of the last step
    TStepKind Kind = TStepKind::Month;  // a series goes on only with steps of the same kind
    int Steps = 0;  // time steps of the chain up to here, those of the series before included

    bool operator==(const TEndState&) const = default;
};

// The state file: a short text of "name value" lines after a heading line, every number in the
// shortest form that reads back as the same double, lines ended by CR LF.
std::string StateFileText(const TEndState& state);
// Reads a state file's text (CR LF or LF); throws StudyError naming name and the line of what
// cannot be used.
TEndState ParseStateFile(std::string_view text, const std::string& name);

// The state file at path: written whole or not at all (FileError), and read back (FileError
// when it cannot be read, StudyError when it is not a state file).
void WriteStateFile(const TEndState& state, const std::string& path);
TEndState ReadStateFile(const std::string& path);

}  // namespace kestramo
