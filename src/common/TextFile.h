// Whole-file reading and writing of the program's 8-bit text files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestramo {

inline constexpr const char* CrLf = "\r\n";

// "The file "NAME"could not be opened. It may be damaged or in use by another program."
// The input-file reader has always written "dameged"; pass misspelled = true for it.
std::string CouldNotOpenMessage(const std::string& name, bool misspelled = false);

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& content);

// Splits text into lines as a text-file reader does: a line ends at CR LF, at a lone LF or
// at a lone CR; a last line without an end counts too.
std::vector<std::string> SplitLines(std::string_view text);

// Writes content to a temporary file in the target's folder and renames it over the target
// only when everything is written, so a failed write leaves an existing file as it was.
// Returns false when the file cannot be created (nothing is changed); throws FileError when
// writing fails after that. With flush, the new text reaches the disk before it replaces the
// old file, in one rename. Without it (results that a run can make again) the new file is
// complete before the old one is removed and the new one takes its name, and the system
// writes it out in its own time: replacing a file by a rename would make it write at once.
bool WriteFileSafely(const std::string& path, std::string_view content, bool flush = true);

// Creates or overwrites a file directly; false when it cannot be created, FileError when a
// write fails.
bool WriteFilePlain(const std::string& path, std::string_view content);

bool FileExists(const std::string& path);

// Writes all of content to an open file descriptor, at its current position or, with
// fromStart, from the start of the file; false when a write fails.
bool WriteAll(int fd, std::string_view content, bool fromStart = false);

}  // namespace kestramo
