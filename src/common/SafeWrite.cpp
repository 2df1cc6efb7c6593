// Safe writes; see SafeWrite.h.
#include "common/SafeWrite.h"

#include "common/Errors.h"
#include "common/FileMessages.h"
#include "common/FileRead.h"
#include "common/NumberText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kestramo {

namespace {

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

// A file that could not be written, and the file left as it was.
FileError OneFileLeft(const std::string& path, const std::string& reason, int error)
{
    return FileError("Writing " + Quoted(path) + " failed: " + reason + ". The file was left as it was.", path, reason,
                     error);
}
FileError OneFileLeft(const std::string& path, int error) { return OneFileLeft(path, SystemReason(error), error); }

// Makes the new names in a folder last (after a flush): the folder reaches the disk too.
void FlushFolder(const std::string& file)
{
    // A rename changes the folder's own data, which fsync on the file does not cover. Failures are
    // ignored here because the new file is already in place.
    const std::string folder = FolderOf(file);
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A regular file (or none) at target that may be replaced; else a failure with the reason.
void CheckReplaceable(const std::string& target)
{
    struct stat st {};
    // A stat that fails is taken as no file there, which leaves nothing to protect.
    if (::stat(target.c_str(), &st) != 0) return;
    if (!S_ISREG(st.st_mode)) throw OneFileLeft(target, NotRegularReason(st.st_mode), S_ISDIR(st.st_mode) ? EISDIR : 0);
    // A rename needs write permission only on the folder, so without this check a read-only file
    // would be replaced.
    if (::access(target.c_str(), W_OK) != 0) throw OneFileLeft(target, errno);
}

// A new temporary file beside target, with the target's mode and owner when it exists; its
// descriptor, or -1 (errno set) when it cannot be created.
int CreateTemporaryFile(const std::string& target, TTemporaryName& name)
{
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    // O_EXCL makes a taken name fail with EEXIST, on which CreateTemporary tries another suffix.
    // Mode 0600 keeps the file private until its owner and final mode are set.
    const int fd = CreateTemporary(FolderOf(target), name, [](const char* path) {
        return ::open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    });
    if (fd < 0) return -1;
    // The owner is set before the mode because a change of owner can clear the set-user-ID and
    // set-group-ID bits. fchmod ignores the umask, so a new file gets exactly 0644.
    if (exists) {
        // Only a privileged program can give a file away; for others this keeps what they own.
        [[maybe_unused]] const int given = ::fchown(fd, st.st_uid, st.st_gid);
    }
    ::fchmod(fd, exists ? (st.st_mode & 07777) : 0644);
    return fd;
}

// Writes all of content to fd; the system's error number, 0 when all is written.
int WriteAllOf(int fd, std::string_view content, bool fromStart)
{
    const char* p = content.data();
    size_t left = content.size();
    // One call may write only part of the content, so the loop goes on from where it stopped.
    // pwrite leaves the descriptor's position alone, so its offset is worked out from p each time.
    while (left > 0) {
        const ssize_t n = fromStart ? ::pwrite(fd, p, left, static_cast<off_t>(p - content.data()))
                                    : ::write(fd, p, left);
        if (n < 0) {
            // A signal interrupted the call before anything was written; the same piece is tried
            // again.
            if (errno == EINTR) continue;
            return errno != 0 ? errno : EIO;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return 0;
}

// Writes content to the open temporary file and closes it; a failure naming target when
// writing fails (the temporary file goes with its name).
void FillTemporary(int fd, const std::string& target, std::string_view content, bool flush)
{
    // Takes over fd and closes it on every path, so a caller must not close it again. The first
    // error is the one reported; close counts as well, because some file systems report a failed
    // write only then.
    int error = WriteAllOf(fd, content, false);
    if (error == 0 && flush && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) throw OneFileLeft(target, error);
}

}  // namespace

void WriteAll(int fd, std::string_view content, const std::string& path, bool fromStart)
{
    // Leaves fd open for the caller, and does not say that the file is unchanged, since part of
    // the content may already be in it.
    if (const int error = WriteAllOf(fd, content, fromStart); error != 0)
        throw FileError("Writing " + Quoted(path) + " failed: " + SystemReason(error), path, SystemReason(error), error);
}

std::string FolderOf(const std::string& path)
{
    const std::string folder = FolderPart(path);
    // For "/name" FolderPart is empty, which would otherwise mean the current folder.
    return folder.empty() && !path.empty() && path[0] == '/' ? std::string("/") : folder;
}

std::string WriteTarget(const std::string& path)
{
    TLinkTarget target = FindLinkTarget(path);
    if (target.Loops) throw OneFileLeft(path, ELOOP);
    return std::move(target.Path);
}

// The returned name owns the temporary file: dropping it without RenameOver deletes the file, and
// so does a failure while writing.
TTemporaryName WriteTemporary(const std::string& target, std::string_view content, bool flush)
{
    CheckReplaceable(target);
    TTemporaryName name;
    const int fd = CreateTemporaryFile(target, name);
    if (fd < 0) throw OneFileLeft(target, errno);
    FillTemporary(fd, target, content, flush);
    return name;
}

void RenameOver(TTemporaryName& temporary, const std::string& target, bool flush)
{
    if (::rename(temporary.Path().c_str(), target.c_str()) != 0) throw OneFileLeft(target, errno);
    // The temporary name no longer exists after the rename; forgetting it keeps the destructor
    // from unlinking that path later. When the rename fails, temporary still owns its file and
    // removes it.
    temporary.Forget();
    if (flush) FlushFolder(target);
}

TTemporaryName KeepOldFile(const std::string& target)
{
    const std::string folder = FolderOf(target);
    TTemporaryName backup;
    // A hard link costs no copying, and the old content stays reachable through it after a rename
    // replaces target. link returns 0 on success, which CreateTemporary passes on.
    if (CreateTemporary(folder, backup, [&](const char* path) { return ::link(target.c_str(), path); }) == 0)
        return backup;
    const int linkError = errno;
    // With these errors a copy into the same folder could hardly do better, so they are reported
    // at once. Others, such as EPERM where links are not supported, lead to the copy below.
    if (linkError == EEXIST || linkError == ENOENT || linkError == EACCES || linkError == ENOSPC ||
        linkError == EDQUOT || linkError == EROFS)
        throw OneFileLeft(target, linkError);
    std::string old;
    try {
        old = ReadWholeFile(target);
    } catch (const FileError& e) {
        // Keeps the reason and error number of the failed read, but with the message that the file
        // was left as it was.
        throw OneFileLeft(target, e.Reason, e.ErrorNumber);
    }
    const int fd = CreateTemporaryFile(target, backup);
    if (fd < 0) throw OneFileLeft(target, errno);
    int error = WriteAllOf(fd, old, false);
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        // Assigning an empty name unlinks the incomplete copy, so it cannot be taken for a backup.
        backup = TTemporaryName();
        throw OneFileLeft(target, error);
    }
    return backup;
}

void WriteFileSafely(const std::string& path, std::string_view content, bool flush)
{
    const TLinkTarget link = FindLinkTarget(path);
    // Up to the creation of the temporary file, failures name path as the caller gave it; later
    // ones come from FillTemporary and RenameOver and name the followed target.
    if (link.Loops) throw CouldNotOpenError(path, ELOOP);
    const std::string& target = link.Path;
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) throw CouldNotOpenError(path, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        if (::access(target.c_str(), W_OK) != 0) throw CouldNotOpenError(path, errno);
    }
    TTemporaryName temporary;
    const int fd = CreateTemporaryFile(target, temporary);
    if (fd < 0) throw CouldNotOpenError(path, errno);
    FillTemporary(fd, target, content, flush);
    RenameOver(temporary, target, flush);
}

TOutputFile::TOutputFile(const std::string& path, bool flush) : Path(path), Flush(flush)
{
    if (path == "-") {
        Fd = STDOUT_FILENO;
        // A non-empty Stream is what marks a stream for Write, Commit and IsStream.
        Stream = "standard output";
        return;
    }
    Target = WriteTarget(path);
    struct stat st {};
    if (::stat(Target.c_str(), &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))) {
        // Opened without O_CREAT or O_TRUNC, as it already exists and has no old content to
        // replace. Opening a FIFO for writing waits until a reader has it open.
        Fd = ::open(Target.c_str(), O_WRONLY | O_CLOEXEC);
        if (Fd < 0) throw OneFileLeft(path, errno);
        Stream = Quoted(path);
        return;
    }
    CheckReplaceable(Target);
    Fd = CreateTemporaryFile(Target, Temporary);
    if (Fd < 0) throw OneFileLeft(Target, errno);
}

