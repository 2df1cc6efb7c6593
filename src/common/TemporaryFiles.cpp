// The temporary files of this process and the signal handler that removes them; see
// TemporaryFiles.h.
//
// A signal handler may only read memory that is there when it runs and may only call
// async-signal-safe functions, so the record of the temporary names is a chain of blocks of
// slots with the names in place, claimed and released with atomic operations. It is the program's
// one piece of state shared by every thread: a signal is delivered to the process, not to a
// part of it.
#include "common/TemporaryFiles.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>

namespace kestramo {

namespace {

enum TSlotState : int { Free, Writing, Recorded, Removing };

struct TSlot {
    std::atomic<int> State{Free};
    char Name[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free &&
                  std::atomic<void*>::is_always_lock_free,
              "a signal handler may only use lock-free atomics");

// The slots come in blocks: the first is there from the start, and a block that is full gets
// another after it, made outside any handler, so that every temporary file is recorded however
// many the jobs of a run hold at once. Blocks are never freed: a handler may be walking them.
constexpr int SlotsPerBlock = 64;

struct TBlock {
    TSlot Slots[SlotsPerBlock];
    std::atomic<TBlock*> Next{nullptr};
};

struct TRegistry {
    TBlock First;
    std::atomic<int> CommitsUnderway{0};
    std::atomic<bool> Stopping{false};
};

TRegistry& Registry()
{
    static TRegistry registry;  // constant-initialised: there before any handler runs
    return registry;
}

constexpr int HandledSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

sigset_t HandledSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int s : HandledSignals) sigaddset(&set, s);
    return set;
}

void RemoveTemporariesAndExit(int signal)
{
    TRegistry& r = Registry();
    r.Stopping.store(true);
    // Commits under way on other threads end first (they take a few renames), for at most 5 s.
    const timespec pause{0, 10'000'000};
    for (int i = 0; i < 500 && r.CommitsUnderway.load() > 0; ++i) ::nanosleep(&pause, nullptr);
    for (TBlock* block = &r.First; block != nullptr; block = block->Next.load()) {
        for (TSlot& slot : block->Slots) {
            int expected = Recorded;
            if (slot.State.compare_exchange_strong(expected, Removing)) ::unlink(slot.Name);
        }
    }
    ::_exit(128 + signal);
}

// The slot that now holds path made absolute; nullptr when it cannot be recorded (a path
// longer than a path may be).
TSlot* Record(const std::string& path)
{
    char absolute[PATH_MAX];
    size_t length = 0;
    if (path.empty() || path[0] != '/') {
        if (::getcwd(absolute, sizeof absolute) == nullptr) return nullptr;
        length = std::strlen(absolute);
        if (length > 1) absolute[length++] = '/';
    }
    if (length + path.size() + 1 > sizeof absolute) return nullptr;
    std::memcpy(absolute + length, path.c_str(), path.size() + 1);
    for (TBlock* block = &Registry().First;;) {
        for (TSlot& slot : block->Slots) {
            int expected = Free;
            if (!slot.State.compare_exchange_strong(expected, Writing)) continue;
            std::memcpy(slot.Name, absolute, std::strlen(absolute) + 1);
            slot.State.store(Recorded);
            return &slot;
        }
        TBlock* next = block->Next.load();
        if (next == nullptr) {
            auto fresh = std::make_unique<TBlock>();
            if (block->Next.compare_exchange_strong(next, fresh.get())) next = fresh.release();
            // else another thread added one first: next is that one, and fresh goes
        }
        block = next;
    }
}

void Release(void* slot)
{
    if (slot == nullptr) return;
    // A slot a handler is removing stays its: the program is about to end.
    int expected = Recorded;
    static_cast<TSlot*>(slot)->State.compare_exchange_strong(expected, Free);
}

// Six characters from [0-9A-Za-z], from the system's random bytes (getentropy: a WebAssembly
// build's C library has no getrandom).
void RandomSuffix(char* out)
{
    static constexpr char Alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    unsigned char bytes[6];
    if (::getentropy(bytes, sizeof bytes) != 0) {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        // 64 bits whatever the width of a long.
        std::uint64_t mix = static_cast<std::uint64_t>(now.tv_nsec) ^ (static_cast<std::uint64_t>(::getpid()) << 20) ^
                            static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(out));
        for (unsigned char& b : bytes) {
            mix = mix * 6364136223846793005ULL + 1442695040888963407ULL;
            b = static_cast<unsigned char>(mix >> 56);
        }
    }
    for (size_t i = 0; i < sizeof bytes; ++i) out[i] = Alphabet[bytes[i] % (sizeof Alphabet - 1)];
}

}  // namespace

