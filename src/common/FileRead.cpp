// Reading files; see FileRead.h.
#include "common/FileRead.h"

#include "common/FileMessages.h"
#include "common/NumberText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

namespace kestramo {

// Reads a regular file into memory and resolves symbolic links by hand. ReadWholeFile opens first
// and then checks the type on the descriptor, so the check and the reads concern the same file
// even if the path is renamed meanwhile. FindLinkTarget follows one link per pass, and FollowLinks
// passes on just its path.
std::string ReadWholeFile(const std::string& path)
{
    // Without waiting: opening a FIFO for reading would wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw CouldNotOpenError(path, errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw CouldNotOpenError(path, NotRegularReason(st.st_mode), S_ISDIR(st.st_mode) ? EISDIR : 0);
    }
    std::string data;
    // The size is only a hint: the loop below reads until read returns 0, so a file that grows or
    // shrinks meanwhile is still taken to its end.
    if (st.st_size > 0) data.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Saved first, since close may change errno.
            const int e = errno;
            ::close(fd);
            throw CouldNotOpenError(path, e);
        }
        if (n == 0) break;
        data.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return data;
}

bool FileExists(const std::string& path)
{
    struct stat st {};
    // stat follows links, so a link whose target is missing counts as no file, while a FIFO or a
    // device counts as one.
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string FollowLinks(const std::string& path)
{
    return FindLinkTarget(path).Path;
}

TLinkTarget FindLinkTarget(const std::string& path)
{
    std::string current = path;
    // As the system does: a chain of more than 40 links is taken for a loop.
    for (int depth = 0; depth <= 40; ++depth) {
        struct stat st {};
        // A name that does not exist ends the search too, which lets the last link point to a file
        // still to be created.
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return {current};
        // Some file systems, such as /proc, report size 0 for a link; 255 is then the room
        // assumed.
        std::vector<char> target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n < 0) return {current};
        std::string next(target.data(), static_cast<size_t>(n));
        if (next.empty() || next[0] != '/') {
            const std::string folder = FolderPart(current);
            // A relative target counts from the link's own folder, not the working directory:
            // "/a/link" to "b" gives "/a/b". With an empty folder, the leading slash keeps a link
            // in the root there.
            if (!folder.empty() || (!current.empty() && current[0] == '/')) next = folder + "/" + next;
        }
        current = next;
    }
    return {current, true};
}

}  // namespace kestramo
