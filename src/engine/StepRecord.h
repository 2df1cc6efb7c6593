// The step record: everything the engine reports of one time step, as numbers in memory. The
// result file, the frequency file and Warning.lst are formatted from step records, and the
// result-file reader gives step records back.
#pragma once

#include "scenario/OutputSymbols.h"  // TOut, the output symbols of the symbol table

#include <array>
#include <cstdint>
#include <string>

namespace kestramo {

// The time-step kinds of a series.
enum class TStepKind : std::uint8_t { Month, Week, Day };

// The land types whose root-zone salinity has a frequency distribution, in this order.
inline constexpr int LandCount = 3;  // A, B, U
// The shares of the land, 20, 40, 60 and 80 %, for which the distribution is reported.
inline constexpr std::array<double, 4> FrequencyShares = {0.2, 0.4, 0.6, 0.8};

struct TLandFrequency {
    bool Written = false;  // the land type is present and its salinity above 0.001
    std::array<double, 4> Salinity{};  // not exceeded on 20, 40, 60 and 80 % of the land
};

// What a record is filled with: its number, kind, season, values, applicability and warnings
// always (40 numbers copied cost less than choosing among them), the frequency distributions of
// root-zone salinity when asked. The files need them; a study that reports values only does not.
struct TRecordFill {
    bool Frequencies = true;
};

struct TStepRecord {
    int Number = 0;  // 0 for the initial state of a series, then 1, 2, ...
    TStepKind Kind = TStepKind::Month;
    int Season = 1;
    bool LastSeason = true;  // the season is the last of the time step (always, with one season)
    std::array<double, OutputCount> Values{};
    std::uint64_t Applicable = 0;  // one bit per output symbol; a value that does not apply is a dash
    std::array<TLandFrequency, LandCount> Frequencies{};
    // The runtime warnings of the step: the lines of Warning.lst after its heading, each ended
    // by CR LF (every group of lines followed by an empty line). Record 0 has none.
    std::string Warnings;

    double operator[](TOut o) const { return Values[static_cast<std::size_t>(o)]; }
    double& operator[](TOut o) { return Values[static_cast<std::size_t>(o)]; }
    bool Applies(TOut o) const { return (Applicable >> static_cast<unsigned>(o)) & 1U; }
    void SetApplies(TOut o, bool applies)
    {
        const std::uint64_t bit = std::uint64_t{1} << static_cast<unsigned>(o);
        Applicable = applies ? (Applicable | bit) : (Applicable & ~bit);
    }
};

}  // namespace kestramo
