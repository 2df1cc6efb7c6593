// A scenario and an engine state ready to compute steps into a private folder.
#pragma once

#include "engine/RunFiles.h"
#include "engine/TimeStep.h"
#include "support/TestFiles.h"

#include <string>
#include <vector>

namespace kestramo::test {

struct TEngineRun {
    TempDir Dir;
    TScenarioSeries Series;  // the scenario and its progress, as the desktop's data module holds them
    TScenario& d = Series;
    TSeriesProgress& p = Series;
    std::string FileName;  // as the desktop's data module holds it
    TCalcState s;
    std::string WarningList;
    std::vector<TStepRecord> Records;  // every record computed

    // The page defaults, a new series pending, files named after run.inp in the folder.
    TEngineRun()
    {
        ApplyPageDefaults(d);
        p.FirstStep = 1;
        p.StepNo = 1;
        s.ResultBaseName = Dir.File("run.inp");
        WarningList = Dir.File("Warning.lst");
    }
    // One call as the desktop makes it, then on to the next step as "continue" does.
    void Step()
    {
        CalcTimeStep(Series, FileName, s, WarningList, Records);
        p.StepNo = p.StepNo + 1;
    }
    void Steps(int n)
    {
        for (int i = 0; i < n; ++i) Step();
    }
    std::string Result() const { return ReadFile(Dir.File("run.res")); }
    std::string Frequency() const { return ReadFile(Dir.File("run.frq")); }
    std::string Warnings() const { return ReadFile(Dir.File("Warning.lst")); }
    // The result text with this run's folder written as "DIR", to compare runs.
    std::string ResultInAnyFolder() const
    {
        std::string text = Result();
        const std::string folder = Dir.Path().string();
        for (size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at))
            text.replace(at, folder.size(), "DIR");
        return text;
    }
};

}  // namespace kestramo::test
