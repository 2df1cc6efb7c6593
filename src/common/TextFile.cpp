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

std::string CouldNotOpenMessage(const std::string& name, bool misspelled, const std::string& reason)
{
    std::string text = std::string("The file \"") + name + "\"could not be opened. It may be " +
                       (misspelled ? "dameged" : "damaged") + " or in use by another program.";
    if (!reason.empty()) text += " (" + reason + ")";
    return text;
}

std::string SystemReason(int error) { return std::strerror(error); }

namespace {

// What a file that is not a regular one is, for the reason a read or write refuses it.
std::string NotRegularReason(mode_t mode)
{
    if (S_ISDIR(mode)) return SystemReason(EISDIR);
    if (S_ISFIFO(mode)) return "It is a FIFO, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "It is a device, not a regular file";
    if (S_ISSOCK(mode)) return "It is a socket, not a regular file";
    return "It is not a regular file";
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& content, std::string* reason)
{
    const auto fail = [&](const std::string& why) {
        if (reason) *reason = why;
        return false;
    };
    // Without waiting: opening a FIFO for reading would wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return fail(SystemReason(errno));
    struct stat st {};
    // The test uses the open descriptor, not the path, so the file examined is the very one that
    // is read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const std::string why = NotRegularReason(st.st_mode);
        ::close(fd);
        return fail(why);
    }
    std::string data;
    // The size is only a hint for the allocation. The loop reads until the end, so a file that
    // grows or reports size 0 is still read whole.
    if (st.st_size > 0) data.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            // errno is saved first because close may change it.
            const int e = errno;
            ::close(fd);
            return fail(SystemReason(e));
        }
        if (n == 0) break;
        data.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    // content is assigned only after the last read succeeded; on failure the caller's text stays
    // as it was.
    content = std::move(data);
    return true;
}

bool HasControlCharacter(std::string_view path)
{
    // Without the cast, the bytes of UTF-8 letters would be negative where char is signed and
    // would count as control characters.
    for (const char c : path)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
    return false;
}

std::string ControlCharacterMessage(const std::string& path)
{
    std::string shown;
    for (const char c : path) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", static_cast<unsigned char>(c));
            shown += code;
        } else {
            shown += c;
        }
    }
    return "The file name \"" + shown + "\" holds a control character (a line break or a tab); please choose another name.";
}

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const char c = text[i];
        // "\r\n", a lone "\r" and a lone "\n" each end one line, so "a\r\n\nb" gives "a", "" and
        // "b".
        if (c == '\r' || c == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
            ++i;
            start = i;
        } else {
            ++i;
        }
    }
    // Only text behind the last break is added, so a text that ends with a break gets no empty
    // last line.
    if (start < n) lines.emplace_back(text.substr(start));
    return lines;
}

bool WriteAll(int fd, std::string_view content, bool fromStart)
{
    const char* p = content.data();
    size_t left = content.size();
    while (left > 0) {
        // A write may take only part of the data, hence the loop. pwrite uses the distance already
        // covered as its offset and leaves the descriptor's file position alone, so fromStart
        // needs a seekable file.
        const ssize_t n = fromStart ? ::pwrite(fd, p, left, static_cast<off_t>(p - content.data()))
                                    : ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            // errno still holds the reason here, and the callers build their message from it.
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

std::string FollowLinks(const std::string& path)
{
    std::string current = path;
    // Files are replaced by renaming, which would put a regular file in place of a link, so the
    // writers need the name behind it. The limit of 40 ends a circle of links.
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        // A name that does not exist is returned as well, so a link to a missing file leads to
        // that file being created.
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        // For a link, st_size is the length of its target; 255 is the fallback when the system
        // reports 0. readlink adds no terminating zero, so the string below is built with the
        // length n.
        std::vector<char> target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n < 0) return current;
        std::string next(target.data(), static_cast<size_t>(n));
        if (next.empty() || next[0] != '/') {
            // A relative target counts from the folder of the link, not from the working folder:
            // "out/last" pointing to "run1" becomes "out/run1".
            const std::string folder = FolderPart(current);
            if (!folder.empty()) next = (folder == "/" ? folder : folder + "/") + next;
        }
        current = next;
    }
    return current;
}

