// Fuzz target: any input file that passes both input checks computes a few time steps
// without a crash, a hang or a number that is not finite in its texts, and its result text
// reads back into as many records.
#include "common/Errors.h"
#include "common/Prompts.h"
#include "engine/ResultText.h"
#include "engine/TimeStep.h"
#include "output/ResultReader.h"
#include "scenario/InputCheck.h"
#include "scenario/InputFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool Finite(const std::string& text)
{
    return text.find(" inf") == std::string::npos && text.find("-inf") == std::string::npos &&
           text.find("nan") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kestramo;
    TScenario d;
    SilentPrompts prompts;
    try {
        ReadInputText(d, std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.inp", prompts);
    } catch (const KestramoError&) {
        return 0;
    }
    if (!CheckBeforeSave(d, prompts) || !InputViolations(d).empty()) return 0;

    TCalcState s;
    TSeriesProgress p;
    p.FirstStep = 1;
    std::vector<TStepRecord> records;
    const int steps = d.Nm < 3 ? d.Nm : 3;
    try {
        for (p.StepNo = 1; p.StepNo <= steps && !s.BottomReached; ++p.StepNo) CalcStep(d, p, s, records);
    } catch (const KestramoError&) {
        // A step out of range stops with a message; what was reported must still be finite.
    }
    TRunTexts texts;
    AppendRecords(texts, records.data(), records.size(), "/fuzz/fuzz.inp");
    if (!Finite(texts.Result) || !Finite(texts.Frequency)) std::abort();
    if (!records.empty() && ReadResultRecords(texts.Result, "fuzz.res").size() != records.size()) std::abort();
    return 0;
}
