// kestramo-cli graph: the graph command runs in the helper program kestramo-cli-graph, which
// links Qt's drawing; kestramo-cli replaces itself by it, so the command line, the output and
// the exit code are the helper's.
#include "cli/Commands.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace kestramo::cli {

namespace {

namespace fs = std::filesystem;

constexpr const char* HelperName = "kestramo-cli-graph";

}  // namespace

std::string GraphHelperPath()
{
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const fs::path folder = self.parent_path();
    for (const fs::path& candidate : {folder / HelperName, folder / KESTRAMO_HELPER_FOLDER / HelperName}) {
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

int RunGraphHelper(const Args& args)
{
    const fs::path helper = GraphHelperPath();
    if (helper.empty()) {
        PrintError(std::string("the graph command needs the program ") + HelperName +
                   ", which is not installed beside kestramo-cli");
        return ExitFileError;
    }
    std::vector<std::string> words{helper.string()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    ::execv(helper.c_str(), argv.data());
    PrintError(std::string("the program ") + helper.string() + " could not be started: " + std::strerror(errno));
    return ExitFileError;
}

}  // namespace kestramo::cli
