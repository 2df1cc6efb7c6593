// The three files one engine call writes: Warning.lst, the result file and the frequency
// file. They are opened at the start of the call and closed at its end; the text of the call
// is collected in memory and written with one write per file when the files are closed, so a
// call that fails leaves no half record behind.
#pragma once

#include "engine/TimeStep.h"

#include <string>

namespace kestramo {

class TRunFiles {
public:
    std::string Warnings;   // warning lines of this call, after the heading
    std::string Result;     // banner and records of this call
    std::string Frequency;  // frequency blocks of this call
    bool OutOfRange = false;  // a number written into the texts is not finite

    // Opens a file for rewriting (append = false) or appending; throws FileError with the
    // could-not-open message when it cannot. An empty warning-list path opens no file.
    void OpenWarningList(const std::string& path);
    void OpenResult(const std::string& path, bool append);
    void OpenFrequency(const std::string& path, bool append);

    // Writes the collected texts and closes the result file, the frequency file and
    // Warning.lst, in this order. Throws FileError when a write fails.
    void Close();

    TRunFiles() = default;
    TRunFiles(const TRunFiles&) = delete;
    TRunFiles& operator=(const TRunFiles&) = delete;
    // Closes what is still open without writing the texts of the call; Warning.lst keeps
    // its heading.
    ~TRunFiles();

private:
    // An open file descriptor and its path; -1 when closed. A file being rewritten is opened
    // without cutting it and cut to its new text when that is written: an existing file stays
    // whole until the call succeeds, and the file system is not asked to flush a file cut to
    // nothing at every step.
    struct TFile {
        int Fd = -1;
        bool Rewrite = false;
        std::string Path;
    };
    static void Open(TFile& file, const std::string& path, bool append);
    static void WriteAndClose(TFile& file, const std::string& text);

    TFile WarningFile, ResultFile, FrequencyFile;
};

// The paths of the result and frequency files of a series: ResultBaseName with the
// extension ext, in OutputFolder when one is set.
std::string RunFilePath(const TCalcState& s, const std::string& ext);

// Opens the three files of a call (rewriting Warning.lst with its heading, rewriting or
// appending the result and frequency files) and writes the banner when a series starts.
// Sets the record's FileName to the result and then the frequency file.
void OpenRunFiles(TDataMod& d, const TCalcState& s, TRunFiles& files);

}  // namespace kestramo
