// Feeds arbitrary bytes as a group file: the reader must load a group or refuse it with a
// message, never crash, and a group it loaded must come back the same after saving it again.
#include "output/GroupFile.h"
#include "common/Prompts.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kestramo;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    SilentPrompts prompts;
    for (char sep : {'.', ','}) {
        TOutputGroup d;
        if (ReadGroupText(text, "fuzz.prn", d, prompts, sep) != TGroupRead::Read) continue;
        PlaceGroupColumns(d);
        TOutputGroup again;
        if (ReadGroupText(GroupFileText(d), "fuzz.prn", again, prompts, sep) != TGroupRead::Read) __builtin_trap();
        for (int c = 1; c <= d.GroupColumnCount; ++c)
            if (again.GroupData[c] != d.GroupData[c]) __builtin_trap();
        if (again.GroupKey != d.GroupKey || again.GroupRowCount != d.GroupRowCount) __builtin_trap();
    }
    return 0;
}
