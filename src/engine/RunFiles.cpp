// Opening, writing and closing the files of one engine call.
#include "engine/RunFiles.h"

#include "engine/ResultFile.h"
#include "common/Errors.h"
#include "common/NumberText.h"
#include "common/TextFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kestramo {

namespace {

std::string WarningHeading()
{
    return std::string(WarningListHeading) + CrLf;
}

}  // namespace

void TRunFiles::Open(TFile& file, const std::string& path, bool append)
{
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : 0);
    file.Path = path;
    file.Rewrite = !append;
    file.Fd = ::open(path.c_str(), flags, 0644);
    if (file.Fd < 0) throw FileError(CouldNotOpenMessage(path));
}

void TRunFiles::OpenWarningList(const std::string& path)
{
    if (!path.empty()) Open(WarningFile, path, false);
}

void TRunFiles::OpenResult(const std::string& path, bool append)
{
    Open(ResultFile, path, append);
}

void TRunFiles::OpenFrequency(const std::string& path, bool append)
{
    Open(FrequencyFile, path, append);
}

void TRunFiles::WriteAndClose(TFile& file, const std::string& text)
{
    if (file.Fd < 0) return;
    const int fd = file.Fd;
    file.Fd = -1;
    bool written = WriteAll(fd, text, file.Rewrite);
    if (written && file.Rewrite) written = ::ftruncate(fd, static_cast<off_t>(text.size())) == 0;
    const int e = errno;
    if (::close(fd) != 0 || !written)
        throw FileError("Writing \"" + file.Path + "\" failed: " + std::strerror(written ? errno : e));
}

void TRunFiles::Close()
{
    WriteAndClose(ResultFile, Result);
    WriteAndClose(FrequencyFile, Frequency);
    WriteAndClose(WarningFile, WarningHeading() + Warnings);
}

TRunFiles::~TRunFiles()
{
    for (TFile* f : {&ResultFile, &FrequencyFile}) {
        if (f->Fd >= 0) ::close(f->Fd);
    }
    if (WarningFile.Fd >= 0) {
        const std::string heading = WarningHeading();
        if (WriteAll(WarningFile.Fd, heading, true)) {
            [[maybe_unused]] const int cut = ::ftruncate(WarningFile.Fd, static_cast<off_t>(heading.size()));
        }
        ::close(WarningFile.Fd);
    }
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
