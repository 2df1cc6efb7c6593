// What compare and calibrate share; see FitCommon.h.
#include "cli/FitCommon.h"

#include "cli/Commands.h"
#include "common/Errors.h"
#include "common/FileRead.h"
#include "common/FilesTogether.h"
#include "common/SafeWrite.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

// Serves the commands that set observations beside model results: it loads the observations,
// refuses outputs that would overwrite another named file, checks and renders the picture, and
// writes the results. Errors are printed where they are caught, so callers get only an empty
// optional or false, while OutputClash and PlotFormatProblem return the message, empty when there
// is nothing to object to. TOutputFiles works in two steps over one shared list: Open shows that
// the paths can be written, and Finish takes the texts in the same order.
extern char** environ;

namespace kestramo::cli {

namespace {

namespace fs = std::filesystem;

// The file a name stands for: its device and inode when it exists, else its absolute path.
std::string Identity(const std::string& path)
{
    // Standard streams have no path to resolve, so the dash stands for itself.
    if (path == "-") return "-";
    const std::string target = FollowLinks(path);
    // Device and inode make two spellings or hard links of one file equal, for example "2049:131"
    // for both.
    if (const std::optional<TFileId> id = FileIdOf(target)) return std::to_string(id->Device) + ":" + std::to_string(id->Inode);
    return fs::absolute(target).lexically_normal().string();
}

std::string Extension(const std::string& path)
{
    std::string e = fs::path(path).extension().string();
    // Going through unsigned char matters, since tolower is undefined for negative char values,
    // which bytes outside ASCII can have.
    std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return e;
}

}  // namespace

std::optional<TObservations> LoadObservations(const std::string& path)
{
    try {
        TObservations observed = ReadObservations(path);
        // Notes don't make the load fail; the observations are still returned.
        for (const std::string& note : observed.Notes) PrintError("note: " + note);
        return observed;
    } catch (const KestramoError& e) {
        PrintError(e.what());
        return std::nullopt;
    }
}

// Two inputs may be the same file, but an output may match neither an input nor an earlier output.
// With neither file existing yet, outputs a.csv and ./a.csv both become the same absolute path, so
// the second is reported.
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

// The extension is compared in lower case, so FIT.SVG passes, while a name without an extension is
// refused.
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

// SVG text is passed through unchanged; PNG is drawn by a child process fed through two pipes. Use
// bytes only when this returns true, since a failed run can leave partial data there.
bool PlotBytes(const std::string& path, const std::string& svg, std::string& bytes)
{
    if (Extension(path) != ".png") {
        bytes = svg;
        return true;
    }
    const std::string helper = GraphHelperPath();
    if (helper.empty()) {
        PrintError("a PNG picture needs the program kestramo-cli-graph, which is not installed beside kestramo-cli");
        return false;
    }
    // The helper reads the SVG on its standard input and writes the PNG on its standard output.
    int in[2], out[2];
    // Close-on-exec keeps the child from inheriting the parent's write end of its own input, which
    // would stop it from ever seeing end of file. The duplicates made on descriptors 0 and 1 stay
    // open across the exec.
    if (::pipe2(in, O_CLOEXEC) != 0) {
        PrintError(std::string("the picture could not be drawn: ") + std::strerror(errno));
        return false;
    }
    if (::pipe2(out, O_CLOEXEC) != 0) {
        PrintError(std::string("the picture could not be drawn: ") + std::strerror(errno));
        ::close(in[0]);
        ::close(in[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<std::string> words{helper, "--png", "-"};
    // These pointers refer into words, which must stay unchanged until the spawn returns.
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, helper.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    // posix_spawn returns its error number instead of setting errno.
    if (spawned != 0) {
        ::close(in[1]);
        ::close(out[0]);
        PrintError("the program " + helper + " could not be started: " + std::strerror(spawned));
        return false;
    }
    // The helper reads everything before it draws, so the SVG goes first and the PNG comes
    // after; a helper that died early leaves a broken pipe, which its exit status reports.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    size_t done = 0;
    // A pipe may accept only part of the data, so done advances by what was taken and the next
    // write starts there.
    while (done < svg.size()) {
        const ssize_t n = ::write(in[1], svg.data() + done, svg.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(in[1]);
    std::signal(SIGPIPE, previous);
    bytes.clear();
    char buffer[1 << 16];
    // Reading ends when the child closes its output, which works only because the parent has
    // closed its own copy of that write end.
    for (;;) {
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A clean exit without any output still counts as failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && !bytes.empty();
}

bool TOutputFiles::Open(const std::vector<std::string>& paths)
{
    Files.clear();
    try {
        // An empty path keeps a null entry, so indexes still line up with the texts given to
        // Finish.
        for (const std::string& path : paths) Files.push_back(path.empty() ? nullptr : std::make_unique<TOutputFile>(path));
        return true;
    } catch (const KestramoError& e) {
        Files.clear();
        PrintError(e.what());
        return false;
    }
}

// Each text must stay alive until this returns, because only views are held.
bool TOutputFiles::Finish(const std::vector<std::string_view>& texts)
{
    try {
        std::vector<TNewFile> together;
        for (size_t i = 0; i < Files.size(); ++i) {
            if (!Files[i]) continue;
            // Streams are written at once, whereas named files are gathered and replaced in one
            // call after the loop.
            if (Files[i]->IsStream()) {
                Files[i]->Write(texts.at(i));
                Files[i]->Commit();
            } else {
                together.push_back({Files[i]->Name(), texts.at(i)});
                Files[i].reset();  // its temporary file, which only showed that it can be written
            }
        }
        if (!together.empty()) ReplaceFilesTogether(together, true);
        return true;
    } catch (const KestramoError& e) {
        PrintError(e.what());
        return false;
    }
}

}  // namespace kestramo::cli
