// kestramo-cli: the scenario checks, batch runs and output tools of Kestramo without windows.
#include "cli/CliCommon.h"
#include "cli/Commands.h"

#include "common/Revision.h"
#include "common/TemporaryFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace {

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
int Finish(int code)
{
    using namespace kestramo::cli;
    errno = 0;
    std::cout.flush();
    int reason = errno;
    bool outFailed = !std::cout.good();
    if (std::fflush(stdout) != 0) {
        outFailed = true;
        reason = errno;
    }
    outFailed = outFailed || std::ferror(stdout);
    std::cerr.flush();
    const bool errFailed = !std::cerr.good() || std::fflush(stderr) != 0 || std::ferror(stderr);
    if (outFailed || errFailed) {
        if (!errFailed) {
            std::cerr << "kestramo-cli: writing to standard output failed";
            if (reason != 0) std::cerr << ": " << std::strerror(reason);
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
    return Finish(Run(kestramo::cli::Args(argv + 1, argv + argc)));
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
