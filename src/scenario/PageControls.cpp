// The input page's control table, read from the symbol table.
#include "scenario/PageControls.h"

#include "scenario/SymbolTable.h"

#include <deque>
#include <stdexcept>
#include <string>

namespace kestramo {

// Builds the table once, on the first call, in two passes over the symbol rows: the label names
// first, then the entries that point into them. Both statics last until the program ends, so the
// pointers handed out stay valid.
const std::vector<TPageControlInfo>& PageControls()
{
    // A label is named after its control, "Label" in place of "Edit" or "Combo".
    static const std::deque<std::string> labelNames = [] {
        std::deque<std::string> names;
        for (const TSymbol& s : InputSymbolRows()) {
            if (s.Page.ControlName.empty()) continue;
            std::string name(s.Page.ControlName);
            // Cuts 5 characters for "Combo" and otherwise 4 for "Edit": a control named "GiEdit"
            // (6 characters) keeps 2 and gets "GiLabel".
            const size_t kind = name.ends_with("Combo") ? name.size() - 5 : name.size() - 4;
            names.push_back(name.substr(0, kind) + "Label");
        }
        return names;
    }();
    static const std::vector<TPageControlInfo> table = [] {
        std::vector<TPageControlInfo> controls;
        size_t label = 0;
        for (const TSymbol& s : InputSymbolRows()) {
            const TPageField& p = s.Page;
            // Must skip the same rows as the pass above, or label would pair a control with
            // another one's label name.
            if (p.ControlName.empty()) continue;
            controls.push_back({p.Control, s.Symbol.data(), p.ControlName.data(), labelNames[label++].c_str(),
                                p.Caption.data(), p.Kind});
        }
        controls.push_back({TPageControl::Line14, "", "", "Line14Label", DrainageHeading, TControlKind::Heading});
        return controls;
    }();
    return table;
}

const TPageControlInfo& PageControlInfo(TPageControl id)
{
    // The table by control, made once: the copy between page and record looks up every field.
    static const std::vector<const TPageControlInfo*> byId = [] {
        // Line14 is the last enumerator, so its value plus one gives every id a slot; an
        // enumerator added after it would fall past the end.
        std::vector<const TPageControlInfo*> index(static_cast<size_t>(TPageControl::Line14) + 1, nullptr);
        for (const TPageControlInfo& c : PageControls()) index[static_cast<size_t>(c.Id)] = &c;
        return index;
    }();
    const size_t slot = static_cast<size_t>(id);
    // A null slot is an id that no entry of the table carries.
    if (slot >= byId.size() || byId[slot] == nullptr) throw std::logic_error("input page control missing from the table");
    return *byId[slot];
}

const std::vector<const char*>& NoYesItems()
{
    static const std::vector<const char*> items = {"no", "yes"};
    return items;
}

const std::vector<const char*>& TimeStepItems()
{
    static const std::vector<const char*> items = {"month", "week", "day"};
    return items;
}

const char* TimeStepName(int index)
{
    static const char* const names[] = {"Month", "Week", "Day"};
    return index >= 0 && index < 3 ? names[index] : nullptr;
}

int TimeStepIndex(const std::string_view tst)
{
    // The match is exact and case-sensitive: "Week" gives 1, while the list item "week" gives -1.
    for (int i = 0; i < 3; ++i)
        if (tst == TimeStepName(i)) return i;
    return -1;
}

}  // namespace kestramo
