// What compare and calibrate share; see FitCommon.h.
#include "cli/FitCommon.h"

#include "cli/Commands.h"
#include "common/Errors.h"
#include "common/TextFile.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

extern char** environ;

namespace kestramo::cli {

namespace {

namespace fs = std::filesystem;

// The file a name stands for: its device and inode when it exists, else its absolute path.
std::string Identity(const std::string& path)
{
    if (path == "-") return "-";
    const std::string target = FollowLinks(path);
    if (const std::optional<TFileId> id = FileIdOf(target)) return std::to_string(id->Device) + ":" + std::to_string(id->Inode);
    return fs::absolute(target).lexically_normal().string();
}

std::string Extension(const std::string& path)
{
    std::string e = fs::path(path).extension().string();
    std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return e;
}

}  // namespace

std::optional<TObservations> LoadObservations(const std::string& path)
{
    try {
        return ReadObservations(path);
    } catch (const KestramoError& e) {
        PrintError(e.what());
        return std::nullopt;
    }
}

std::string OutputClash(const std::vector<std::pair<std::string, std::string>>& inputs,
                        const std::vector<std::pair<std::string, std::string>>& outputs)
{
    std::vector<std::pair<std::string, std::string>> seen;  // identity, how the command line names it
    for (const auto& [what, path] : inputs)
        if (!path.empty()) seen.emplace_back(Identity(path), what + " " + path);
    for (const auto& [what, path] : outputs) {
        if (path.empty() || path == "-") continue;
        const std::string id = Identity(path);
        for (const auto& [other, named] : seen)
            if (other == id) return what + " " + path + " would write over " + named;
        seen.emplace_back(id, what + " " + path);
    }
    return {};
}

std::string PlotFormatProblem(const std::string& option, const std::string& path)
{
    const std::string ext = Extension(path);
#ifdef KESTRAMO_GRAPH_COMMAND
    if (ext == ".svg" || ext == ".png") return {};
    return option + " " + path + ": the picture's extension must be .svg or .png";
#else
    if (ext == ".svg") return {};
    return option + " " + path + ": the picture's extension must be .svg";
#endif
}

bool WritePlot(const std::string& path, const std::string& svg)
{
    if (Extension(path) != ".png") return WriteOutput(path, svg);
    const std::string helper = GraphHelperPath();
    if (helper.empty()) {
        PrintError("a PNG picture needs the program kestramo-cli-graph, which is not installed beside kestramo-cli");
        return false;
    }
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        PrintError(std::string("the picture could not be drawn: ") + std::strerror(errno));
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    std::vector<std::string> words{helper, "--png", path};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, helper.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[0]);
    if (spawned != 0) {
        ::close(pipeEnds[1]);
        PrintError("the program " + helper + " could not be started: " + std::strerror(spawned));
        return false;
    }
    // The helper reads everything before it draws; a helper that died early leaves a broken
    // pipe, which the exit status reports.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    size_t done = 0;
    while (done < svg.size()) {
        const ssize_t n = ::write(pipeEnds[1], svg.data() + done, svg.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(pipeEnds[1]);
    std::signal(SIGPIPE, previous);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace kestramo::cli
