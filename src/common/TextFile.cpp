// Whole-file reading and writing; see TextFile.h.
#include "common/TextFile.h"

#include "common/Errors.h"
#include "common/NumberText.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestramo {

std::string CouldNotOpenMessage(const std::string& name, bool misspelled)
{
    return std::string("The file \"") + name + "\"could not be opened. It may be " +
           (misspelled ? "dameged" : "damaged") + " or in use by another program.";
}

bool ReadWholeFile(const std::string& path, std::string& content)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return false;
    }
    std::string data;
    if (st.st_size > 0) data.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        data.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    content = std::move(data);
    return true;
}

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
            ++i;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < n) lines.emplace_back(text.substr(start));
    return lines;
}

bool WriteAll(int fd, std::string_view content, bool fromStart)
{
    const char* p = content.data();
    size_t left = content.size();
    while (left > 0) {
        const ssize_t n = fromStart ? ::pwrite(fd, p, left, static_cast<off_t>(p - content.data()))
                                    : ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

bool WriteFileSafely(const std::string& path, std::string_view content, bool flush)
{
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && (S_ISDIR(st.st_mode) || ::access(path.c_str(), W_OK) != 0)) return false;

    std::string folder = FolderPart(path);
    if (folder.empty() && !path.empty() && path[0] == '/') folder = "/";
    std::string tmpl = (folder.empty() ? std::string() : (folder == "/" ? folder : folder + "/")) +
                       "." + FileNamePart(path) + ".tmp-XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return false;
    const std::string tmp(name.data());
    ::fchmod(fd, exists ? (st.st_mode & 07777) : 0644);

    const bool ok = WriteAll(fd, content) && (!flush || ::fsync(fd) == 0);
    const int savedErrno = errno;
    if (::close(fd) != 0 || !ok) {
        ::unlink(tmp.c_str());
        throw FileError("Writing \"" + path + "\" failed: " + std::strerror(ok ? errno : savedErrno) +
                        ". The file was left as it was.");
    }
    if (!flush && exists) ::unlink(path.c_str());
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        const int e = errno;
        ::unlink(tmp.c_str());
        throw FileError("Writing \"" + path + "\" failed: " + std::strerror(e) +
                        ". The file was left as it was.");
    }
    return true;
}

bool WriteFilePlain(const std::string& path, std::string_view content)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool ok = WriteAll(fd, content);
    const int e = errno;
    if (::close(fd) != 0 || !ok)
        throw FileError("Writing \"" + path + "\" failed: " + std::strerror(ok ? errno : e));
    return true;
}

bool FileExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

}  // namespace kestramo
