// A scenario and an engine state ready to compute steps into a private folder.
#pragma once

#include "engine/TimeStep.h"
#include "support/TestFiles.h"

#include <string>

namespace kestramo::test {

struct TEngineRun {
    TempDir Dir;
    TDataMod d;
    TCalcState s;

    // The page defaults, a new series pending, files named after run.inp in the folder.
    TEngineRun()
    {
        ApplyPageDefaults(d);
        d.FirstStep = 1;
        d.StepNo = 1;
        s.ResultBaseName = Dir.File("run.inp");
        s.WarningListPath = Dir.File("Warning.lst");
    }
    // One call, then on to the next step as "continue" does.
    void Step()
    {
        CalcTimeStep(d, s);
        d.StepNo = d.StepNo + 1;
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
