// kestramo-cli: the scenario checks, batch runs and output tools of Kestramo without windows.
#include "cli/CliCommon.h"
#include "cli/Commands.h"

#include "common/Errors.h"
#include "common/Revision.h"
#include "common/TemporaryFiles.h"
#include "common/SafeWrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <string_view>

namespace {

// Standard output as the commands write it (std::cout), in a buffer of its own that keeps the
// system's reason when a write fails: a full disk or a closed stream may refuse the first
// piece of a long text, and the reason must still be there when the program says what failed.
class TStandardOutput final : public std::streambuf {
public:
    TStandardOutput() { setp(Buffer, Buffer + sizeof Buffer); }
    // The error number of the first write that failed; 0 while every write succeeded.
    int Error() const { return Failed; }

protected:
    int_type overflow(int_type c) override
    {
        if (!Drain()) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return Drain() ? 0 : -1; }

private:
    // Writes what is buffered; after a failure nothing more is written.
    bool Drain()
    {
        const std::string_view pending(pbase(), static_cast<size_t>(pptr() - pbase()));
        setp(Buffer, Buffer + sizeof Buffer);
        if (Failed != 0) return false;
        try {
            kestramo::WriteAll(STDOUT_FILENO, pending, "standard output");
            return true;
        } catch (const kestramo::FileError& e) {
            Failed = e.ErrorNumber != 0 ? e.ErrorNumber : EIO;
            return false;
        }
    }

    char Buffer[1 << 16];
    int Failed = 0;
};

// A standard stream that was closed when the program started gets a descriptor on which every
// write fails: no file the program opens can take its number, and writing to it is an error.
void HoldClosedStreams()
{
    for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) != -1) continue;
        const int held = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (held >= 0 && held != fd) {
            ::dup2(held, fd);
            ::close(held);
        }
    }
}

// The exit code once everything is written: a write to standard output or standard error
// that failed (a full disk, a closed pipe) turns success into a file error.
int Finish(int code, TStandardOutput& out)
{
    using namespace kestramo::cli;
    std::cout.flush();
    const bool outFailed = !std::cout.good() || out.Error() != 0;
    std::cerr.flush();
    const bool errFailed = !std::cerr.good() || std::fflush(stderr) != 0 || std::ferror(stderr);
    if (outFailed || errFailed) {
        if (!errFailed) {
            std::cerr << "kestramo-cli: writing to standard output failed";
            if (out.Error() != 0) std::cerr << ": " << std::strerror(out.Error());
            std::cerr << '\n';
        }
        return code > ExitFileError ? code : ExitFileError;
    }
    return code;
}

int Run(const kestramo::cli::Args& args);

}  // namespace

int main(int argc, char** argv)
{
    HoldClosedStreams();
    kestramo::RemoveTemporariesOnSignals();
    TStandardOutput out;
    std::streambuf* const standard = std::cout.rdbuf(&out);
    // On a terminal each piece shows as it is written, between the messages on standard error.
    if (::isatty(STDOUT_FILENO)) std::cout.setf(std::ios::unitbuf);
    const int code = Finish(Run(kestramo::cli::Args(argv + 1, argv + argc)), out);
    std::cout.rdbuf(standard);
    return code;
}

namespace {

int Run(const kestramo::cli::Args& args)
{
    using namespace kestramo::cli;
    if (args.empty()) {
        PrintHelp(std::cerr);
        return ExitUsage;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintHelp(std::cout);
        return ExitOk;
    }
    if (args[0] == "--version") {
        std::cout << kestramo::VersionLine("kestramo-cli") << '\n';
        return ExitOk;
    }
    if (args[0] == "--help-man") {
        kestramo::WriteManPage(std::cout, CliHelpPage(), KESTRAMO_VERSION, kestramo::SourceRevisionDate());
        return ExitOk;
    }
    if (args[0] == "--bash-completion") {
        WriteBashCompletion(std::cout);
        return ExitOk;
    }
    for (const TCommand& c : Commands())
        if (args[0] == c.Name) return RunCommand(c, Args(args.begin() + 1, args.end()));
    PrintError("unknown command \"" + args[0] + "\"; see kestramo-cli --help");
    return ExitUsage;
}

}  // namespace
