// Copying the scenario record to and from the input page. The page is seen through a small
// view interface, so the rules do not depend on the window toolkit.
#pragma once

#include "common/Messages.h"
#include "scenario/PageControls.h"
#include "scenario/Scenario.h"

#include <string>

namespace kestramo {

class TInputPageView {
public:
    virtual ~TInputPageView() = default;
    virtual std::string Text(TPageControl c) const = 0;
    virtual void SetText(TPageControl c, const std::string& text) = 0;
    // The item index of a drop-down list.
    virtual int Index(TPageControl c) const = 0;
    virtual void SetIndex(TPageControl c, int index) = 0;
    // Enables or disables a control together with its label.
    virtual void SetEnabled(TPageControl c, bool enabled) = 0;
    // The decimal separator of numbers on the page.
    virtual char DecimalSeparator() const = 0;
    // A page may keep the number of a real field's text, read once, for as long as the text
    // stays: KnownReal gives it (false when the page keeps none), KeepReal is told it.
    virtual bool KnownReal(TPageControl c, double& value) const
    {
        (void)c;
        (void)value;
        return false;
    }
    virtual void KeepReal(TPageControl c, double value) const
    {
        (void)c;
        (void)value;
    }
    // What a field's check says, the moment it says it (error: the report of a text that is not
    // a whole number). A page without a user keeps it to itself.
    virtual void Tell(const TMessage& message, bool error)
    {
        (void)message;
        (void)error;
    }
};

// A number as the page shows it: the shortest general form, the page's separator.
std::string PageNumberText(double x, const TInputPageView& page);
// A real field's text as a number (either separator); throws ConversionError.
double PageReal(const TInputPageView& page, TPageControl c);
// The integer field's text as a number; throws ConversionError.
int PageInteger(const TInputPageView& page, TPageControl c);

// Copies the page into the record, storing -1 wherever a field does not apply, and greys
// the fields that the area fractions rule out. A text that is not a number throws
// ConversionError; the fields before it are already copied.
void PageToRecord(TScenario& d, TInputPageView& page);

// Fills the page from the record, writing "-1" into the fields that do not apply and
// disabling those that cannot apply.
void RecordToPage(const TScenario& d, TInputPageView& page);

}  // namespace kestramo
