// Replacing files: a reader never finds the file missing or half written, long names and
// loops of links, and files replaced together: concurrent writers, a rename that fails
// between the two, and the message that says what is on disk.
#include "common/Errors.h"
#include "common/FileRead.h"
#include "common/FilesTogether.h"
#include "common/SafeWrite.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

namespace kestramo::test {
namespace {

namespace fs = std::filesystem;

// The names in a folder that are temporary files of the program.
std::vector<std::string> Temporaries(const TempDir& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.Path()))
        if (e.path().filename().string().rfind(".kt-", 0) == 0) names.push_back(e.path().filename().string());
    return names;
}

TEST(ReplaceFile, AReaderFindsTheOldFileOrTheNewOneNeverNone)
{
    TempDir dir;
    const std::string path = dir.File("group.prn");
    const std::string oldText(4096, 'o'), newText(4096, 'n');
    WriteOutputFile(path, oldText, false);
    std::atomic<bool> done{false};
    std::string seen;
    std::thread reader([&] {
        while (!done) {
            std::string text;
            try {
                text = ReadWholeFile(path);
            } catch (const FileError& e) {
                seen = "missing: " + e.Reason;
                return;
            }
            if (text != oldText && text != newText) {
                seen = "half written: " + std::to_string(text.size()) + " bytes";
                return;
            }
        }
    });
    for (int i = 0; i < 2000 && seen.empty(); ++i) WriteOutputFile(path, i % 2 ? oldText : newText, false);
    done = true;
    reader.join();
    EXPECT_EQ(seen, "");
    EXPECT_TRUE(Temporaries(dir).empty());
}

TEST(ReplaceFile, ANameAsLongAsTheSystemAllowsIsWritten)
{
    TempDir dir;
    const std::string name = std::string(251, 'n') + ".prn";
    ASSERT_EQ(name.size(), 255u);
    WriteOutputFile(dir.File(name), "new");
    EXPECT_EQ(ReadFile(dir.File(name)), "new");
    EXPECT_TRUE(Temporaries(dir).empty());
}

TEST(ReplaceFile, ALoopOfLinksIsRefusedAndKept)
{
    TempDir dir;
    fs::create_symlink("b.prn", dir.Path() / "a.prn");
    fs::create_symlink("a.prn", dir.Path() / "b.prn");
    fs::create_symlink("self.prn", dir.Path() / "self.prn");
    for (const char* name : {"a.prn", "self.prn"}) {
        try {
            WriteOutputFile(dir.File(name), "new");
            ADD_FAILURE() << name << " was written";
        } catch (const FileError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Writing \"" + dir.File(name) + "\" failed: Too many levels of symbolic links. The file was left as it was.");
        }
        const FileError safe = FileErrorOf([&] { WriteFileSafely(dir.File(name), "new"); });
        EXPECT_EQ(std::string(safe.what()), "The file \"" + dir.File(name) +
                                                "\"could not be opened. It may be damaged or in use by another program. "
                                                "(Too many levels of symbolic links)");
        EXPECT_EQ(safe.ErrorNumber, ELOOP);
        EXPECT_TRUE(fs::is_symlink(dir.Path() / name));
    }
    EXPECT_TRUE(Temporaries(dir).empty());
}

TEST(ReplaceFile, AFileKeepsItsModeWhenReplaced)
{
    TempDir dir;
    const std::string path = dir.File("kept.inp");
    WriteFile(path, "old");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_NO_THROW(WriteFileSafely(path, "new"));
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// The pair a run writes: its frequency file first, its result file last.
std::vector<TNewFile> Pair(const TempDir& dir, const std::string& frq, const std::string& res)
{
    return {{dir.File("p.frq"), frq}, {dir.File("p.res"), res}};
}

TEST(ReplaceFilesTogether, ConcurrentWritersLeaveOnePairNeverAMix)
{
    TempDir dir;
    for (int round = 0; round < 300; ++round) {
        std::atomic<int> ready{0};
        const auto writer = [&](const std::string& who) {
            ++ready;
            while (ready < 2) {
            }
            ReplaceFilesTogether(Pair(dir, "frq " + who, "res " + who), false);
        };
        std::thread a(writer, "a"), b(writer, "b");
        a.join();
        b.join();
        const std::string res = ReadFile(dir.File("p.res")), frq = ReadFile(dir.File("p.frq"));
        ASSERT_EQ(res.substr(4), frq.substr(4)) << "round " << round;
    }
    EXPECT_TRUE(Temporaries(dir).empty());
}

// Holds the lock that writers of the folder's files take, so that a test can change a file
// between the moment a writer's new texts are complete and its renames.
class TFolderHeld {
public:
    explicit TFolderHeld(const TempDir& dir) : Fd(::open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY))
    {
        EXPECT_EQ(::flock(Fd, LOCK_EX), 0);
    }
    ~TFolderHeld() { ::close(Fd); }

private:
    int Fd;
};

