// The input page without a window; see InputPageModel.h.
#include "study/InputPageModel.h"

#include "scenario/PageControls.h"

#include <algorithm>

namespace kestramo {

// Holds the input page's texts, choices and enabled flags in memory and exchanges them with a
// scenario record. Start or Open fills the page; Type and Choose then change one control and apply
// its leaving rules with Checked, which Save refreshes.
void TPageModel::Start()
{
    Enabled.fill(true);
    Checked = TScenario{};
    ApplyPageDefaults(Checked);
    PutStartTexts(*this);
}

void TPageModel::Open(const TScenario& d)
{
    Enabled.fill(true);
    SetIndex(TPageControl::TimeStep, std::max(TimeStepIndex(d.Tst), 0));
    RecordToPage(d, *this);
    Checked = d;
    Save(Checked);
}

std::vector<TRoundedValue> TPageModel::Save(TScenario& d)
{
    d.Title1 = TextRef(TPageControl::Title1);
    d.Title2 = TextRef(TPageControl::Title2);
    PageToRecord(d, *this);
    std::vector<TRoundedValue> rounded = RoundAsInputFileHolds(d);
    // Open passes Checked itself, which needs no copy.
    if (&d != &Checked) Checked = d;
    return rounded;
}

void TPageModel::SetText(TPageControl c, const std::string& text)
{
    std::string& own = Texts[Slot(c)];
    // An unchanged text keeps its Known flag and does not trigger the pumping rule.
    if (own == text) return;
    own = text;
    Known.reset(Slot(c));
    if (c == TPageControl::WellsPump) PumpingTextChanged(*this);
}

TFieldCheck TPageModel::Type(TPageControl c, const std::string& text)
{
    SetText(c, text);
    return LeaveField(c, *this, Checked);
}

void TPageModel::Choose(TPageControl c, int index)
{
    SetIndex(c, index);
    if (c == TPageControl::Drainage) DrainageChosen(*this, Checked);
    LeaveField(c, *this, Checked);
}

}  // namespace kestramo
