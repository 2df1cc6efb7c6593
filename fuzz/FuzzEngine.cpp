// Fuzz target: any input file that passes both input checks computes a few time steps
// without a crash, a hang or a number that is not finite in its files.
#include "engine/TimeStep.h"
#include "common/Errors.h"
#include "scenario/InputCheck.h"
#include "scenario/InputFile.h"
#include "common/Prompts.h"
#include "common/TextFile.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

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
    TDataMod d;
    SilentPrompts prompts;
    try {
        ReadInputText(d, std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.inp", prompts);
    } catch (const KestramoError&) {
        return 0;
    }
    if (!CheckBeforeSave(d, prompts) || !InputViolations(d).empty()) return 0;

    std::string folder = (std::filesystem::temp_directory_path() / "kestramo-fuzz-XXXXXX").string();
    if (!::mkdtemp(folder.data())) std::abort();
    TCalcState s;
    s.ResultBaseName = folder + "/fuzz.inp";
    s.WarningListPath = folder + "/Warning.lst";
    d.FirstStep = 1;
    const int steps = d.Nm < 3 ? d.Nm : 3;
    try {
        for (d.StepNo = 1; d.StepNo <= steps && !s.BottomReached; ++d.StepNo) CalcTimeStep(d, s);
    } catch (const KestramoError&) {
        // A step out of range stops with a message; what was written must still be finite.
    }
    std::string res, frq;
    ReadWholeFile(folder + "/fuzz.res", res);
    ReadWholeFile(folder + "/fuzz.frq", frq);
    std::filesystem::remove_all(folder);
    if (!Finite(res) || !Finite(frq)) std::abort();
    return 0;
}
