// The temporary files of a process: removed when a signal ends it (exit 128 + the signal),
// after the renames under way on another thread have ended; removed by their owner otherwise.
#include "common/TemporaryFiles.h"
#include "common/Errors.h"
#include "common/SafeWrite.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <filesystem>
#include <thread>

namespace kestramo::test {
namespace {

namespace fs = std::filesystem;

int MakeFile(const char* path) { return ::open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600); }

// Runs body in a child process and returns how it ended: its exit code, or -1 when it did not
// exit by itself.
int InChild(const std::function<void()>& body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

size_t FilesIn(const TempDir& dir) { return static_cast<size_t>(std::distance(fs::directory_iterator(dir.Path()), {})); }

// SIGPIPE as a write into a pipe that nobody reads raises it (standard output into `| head`).
TEST(TemporaryFiles, ASignalRemovesThemAndExitsWith128PlusItsNumber)
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        TempDir dir;
        WriteFile(dir.File("kept.res"), "old");
        const int code = InChild([&] {
            RemoveTemporariesOnSignals();
            TTemporaryName a, b;
            ::close(CreateTemporary(dir.Path().string(), a, MakeFile));
            ::close(CreateTemporary(dir.Path().string(), b, MakeFile));
            int unread[2];
            if (signal == SIGPIPE && ::pipe(unread) == 0) {
                ::close(unread[0]);
                [[maybe_unused]] const ssize_t written = ::write(unread[1], "x", 1);
            } else {
                ::kill(::getpid(), signal);
            }
            ::pause();
        });
        EXPECT_EQ(code, 128 + signal);
        EXPECT_EQ(FilesIn(dir), 1u) << "signal " << signal;
    }
}

// As many as the jobs of a large run hold at once while they queue for their folder.
TEST(TemporaryFiles, ASignalRemovesThemHoweverManyThereAre)
{
    TempDir dir;
    const int code = InChild([&] {
        RemoveTemporariesOnSignals();
        std::vector<TTemporaryName> names(2000);
        for (TTemporaryName& name : names) ::close(CreateTemporary(dir.Path().string(), name, MakeFile));
        ::kill(::getpid(), SIGTERM);
        ::pause();
    });
    EXPECT_EQ(code, 128 + SIGTERM);
    EXPECT_EQ(FilesIn(dir), 0u);
}

TEST(TemporaryFiles, ASignalWaitsForTheRenamesUnderWay)
{
    TempDir dir;
    const std::string renamed = dir.File("p.res");
    const int code = InChild([&] {
        RemoveTemporariesOnSignals();
        std::atomic<bool> inside{false};
        std::thread commit([&] {
            TTemporaryName t;
            ::close(CreateTemporary(dir.Path().string(), t, MakeFile));
            const TCommitSection section;
            inside = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            if (::rename(t.Path().c_str(), renamed.c_str()) == 0) t.Forget();
        });
        while (!inside) std::this_thread::yield();
        ::kill(::getpid(), SIGTERM);
        commit.join();
        ::pause();
    });
    EXPECT_EQ(code, 128 + SIGTERM);
    EXPECT_TRUE(fs::exists(renamed));
    EXPECT_EQ(FilesIn(dir), 1u);
}

// A commit that keeps an old text under a temporary name of its own (a section within its
// section) finishes too, rather than stopping halfway until the handler gives up waiting.
TEST(TemporaryFiles, ACommitThatMakesATemporaryFileWithinItselfFinishes)
{
    TempDir dir;
    const std::string renamed = dir.File("p.frq");
    const int code = InChild([&] {
        RemoveTemporariesOnSignals();
        std::atomic<bool> inside{false};
        std::thread commit([&] {
            const TCommitSection section;
            inside = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            TTemporaryName t;
            ::close(CreateTemporary(dir.Path().string(), t, MakeFile));
            if (::rename(t.Path().c_str(), renamed.c_str()) == 0) t.Forget();
        });
        while (!inside) std::this_thread::yield();
        ::kill(::getpid(), SIGTERM);
        commit.join();
        ::pause();
    });
    EXPECT_EQ(code, 128 + SIGTERM);
    EXPECT_TRUE(fs::exists(renamed));
    EXPECT_EQ(FilesIn(dir), 1u);
}

// A write beyond the limit of a file's size (ulimit -f) fails as a full disk does: the old file
// stays, the temporary file goes and the program goes on.
TEST(TemporaryFiles, AWriteBeyondTheFileSizeLimitFailsAndLeavesNothingBehind)
{
    TempDir dir;
    const std::string path = dir.File("t.csv");
    WriteFile(path, "old");
    const int code = InChild([&] {
        RemoveTemporariesOnSignals();
        const rlimit limit{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            WriteFileSafely(path, std::string(100, 'x'));
        } catch (const FileError& e) {
            if (std::string(e.what()) == "Writing \"" + path + "\" failed: File too large. The file was left as it was.")
                ::_exit(7);
        }
        ::_exit(1);
    });
    EXPECT_EQ(code, 7);
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_EQ(FilesIn(dir), 1u);
}

TEST(TemporaryFiles, TheOwnerRemovesAFileNotRenamed)
{
    TempDir dir;
    {
        TTemporaryName t;
        const int fd = CreateTemporary(dir.Path().string(), t, MakeFile);
        ASSERT_GE(fd, 0);
        ::close(fd);
        EXPECT_EQ(fs::path(t.Path()).filename().string().substr(0, 4), ".kt-");
        EXPECT_EQ(fs::path(t.Path()).filename().string().size(), 10u);
        EXPECT_EQ(FilesIn(dir), 1u);
    }
    EXPECT_EQ(FilesIn(dir), 0u);
}

}  // namespace
}  // namespace kestramo::test
