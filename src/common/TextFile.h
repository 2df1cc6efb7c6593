// Whole-file reading and writing of the program's 8-bit text files.
#pragma once

#include "common/Messages.h"
#include "common/TemporaryFiles.h"
#include "common/TextLines.h"

#include <string>
#include <string_view>
#include <vector>

namespace kestramo {

// "The file "NAME"could not be opened. It may be damaged or in use by another program.",
// followed by the reason in brackets when one is given ("No such file or directory"): an error.
// The input-file reader has always written "dameged"; pass misspelled = true for it.
TMessage CouldNotOpenMessage(const std::string& name, bool misspelled = false, const std::string& reason = {});
// The system's text for an error number ("Permission denied").
std::string SystemReason(int error);

// Reads a whole regular file; false when it cannot be opened or read, or is not a regular file
// (a folder, a FIFO, a device), with the reason in *reason when asked for. A FIFO is never
// waited on.
bool ReadWholeFile(const std::string& path, std::string& content, std::string* reason = nullptr);

// A path that no file name of the program may hold: one with a control character (a line
// break, a carriage return, a tab ...), which would break the lines of the files that name it.
bool HasControlCharacter(std::string_view path);
// A piece of a file's text as a message shows it: control characters as \xNN, and cut after
// at most limit characters (with "..." after it) so that a long line or cell stays short.
std::string ShownText(std::string_view text, size_t limit = 40);

// "The file name "NAME" holds a control character (a line break or a tab); please choose
// another name."
TMessage ControlCharacterMessage(const std::string& path);

// Writes an output file the user named: "-" is standard output; a FIFO or a character device
// is written as a stream; a symbolic link is followed and its target replaced; a regular file
// (or a new one) is replaced only when the new content is complete, as WriteFileSafely does.
// Nothing else (a folder, a socket, a block device, a loop of links) is ever replaced. Throws
// FileError with a message that names the file and the reason.
void WriteOutputFile(const std::string& path, std::string_view content, bool flush = true);

// An output file the user named, written piece by piece as WriteOutputFile writes it whole: a
// stream ("-", a FIFO, a device) gets each piece as it comes; a regular file gets its pieces
// in a temporary file beside it, which replaces it on Commit. Without Commit (a failure on the
// way) the old file stays as it was and the temporary file goes. Every function throws
// FileError with a message that names the file and the reason.
class TOutputFile {
public:
    explicit TOutputFile(const std::string& path, bool flush = true);
    ~TOutputFile();
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;
    void Write(std::string_view content);
    void Commit();

private:
    std::string Path, Target;
    std::string Stream;  // the name of a stream in messages; empty for a file replaced
    bool Flush;
    int Fd = -1;
    TTemporaryName Temporary;
};

// The file a path names once symbolic links are followed (the last one may point to a file
// that does not exist yet); the path itself when it is not a link. Links that loop (or a chain
// of more than 40) set *error to ELOOP; it is 0 otherwise.
std::string FollowLinks(const std::string& path, int* error = nullptr);

// A new text for the file at Path.
struct TNewFile {
    std::string Path;
    std::string_view Content;
};

// New files that replace old ones together (a result file and its frequency file): each text
// is written under a temporary name beside its file (links followed), and only when all are
// complete do they take their names, one rename each, in the order given, while other writers
// of the same folders wait (an advisory lock on each folder). Until the last rename has
// succeeded the old texts are kept under temporary names; when a rename fails the files before
// it get their old texts back, so a reader finds all new files or all old ones. With flush the
// texts reach the disk before they replace the old files. Throws FileError naming the file that
// could not be written and saying what is on disk: which files were left as they were, and an
// old text that could not be put back and where it is kept.
void ReplaceFilesTogether(const std::vector<TNewFile>& files, bool flush);

// Writes content to a temporary file in the target's folder and renames it over the target
// only when everything is written, so a failed write leaves an existing file as it was and a
// reader finds the old file or the new one, never none. A symbolic link is followed: its
// target is replaced and the link kept. Returns false, errno telling why, when the file cannot
// be created, is not a regular file or is a loop of links (nothing is changed); throws
// FileError when writing fails after that. With flush, the new text reaches the disk before it
// replaces the old file; without it (results that a run can make again) the system writes it
// out in its own time.
bool WriteFileSafely(const std::string& path, std::string_view content, bool flush = true);

// Creates or overwrites a file directly; false when it cannot be created, FileError when a
// write fails.
bool WriteFilePlain(const std::string& path, std::string_view content);

bool FileExists(const std::string& path);

// Writes all of content to an open file descriptor, at its current position or, with
// fromStart, from the start of the file; false when a write fails.
bool WriteAll(int fd, std::string_view content, bool fromStart = false);

}  // namespace kestramo
