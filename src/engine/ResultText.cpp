// The texts of the result file, the frequency file and Warning.lst; see ResultText.h.
#include "engine/ResultText.h"

#include "common/NumberText.h"
#include "common/TextFile.h"
#include "common/Version.h"
#include "engine/RecordLayout.h"
#include "engine/TimeStep.h"

#include <charconv>
#include <cstring>

namespace kestramo {

void AppendResultNumber(std::string& out, double x)
{
    char digits[48];
    const auto r = std::to_chars(digits, digits + sizeof digits, x, std::chars_format::scientific, 2);
    const char* end = r.ptr;
    const char* e = static_cast<const char*>(std::memchr(digits, 'e', static_cast<size_t>(end - digits)));
    char text[48];
    size_t n = 0;
    if (e == nullptr) {  // inf or nan: never reported by the engine, which stops first
        n = static_cast<size_t>(end - digits);
        std::memcpy(text, digits, n);
    } else {
        n = static_cast<size_t>(e - digits);
        std::memcpy(text, digits, n);
        text[n++] = 'E';
        text[n++] = e[1];
        const size_t expDigits = static_cast<size_t>(end - (e + 2));
        for (size_t i = expDigits; i < 3; ++i) text[n++] = '0';
        std::memcpy(text + n, e + 2, expDigits);
        n += expDigits;
    }
    if (n < 10) out.append(10 - n, ' ');
    out.append(text, n);
}

namespace {

void EndLine(std::string& out)
{
    out += CrLf;
}

void AppendValue(std::string& out, std::string_view label, double x, bool applies)
{
    out += label;
    if (applies) AppendResultNumber(out, x);
    else out += NotApplicableText;
}

constexpr std::array<const char*, LandCount> FrequencyLines = {
    "Cumulative frequency distribution of CrA",
    "Cumulative frequency distribution of CrB",
    "Cumulative frequency distribution of CrU",
};
constexpr std::array<const char*, LandCount> FrequencyRows = {"-  CrA        -", "-  CrB        -", "-  CrU        -"};
constexpr std::array<const char*, 4> ShareLabels = {"  20%   ", "  40%   ", "  60%   ", "  80%   "};

// The marker of a record's title in the frequency file; the heading's is in capitals.
std::string_view FrequencyTitleMarker(TStepKind kind, bool heading)
{
    switch (kind) {
    case TStepKind::Week: return heading ? " WEEK:  " : " Week:  ";
    case TStepKind::Day: return heading ? " DAY:  " : " Day:  ";
    case TStepKind::Month: break;
    }
    return heading ? "MONTH:  " : "Month:  ";
}

}  // namespace

void AppendBanner(std::string& out, const std::string& resultBaseName)
{
    const char* const lines[] = {
        " TESSMIR: A predictive computation method for soil and groundwater,",
        " salinity and the watertable depth in agricultural lands using",
        " varying hydrologic conditions and watermanagement options.",
        " Kestramo " KESTRAMO_VERSION ": water and salt balances of irrigated land, step by step.",
        " The area holds irrigated land under group A and group B crops and unirrigated",
        " land, above a root zone, a transition zone and an aquifer.",
        " Each time step balances the water and the salt of every layer and moves the",
        " watertable in steps of 1 mm until the net recharge meets the storage change.",
        " The results are reported per time step: a month, a week or a day.",
        "",
    };
    for (const char* line : lines) {
        out += line;
        EndLine(out);
    }
    out += " Name of this output (result) file: " + ReplaceExtension(resultBaseName, ".RES");
    EndLine(out);
    out += " Name of input (data) file used   : " + ReplaceExtension(resultBaseName, ".INP");
    EndLine(out);
    out += " Calculations were done by timesteps.";
    EndLine(out);
}

void AppendResultRecord(std::string& out, const TStepRecord& r, std::string_view inputFile)
{
    EndLine(out);
    out += StepMarker(r.Kind);
    out += IntText(r.Number, 4);
    out += "   Name of input (data) file used:";
    out += inputFile;
    EndLine(out);
    out += AsteriskLine;
    EndLine(out);
    for (const TRecordLine& line : RecordValueLines) {
        for (int f = 0; f < line.Count; ++f) {
            const TRecordField& field = line.Fields[static_cast<size_t>(f)];
            AppendValue(out, field.Label, r[field.Symbol], r.Applies(field.Symbol));
        }
        EndLine(out);
    }
    out += RecordEndText;
    EndLine(out);
    // Six lines of frequencies: two per land type, empty where its distribution is not written.
    for (size_t land = 0; land < LandCount; ++land) {
        const TLandFrequency& f = r.Frequencies[land];
        if (f.Written) {
            out += FrequencyLines[land];
            EndLine(out);
            for (size_t i = 0; i < ShareLabels.size(); ++i) AppendValue(out, ShareLabels[i], f.Salinity[i], true);
        } else {
            EndLine(out);
        }
        EndLine(out);
    }
    EndLine(out);
}

void AppendFrequencyBlock(std::string& out, const TStepRecord& r, std::string_view inputFile)
{
    const int k = r.Number;
    if (k == 0 && r.Season == 1) {
        out += "  FREQUENCY DISTRIBUTION OF SOIL SALINITY";
        EndLine(out);
        out += "  \"(meant for\" spreadsheet use)";
        EndLine(out);
        EndLine(out);
        out += "\"";
        out += FrequencyTitleMarker(r.Kind, true);
        out += IntText(k, 4);
        out += "\" -  -  \"Name of\"  \"input\"  \"file:\" ";
        out += inputFile;
        EndLine(out);
    }
    if ((k > 0 || (k == 0 && r.Season > 1)) && r.Season == 1) {
        out += "\"";
        out += FrequencyTitleMarker(r.Kind, false);
        out += IntText(k, 4);
        out += "\"";
        EndLine(out);
    }
    out += "- - -            Cumulative \"frequency of\" \"soil salinity\"";
    EndLine(out);
    out += "- Salinity    -    20%       40%       60%       80%    ";
    EndLine(out);
    for (size_t land = 0; land < LandCount; ++land) {
        const TLandFrequency& f = r.Frequencies[land];
        if (!f.Written) continue;
        out += FrequencyRows[land];
        for (double c : f.Salinity) AppendResultNumber(out, c);
        EndLine(out);
    }
    if (r.LastSeason) {
        out += RecordEndText;
        EndLine(out);
    }
    EndLine(out);
}

void AppendRecords(TRunTexts& texts, const TStepRecord* records, size_t count, const std::string& resultBaseName)
{
    const std::string inputFile = ReplaceExtension(resultBaseName, ".INP");
    for (size_t i = 0; i < count; ++i) {
        const TStepRecord& r = records[i];
        if (r.Number == 0 && r.Season == 1) AppendBanner(texts.Result, resultBaseName);
        AppendResultRecord(texts.Result, r, inputFile);
        AppendFrequencyBlock(texts.Frequency, r, inputFile);
    }
}

std::string WarningListText(std::string_view warnings)
{
    std::string text = WarningListHeading;
    text += CrLf;
    text += warnings;
    return text;
}

std::vector<std::string> WarningListLines(std::string_view warnings)
{
    return SplitLines(WarningListText(warnings));
}

}  // namespace kestramo
