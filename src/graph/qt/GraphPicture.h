// The graph as a picture: drawn on a QImage of the graphics page's design size, saved and
// loaded as a standard BMP file, saved as PNG, or drawn straight into an SVG file.
#pragma once

#include "graph/GraphRender.h"

#include <QImage>

#include <string>

namespace kestramo {

// A white picture of 742 × 447 pixels.
QImage NewGraphImage();

// Draws the current group on the image (of whatever size it has: a loaded bitmap stays the
// surface), with measured points over it when there are any. The image must not be null.
TGraphResult DrawGraphOnImage(QImage& image, const TOutputGroup& d, TGraphScaling& s, Prompts& prompts,
                              char decimalSeparator, const std::vector<TGroupPoint>& points = {});

// Draws the current group as an SVG picture of 742 × 447 into the file. False when the file
// could not be written; result then holds the drawing's outcome all the same.
bool WriteGraphSvg(const std::string& path, const TOutputGroup& d, TGraphScaling& s, Prompts& prompts,
                   char decimalSeparator, TGraphResult& result, const std::vector<TGroupPoint>& points = {});

// The SVG picture of the current group (742 × 447), and the bytes of the image as a 24-bit
// bitmap file and as a PNG file.
std::string GraphSvgBytes(const TOutputGroup& d, TGraphScaling& s, Prompts& prompts, char decimalSeparator,
                          TGraphResult& result, const std::vector<TGroupPoint>& points = {});
std::string GraphBmpBytes(const QImage& image);
std::string GraphPngBytes(const QImage& image);

// Writes the image as a device-independent bitmap (24 bits a pixel), a PNG file or an SVG file
// that holds it as it is, replacing the file only once the new one is complete. False when it
// could not be written.
bool SaveGraphBmp(const QImage& image, const std::string& path);
bool SaveGraphPng(const QImage& image, const std::string& path);
bool SaveImageSvg(const QImage& image, const std::string& path);

// Reads a bitmap file into image (as 32-bit RGB, ready to be drawn on). False, with image
// unchanged, when the file is not a readable bitmap.
bool LoadGraphBmp(const std::string& path, QImage& image);

}  // namespace kestramo
