// Writing a file so that a failure never costs the old one: the new text goes to a temporary
// file beside it, which takes the file's name in one rename once it is complete. Every function
// throws FileError with a message that names the file and the system's reason.
#pragma once

#include "common/TemporaryFiles.h"

#include <string>
#include <string_view>

namespace kestramo {

// Writes content to a temporary file in the target's folder and renames it over the target
// only when everything is written, so a failed write leaves an existing file as it was and a
// reader finds the old file or the new one, never none. A symbolic link is followed: its
// target is replaced and the link kept. When the file cannot be created, is not a regular file
// or is a loop of links, nothing is changed and the FileError has the could-not-open message
// for path; when writing fails after that, it says that the file was left as it was. With
// flush, the new text reaches the disk before it replaces the old file; without it (results
// that a run can make again) the system writes it out in its own time.
void WriteFileSafely(const std::string& path, std::string_view content, bool flush = true);

// Writes an output file the user named: "-" is standard output; a FIFO or a character device
// is written as a stream; a symbolic link is followed and its target replaced; a regular file
// (or a new one) is replaced only when the new content is complete, as WriteFileSafely does.
// Nothing else (a folder, a socket, a block device, a loop of links) is ever replaced.
void WriteOutputFile(const std::string& path, std::string_view content, bool flush = true);

// An output file the user named, written piece by piece as WriteOutputFile writes it whole: a
// stream ("-", a FIFO, a device) gets each piece as it comes; a regular file gets its pieces
// in a temporary file beside it, which replaces it on Commit. Without Commit (a failure on the
// way) the old file stays as it was and the temporary file goes.
class TOutputFile {
public:
    explicit TOutputFile(const std::string& path, bool flush = true);
    ~TOutputFile();
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;
    void Write(std::string_view content);
    void Commit();
    // Standard output, a FIFO or a device: written as it goes, not replaced.
    bool IsStream() const { return !Stream.empty(); }
    const std::string& Name() const { return Path; }

private:
    std::string Path, Target;
    std::string Stream;  // the name of a stream in messages; empty for a file replaced
    bool Flush;
    int Fd = -1;
    TTemporaryName Temporary;
};

// Creates or overwrites a file directly: the could-not-open message when it cannot be
// created, "Writing "NAME" failed: REASON" when a write fails.
void WriteFilePlain(const std::string& path, std::string_view content);

// Writes all of content to an open file descriptor, at its current position or, with
// fromStart, from the start of the file; "Writing "PATH" failed: REASON" when a write fails.
void WriteAll(int fd, std::string_view content, const std::string& path, bool fromStart = false);

// ---- The steps of a safe write, for the writers of several files (FilesTogether).

// The folder a file is in, for its temporary files: "" for the current folder.
std::string FolderOf(const std::string& path);
// The file at path with links followed, for writing; a failure naming path when they loop.
std::string WriteTarget(const std::string& path);
// The temporary file of target (a regular file or none) with content written.
TTemporaryName WriteTemporary(const std::string& target, std::string_view content, bool flush);
// Gives the temporary file its target's name, in one rename over the old file.
void RenameOver(TTemporaryName& temporary, const std::string& target, bool flush);
// A second name for the old text of target, in a temporary name beside it: a hard link, or a
// copy where the file system has no links.
TTemporaryName KeepOldFile(const std::string& target);

}  // namespace kestramo
