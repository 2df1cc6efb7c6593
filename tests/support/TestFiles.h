// Small helpers for tests that work with files: a private temporary folder, whole-file
// reads and writes, and running the command-line tool without a shell.
#pragma once

#include "common/Errors.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kestramo::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return Dir; }
    std::string File(const std::string& name) const { return (Dir / name).string(); }

private:
    std::filesystem::path Dir;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);
// Joins lines with CR LF after each one.
std::string CrLfLines(const std::vector<std::string>& lines);

// The FileError that work throws: its message, path, reason and error number; a FileError with
// the message "no FileError" when it throws none.
inline FileError FileErrorOf(const std::function<void()>& work)
{
    try {
        work();
    } catch (const FileError& e) {
        return e;
    }
    return FileError("no FileError");
}

struct ProcessResult {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};
// Runs a program with arguments (no shell), optionally in a working folder, and collects
// its exit code and output.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& workDir = {},
                         const std::vector<std::string>& extraEnv = {});

}  // namespace kestramo::test
