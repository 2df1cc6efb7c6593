// What compare and calibrate share: reading the observations with the exit codes of the tool,
// outputs that must not write over an input or over each other, and the plot, written as SVG
// or, through the graph helper program, as PNG.
#pragma once

#include "cli/CliCommon.h"
#include "engine/StepRecord.h"
#include "study/Observations.h"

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

// Writes the picture to path: the SVG as it is, or drawn as PNG by the graph helper. False,
// with the reason on standard error, when it could not be written.
bool WritePlot(const std::string& path, const std::string& svg);

// kestramo-cli-graph --png OUT.png: the SVG picture on standard input drawn as PNG into OUT.
int ConvertSvgToPng(const Args& args);

}  // namespace kestramo::cli
