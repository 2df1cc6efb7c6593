// The end of a series, the texts of the step dialogue and the batch runner.
#include "engine/Series.h"

#include "scenario/InputCheck.h"
#include "common/TextFile.h"

#include <cstdio>

namespace kestramo {

std::string SeriesEndMessage(const std::string& resultPath)
{
    return "The end of the time series is reached. The results can be seen in  " + resultPath;
}

std::string SeriesDiscontinuedMessage(const std::string& resultPath)
{
    return "The calculations for the time series are discontinued. Yet the intermediate results can be seen in  " +
           resultPath;
}

std::string StepEndMessage(const std::string& inputPath, int Nm, int n, const std::string& resultPath)
{
    return "KestramoD calculations using the input file  " + inputPath + "  for a time series of  " +
           std::to_string(Nm) + "  time steps with" +
           " the option to introduce input changes each timestep.  The end of the" +
           " intermediate calculations of time step  " + std::to_string(n) + "  is" +
           " reached. The intermediate results can be seen in output file  " + resultPath;
}

std::string ContinueQuestion(int next)
{
    return "Do you wish to continue with the next time step " + std::to_string(next);
}

void EndSeries(TDataMod& d, TCalcState& s)
{
    s.StepsDone = 0;
    s.Carried.StepsDone = 0;
    d.StepNo = 1;
    d.SeriesEnded = true;
}

namespace {

// Warning.lst is rewritten by every step; the runner removes it when the series stops.
struct TWarningListRemover {
    const std::string& Path;
    ~TWarningListRemover()
    {
        if (!Path.empty()) std::remove(Path.c_str());
    }
};

}  // namespace

TSeriesResult RunSeries(TDataMod& d, TCalcState& s, const std::string& inputPath, const TStepObserver& observer)
{
    TSeriesResult result;
    const TWarningListRemover remover{s.WarningListPath};
    // As after opening the input file and saving it: a new series is pending.
    s.StepsDone = 0;
    d.SeriesEnded = false;
    d.FirstStep = 1;
    d.StepNo = 1;
    d.SeriesFileName = inputPath;
    s.ResultBaseName = inputPath;
    for (;;) {
        result.Errors = InputViolations(d);
        if (!result.Errors.empty()) return result;
        s.BottomReached = false;
        CalcTimeStep(d, s);
        ++result.StepsRun;

        TStepWarnings warnings;
        warnings.StepNo = d.StepNo;
        if (s.WarningListPath.empty()) {
            warnings.Lines = SplitLines(s.WarningText);
            if (!warnings.Lines.empty()) {
                d.WarningLines = {WarningListHeading};
                d.WarningLines.insert(d.WarningLines.end(), warnings.Lines.begin(), warnings.Lines.end());
                result.Warnings.push_back(warnings);
            }
        } else if (ReadWarningList(d, s.WarningListPath).HasEntries) {
            warnings.Lines.assign(d.WarningLines.begin() + 1, d.WarningLines.end());
            result.Warnings.push_back(warnings);
        }
        if (observer) observer(warnings);

        if (s.BottomReached) {
            result.BottomReached = true;
            return result;
        }
        d.StepNo = d.StepNo + 1;
        if (d.StepNo > d.Nm) {
            EndSeries(d, s);
            return result;
        }
    }
}

}  // namespace kestramo