TEST(ReplaceFilesTogether, ASecondRenameThatFailsPutsTheFirstFileBack)
{
    TempDir dir;
    WriteFile(dir.File("p.frq"), "old frq");
    WriteFile(dir.File("p.res"), "old res");
    std::string message;
    {
        auto held = std::make_unique<TFolderHeld>(dir);
        std::thread writer([&] {
            try {
                ReplaceFilesTogether(Pair(dir, "new frq", "new res"), false);
            } catch (const FileError& e) {
                message = e.what();
            }
        });
        // Once both new texts are written, the result file becomes a folder, which no rename
        // can replace.
        while (Temporaries(dir).size() < 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        fs::remove(dir.Path() / "p.res");
        fs::create_directory(dir.Path() / "p.res");
        held.reset();
        writer.join();
    }
    EXPECT_EQ(message, "Writing \"" + dir.File("p.res") + "\" failed: Is a directory. \"" + dir.File("p.frq") +
                           "\" and \"" + dir.File("p.res") + "\" were left as they were.");
    EXPECT_EQ(ReadFile(dir.File("p.frq")), "old frq");
    EXPECT_TRUE(Temporaries(dir).empty());
}

TEST(ReplaceFilesTogether, ASecondFileThatCannotBeWrittenLeavesBoth)
{
    TempDir dir;
    WriteFile(dir.File("p.frq"), "old frq");
    fs::create_directory(dir.Path() / "p.res");
    try {
        ReplaceFilesTogether(Pair(dir, "new frq", "new res"), false);
        ADD_FAILURE() << "written";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()), "Writing \"" + dir.File("p.res") + "\" failed: Is a directory. \"" +
                                             dir.File("p.frq") + "\" and \"" + dir.File("p.res") +
                                             "\" were left as they were.");
    }
    EXPECT_EQ(ReadFile(dir.File("p.frq")), "old frq");
    EXPECT_TRUE(Temporaries(dir).empty());
}

// The folder of the pair named two ways (a link to "../dir/p.frq", a path with "." in it) is
// still one folder, locked once: a second lock on it would wait for the first for ever.
TEST(ReplaceFilesTogether, OneFolderNamedTwoWaysIsLockedOnce)
{
    TempDir dir;
    const std::string spelledAgain = (dir.Path() / "." / "p.res").string();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(10);  // a writer that waits for itself is stopped here
        ReplaceFilesTogether({{dir.File("p.frq"), "new frq"}, {spelledAgain, "new res"}}, false);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the writer was stopped by signal " << WTERMSIG(status);
    EXPECT_EQ(ReadFile(dir.File("p.frq")), "new frq");
    EXPECT_EQ(ReadFile(dir.File("p.res")), "new res");
}

// A result file that is its frequency file under another name (a link to it, made before or
// after the frequency file, or a second hard link) would hold the result text alone.
TEST(ReplaceFilesTogether, TwoNamesOfOneFileAreRefused)
{
    const struct {
        const char* how;
        bool old;  // the frequency file is there before
        void (*link)(const std::string& frq, const std::string& res);
    } cases[] = {
        {"a link to a file not there yet", false,
         [](const std::string&, const std::string& res) { fs::create_symlink("p.frq", res); }},
        {"a link", true, [](const std::string& frq, const std::string& res) { fs::create_symlink(frq, res); }},
        {"a hard link", true, [](const std::string& frq, const std::string& res) { fs::create_hard_link(frq, res); }},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string frq = dir.File("p.frq"), res = dir.File("p.res");
        if (c.old) WriteFile(frq, "old frq");
        c.link(frq, res);
        try {
            ReplaceFilesTogether(Pair(dir, "new frq", "new res"), false);
            ADD_FAILURE() << c.how << ": written";
        } catch (const FileError& e) {
            EXPECT_EQ(std::string(e.what()), "Writing \"" + res + "\" failed: it is the same file as \"" + frq +
                                                 "\". \"" + frq + "\" and \"" + res + "\" were left as they were.")
                << c.how;
        }
        if (c.old) EXPECT_EQ(ReadFile(frq), "old frq") << c.how;
        else EXPECT_FALSE(fs::exists(frq)) << c.how;
        EXPECT_TRUE(Temporaries(dir).empty()) << c.how;
    }
}

TEST(ReplaceFilesTogether, NewFilesWhereThereWereNone)
{
    TempDir dir;
    ReplaceFilesTogether(Pair(dir, "new frq", "new res"), false);
    EXPECT_EQ(ReadFile(dir.File("p.frq")), "new frq");
    EXPECT_EQ(ReadFile(dir.File("p.res")), "new res");
    EXPECT_TRUE(Temporaries(dir).empty());
}

}  // namespace
}  // namespace kestramo::test