void RemoveTemporariesOnSignals()
{
    Registry();
    // A write beyond the limit of a file's size (ulimit -f) fails with EFBIG, as a full disk
    // fails with ENOSPC, rather than ending the program with its temporary file half-written.
    ::signal(SIGXFSZ, SIG_IGN);
    struct sigaction action {};
    action.sa_handler = RemoveTemporariesAndExit;
    action.sa_mask = HandledSet();
    for (const int s : HandledSignals) {
        struct sigaction old {};
        if (::sigaction(s, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        ::sigaction(s, &action, nullptr);
    }
}

TTemporaryName::TTemporaryName(const std::string& path) : Name(path), Slot(Record(path)) {}

TTemporaryName::TTemporaryName(TTemporaryName&& other) noexcept : Name(std::move(other.Name)), Slot(other.Slot)
{
    other.Name.clear();
    other.Slot = nullptr;
}

TTemporaryName& TTemporaryName::operator=(TTemporaryName&& other) noexcept
{
    if (this != &other) {
        if (!Name.empty()) ::unlink(Name.c_str());
        Release(Slot);
        Name = std::move(other.Name);
        Slot = other.Slot;
        other.Name.clear();
        other.Slot = nullptr;
    }
    return *this;
}

TTemporaryName::~TTemporaryName()
{
    if (!Name.empty()) ::unlink(Name.c_str());
    Release(Slot);
}

void TTemporaryName::Forget()
{
    Release(Slot);
    Slot = nullptr;
    Name.clear();
}

namespace {

// The commit sections this thread is in: one within another is part of it.
thread_local int SectionDepth = 0;

}  // namespace

TCommitSection::TCommitSection()
{
    const sigset_t handled = HandledSet();
    ::pthread_sigmask(SIG_BLOCK, &handled, &Previous);
    TRegistry& r = Registry();
    r.CommitsUnderway.fetch_add(1);
    if (r.Stopping.load() && SectionDepth == 0) {
        // A handler on another thread is ending the program; nothing more begins here. A commit
        // under way goes on to its end, which the handler waits for.
        r.CommitsUnderway.fetch_sub(1);
        for (;;) ::pause();
    }
    ++SectionDepth;
}

TCommitSection::~TCommitSection()
{
    --SectionDepth;
    Registry().CommitsUnderway.fetch_sub(1);
    ::pthread_sigmask(SIG_SETMASK, &Previous, nullptr);
}

int CreateTemporary(const std::string& folder, TTemporaryName& name, const std::function<int(const char*)>& make)
{
    const std::string stem = (folder.empty() ? std::string() : (folder.back() == '/' ? folder : folder + "/")) +
                             TemporaryPrefix;
    std::string path = stem + "XXXXXX";
    // Recorded before anything can end the program: a handler waits for this section.
    const TCommitSection section;
    for (int attempt = 0; attempt < 100; ++attempt) {
        RandomSuffix(path.data() + stem.size());
        const int result = make(path.c_str());
        if (result >= 0) {
            name = TTemporaryName(path);
            return result;
        }
        if (errno != EEXIST) return -1;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace kestramo