namespace {

[[noreturn]] void WriteFailed(const std::string& path, const std::string& reason)
{
    throw FileError("Writing \"" + path + "\" failed: " + reason + ". The file was left as it was.");
}

// Creates a new temporary file beside target, with the target's mode when it exists; its
// descriptor, or -1 (errno set) when it cannot be created.
int CreateTemporary(const std::string& target, std::string& tmp)
{
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    // The temporary file must lie in the target's folder because rename works only within one file
    // system. FolderPart gives an empty text for "/name", so the root folder is restored here.
    std::string folder = FolderPart(target);
    if (folder.empty() && !target.empty() && target[0] == '/') folder = "/";
    std::string tmpl = (folder.empty() ? std::string() : (folder == "/" ? folder : folder + "/")) +
                       "." + FileNamePart(target) + ".tmp-XXXXXX";
    // mkstemp replaces the X characters in its argument, so it needs a writable copy that ends in
    // a zero.
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return -1;
    // mkstemp creates the file for its owner only, so the mode is set afterwards. fchmod ignores
    // the umask, so a new file gets exactly 0644.
    tmp = name.data();
    ::fchmod(fd, exists ? (st.st_mode & 07777) : 0644);
    return fd;
}

// Writes content to the open temporary file tmp of target and closes it; throws FileError
// (tmp removed) when writing fails.
void FillTemporary(int fd, const std::string& tmp, const std::string& target, std::string_view content, bool flush)
{
    // With flush the data is on disk before the rename, so after a crash the target's name does
    // not lead to a file whose content was never written out.
    const bool ok = WriteAll(fd, content) && (!flush || ::fsync(fd) == 0);
    const int savedErrno = errno;
    // close comes first in the condition so that it runs in both cases. It can itself report a
    // late write error, and then errno is the one to show rather than savedErrno.
    if (::close(fd) != 0 || !ok) {
        const int e = ok ? errno : savedErrno;
        ::unlink(tmp.c_str());
        WriteFailed(target, SystemReason(e));
    }
}

// A regular file (or none) at target that may be replaced; else FileError with the reason.
void CheckReplaceable(const std::string& target)
{
    struct stat st {};
    // A target that cannot be examined, usually because it does not exist yet, passes; real
    // trouble shows when the temporary file is created.
    if (::stat(target.c_str(), &st) != 0) return;
    if (!S_ISREG(st.st_mode)) WriteFailed(target, NotRegularReason(st.st_mode));
    // rename asks only for write permission on the folder, so without this test a read-only file
    // would be replaced.
    if (::access(target.c_str(), W_OK) != 0) WriteFailed(target, SystemReason(errno));
}

// The temporary file of target with content written; its name.
std::string WriteTemporary(const std::string& target, std::string_view content, bool flush)
{
    // Checking first means that a refused target leaves no temporary file behind.
    CheckReplaceable(target);
    std::string tmp;
    const int fd = CreateTemporary(target, tmp);
    if (fd < 0) WriteFailed(target, SystemReason(errno));
    FillTemporary(fd, tmp, target, content, flush);
    return tmp;
}

// Gives the temporary file its target's name. Without flush the old file is removed first: a
// rename over an existing file would make the system write the new one out at once.
void Rename(const std::string& tmp, const std::string& target, bool flush)
{
    if (!flush) ::unlink(target.c_str());
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        // errno is saved because unlink may overwrite it.
        const int e = errno;
        ::unlink(tmp.c_str());
        WriteFailed(target, SystemReason(e));
    }
}

// Writes all of content to a stream that is not replaced: standard output, a FIFO, a device.
void WriteStream(const std::string& path, int fd, std::string_view content)
{
    if (!WriteAll(fd, content)) WriteFailed(path, SystemReason(errno));
}

}  // namespace

bool WriteFileSafely(const std::string& path, std::string_view content, bool flush)
{
    const std::string target = FollowLinks(path);
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            // stat succeeded and left no error, so errno is set by hand for the caller. Failures
            // up to the creation of the temporary file return false with errno set; later ones
            // throw FileError.
            errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
            return false;
        }
        if (::access(target.c_str(), W_OK) != 0) return false;
    }
    std::string tmp;
    const int fd = CreateTemporary(target, tmp);
    if (fd < 0) return false;
    FillTemporary(fd, tmp, target, content, flush);
    Rename(tmp, target, flush);
    return true;
}

void WriteOutputFile(const std::string& path, std::string_view content, bool flush)
{
    // Standard output is written through its descriptor, past the buffer of std::cout, so text
    // still waiting there appears later unless it is flushed first.
    if (path == "-") {
        WriteStream("standard output", STDOUT_FILENO, content);
        return;
    }
    const std::string target = FollowLinks(path);
    struct stat st {};
    // A FIFO or character device such as /dev/null is written in place, since a rename would put a
    // regular file there. Folders, sockets and block devices go on to WriteTemporary, which
    // refuses them.
    if (::stat(target.c_str(), &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))) {
        // Opening a FIFO for writing waits until some process opens it for reading.
        const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) WriteFailed(path, SystemReason(errno));
        try {
            WriteStream(path, fd, content);
        } catch (...) {
            ::close(fd);
            throw;
        }
        ::close(fd);
        return;
    }
    // The whole content is in the temporary file before Rename touches the target.
    Rename(WriteTemporary(target, content, flush), target, flush);
}

TFileReplacement::~TFileReplacement()
{
    // Whatever was added but not committed is removed here; after Commit the list is empty.
    for (const TPending& p : Pending) ::unlink(p.Temporary.c_str());
}

void TFileReplacement::Add(const std::string& path, std::string_view content, bool flush)
{
    const std::string target = FollowLinks(path);
    // The steps that may run out of space happen here, before any target changes. If the third of
    // three Add calls throws, the first two stay in Pending, and the destructor removes their
    // temporary files.
    Pending.push_back({target, WriteTemporary(target, content, flush), flush});
}

void TFileReplacement::Commit()
{
    // The list is moved out first, so that the destructor does not go over names that Commit has
    // already dealt with.
    std::vector<TPending> pending = std::move(Pending);
    Pending.clear();
    for (size_t i = 0; i < pending.size(); ++i) {
        try {
            Rename(pending[i].Temporary, pending[i].Target, pending[i].Flush);
        } catch (...) {
            // Rename removes the temporary file of the entry that failed, so the cleanup starts
            // behind it. Entries before it stay replaced: if the second of three fails, the first
            // has its new content and the third keeps its old one.
            for (size_t j = i + 1; j < pending.size(); ++j) ::unlink(pending[j].Temporary.c_str());
            throw;
        }
    }
}

bool WriteFilePlain(const std::string& path, std::string_view content)
{
    // O_TRUNC empties the old file at once, so a later failure does not bring its content back. In
    // return the file itself stays the same one, with its mode, and links are followed by the
    // system.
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
    // stat follows links, so a link to a missing file does not count as existing, while a FIFO or
    // device does.
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

}  // namespace kestramo
