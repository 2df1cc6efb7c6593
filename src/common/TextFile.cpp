// Whole-file reading and writing; see TextFile.h.
#include "common/TextFile.h"

#include "common/Errors.h"
#include "common/NumberText.h"
#include "common/TemporaryFiles.h"

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace kestramo {

TMessage CouldNotOpenMessage(const std::string& name, bool misspelled, const std::string& reason)
{
    TMessage m = Message(misspelled ? TMessageId::CouldNotOpenInput : TMessageId::CouldNotOpen, {name});
    if (!reason.empty()) m.Text += " (" + reason + ")";
    return m;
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

std::string ShownText(std::string_view text, size_t limit)
{
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i == limit) return shown + "...";
        const char c = text[i];
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", static_cast<unsigned char>(c));
            shown += code;
        } else {
            shown += c;
        }
    }
    return shown;
}

TMessage ControlCharacterMessage(const std::string& path)
{
    return Message(TMessageId::ControlCharacter, {ShownText(path, std::string::npos)});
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

std::string FollowLinks(const std::string& path, int* error)
{
    if (error) *error = 0;
    std::string current = path;
    // As the system does: a chain of more than 40 links is taken for a loop.
    for (int depth = 0; depth <= 40; ++depth) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        std::vector<char> target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n < 0) return current;
        std::string next(target.data(), static_cast<size_t>(n));
        if (next.empty() || next[0] != '/') {
            const std::string folder = FolderPart(current);
            if (!folder.empty() || (!current.empty() && current[0] == '/')) next = folder + "/" + next;
        }
        current = next;
    }
    if (error) *error = ELOOP;
    return current;
}

namespace {

// A file that could not be written, and why; each public function says what it left on disk.
struct TWriteFailure {
    std::string Path, Reason;
};

[[noreturn]] void WriteFailed(const std::string& path, const std::string& reason)
{
    throw TWriteFailure{path, reason};
}

FileError OneFileLeft(const TWriteFailure& f)
{
    return FileError("Writing \"" + f.Path + "\" failed: " + f.Reason + ". The file was left as it was.");
}

// The folder a file is in, for its temporary files: "" for the current folder.
std::string FolderOf(const std::string& path)
{
    const std::string folder = FolderPart(path);
    return folder.empty() && !path.empty() && path[0] == '/' ? std::string("/") : folder;
}

// Makes the new names in a folder last (after a flush): the folder reaches the disk too.
void FlushFolder(const std::string& file)
{
    const std::string folder = FolderOf(file);
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The file at path with links followed, for writing; a failure when the links loop.
std::string WriteTarget(const std::string& path)
{
    int error = 0;
    std::string target = FollowLinks(path, &error);
    if (error != 0) WriteFailed(path, SystemReason(error));
    return target;
}

// A regular file (or none) at target that may be replaced; else a failure with the reason.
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

// A new temporary file beside target, with the target's mode and owner when it exists; its
// descriptor, or -1 (errno set) when it cannot be created.
int CreateTemporaryFile(const std::string& target, TTemporaryName& name)
{
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    const int fd = CreateTemporary(FolderOf(target), name, [](const char* path) {
        return ::open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    });
    if (fd < 0) return -1;
    if (exists) {
        // Only a privileged program can give a file away; for others this keeps what they own.
        [[maybe_unused]] const int given = ::fchown(fd, st.st_uid, st.st_gid);
    }
    ::fchmod(fd, exists ? (st.st_mode & 07777) : 0644);
    return fd;
}

// Writes content to the open temporary file and closes it; a failure naming target when
// writing fails (the temporary file goes with its name).
void FillTemporary(int fd, const std::string& target, std::string_view content, bool flush)
{
    const bool ok = WriteAll(fd, content) && (!flush || ::fsync(fd) == 0);
    const int savedErrno = errno;
    if (::close(fd) != 0 || !ok) WriteFailed(target, SystemReason(ok ? errno : savedErrno));
}

// The temporary file of target with content written.
TTemporaryName WriteTemporary(const std::string& target, std::string_view content, bool flush)
{
    CheckReplaceable(target);
    TTemporaryName name;
    const int fd = CreateTemporaryFile(target, name);
    if (fd < 0) WriteFailed(target, SystemReason(errno));
    FillTemporary(fd, target, content, flush);
    return name;
}

// Gives the temporary file its target's name, in one rename over the old file; false (errno
// set, the temporary file still there) when it cannot.
bool Rename(TTemporaryName& temporary, const std::string& target, bool flush)
{
    if (::rename(temporary.Path().c_str(), target.c_str()) != 0) return false;
    temporary.Forget();
    if (flush) FlushFolder(target);
    return true;
}

// A second name for the old text of target, in a temporary name beside it: a hard link, or a
// copy where the file system has no links. False (errno set) when neither can be made.
bool KeepOldFile(const std::string& target, TTemporaryName& backup)
{
    const std::string folder = FolderOf(target);
    if (CreateTemporary(folder, backup, [&](const char* path) { return ::link(target.c_str(), path); }) == 0)
        return true;
    if (errno == EEXIST || errno == ENOENT || errno == EACCES || errno == ENOSPC || errno == EDQUOT ||
        errno == EROFS)
        return false;
    std::string old;
    std::string reason;
    if (!ReadWholeFile(target, old, &reason)) return false;
    const int fd = CreateTemporaryFile(target, backup);
    if (fd < 0) return false;
    const bool ok = WriteAll(fd, old);
    const int e = errno;
    if (::close(fd) != 0 || !ok) {
        errno = ok ? errno : e;
        backup = TTemporaryName();
        return false;
    }
    return true;
}

// Exclusive advisory locks on the folders of some files, each folder once however its name is
// spelled ("dir", "/abs/dir", "dir/sub/.."), taken in the order of their device and inode
// numbers so that two writers never wait for each other; a folder that cannot be opened is not
// locked.
class TFolderLocks {
public:
    explicit TFolderLocks(const std::vector<std::string>& folders)
    {
        std::vector<std::pair<std::pair<dev_t, ino_t>, int>> opened;
        for (const std::string& folder : folders) {
            const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0) continue;
            struct stat st {};
            const bool known = ::fstat(fd, &st) != 0 || std::any_of(opened.begin(), opened.end(), [&](const auto& o) {
                                   return o.first == std::make_pair(st.st_dev, st.st_ino);
                               });
            // A second lock on a folder this writer holds would wait for itself.
            if (known) {
                ::close(fd);
                continue;
            }
            opened.push_back({{st.st_dev, st.st_ino}, fd});
        }
        std::sort(opened.begin(), opened.end());
        for (const auto& [id, fd] : opened) {
            while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
            }
            Fds.push_back(fd);
        }
    }
    ~TFolderLocks()
    {
        for (const int fd : Fds) ::close(fd);  // closing lets go of the lock
    }
    TFolderLocks(const TFolderLocks&) = delete;
    TFolderLocks& operator=(const TFolderLocks&) = delete;

private:
    std::vector<int> Fds;
};

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

