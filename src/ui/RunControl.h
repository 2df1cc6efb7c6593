// The run control: " Save / run " saves the input page as an input file, checks it, computes
// one time step and leads the user through the series: go on at once, change the input
// first, or stop. The series driver runs the steps; the desktop's part in it is the progress
// box on the input page, the error and warning lists, the step's files, the step dialogue and
// the output page that shows the outcome.
#pragma once

#include "ui/Desktop.h"

#include <functional>
#include <string>

namespace kestramo::ui {

// What the status bar adds while a series runs that goes on from the state in which the
// series started with endedInput ended, after its step lastStep.
std::string ContinuedSeriesNote(const std::string& endedInput, int lastStep);

class TRunControl {
public:
    explicit TRunControl(TDesktop& desktop);

    void InputSave_Execute();
    bool AskInputFileName();
    std::string ErrorListPath() const;
    std::string WarningListPath() const;
    // The pause of the progress box (500 ms in the program).
    void SetPause(std::function<void(int)> pause) { Pause = std::move(pause); }

private:
    bool PrepareSave(bool& created);
    // No record of the series is written yet: the next step starts it, from record 0.
    bool SeriesAtStart() const;
    void NumberTheStep();
    class TStepDialogue;
    void ShowInputErrors();
    void FinishStep();
    void ReportWarnings(const std::string& warnings);

    TDesktop& Desktop;
    TDataMod& DataMod;
    TMainState& State;
    UiPrompts& Prompts;
    std::function<void(int)> Pause;
    // The last step computed in the current or last series (0 when a new series starts) and
    // that series' first input file.
    int EndedSeriesSteps = 0;
    std::string EndedSeriesInput;
};

}  // namespace kestramo::ui
