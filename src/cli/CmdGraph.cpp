// kestramo-cli graph: the graph of an output group, from a result file or a group file, as a
// BMP (as the desktop program saves it), PNG or SVG picture. Built only with the Qt surface.
#include "cli/CliCommon.h"
#include "cli/Commands.h"
#include "cli/DrawingApp.h"

#include "graph/qt/GraphPicture.h"
// The output page's groups and the Go button's work, drawn as the desktop draws them.
#include "output/GroupFileFlow.h"
#include "output/OutputCategory.h"
#include "common/Prompts.h"


#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>

namespace kestramo::cli {

namespace {

enum class TPictureFormat { Bmp, Png, Svg };

struct TGraphOptions {
    std::string Key;    // empty for a group file
    std::string Input;  // the result file or the group file
    std::string Output;
    TPictureFormat Format = TPictureFormat::Bmp;
    char Separator = '.';
};

// Reads the arguments; an empty text when they are fine, else what is wrong.
std::string ReadOptions(const Args& args, TGraphOptions& o)
{
    TCommandLine line;
    if (std::string problem = SplitCommandLine(args, {"-o", "--decimal"}, line); !problem.empty()) return problem;
    o.Output = line.Options["-o"];
    o.Separator = line.Separator;
    const std::vector<std::string>& positional = line.Positional;
    if (positional.empty() || positional.size() > 2)
        return "graph takes a group key and a result file, or a group file";
    if (positional.size() == 2) o.Key = positional[0];
    o.Input = positional.back();
    if (o.Output.empty()) return "graph needs -o OUT.bmp, OUT.png or OUT.svg";

    std::string ext = std::filesystem::path(o.Output).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return std::tolower(ch); });
    if (ext == ".bmp") o.Format = TPictureFormat::Bmp;
    else if (ext == ".png") o.Format = TPictureFormat::Png;
    else if (ext == ".svg") o.Format = TPictureFormat::Svg;
    else return "the picture's extension must be .bmp, .png or .svg";
    return {};
}

// Loads the group into d as the output page would: "Go" on a result file, or "Group file".
// Returns the exit code that stands when the graph is drawn, or -1 when there is no group.
int LoadGroup(const TGraphOptions& o, TOutputGroup& d, Prompts& prompts)
{
    const std::string path = std::filesystem::absolute(o.Input).lexically_normal().string();
    if (!o.Key.empty()) {
        if (!CheckResultFile(path)) return -1;
        const TGoResult go = RunOutputCategory(path, 0, *FindCategory(o.Key), d, prompts, o.Separator, true);
        if (!go.Shown) return -1;
        // A result file that ended early still gives the graph of the steps before the fault.
        return go.Extraction == TExtractOutcome::Complete ? ExitOk : ExitFileError;
    }
    const TGroupOpenResult opened = OpenGroupFile(path, d, prompts, o.Separator);
    if (opened.Outcome == TGroupOpenOutcome::NotAGroupFile) return ExitRefused;
    if (opened.Outcome != TGroupOpenOutcome::Loaded) return -1;
    return ExitOk;
}

std::string PictureBytes(const TGraphOptions& o, const QImage& image, const TOutputGroup& d)
{
    switch (o.Format) {
    case TPictureFormat::Bmp:
        return GraphBmpBytes(image);
    case TPictureFormat::Png:
        return GraphPngBytes(image);
    case TPictureFormat::Svg: {
        TGraphScaling s;
        SilentPrompts silent;
        TGraphResult result;
        return GraphSvgBytes(d, s, silent, o.Separator, result);
    }
    }
    return {};
}

}  // namespace

int CmdGraph(const Args& args)
{
    TGraphOptions o;
    if (const std::string problem = ReadOptions(args, o); !problem.empty()) return UsageError("graph", problem);
    if (const int refused = RefuseOutputOverInput("graph", o.Output, {o.Input})) return refused;
    if (!o.Key.empty() && (FindCategory(o.Key) == nullptr || FindCategory(o.Key)->GroupKey.empty()))
        return UsageError("graph", "unknown group \"" + o.Key + "\"; one of CrA, Cxf, Zs, Gd, Dw, LrA, RrA, It, FfA, EaU, A");

    TOutputGroup d;
    TextPrompts prompts(std::cerr, false, "kestramo-cli: ");
    const int loaded = LoadGroup(o, d, prompts);
    if (loaded == ExitRefused) return ExitRefused;
    if (loaded < 0) return ExitFileError;

    TDrawingApp app;

    QImage image = NewGraphImage();
    TGraphScaling s;
    if (DrawGraphOnImage(image, d, s, prompts, o.Separator).Outcome != TGraphOutcome::Drawn) return ExitRefused;
    if (!WriteOutput(o.Output, PictureBytes(o, image, d))) return ExitFileError;
    return loaded;
}

}  // namespace kestramo::cli
