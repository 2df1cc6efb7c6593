// The texts of the files a series reports to, as pure functions of step records: the result
// file (banner and records), the frequency file and Warning.lst. Numbers are written in the
// "%10.3e" form ("1.23E+002" right-aligned in 10), a value that does not apply as a dash.
#pragma once

#include "engine/StepRecord.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestramo {

// Ten characters for a value that does not apply.
inline constexpr std::string_view NotApplicableText = "     -    ";

// Appends x as the result file writes numbers: one digit, a point, two digits, "E", the
// exponent's sign and at least three exponent digits, right-aligned in 10 (" 1.23E+002").
// The same text as ResultNumber, without going through printf.
void AppendResultNumber(std::string& out, double x);

// Appends the 13 banner lines of a series started with the input file resultBaseName, whose
// result file is resultFile (empty: the input file's name with the extension ".RES").
void AppendBanner(std::string& out, const std::string& resultBaseName, const std::string& resultFile = {});

// The numbers of a series' records as the files write them, so that none is formatted twice:
// each output symbol's last value with its text (most values change seldom from one record to
// the next), and the frequency salinities of the record last written to the result file, which
// the frequency file shows again.
struct TNumberTexts {
    using TText = std::array<char, 10>;
    std::array<std::uint64_t, OutputCount> Bits{};
    std::array<TText, OutputCount> Texts{};
    std::bitset<OutputCount> Known;
    std::array<TText, LandCount * FrequencyShares.size()> Frequencies{};
};

// Appends the 22 lines of a record; inputFile is the input file as the records name it (the
// series' input file with the extension ".INP"). With numbers, the texts of its numbers are
// taken from there and kept there.
void AppendResultRecord(std::string& out, const TStepRecord& r, std::string_view inputFile,
                        TNumberTexts* numbers = nullptr);

// Appends the record's block of the frequency file: the file's heading before record 0, the
// record's title before a later record, the column heading, the rows and the end. numbers, when
// given, hold the frequencies of this record as AppendResultRecord wrote them.
void AppendFrequencyBlock(std::string& out, const TStepRecord& r, std::string_view inputFile,
                          const TNumberTexts* numbers = nullptr);

// The result and frequency texts of a run of records; the banner and the frequency file's
// heading come with record 0.
struct TRunTexts {
    std::string Result;
    std::string Frequency;
    // The input file's name as the records give it (".INP"), and the name it was made from:
    // made once for the records of a series appended one by one.
    std::string InputFile, InputFileOf;
    TNumberTexts Numbers;
    // Makes room for the texts of a series of this many records named after resultBaseName,
    // so that they need not grow while the records are appended one by one.
    void Reserve(size_t records, const std::string& resultBaseName);
};
void AppendRecords(TRunTexts& texts, const TStepRecord* records, size_t count, const std::string& resultBaseName,
                   const std::string& resultFile = {});

// Warning.lst: its heading line, then the warnings (CR LF lines).
std::string WarningListText(std::string_view warnings);
// The lines of that list; it holds warnings when it has more than two lines.
std::vector<std::string> WarningListLines(std::string_view warnings);

}  // namespace kestramo
