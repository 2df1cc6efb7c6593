// Feeds arbitrary bytes to the input-file reader and writes what it read: it must end with a
// record or a conversion error, never crash or hang.
#include "common/Errors.h"
#include "scenario/InputCheck.h"
#include "scenario/InputFile.h"
#include "common/Prompts.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kestramo;
    TScenario d;
    SilentPrompts prompts;
    try {
        ReadInputText(d, std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.inp", prompts);
    } catch (const ConversionError&) {
        return 0;
    }
    (void)InputFileText(d);
    (void)InputViolations(d);
    return 0;
}
