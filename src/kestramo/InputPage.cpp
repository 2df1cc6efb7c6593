// The input page without a window, for the library's users; see Kestramo.h.
#include "kestramo/Kestramo.h"

#include "common/Prompts.h"
#include "scenario/InputCheck.h"
#include "scenario/PageControls.h"
#include "scenario/PageRules.h"
#include "study/InputPageModel.h"

#include <stdexcept>

namespace kestramo {

namespace {

// A control's name: its page name without "Edit", "_Edit" or "Combo" ("AreaAEdit" is "AreaA",
// "Title1_Edit" "Title1"), the heading's "Line14".
std::string NameOf(const TPageControlInfo& info)
{
    // The longer suffix is tried first: with "Edit" ahead of "_Edit", "Title1_Edit" would become
    // "Title1_". Only one suffix is taken off, and a name that is nothing but a suffix stays
    // whole, so no name becomes empty.
    std::string name = info.ControlName;
    if (name.empty()) return "Line14";
    for (const char* suffix : {"_Edit", "Edit", "Combo"}) {
        const std::string_view s(suffix);
        if (name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0) {
            name.resize(name.size() - s.size());
            break;
        }
    }
    return name;
}

// Controls() has one name for each entry of PageControls(), in the same order, so the index of a
// name is also the index of its control. The name must match exactly, capitals included; an
// unknown one throws, and so do the methods that look a control up here.
TPageControl ControlOf(std::string_view name)
{
    const std::vector<std::string>& names = TInputPage::Controls();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return PageControls()[i].Id;
    throw std::invalid_argument(std::string(name) + " is not a control of the input page");
}

}  // namespace

struct TInputPage::TPage {
    explicit TPage(char sep) : Model(sep) {}
    TPageModel Model;
};

TInputPage::TInputPage(char decimalSeparator) : P(std::make_unique<TPage>(decimalSeparator))
{
    // A wrong separator throws before the model is started. P is already made by then and is freed
    // as the exception leaves the constructor.
    if (decimalSeparator != '.' && decimalSeparator != ',')
        throw std::invalid_argument("the decimal separator of the input page is \".\" or \",\"");
    P->Model.Start();
}

TInputPage::~TInputPage() = default;

const std::vector<std::string>& TInputPage::Controls()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // good.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const TPageControlInfo& info : PageControls()) out.push_back(NameOf(info));
        return out;
    }();
    return names;
}

void TInputPage::Start() { P->Model.Start(); }
void TInputPage::Open(const TScenario& scenario) { P->Model.Open(scenario); }

std::string TInputPage::Text(std::string_view control) const { return P->Model.Text(ControlOf(control)); }
int TInputPage::Index(std::string_view control) const { return P->Model.Index(ControlOf(control)); }
bool TInputPage::Enabled(std::string_view control) const { return P->Model.IsEnabled(ControlOf(control)); }

void TInputPage::SetText(std::string_view control, const std::string& text)
{
    const TPageControl c = ControlOf(control);
    // A list is set with Choose, and the heading takes no typing, so both are turned away before
    // the model is touched.
    if (PageControlInfo(c).Kind == TControlKind::List || PageControlInfo(c).Kind == TControlKind::Heading)
        throw std::invalid_argument(std::string(control) + " holds no text to type");
    P->Model.SetText(c, text);
}

TInputPage::TCheck TInputPage::Leave(std::string_view control)
{
    const TPageControl c = ControlOf(control);
    // Leaving a control is played as typing the text it already holds, which makes the model check
    // it. Call SetText first and then Leave to get the verdict on a new text.
    const TFieldCheck check = P->Model.Type(c, P->Model.Text(c));
    return {check.Message.Text, check.Error, check.Refused};
}

void TInputPage::Choose(std::string_view control, int index)
{
    const TPageControl c = ControlOf(control);
    if (PageControlInfo(c).Kind != TControlKind::List) throw std::invalid_argument(std::string(control) + " is not a list");
    // The time step has items of its own; every other list is treated as a no/yes list. Indexes
    // start at 0, so a list of two items takes 0 and 1 and refuses -1 and 2.
    const int items = static_cast<int>(c == TPageControl::TimeStep ? TimeStepItems().size() : NoYesItems().size());
    if (index < 0 || index >= items)
        throw std::invalid_argument("the list " + std::string(control) + " has no item " + std::to_string(index));
    P->Model.Choose(c, index);
}

// The scenario is returned even when the check finds something, so the caller has to look at
// problems before using it. The messages are collected instead of shown, and they replace what
// problems held before.
TScenario TInputPage::Save(std::vector<std::string>& problems)
{
    TScenario d = P->Model.Record();
    P->Model.Save(d);
    CollectedPrompts prompts;
    CheckBeforeSave(d, prompts);
    problems = std::move(prompts.Messages);
    return d;
}

}  // namespace kestramo