TOutputFile::~TOutputFile()
{
    // Standard output belongs to the process and stays open. Fd is -1 after the Commit of a
    // regular file; without Commit, the Temporary member then deletes the unfinished file.
    if (Fd >= 0 && Fd != STDOUT_FILENO) ::close(Fd);
}

// All pieces of a regular file must come before Commit, which gives up the descriptor.
void TOutputFile::Write(std::string_view content)
{
    const int error = WriteAllOf(Fd, content, false);
    if (error == 0) return;
    if (!Stream.empty())
        throw FileError("Writing to " + Stream + " failed: " + SystemReason(error) + ".", Path, SystemReason(error), error);
    throw OneFileLeft(Target, error);
}

void TOutputFile::Commit()
{
    if (!Stream.empty()) return;
    const int fd = Fd;
    // Cleared first because FillTemporary closes the descriptor even when it throws; the
    // destructor would otherwise close the same number twice, perhaps after another thread got it
    // for a new file.
    Fd = -1;
    // The pieces are already written, so the empty content leaves only the flush and the close.
    FillTemporary(fd, Target, {}, Flush);
    RenameOver(Temporary, Target, Flush);
}

void WriteOutputFile(const std::string& path, std::string_view content, bool flush)
{
    TOutputFile file(path, flush);
    // If this throws, Commit is not reached and a regular file keeps its old content.
    file.Write(content);
    file.Commit();
}

void WriteFilePlain(const std::string& path, std::string_view content)
{
    // O_TRUNC empties an existing file at once, so a later failure loses the old content. The mode
    // applies only to a new file and is reduced by the umask.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw CouldNotOpenError(path, errno);
    int error = WriteAllOf(fd, content, false);
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0)
        throw FileError("Writing " + Quoted(path) + " failed: " + SystemReason(error), path, SystemReason(error), error);
}

}  // namespace kestramo