// Whether two paths (links followed) name one file: the same name in the same folder, or the
// same device and inode.
bool SameFile(const std::string& a, const std::string& b)
{
    const auto folderId = [](const std::string& path, struct stat& st) {
        const std::string folder = FolderOf(path);
        return ::stat(folder.empty() ? "." : folder.c_str(), &st) == 0;
    };
    struct stat sa {}, sb {};
    if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return FileNamePart(a) == FileNamePart(b) && folderId(a, sa) && folderId(b, sb) && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// "A", "A and B", "A, B and C".
std::string NameList(const std::vector<std::string>& names)
{
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
        text += Quoted(names[i]);
    }
    return text;
}

// One file of a replacement: the name it was given, the file it stands for (links followed),
// its new text under a temporary name, and the old text kept while the others are renamed.
struct TReplaced {
    std::string Shown, Target;
    TTemporaryName Temporary, Backup;
    bool Existed = false;
};

// What is on disk after the first `done` files of a failed replacement were put back: the files
// that are as they were, and a sentence for each that could not be put back.
std::string PutBack(std::vector<TReplaced>& files, size_t done)
{
    std::vector<std::string> asTheyWere;
    std::string notes;
    for (size_t i = 0; i < files.size(); ++i) {
        TReplaced& f = files[i];
        if (i >= done) {
            asTheyWere.push_back(f.Shown);
            continue;
        }
        if (f.Existed) {
            const std::string kept = f.Backup.Path();
            if (::rename(kept.c_str(), f.Target.c_str()) == 0) {
                f.Backup.Forget();
                asTheyWere.push_back(f.Shown);
            } else {
                const std::string why = SystemReason(errno);
                f.Backup.Forget();  // the old text stays where it is
                notes += " " + Quoted(f.Shown) + " is new: its old text could not be put back (" + why +
                         ") and is kept in " + Quoted(kept) + ".";
            }
        } else if (::unlink(f.Target.c_str()) == 0 || errno == ENOENT) {
            asTheyWere.push_back(f.Shown);
        } else {
            notes += " " + Quoted(f.Shown) + " is new: it could not be removed (" + SystemReason(errno) + ").";
        }
    }
    std::string text;
    if (!asTheyWere.empty())
        text = " " + NameList(asTheyWere) + (asTheyWere.size() == 1 ? " was left as it was." : " were left as they were.");
    return text + notes;
}

}  // namespace

