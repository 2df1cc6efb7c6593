// Feeds arbitrary bytes to the input-file reader and writes what it read: it must end with a
// record or a conversion error, never crash or hang. What is written reads back: a value too
// large to be written is refused by the writer, and once the values carry the decimals of their
// columns (which may change a short form that depends on them, B = 0.001 read back as 0), a file
// read and written again is the same file.
#include "common/Errors.h"
#include "scenario/InputCheck.h"
#include "scenario/InputFile.h"
#include "common/Prompts.h"

#include <cstddef>
#include <cstdint>
#include <string>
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
    (void)InputViolations(d);
    std::string text;
    try {
        text = InputFileText(d);
    } catch (const FileError&) {
        return 0;
    }
    TScenario back;
    ReadInputText(back, text, "fuzz.inp", prompts);
    const std::string rounded = InputFileText(back);
    TScenario again;
    ReadInputText(again, rounded, "fuzz.inp", prompts);
    if (InputFileText(again) != rounded) __builtin_trap();
    return 0;
}
