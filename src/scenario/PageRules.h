// The rules of the input page while the user works on it: the texts it shows before any file
// is opened, and the checks that run when the user leaves certain fields or picks a list item.
// A check corrects the field's text, writes the value into the record at once, and enables,
// disables or sets to -1 the fields that the new value makes applicable or not. The desktop's
// page and the windowless page of the studies run these same rules on their own view.
#pragma once

#include "common/Messages.h"
#include "scenario/PageBinding.h"
#include "scenario/PageControls.h"
#include "scenario/Scenario.h"

#include <string>

namespace kestramo {

// What a check has to tell the user. The rules have already been applied when it is returned:
// the field corrected, the record written (unless the value was refused), the fields regrouped.
struct TFieldCheck {
    TMessage Message;     // its text empty when the check has nothing to say
    bool Error = false;   // the message is the report of a text that is not a whole number
    bool Refused = false; // the value was not stored: not a number, or negative
};

// The texts and list items the page shows when the program starts (the page defaults, with the
// page's decimal separator), and the two fields that start disabled ("Chi" and "Cx0").
void PutStartTexts(TInputPageView& page);

// Whether leaving the control runs a check: "Ntst", "A", "B", "Gi", "Gw" and the time-step list.
bool HasExitCheck(TPageControl c);

// Runs the check of a control that is being left, on the record d; a control without a check
// changes nothing. The page is told what the check says at the moment it says it (TInputPageView::Tell).
TFieldCheck LeaveField(TPageControl c, TInputPageView& page, TScenario& d);

// "Gw" while it is typed (every change of its text): a number above 0 enables "Fw", 0 or less
// sets it to "-1" and disables it; a text that is no number (half typed) changes nothing.
void PumpingTextChanged(TInputPageView& page);

// A choice in the drainage list: Kd := the item, and the fields that the drains rule in or out.
void DrainageChosen(TInputPageView& page, TScenario& d);

}  // namespace kestramo
