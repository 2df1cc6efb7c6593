// The input page without a window: the texts, list indexes and enabled states of its controls,
// so that a batch run can do what a user does on the page (open a file, type values and leave
// the fields, save) under the page's own rules (scenario/PageRules): the checks each field
// runs when it is left, and the rules of the copy into the record.
#pragma once

#include "scenario/PageBinding.h"
#include "scenario/PageRules.h"
#include "scenario/InputFile.h"
#include "scenario/Scenario.h"

#include <array>
#include <bitset>
#include <string>

namespace kestramo {

class TPageModel : public TInputPageView {
public:
    // Numbers shown with sep as decimal separator ("." as in the input files, or a user's ",").
    explicit TPageModel(char sep = '.') : Separator(sep) {}

    // The page as the program starts, before any file is opened: the start texts, and the
    // record the checks see holding the page defaults.
    void Start();
    // The page as opening an input file with this record and saving it leaves it: the
    // time-step list set from Tst, every field filled by RecordToPage ("-1" where a field does
    // not apply), then the page copied into a record as the first " Save / run " does.
    void Open(const TScenario& d);

    // Types a text into an edit and leaves it, so that the field's own check runs: "A" and
    // "B" set the fields of the land types they rule out to "-1" and grey them (an area
    // fraction above 1 becomes 1), "Gi" does so for "Chi" when it is 0, "Gw" for "Fw".
    // Returns what the check had to say (a refused number, a corrected one).
    TFieldCheck Type(TPageControl c, const std::string& text);
    // Chooses an item of a list and leaves it: the drainage list sets the fields that stop
    // applying to "-1", the time-step list sets Tst, as on the page.
    void Choose(TPageControl c, int index);

    // Copies the page into the record as " Save / run " does: the titles, then PageToRecord
    // with its rules (-1 where a field does not apply), the numbers then as the input file
    // saved holds them (RoundAsInputFileHolds). Returns the values that the file holds
    // otherwise than typed. Throws ConversionError for a text that is not a number, and
    // FileError for a number no input file can hold.
    std::vector<TRoundedValue> Save(TScenario& d);

    // The record as the field checks have written it since the last save.
    const TScenario& Record() const { return Checked; }

    std::string Text(TPageControl c) const override { return Texts[Slot(c)]; }
    const std::string& TextRef(TPageControl c) const { return Texts[Slot(c)]; }
    // A new text in "Gw" runs its rule for a change of the text, as the page's field does.
    void SetText(TPageControl c, const std::string& text) override;
    int Index(TPageControl c) const override { return Indexes[Slot(c)]; }
    void SetIndex(TPageControl c, int index) override { Indexes[Slot(c)] = index; }
    void SetEnabled(TPageControl c, bool enabled) override { Enabled[Slot(c)] = enabled; }
    bool IsEnabled(TPageControl c) const { return Enabled[Slot(c)]; }
    char DecimalSeparator() const override { return Separator; }
    // The numbers of the texts as they were last read, until a text changes: a page copied
    // for each run of a study reads again only what was typed on it.
    bool KnownReal(TPageControl c, double& value) const override
    {
        if (!Known[Slot(c)]) return false;
        value = Numbers[Slot(c)];
        return true;
    }
    void KeepReal(TPageControl c, double value) const override
    {
        Numbers[Slot(c)] = value;
        Known.set(Slot(c));
    }

private:
    static constexpr size_t ControlCount = static_cast<size_t>(TPageControl::Line14) + 1;
    static size_t Slot(TPageControl c) { return static_cast<size_t>(c); }

    std::array<std::string, ControlCount> Texts;
    std::array<int, ControlCount> Indexes{};
    std::array<bool, ControlCount> Enabled{};
    mutable std::array<double, ControlCount> Numbers{};
    mutable std::bitset<ControlCount> Known;
    TScenario Checked;
    char Separator;
};

}  // namespace kestramo
