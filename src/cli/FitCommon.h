// What compare and calibrate share: reading the observations with the exit codes of the tool,
// outputs that must not write over an input or over each other and that take their texts
// together, and the plot, as SVG or, through the graph helper program, as PNG.
#pragma once

#include "cli/CliCommon.h"
#include "common/SafeWrite.h"
#include "engine/StepRecord.h"
#include "study/Observations.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestramo::cli {

// The observations of path; nullopt, with the message on standard error, when they cannot be
// read or used.
std::optional<TObservations> LoadObservations(const std::string& path);

// What is wrong with the outputs of a command: an output that names one of the inputs, or two
// outputs that name the same file; an empty text when they are fine. Empty names are skipped.
std::string OutputClash(const std::vector<std::pair<std::string, std::string>>& inputs,
                        const std::vector<std::pair<std::string, std::string>>& outputs);

// Whether a plot can be written to path: .svg, or .png in builds with the graph helper; else
// what to give instead.
std::string PlotFormatProblem(const std::string& option, const std::string& path);

// The bytes of the picture for path: the SVG as it is, or drawn as PNG by the graph helper.
// False, with the reason on standard error, when it could not be drawn.
bool PlotBytes(const std::string& path, const std::string& svg, std::string& bytes);

// The output files of a command, which take their new texts together: each is opened (a
// temporary file beside it) before the command does its work, so that one that cannot be
// written stops the command before anything is done. At the end the files replace the old ones
// together, as run's result and frequency files do (ReplaceFilesTogether): all new or all old,
// and the message of a failure says which were left as they were; two commands that write some
// of the same files queue for them. A stream (standard output, a FIFO) is written first, as it
// comes. Without Finish (a failure on the way) every file stays as it was.
class TOutputFiles {
public:
    // Opens the outputs; an empty name is skipped. False, with the message on standard error,
    // when one cannot be written.
    bool Open(const std::vector<std::string>& paths);
    // Writes the texts, one for each name given to Open, and gives them their names. False,
    // with the message on standard error, when one could not be written.
    bool Finish(const std::vector<std::string_view>& texts);

private:
    std::vector<std::unique_ptr<TOutputFile>> Files;  // none for an empty name
};

// kestramo-cli-graph --png OUT.png: the SVG picture on standard input drawn as PNG into OUT.
int ConvertSvgToPng(const Args& args);

}  // namespace kestramo::cli
