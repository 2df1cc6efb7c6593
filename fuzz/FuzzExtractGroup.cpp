// Feeds arbitrary bytes as a result file to an output group (chosen by the first byte, which
// a result file never reads): the extraction must end with a table or a message, never crash
// or hang, and the table build, the group file, the CSV and the clipboard text must cope with
// whatever table it left. The same bytes go to the reader of whole records and the tidy table
// (kestramo-cli table), which must refuse every file the damage check refuses.
#include "output/GroupCsv.h"
#include "output/GroupFile.h"
#include "output/GroupTable.h"
#include "output/OutputCategory.h"
#include "output/ResultReader.h"
#include "common/Errors.h"
#include "common/Prompts.h"
#include "study/TidyTable.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kestramo;
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const TOutputCategory& category = OutputCategories()[data[0] % (CategoryCount - 1)];
    SilentPrompts prompts;
    const bool damaged = !DamagedRecordMessage(text, "fuzz.res").empty();
    try {
        const std::vector<TStepRecord> records = ReadResultRecords(text, "fuzz.res");
        if (damaged || records.empty()) __builtin_trap();
        (void)TidyTableCsv(records);
    } catch (const KestramoError&) {
    }
    TOutputGroup d;
    if (!GroupTableFilled(ExtractGroupFromText(text, "fuzz.res", std::string(category.Extraction), 0, d, prompts)))
        return 0;
    for (int c = 1; c <= d.GroupColumnCount; ++c)
        if (d.GroupData[c].size() != static_cast<size_t>(d.GroupRowCount)) __builtin_trap();
    if (d.Nm != d.GroupRowCount) __builtin_trap();
    const TGroupGrid grid = BuildGroupTable(d, std::string(category.TableName), ',');
    if (d.TextLines.size() != static_cast<size_t>(d.GroupRowCount) + 3) __builtin_trap();
    (void)GroupCsvText(d, category);
    (void)ClipboardText(grid);
    ApplyPercentages(d, category);
    TOutputGroup opened;
    (void)ReadGroupText(GroupFileText(d), "fuzz.prn", opened, prompts, ',');
    return 0;
}