bool WriteFileSafely(const std::string& path, std::string_view content, bool flush)
{
    int error = 0;
    const std::string target = FollowLinks(path, &error);
    if (error != 0) {
        errno = error;
        return false;
    }
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
            return false;
        }
        if (::access(target.c_str(), W_OK) != 0) return false;
    }
    TTemporaryName temporary;
    const int fd = CreateTemporaryFile(target, temporary);
    if (fd < 0) return false;
    try {
        FillTemporary(fd, target, content, flush);
        if (!Rename(temporary, target, flush)) WriteFailed(target, SystemReason(errno));
    } catch (const TWriteFailure& f) {
        throw OneFileLeft(f);
    }
    return true;
}

TOutputFile::TOutputFile(const std::string& path, bool flush) : Path(path), Flush(flush)
{
    if (path == "-") {
        Fd = STDOUT_FILENO;
        Stream = "standard output";
        return;
    }
    try {
        Target = WriteTarget(path);
        struct stat st {};
        if (::stat(Target.c_str(), &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))) {
            Fd = ::open(Target.c_str(), O_WRONLY | O_CLOEXEC);
            if (Fd < 0) WriteFailed(path, SystemReason(errno));
            Stream = Quoted(path);
            return;
        }
        CheckReplaceable(Target);
        Fd = CreateTemporaryFile(Target, Temporary);
        if (Fd < 0) WriteFailed(Target, SystemReason(errno));
    } catch (const TWriteFailure& f) {
        throw OneFileLeft(f);
    }
}

TOutputFile::~TOutputFile()
{
    if (Fd >= 0 && Fd != STDOUT_FILENO) ::close(Fd);
}

void TOutputFile::Write(std::string_view content)
{
    if (WriteAll(Fd, content)) return;
    if (!Stream.empty()) throw FileError("Writing to " + Stream + " failed: " + SystemReason(errno) + ".");
    throw OneFileLeft({Target, SystemReason(errno)});
}

void TOutputFile::Commit()
{
    if (!Stream.empty()) return;
    const int fd = Fd;
    Fd = -1;
    try {
        FillTemporary(fd, Target, {}, Flush);
        if (!Rename(Temporary, Target, Flush)) WriteFailed(Target, SystemReason(errno));
    } catch (const TWriteFailure& f) {
        throw OneFileLeft(f);
    }
}

void WriteOutputFile(const std::string& path, std::string_view content, bool flush)
{
    TOutputFile file(path, flush);
    file.Write(content);
    file.Commit();
}

void ReplaceFilesTogether(const std::vector<TNewFile>& newFiles, bool flush)
{
    std::vector<TReplaced> files(newFiles.size());
    std::vector<std::string> folders;
    const auto fail = [&](size_t at, const std::string& reason, size_t done) {
        const std::string state = PutBack(files, done);
        throw FileError("Writing " + Quoted(files[at].Shown) + " failed: " + reason + "." + state);
    };
    // Every file is named before any is written: a failure names those left as they were.
    for (size_t i = 0; i < files.size(); ++i) files[i].Shown = newFiles[i].Path;
    for (size_t i = 0; i < files.size(); ++i) {
        try {
            files[i].Target = WriteTarget(newFiles[i].Path);
        } catch (const TWriteFailure& failure) {
            fail(i, failure.Reason, 0);
        }
        // Two names of one file (a link, a second hard link): the last text would be all it holds.
        for (size_t j = 0; j < i; ++j)
            if (SameFile(files[j].Target, files[i].Target))
                fail(i, "it is the same file as " + Quoted(files[j].Shown), 0);
    }
    for (size_t i = 0; i < files.size(); ++i) {
        try {
            files[i].Temporary = WriteTemporary(files[i].Target, newFiles[i].Content, flush);
        } catch (const TWriteFailure& failure) {
            fail(i, failure.Reason, 0);
        }
        folders.push_back(FolderOf(files[i].Target));
    }

    // Writers of the same files queue here; once the renames begin, a signal waits for them.
    const TFolderLocks locks(folders);
    const TCommitSection section;
    for (size_t i = 0; i < files.size(); ++i) {
        TReplaced& f = files[i];
        struct stat st {};
        f.Existed = ::stat(f.Target.c_str(), &st) == 0;
        // The last file's old text is never needed again: it is replaced only when all others are.
        if (f.Existed && i + 1 < files.size() && !KeepOldFile(f.Target, f.Backup)) fail(i, SystemReason(errno), i);
        if (!Rename(f.Temporary, f.Target, flush)) fail(i, SystemReason(errno), i);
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
