// The input page's handlers for leaving a field and changing a list: they run the page's rules
// (scenario/PageRules) on the data module and show what a check has to say.
#include "scenario/PageRules.h"
#include "ui/InputPage.h"

namespace kestramo::ui {

void TInputPage::RunExitCheck(TPageControl c) { LeaveField(c, *this, DataMod); }

void TInputPage::Tell(const TMessage& message, bool error)
{
    if (error) Prompts.ShowError(message.Text);
    else Prompts.ShowMessage(message);
}

void TInputPage::EditNrOfYearsExit() { RunExitCheck(TPageControl::Months); }
void TInputPage::EditIrrAreaAExit() { RunExitCheck(TPageControl::AreaA); }
void TInputPage::EditIrrAreaBExit() { RunExitCheck(TPageControl::AreaB); }
void TInputPage::GrwtInEditExit() { RunExitCheck(TPageControl::GrwtIn); }
void TInputPage::EditPumpingExit() { RunExitCheck(TPageControl::WellsPump); }
void TInputPage::TimeStepComboExit() { RunExitCheck(TPageControl::TimeStep); }
void TInputPage::EditPumpingChange() { PumpingTextChanged(*this); }
void TInputPage::DrainageComboChange() { DrainageChosen(*this, DataMod); }

}  // namespace kestramo::ui
