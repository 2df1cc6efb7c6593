// Reading files: whether a file is there, the file a path names once its links are followed,
// and a file's whole text.
#pragma once

#include <string>

namespace kestramo {

// Reads a whole regular file. Throws FileError, with the could-not-open message, the file and
// the reason, when it cannot be opened or read or is not a regular file (a folder, a FIFO, a
// device). A FIFO is never waited on.
std::string ReadWholeFile(const std::string& path);

bool FileExists(const std::string& path);

// The file a path names once symbolic links are followed (the last one may point to a file
// that does not exist yet); the path itself when it is not a link.
std::string FollowLinks(const std::string& path);

// The same, and whether the links loop (or form a chain of more than 40, as the system takes
// it), which leaves Path at a link.
struct TLinkTarget {
    std::string Path;
    bool Loops = false;
};
TLinkTarget FindLinkTarget(const std::string& path);

}  // namespace kestramo
