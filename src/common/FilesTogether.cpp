// Files replaced together; see FilesTogether.h.
#include "common/FilesTogether.h"

#include "common/Errors.h"
#include "common/FileMessages.h"
#include "common/NumberText.h"
#include "common/SafeWrite.h"
#include "common/TemporaryFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace kestramo {

namespace {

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

void ReplaceFilesTogether(const std::vector<TNewFile>& newFiles, bool flush)
{
    std::vector<TReplaced> files(newFiles.size());
    std::vector<std::string> folders;
    const auto fail = [&](size_t at, const std::string& reason, size_t done, int error) {
        const std::string state = PutBack(files, done);
        throw FileError("Writing " + Quoted(files[at].Shown) + " failed: " + reason + "." + state, files[at].Shown,
                        reason, error);
    };
    // Every file is named before any is written: a failure names those left as they were.
    for (size_t i = 0; i < files.size(); ++i) files[i].Shown = newFiles[i].Path;
    for (size_t i = 0; i < files.size(); ++i) {
        try {
            files[i].Target = WriteTarget(newFiles[i].Path);
        } catch (const FileError& failure) {
            fail(i, failure.Reason, 0, failure.ErrorNumber);
        }
        // Two names of one file (a link, a second hard link): the last text would be all it holds.
        for (size_t j = 0; j < i; ++j)
            if (SameFile(files[j].Target, files[i].Target))
                fail(i, "it is the same file as " + Quoted(files[j].Shown), 0, 0);
    }
    for (size_t i = 0; i < files.size(); ++i) {
        try {
            files[i].Temporary = WriteTemporary(files[i].Target, newFiles[i].Content, flush);
        } catch (const FileError& failure) {
            fail(i, failure.Reason, 0, failure.ErrorNumber);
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
        try {
            // The last file's old text is never needed again: it is replaced only when all others are.
            if (f.Existed && i + 1 < files.size()) f.Backup = KeepOldFile(f.Target);
            RenameOver(f.Temporary, f.Target, flush);
        } catch (const FileError& failure) {
            fail(i, failure.Reason, i, failure.ErrorNumber);
        }
    }
}

}  // namespace kestramo
