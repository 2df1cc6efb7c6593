// kestramo-cli-graph --png OUT.png: an SVG picture of compare or calibrate, read from standard
// input, drawn as PNG at its own size on white.
#include "cli/DrawingApp.h"
#include "cli/FitCommon.h"

#include "graph/qt/GraphPicture.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <iostream>
#include <iterator>

namespace kestramo::cli {

int ConvertSvgToPng(const Args& args)
{
    if (args.size() != 1) {
        PrintError("--png takes the picture to write");
        return ExitUsage;
    }
    const std::string svg{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    TDrawingApp app;

    QSvgRenderer renderer(QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
    if (!renderer.isValid()) {
        PrintError("the picture could not be drawn");
        return ExitFileError;
    }
    QImage image(renderer.defaultSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        renderer.render(&painter);
    }
    return WriteOutput(args[0], GraphPngBytes(image)) ? ExitOk : ExitFileError;
}

}  // namespace kestramo::cli
