// The one place that opens, writes and closes the files a series reports to: the result file,
// the frequency file and Warning.lst. A step of the desktop program opens them at its start and
// closes them at its end; a batch run writes each file once, at the end of its series. Their
// texts are formatted in memory from step records (ResultText.h).
#pragma once

#include "engine/ResultText.h"
#include "engine/TimeStep.h"

#include <string>
#include <vector>

namespace kestramo {

// The path of a result or frequency file of a series started with the input file
// resultBaseName: its name with the extension ext, beside it or in outputFolder when one is
// given.
std::string RunFilePath(const std::string& resultBaseName, const std::string& ext,
                        const std::string& outputFolder = {});

// The files a series reports to, and the result file as its banner names it: the result
// file's path with the extension ".RES", so that the banner and the files share their stem.
struct TRunFileNames {
    std::string Result;
    std::string Frequency;
    std::string Banner;
};
// The files of a series started with the input file inputPath (absolute): beside it, or in
// outputFolder (absolute) when one is given.
TRunFileNames RunFileNames(const std::string& inputPath, const std::string& outputFolder = {});
// The files at paths of the caller's choice; the banner names the result file's absolute path.
TRunFileNames RunFileNamesAt(const std::string& resultPath, const std::string& frequencyPath);

// The desktop's time step: computes it (CalcStep) and reports it to its files as one engine
// call always has: FileName becomes the result file, then the frequency file, both replaced
// together when the step starts a series (the result file with its banner) and appended to
// otherwise;
// Warning.lst at warningListPath is rewritten with its heading and the step's warnings (no
// file with an empty path). The step's records are appended to records. Throws FileError
// when a file cannot be opened or written and KestramoError when the step cannot be computed;
// the engine state, the scenario, the progress and records are then as before the call, and
// no text of the call reaches the files.
void CalcTimeStep(TScenarioSeries& d, std::string& FileName, TCalcState& s, const std::string& warningListPath,
                  std::vector<TStepRecord>& records);

// Writes the result and frequency texts of a whole series at once: both files are replaced
// together (ReplaceFilesTogether; without waiting for the disk: the run can be made again);
// when either cannot be written, both stay as they were, and writers of the same pair queue.
// Symbolic links are followed. Throws FileError naming the file that could not be written
// and what is on disk.
void WriteRunTexts(const TRunTexts& texts, const std::string& resultPath, const std::string& frequencyPath);
void WriteRunTexts(const TRunTexts& texts, const TRunFileNames& files);
// Appends records to the texts of the files, the banner naming files.Banner.
void AppendRecords(TRunTexts& texts, const TStepRecord* records, size_t count, const std::string& resultBaseName,
                   const TRunFileNames& files);

}  // namespace kestramo
