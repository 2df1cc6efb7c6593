// The temporary files of this process: their short names beside the files they will replace,
// a record of them that a signal handler can read, and the handler that removes them when
// SIGINT, SIGTERM, SIGHUP or SIGPIPE ends the program.
#pragma once

#include <signal.h>

#include <functional>
#include <string>

namespace kestramo {

// The name of every temporary file: ".kt-" and six random characters, so that a target whose
// name is as long as a name may be still has a temporary beside it.
inline constexpr const char* TemporaryPrefix = ".kt-";

// Makes the programs end by SIGINT, SIGTERM, SIGHUP and SIGPIPE (a write to a pipe that nobody
// reads any more: standard output into `| head`) remove their temporary files first and exit
// with 128 + the signal's number. A signal the program was started to ignore (nohup) stays
// ignored. A write beyond the limit of a file's size fails (EFBIG) instead of ending the
// program (SIGXFSZ is ignored). Called once, at the start of a program; without it (the
// Python module, whose host handles signals) temporary files are removed by their owners only.
void RemoveTemporariesOnSignals();

// A temporary file of this process, recorded while the object lives: a signal that ends the
// program removes it, and so does the object when it ends, unless the file was given another
// name first (Forget).
class TTemporaryName {
public:
    TTemporaryName() = default;
    explicit TTemporaryName(const std::string& path);
    TTemporaryName(TTemporaryName&& other) noexcept;
    TTemporaryName& operator=(TTemporaryName&& other) noexcept;
    ~TTemporaryName();
    const std::string& Path() const { return Name; }
    // The file has another name now, or has gone: nothing is removed under this name any more.
    void Forget();

private:
    std::string Name;
    void* Slot = nullptr;  // its place in the record that a signal handler reads
};

// Makes a new file under a temporary name in folder (the current folder when empty): calls
// make with fresh names (folder/.kt-XXXXXX) until it succeeds or fails other than with EEXIST,
// and records the name that it made in name. Returns what make returned (a descriptor, or 0),
// or -1 with errno set.
int CreateTemporary(const std::string& folder, TTemporaryName& name, const std::function<int(const char*)>& make);

// A few steps that must all happen once they begin (the renames that commit files together):
// while the object lives, this thread does not take SIGINT, SIGTERM, SIGHUP or SIGPIPE, and a
// handler that runs on another thread waits for it to end before the program exits. Once a handler is
// ending the program, a new section waits for the end, except one begun within a section of
// the same thread (a temporary name made during the renames), which is part of that one.
class TCommitSection {
public:
    TCommitSection();
    ~TCommitSection();
    TCommitSection(const TCommitSection&) = delete;
    TCommitSection& operator=(const TCommitSection&) = delete;

private:
    sigset_t Previous;
};

}  // namespace kestramo
