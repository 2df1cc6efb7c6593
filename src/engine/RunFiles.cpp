// Opening, writing and closing the files a series reports to; see RunFiles.h.
#include "engine/RunFiles.h"

#include "common/Errors.h"
#include "common/NumberText.h"
#include "common/FileMessages.h"
#include "common/FilesTogether.h"
#include "common/SafeWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace kestramo {

namespace {

// The three files of one step, open from its start to its end.
class TStepFiles {
public:
    TStepFiles() = default;
    TStepFiles(const TStepFiles&) = delete;
    TStepFiles& operator=(const TStepFiles&) = delete;
    // Closes what is still open without writing the texts of the step; Warning.lst keeps its
    // heading.
    ~TStepFiles()
    {
        for (TFile* f : {&Result, &Frequency})
            if (f->Fd >= 0) ::close(f->Fd);
        if (Warnings.Fd >= 0) {
            const std::string heading = WarningListText({});
            try {
                WriteAll(Warnings.Fd, heading, Warnings.Path, true);
                [[maybe_unused]] const int cut = ::ftruncate(Warnings.Fd, static_cast<off_t>(heading.size()));
            } catch (const FileError&) {
                // The step failed already; its own failure is the one reported.
            }
            ::close(Warnings.Fd);
        }
    }

    // A file is opened for rewriting (append = false) or appending; FileError with the
    // could-not-open message when it cannot be.
    void OpenWarningList(const std::string& path)
    {
        if (!path.empty()) Open(Warnings, path, false);
    }
    void OpenResult(const std::string& path, bool append) { Open(Result, path, append); }
    void OpenFrequency(const std::string& path, bool append) { Open(Frequency, path, append); }

    // Writes the texts and closes the result file, the frequency file and Warning.lst, in this
    // order. A series that starts replaces its result and frequency files together, as a
    // whole series does (WriteRunTexts). Throws FileError when a write fails.
    void Close(const TRunTexts& texts, std::string_view warnings)
    {
        if (Result.Rewrite) {
            for (TFile* f : {&Result, &Frequency}) {
                ::close(f->Fd);
                f->Fd = -1;
            }
            ReplaceFilesTogether({{Frequency.Path, texts.Frequency}, {Result.Path, texts.Result}}, false);
        } else {
            WriteAndClose(Result, texts.Result);
            WriteAndClose(Frequency, texts.Frequency);
        }
        WriteAndClose(Warnings, WarningListText(warnings));
    }

private:
    // An open file descriptor and its path; -1 when closed. A file being rewritten is opened
    // without cutting it, so that it can be opened is known before the step is computed; an
    // existing file stays whole until the step succeeds. Warning.lst is cut to its new text
    // when that is written.
    struct TFile {
        int Fd = -1;
        bool Rewrite = false;
        off_t Length = 0;  // of a file appended to, when it was opened
        std::string Path;
    };

    static void Open(TFile& file, const std::string& path, bool append)
    {
        const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : 0);
        file.Path = path;
        file.Rewrite = !append;
        file.Fd = ::open(path.c_str(), flags, 0644);
        if (file.Fd < 0) throw CouldNotOpenError(path, errno);
        struct stat st {};
        file.Length = append && ::fstat(file.Fd, &st) == 0 ? st.st_size : 0;
    }

    static void WriteAndClose(TFile& file, std::string_view text)
    {
        if (file.Fd < 0) return;
        const int fd = file.Fd;
        file.Fd = -1;
        int error = 0;
        try {
            WriteAll(fd, text, file.Path, file.Rewrite);
            if (file.Rewrite && ::ftruncate(fd, static_cast<off_t>(text.size())) != 0) error = errno;
        } catch (const FileError& e) {
            error = e.ErrorNumber;
        }
        // A step's records are appended whole or not at all.
        if (error != 0 && !file.Rewrite) {
            [[maybe_unused]] const int cut = ::ftruncate(fd, file.Length);
        }
        if (::close(fd) != 0 && error == 0) error = errno;
        if (error != 0) {
            throw FileError("Writing \"" + file.Path + "\" failed: " + SystemReason(error), file.Path, SystemReason(error),
                            error);
        }
    }

    TFile Warnings, Result, Frequency;
};

}  // namespace

std::string RunFilePath(const std::string& resultBaseName, const std::string& ext, const std::string& outputFolder)
{
    const std::string beside = ReplaceExtension(resultBaseName, ext);
    if (outputFolder.empty()) return beside;
    return outputFolder + "/" + FileNamePart(beside);
}

TRunFileNames RunFileNames(const std::string& inputPath, const std::string& outputFolder)
{
    return {RunFilePath(inputPath, ".res", outputFolder), RunFilePath(inputPath, ".frq", outputFolder),
            RunFilePath(inputPath, ".RES", outputFolder)};
}

TRunFileNames RunFileNamesAt(const std::string& resultPath, const std::string& frequencyPath)
{
    return {resultPath, frequencyPath,
            ReplaceExtension(std::filesystem::absolute(resultPath).lexically_normal().string(), ".RES")};
}

void WriteRunTexts(const TRunTexts& texts, const TRunFileNames& files)
{
    WriteRunTexts(texts, files.Result, files.Frequency);
}

void AppendRecords(TRunTexts& texts, const TStepRecord* records, size_t count, const std::string& resultBaseName,
                   const TRunFileNames& files)
{
    AppendRecords(texts, records, count, resultBaseName, files.Banner);
}

void CalcTimeStep(TScenarioSeries& d, std::string& FileName, TCalcState& s, const std::string& warningListPath,
                  std::vector<TStepRecord>& records)
{
    TSeriesProgress& p = d;
    TStepFiles files;
    files.OpenWarningList(warningListPath);
    const bool append = s.StepsDone != 0;
    FileName = ReplaceExtension(s.ResultBaseName, ".res");
    files.OpenResult(FileName, append);
    FileName = ReplaceExtension(s.ResultBaseName, ".frq");
    files.OpenFrequency(FileName, append);

    const TStepSnapshot before(p, s, records);
    const size_t first = records.size();
    CalcStep(d, p, s, records);
    try {
        TRunTexts texts;
        AppendRecords(texts, records.data() + first, records.size() - first, s.ResultBaseName);
        std::string warnings;
        for (size_t i = first; i < records.size(); ++i) warnings += records[i].Warnings;
        files.Close(texts, warnings);
    } catch (...) {
        before.Restore(p, s, records);
        throw;
    }
    TakeSeriesDrainage(d, s);
}

void WriteRunTexts(const TRunTexts& texts, const std::string& resultPath, const std::string& frequencyPath)
{
    // The result file last: a new result file stands for a new frequency file beside it.
    ReplaceFilesTogether({{frequencyPath, texts.Frequency}, {resultPath, texts.Result}}, false);
}

}  // namespace kestramo
