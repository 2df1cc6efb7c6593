// Opening, writing and closing the files of one engine call.
#include "engine/RunFiles.h"

#include "engine/ResultFile.h"
#include "scenario/Errors.h"
#include "scenario/NumberText.h"
#include "scenario/TextFile.h"

#include <cerrno>
#include <cstring>

namespace kestramo {

TRunFiles::TFile TRunFiles::Open(const std::string& path, bool append)
{
    TFile f(std::fopen(path.c_str(), append ? "ab" : "wb"));
    if (!f) throw FileError(CouldNotOpenMessage(path));
    return f;
}

void TRunFiles::OpenWarningList(const std::string& path)
{
    WarningPath = path.empty() ? std::string("Warning.lst") : path;
    WarningFile = Open(WarningPath, false);
    const std::string heading = std::string(WarningListHeading) + CrLf;
    std::fwrite(heading.data(), 1, heading.size(), WarningFile.get());
}

void TRunFiles::OpenResult(const std::string& path, bool append)
{
    ResultPath = path;
    ResultFile = Open(path, append);
}

void TRunFiles::OpenFrequency(const std::string& path, bool append)
{
    FrequencyPath = path;
    FrequencyFile = Open(path, append);
}

void TRunFiles::WriteAndClose(TFile& file, const std::string& path, const std::string& text)
{
    if (!file) return;
    std::FILE* f = file.release();
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    const int e = errno;
    if (std::fclose(f) != 0 || !written)
        throw FileError("Writing \"" + path + "\" failed: " + std::strerror(written ? errno : e));
}

void TRunFiles::Close()
{
    WriteAndClose(ResultFile, ResultPath, Result);
    WriteAndClose(FrequencyFile, FrequencyPath, Frequency);
    WriteAndClose(WarningFile, WarningPath, Warnings);
}

std::string RunFilePath(const TCalcState& s, const std::string& ext)
{
    const std::string beside = ReplaceExtension(s.ResultBaseName, ext);
    if (s.OutputFolder.empty()) return beside;
    return s.OutputFolder + "/" + FileNamePart(beside);
}

void OpenRunFiles(TDataMod& d, const TCalcState& s, TRunFiles& files)
{
    files.OpenWarningList(s.WarningListPath);
    const bool append = s.StepsDone != 0;
    d.FileName = ReplaceExtension(s.ResultBaseName, ".res");
    files.OpenResult(RunFilePath(s, ".res"), append);
    d.FileName = ReplaceExtension(s.ResultBaseName, ".frq");
    files.OpenFrequency(RunFilePath(s, ".frq"), append);
    if (!append) WriteBanner(d, files.Result);
}

}  // namespace kestramo
